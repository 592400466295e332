// Ctrl-C (SIGINT), SIGTERM and SIGHUP (a logout, `kill`) stop a sweep the way "Detener"
// does. The handlers only write the signal's number into a pipe of this process; the
// sweep reads it back between its waits (recibida()), and a window learns of it through
// the event loop (the signal `senal`). A second signal of the same kind, while the first
// is being handled, ends the program at once with the system's default action.
#pragma once

#include <QObject>

class QSocketNotifier;

namespace Secuenciador {

class SenalesDeParada : public QObject {
  Q_OBJECT

 public:
  // Installs the handlers; one object at a time in a process.
  explicit SenalesDeParada(QObject* padre = nullptr);
  // Puts the default actions back.
  ~SenalesDeParada() override;

  // The first stop signal received so far (SIGINT, SIGTERM or SIGHUP), 0 when none.
  // Never waits.
  int recibida();

  // The exit status of a program stopped by `senal`: 128 + its number (130, 143, 129).
  static int estadoDeSalida(int senal) { return 128 + senal; }

 signals:
  // The first stop signal has arrived (emitted once, from the event loop).
  void senal(int numero);

 private:
  void leerTubo();

  QSocketNotifier* aviso_ = nullptr;
  int primera_ = 0;
  bool emitida_ = false;
};

}  // namespace Secuenciador
