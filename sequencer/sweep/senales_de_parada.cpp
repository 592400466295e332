#include "sequencer/sweep/senales_de_parada.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace Secuenciador {

namespace {

constexpr int kSenales[] = {SIGINT, SIGTERM, SIGHUP};

int gTubo[2] = {-1, -1};  // read end, write end

// Only the write: the number goes to the pipe, everything else runs outside.
extern "C" void alRecibir(int numero) {
  const int guardado = errno;
  const unsigned char byte = static_cast<unsigned char>(numero);
  [[maybe_unused]] const ssize_t n = ::write(gTubo[1], &byte, 1);
  errno = guardado;
}

}  // namespace

SenalesDeParada::SenalesDeParada(QObject* padre) : QObject(padre) {
  if (gTubo[0] < 0 && ::pipe2(gTubo, O_NONBLOCK | O_CLOEXEC) != 0) gTubo[0] = gTubo[1] = -1;
  if (gTubo[0] < 0) return;  // no pipe: the signals keep their default action
  for (int s : kSenales) {
    struct sigaction accion{};
    accion.sa_handler = alRecibir;
    sigemptyset(&accion.sa_mask);
    // The handler is used once: a second signal of its kind acts as if none were set.
    accion.sa_flags = SA_RESTART | SA_RESETHAND;
    ::sigaction(s, &accion, nullptr);
  }
  aviso_ = new QSocketNotifier(gTubo[0], QSocketNotifier::Read, this);
  connect(aviso_, &QSocketNotifier::activated, this, [this] { leerTubo(); });
}

SenalesDeParada::~SenalesDeParada() {
  for (int s : kSenales) ::signal(s, SIG_DFL);
}

void SenalesDeParada::leerTubo() {
  unsigned char byte = 0;
  while (gTubo[0] >= 0 && ::read(gTubo[0], &byte, 1) == 1)
    if (primera_ == 0) primera_ = byte;
  if (primera_ != 0 && !emitida_) {
    emitida_ = true;
    emit senal(primera_);
  }
}

int SenalesDeParada::recibida() {
  leerTubo();
  return primera_;
}

}  // namespace Secuenciador
