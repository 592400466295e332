// The sweep window: the ranges of span and depth, the wait after every engine start, the
// cross-section with its drawing and its computed properties, and the commands that check
// the section, run the sweep (with its progress and a way to stop it) and go back to the
// menu. The checks of the section fields run when the engineer leaves them.
//
// The window is the sweep's `Ventana`: the sweep reads the fields through it, shows the
// running step and its section in it, and processes its events while the engine runs,
// so the window repaints and the stop command can be clicked.
#pragma once

#include <filesystem>

#include <QElapsedTimer>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include "sequencer/sweep/secuenciador.h"
#include "sequencer/ui/estado_menu.h"

class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace Sorvane {

class Avisador;
class FrmGraficos;

class Frm_1_Vano : public QWidget, public Secuenciador::Ventana {
  Q_OBJECT

 public:
  Frm_1_Vano(const EstadoMenu& estado, Avisador& avisador, QWidget* padre = nullptr);

  // The working folder of the sweep (the current folder unless set) and the engine
  // program (found by the sweep unless set).
  void fijarCarpeta(const std::filesystem::path& carpeta) { carpeta_ = carpeta; }
  const std::filesystem::path& carpeta() const { return carpeta_; }
  void fijarMotor(const std::filesystem::path& motor) { motor_ = motor; }
  // How long an engine run may go on past the wait before the sweep stops it.
  void fijarEsperaMaxima(double segundos) { esperaMaxima_ = segundos; }

  bool enSecuencia() const { return enSecuencia_; }
  const Secuenciador::Resultado& ultimoResultado() const { return ultimoResultado_; }

 public slots:
  // "Comprobar sección": the section of the depth typed in TxtH.
  void comprobarSeccion();
  // "Secuenciar": the whole sweep, inside this handler.
  void secuenciar();
  // "Detener": the sweep stops at once; the engine run in progress is ended.
  void pedirDetencion();
  // "Gráficos": the charts window of the last sweep, or of the table already in
  // Secuencia when no sweep has run yet.
  void abrirGraficos();

 public:
  // The charts window once it has been opened (null before).
  FrmGraficos* ventanaGraficos() const { return graficos_; }

 signals:
  void volverAlMenu();
  void secuenciaTerminada();

 protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  // Secuenciador::Ventana
  std::string texto(Secuenciador::Campo campo) const override;
  void mostrarPaso(const Secuenciador::PasoActual& paso) override;
  void mostrarSeccion(const Secciones::SectionTexts& textos) override;
  void mostrarProgreso(int hechos, int total) override;
  void avisar(const Secuenciador::Aviso& aviso) override;
  void anotar(const std::string& texto) override;
  bool confirmar(const Secuenciador::Aviso& pregunta) override;
  bool detenerPedido() const override { return detener_; }
  void procesarEventos() override;

  QLineEdit* campo(const QString& nombre) const;
  void mostrarAviso(const QString& texto);
  void mostrarResultado(const char* nombre, const std::string& texto);
  // Runs the check of the section field the engineer has just left, if still pending;
  // the name of the field when its check failed (and its box was shown).
  QString comprobarCampoPendiente();
  // The same once no mouse button is held down.
  void comprobarCampoAlSoltar();
  void fijarModoSecuencia(bool activo);

  const EstadoMenu& estado_;
  Avisador& avisador_;
  std::filesystem::path carpeta_, motor_;
  double esperaMaxima_ = Secuenciador::Opciones{}.esperaMaxima;

  QPushButton *cmdSecuenciar_ = nullptr, *cmdMenu_ = nullptr, *cmdCalcSec_ = nullptr,
              *cmdDetener_ = nullptr, *cmdGraficos_ = nullptr;
  FrmGraficos* graficos_ = nullptr;
  QProgressBar* progreso_ = nullptr;
  QPlainTextEdit* resumen_ = nullptr;  // the summary of the last sweep
  QStringList notas_;                  // what the last sweep noted, shown under its summary
  QElapsedTimer reloj_;  // since the sweep's first step, for the time left

  QPointer<QLineEdit> campoPendiente_;  // left, its check not yet run
  bool devolviendoFoco_ = false;
  bool enSecuencia_ = false;
  bool detener_ = false;
  Secuenciador::Resultado ultimoResultado_;
};

}  // namespace Sorvane
