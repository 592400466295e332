/*
 * Builds the window where the engineer types the ranges and the section, runs the sweep and reads
 * what it gives. The fields come from one table and are found again by object name. A section
 * field that loses the focus is noted by eventFilter and checked later, once the mouse is up or a
 * command runs. secuenciar passes this window to the sweep, which reads the fields and reports
 * steps, notes and questions through the methods at the end. The sweep runs inside that call while
 * events are still handled, so enSecuencia_ and the disabled controls keep other commands out.
 */
#include "sequencer/ui/frm_1_vano.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include "sequencer/sections/section.h"
#include "sequencer/sweep/resumen.h"
#include "sequencer/ui/avisos.h"
#include "sequencer/ui/ayudas.h"
#include "sequencer/ui/boton_comando.h"
#include "sequencer/ui/frm_graficos.h"
#include "sequencer/ui/img_losa.h"
#include "sequencer/ui/section_checks.h"
#include "sequencer/ui/twips.h"
#include "sequencer/util/folder.h"
#include "sequencer/util/leer_numero.h"
#include "sequencer/util/tiempo_restante.h"

namespace Sorvane {

namespace {

// Entrada and Seccion fields can be edited, and the latter are also checked when left; Resultado
// fields are written by the program only.
enum class Uso { Entrada, Seccion, Resultado };

// Background of a field: the default, the system's highlight-text colour (the editable
// section dimensions but B) or the button face (the computed section properties).
enum class Fondo { Normal, TextoResaltado, CaraBoton };

// One row makes a label and its field. `nombre` and `etiqueta` become object names, by which
// campo, the tooltips and the section check know them, so renaming one here means renaming it
// there too.
struct Control {
  const char* nombre;
  const char* etiqueta;
  const char* rotulo;
  int xEtiqueta, yEtiqueta;
  const char* texto;
  int x, y;  // twips
  int ancho;
  Uso uso;
  Fondo fondo;
};

// In tab order. Fields are 495 × 285 twips unless wider; a label sits above its field,
// 495 high in the upper block and 255 in the section row.
constexpr Control kControles[] = {
    {"TxtLuzIni", "LblLuzIni", "Luz Inicial", 120, 480, "20", 120, 960, 495, Uso::Entrada, Fondo::Normal},
    {"TxtLuzFin", "LblLuzFin", "Luz Final", 840, 480, "30", 840, 960, 495, Uso::Entrada, Fondo::Normal},
    {"TxtPasoLuz", "LblPasoLuz", "Paso de Luz", 1560, 480, "1", 1560, 960, 495, Uso::Entrada, Fondo::Normal},
    {"TxtHini", "LblHini", "H Inicial", 120, 1320, "0.8", 120, 1800, 495, Uso::Entrada, Fondo::Normal},
    {"TxtHfin", "LblHfin", "H  Final", 840, 1320, "1.5", 840, 1800, 495, Uso::Entrada, Fondo::Normal},
    {"TxtPasoH", "LblPasoH", "Paso de H", 1560, 1320, "0.05", 1560, 1800, 495, Uso::Entrada, Fondo::Normal},
    {"TxtDt", "LblDt", "Delta t (seg.)", 840, 3000, "0,5", 840, 3480, 495, Uso::Entrada, Fondo::Normal},
    {"TxtLuzAct", "Label2", "Luz actual", 480, 4080, "", 480, 4560, 495, Uso::Resultado, Fondo::Normal},
    {"TxtCantoAct", "Label1", "Canto actual", 1200, 4080, "", 1200, 4560, 495, Uso::Resultado, Fondo::Normal},
    {"TxtB", "LblB", "B", 2400, 4080, "12", 2400, 4320, 495, Uso::Seccion, Fondo::Normal},
    {"TxtBcort", "LblBcort", "Bcort", 3000, 4080, "8", 3000, 4320, 495, Uso::Seccion, Fondo::TextoResaltado},
    {"TxtBv", "LblBv", "Bv", 3600, 4080, "3", 3600, 4320, 495, Uso::Seccion, Fondo::TextoResaltado},
    {"TxtH", "LblH", "H", 4200, 4080, "1.2", 4200, 4320, 495, Uso::Seccion, Fondo::TextoResaltado},
    {"Txthh", "Lblhh", "h", 4800, 4080, "0.2", 4800, 4320, 495, Uso::Seccion, Fondo::TextoResaltado},
    {"Txtbb", "Lblbb", "b", 5400, 4080, "5.207", 5400, 4320, 495, Uso::Resultado, Fondo::CaraBoton},
    {"TxtA", "LblA", "A", 6000, 4080, "8.513", 6000, 4320, 735, Uso::Resultado, Fondo::CaraBoton},
    {"Txtvsup", "Lblvsup", "vsup", 6840, 4080, "0.498", 6840, 4320, 495, Uso::Resultado, Fondo::CaraBoton},
    {"Txtvinf", "Lblvinf", "vinf", 7440, 4080, "0.702", 7440, 4320, 495, Uso::Resultado, Fondo::CaraBoton},
    {"TxtI", "LblI", "I", 8040, 4080, "1.08865", 8040, 4320, 855, Uso::Resultado, Fondo::CaraBoton},
};

// The button belongs to `padre`. Its 1215 × 495 twips are 81 × 33 pixels at 15 twips to the pixel,
// too narrow for some captions, hence the wrapping BotonComando.
QPushButton* boton(QWidget* padre, const char* nombre, const QString& rotulo, int x, int y) {
  auto* b = new BotonComando(rotulo, padre);
  b->setObjectName(QString::fromLatin1(nombre));
  colocar(b, x, y, 1215, 495);
  return b;
}

// A label keeps the size of the layout; letters that would overflow it are made smaller
// until the wrapped caption fits.
void ajustarLetra(QLabel* etiqueta) {
  // From the 11 pixels of the shared style this takes three steps at most, to 8, and stops there
  // even if the caption still overflows. A font set in points reports a pixel size of -1 and is
  // left as it is.
  QFont letra = etiqueta->font();
  const QRect caja(QPoint(0, 0), etiqueta->size());
  while (letra.pixelSize() > 8 &&
         !caja.contains(QFontMetrics(letra).boundingRect(caja, Qt::TextWordWrap, etiqueta->text())))
    letra.setPixelSize(letra.pixelSize() - 1);
  etiqueta->setFont(letra);
}

QString desdeUtf8(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

}  // namespace

Frm_1_Vano::Frm_1_Vano(const EstadoMenu& estado, Avisador& avisador, QWidget* padre)
    : QWidget(padre), estado_(estado), avisador_(avisador) {
  setObjectName(QStringLiteral("Frm_1_Vano"));
  setWindowTitle(QStringLiteral("1 Vano"));

  auto* losa = new ImgLosa(this);
  colocar(losa, 2400, 240, 6855, 3735);

  for (const Control& c : kControles) {
    auto* etiqueta = new QLabel(QString::fromUtf8(c.rotulo), this);
    etiqueta->setObjectName(QString::fromLatin1(c.etiqueta));
    etiqueta->setWordWrap(true);
    etiqueta->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The gap between label and field tells the two blocks apart: 960 - 480 = 480 gives the
    // two-line height 495, while 4320 - 4080 = 240 in the section row gives 255.
    const int altoEtiqueta = c.y - c.yEtiqueta >= 480 ? 495 : 255;
    colocar(etiqueta, c.xEtiqueta, c.yEtiqueta, 495, altoEtiqueta);
    // Needs the size set by colocar just above, as the caption is fitted to it.
    ajustarLetra(etiqueta);

    auto* campo = new QLineEdit(QString::fromUtf8(c.texto), this);
    campo->setObjectName(QString::fromLatin1(c.nombre));
    colocar(campo, c.x, c.y, c.ancho, 285);
    if (c.uso == Uso::Resultado) {
      // Read-only still lets a field take the focus; without the policy below, Tab and clicks
      // would stop at the results.
      campo->setReadOnly(true);
      campo->setFocusPolicy(Qt::NoFocus);
    }
    // Only these fields are watched, so campoPendiente_ holds one of the five section dimensions
    // or nothing.
    if (c.uso == Uso::Seccion) campo->installEventFilter(this);
    if (c.fondo != Fondo::Normal) {
      QPalette colores = campo->palette();
      colores.setColor(QPalette::Base, palette().color(c.fondo == Fondo::TextoResaltado
                                                           ? QPalette::HighlightedText
                                                           : QPalette::Button));
      campo->setPalette(colores);
    }
  }

  cmdCalcSec_ = boton(this, "CmdCalcSec", QStringLiteral("Comprobar sección"), 7680, 4680);
  cmdSecuenciar_ = boton(this, "CmdSecuenciar", QStringLiteral("Secuenciar"), 2400, 5040);
  cmdDetener_ = boton(this, "CmdDetener", QStringLiteral("Detener"), 5040, 5040);
  cmdMenu_ = boton(this, "CmdMenu", QStringLiteral("Menú"), 3720, 5040);
  cmdGraficos_ = boton(this, "CmdGraficos", QStringLiteral("Gráficos"), 6360, 5040);
  cmdDetener_->setEnabled(false);
  // The tab order follows the buttons from left to right in the start of the row, Secuenciar,
  // Menú, Detener, and not the order they were created in.
  setTabOrder(cmdSecuenciar_, cmdMenu_);
  setTabOrder(cmdMenu_, cmdDetener_);
  setTabOrder(cmdDetener_, cmdGraficos_);

  progreso_ = new QProgressBar(this);
  progreso_->setObjectName(QStringLiteral("PrgSecuencia"));
  colocar(progreso_, 2400, 5640, 3855, 285);
  // A range of 0 to 0 would make Qt show a moving busy bar, so an idle bar has one step and stands
  // at 0.
  progreso_->setRange(0, 1);
  progreso_->setValue(0);
  progreso_->setFormat(QStringLiteral("%v de %m pasos"));

  // Where the results are and which designs pass, once a sweep ends.
  resumen_ = new QPlainTextEdit(this);
  resumen_->setObjectName(QStringLiteral("TxtResumen"));
  resumen_->setReadOnly(true);
  resumen_->setFocusPolicy(Qt::NoFocus);
  resumen_->setLineWrapMode(QPlainTextEdit::NoWrap);
  colocar(resumen_, 120, 6000, 9135, 3600);

  // Comes after the last control is made and named, as tooltips are given by name to the children
  // that exist.
  ponerAyudas(this);

  connect(cmdCalcSec_, &QPushButton::clicked, this, &Frm_1_Vano::comprobarSeccion);
  connect(cmdSecuenciar_, &QPushButton::clicked, this, &Frm_1_Vano::secuenciar);
  connect(cmdDetener_, &QPushButton::clicked, this, &Frm_1_Vano::pedirDetencion);
  connect(cmdGraficos_, &QPushButton::clicked, this, &Frm_1_Vano::abrirGraficos);
  connect(cmdMenu_, &QPushButton::clicked, this, [this] {
    // The window is about to be left, so a field still waiting for its check has it now; the menu
    // is shown whatever the result.
    comprobarCampoPendiente();
    emit volverAlMenu();
  });
}

// Gives null for a name that is no field of this window. Callers with names from the table use the
// result directly; those with names from the sweep test it first.
QLineEdit* Frm_1_Vano::campo(const QString& nombre) const {
  return findChild<QLineEdit*>(nombre, Qt::FindDirectChildrenOnly);
}

void Frm_1_Vano::mostrarAviso(const QString& texto) { avisador_.avisar(this, tituloPrograma(), texto); }

bool Frm_1_Vano::eventFilter(QObject* objeto, QEvent* evento) {
  if (evento->type() == QEvent::FocusOut) {
    const auto razon = static_cast<QFocusEvent*>(evento)->reason();
    // Another window coming to the front, a popup, or the focus put back by a check is
    // not the engineer leaving the field.
    const bool dejado = razon != Qt::ActiveWindowFocusReason && razon != Qt::PopupFocusReason;
    // Giving the focus back takes it from the field that has just received it; without
    // devolviendoFoco_ that field would be queued for a check too, and two wrong fields could pass
    // the focus to and fro.
    if (dejado && !devolviendoFoco_ && !enSecuencia_) {
      campoPendiente_ = qobject_cast<QLineEdit*>(objeto);
      // The check runs once the focus has moved on, as the move is not refused.
      QMetaObject::invokeMethod(this, &Frm_1_Vano::comprobarCampoAlSoltar, Qt::QueuedConnection);
    }
  }
  return QWidget::eventFilter(objeto, evento);
}

void Frm_1_Vano::comprobarCampoAlSoltar() {
  // A command may have run the check since this call was queued, and then nothing is left to do.
  if (!campoPendiente_) return;
  // Left by pressing a command: a box opened while the button is held down would take
  // the click away from it, and the command would not run. The command runs the check
  // itself when it is let go; a press elsewhere has the check once the mouse is up.
  if (QGuiApplication::mouseButtons() != Qt::NoButton) {
    // Asks again every 10 ms while a button is held. If the press was on a command, its click
    // handler has cleared the pending field by the next call; otherwise the check runs then.
    QTimer::singleShot(10, this, &Frm_1_Vano::comprobarCampoAlSoltar);
    return;
  }
  comprobarCampoPendiente();
}

// Checks the field last left, at most once, and returns its name if it failed, after the box has
// been shown. An empty text means that nothing was pending or that the check passed.
QString Frm_1_Vano::comprobarCampoPendiente() {
  QPointer<QLineEdit> dejado = campoPendiente_;
  // Cleared before a box can open: events may be handled while it is up, and a check still queued
  // would otherwise tell the same fault twice.
  campoPendiente_.clear();
  if (!dejado) return {};
  const QString nombre = dejado->objectName();
  const CamposSeccion campos{campo("TxtB")->text(), campo("TxtBcort")->text(),
                             campo("TxtBv")->text(), campo("TxtH")->text(),
                             campo("Txthh")->text()};
  const auto fallo = comprobarCampo(nombre, campos);
  if (!fallo) return {};
  mostrarAviso(fallo->mensaje);
  // The pointer is tested again because the field may have been destroyed while the box was open.
  if (fallo->devolverFoco && dejado) {
    devolviendoFoco_ = true;
    dejado->setFocus(Qt::OtherFocusReason);
    devolviendoFoco_ = false;
  }
  return nombre;
}

void Frm_1_Vano::comprobarSeccion() {
  comprobarCampoPendiente();
  struct Dimension {
    const char* campo;
    const char* rotulo;
    float* valor;
  };
  Secciones::Dimensions dimensiones;
  float H = 0;
  // Ties each field to the variable it fills. The rows are read in this order and the first that
  // is no number ends the command, so one box is shown and the computed properties keep their
  // earlier values.
  const Dimension leidas[] = {{"TxtB", "B", &dimensiones.B},
                              {"TxtBcort", "Bcort", &dimensiones.Bcort},
                              {"TxtBv", "Bv", &dimensiones.Bv},
                              {"Txthh", "h", &dimensiones.hh},
                              {"TxtH", "H", &H}};
  for (const Dimension& d : leidas) {
    const QString texto = campo(QString::fromLatin1(d.campo))->text();
    const auto valor = Util::LeerNumero(texto.toStdString());
    if (!valor) {
      mostrarAviso(QStringLiteral("%1: «%2» no es un número").arg(QString::fromLatin1(d.rotulo), texto));
      return;
    }
    *d.valor = *valor;
  }
  const Secciones::SectionResult seccion = Secciones::CalcularSeccion(dimensiones, H);
  // Numbers that can be read may still make no section; the properties shown before then stay.
  if (!seccion.ok) {
    mostrarAviso(QStringLiteral("La sección no existe: %1").arg(desdeUtf8(seccion.error)));
    return;
  }
  mostrarSeccion(seccion.texts);
}

void Frm_1_Vano::fijarModoSecuencia(bool activo) {
  enSecuencia_ = activo;
  // Nothing that would change what the sweep reads, or start another, while it runs.
  // The wait stays editable: it is read again at every engine start.
  cmdSecuenciar_->setEnabled(!activo);
  cmdMenu_->setEnabled(!activo);
  cmdCalcSec_->setEnabled(!activo);
  cmdGraficos_->setEnabled(!activo);
  cmdDetener_->setEnabled(activo);
  // Result fields are skipped because unlocking at the end of the sweep would make them editable.
  for (const Control& c : kControles)
    if (c.uso != Uso::Resultado && QLatin1String(c.nombre) != QLatin1String("TxtDt"))
      campo(QString::fromLatin1(c.nombre))->setReadOnly(activo);
}

void Frm_1_Vano::secuenciar() {
  if (enSecuencia_) return;
  // A field just left whose check fails has had its box: no second box for it, and no
  // sweep. H is read by "Comprobar sección" only, so its check does not stop a sweep.
  const QString fallido = comprobarCampoPendiente();
  if (!fallido.isEmpty() && fallido != u"TxtH") return;

  Secuenciador::Opciones opciones;
  opciones.ModoLambda = estado_.ModoLambda;
  // The hyperstatic value is collected for two spans, whatever number the menu has left in
  // NumVanos.
  opciones.NumVanos = estado_.ModoLambda ? 2 : estado_.NumVanos;
  // No folder set means the current folder of the process, looked up anew for each sweep.
  opciones.carpeta = carpeta_.empty() ? std::filesystem::path(QDir::currentPath().toStdString())
                                      : carpeta_;
  opciones.motor = motor_;
  opciones.esperaMaxima = esperaMaxima_;

  // A stop asked for during the last sweep would otherwise still stand for this one.
  detener_ = false;
  resumen_->clear();
  notas_.clear();
  progreso_->setFormat(QStringLiteral("%v de %m pasos"));
  progreso_->setRange(0, 1);
  progreso_->setValue(0);
  fijarModoSecuencia(true);
  // Returns only when the sweep is over. Until then the calls it makes on this window update the
  // controls, and the lock set above must hold.
  ultimoResultado_ = Secuenciador::Secuenciar(*this, opciones);
  fijarModoSecuencia(false);

  const Secuenciador::Resultado& r = ultimoResultado_;
  // A sweep that ended before its steps were counted has a total of 0, which would turn the bar
  // into a busy one.
  if (r.pasosTotal > 0) {
    progreso_->setRange(0, r.pasosTotal);
    progreso_->setValue(r.pasosHechos);
  }
  if (r.estado == Secuenciador::Estado::DetenidoPorUsuario)
    progreso_->setFormat(QStringLiteral("Detenida: %v de %m pasos"));
  else if (r.estado == Secuenciador::Estado::DetenidoPorError)
    progreso_->setFormat(QStringLiteral("Error: %v de %m pasos"));
  if (!r.carpetaResultados.empty())
    resumen_->setPlainText(desdeUtf8(Secuenciador::TextoResumen(r.tabla, r.carpetaResultados, r.pasosTotal)));
  for (const QString& nota : notas_) resumen_->appendPlainText(nota);
  // The charts come up at the end of a sweep that ran to its end or was stopped on
  // request; after an error the box says what happened, and "Gráficos" shows them.
  if (!r.tabla.filas.empty() && r.estado != Secuenciador::Estado::DetenidoPorError) abrirGraficos();
  // Done after the lock is lifted, so the engineer can correct the field at once. The sweep's
  // field name may match none here, hence the test.
  if (r.estado == Secuenciador::Estado::CampoNoValido)
    if (QLineEdit* malo = campo(desdeUtf8(r.campo))) malo->setFocus(Qt::OtherFocusReason);
  // Sent last, when the result is stored and the controls are free again, so a receiver can read
  // the one and use the others.
  emit secuenciaTerminada();
}

// Only raises a flag: the sweep has to return by itself before secuenciar frees the controls. The
// disabled button shows that the request was taken, and the next sweep enables it again.
void Frm_1_Vano::pedirDetencion() {
  if (!enSecuencia_) return;
  detener_ = true;
  cmdDetener_->setEnabled(false);
}

// Shows the table of the last sweep of this window if it has rows; otherwise reads the one an
// earlier run left in the working folder's Secuencia. If that cannot be read, a box says why and
// no window opens.
void Frm_1_Vano::abrirGraficos() {
  if (enSecuencia_) return;
  const Secuenciador::Resultado& r = ultimoResultado_;
  Secuenciador::TablaResultados tabla;
  std::filesystem::path secuencia;
  if (!r.tabla.filas.empty()) {
    tabla = r.tabla;
    secuencia = r.carpetaResultados;
  } else {
    const std::filesystem::path carpeta =
        carpeta_.empty() ? std::filesystem::path(QDir::currentPath().toStdString()) : carpeta_;
    secuencia = Util::findFile(carpeta, "Secuencia");
    const Secuenciador::LecturaTabla leida = Secuenciador::LeerTablaDeCarpeta(secuencia);
    if (!leida.ok) {
      mostrarAviso(QStringLiteral("No hay gráficos que mostrar: %1").arg(desdeUtf8(leida.error)));
      return;
    }
    tabla = leida.tabla;
  }
  // Made on first use and kept, so later calls refill the same window; as a child of this one it
  // is deleted with it.
  if (graficos_ == nullptr) graficos_ = new FrmGraficos(avisador_, this);
  // The file name follows the table and not the mode now chosen in the menu, since a table read
  // from disk may come from a sweep in the other mode.
  graficos_->mostrarTabla(tabla, QString::fromStdString(
                                     (secuencia / (tabla.lambda ? "Lambda.txt" : "Secuencia.txt")).string()));
  // The window may already be open behind this one, where show alone would not bring it forward.
  graficos_->show();
  graficos_->raise();
  graficos_->activateWindow();
}

// Reads the field as it stands at each call, which is how a wait changed in TxtDt during a sweep
// takes effect. A field that does not exist here reads as an empty text.
std::string Frm_1_Vano::texto(Secuenciador::Campo c) const {
  const QLineEdit* f = campo(QString::fromLatin1(Secuenciador::NombreCampo(c)));
  return f ? f->text().toStdString() : std::string();
}

void Frm_1_Vano::mostrarPaso(const Secuenciador::PasoActual& paso) {
  mostrarResultado("TxtLuzAct", paso.luz);
  mostrarResultado("TxtCantoAct", paso.canto);
}

void Frm_1_Vano::mostrarResultado(const char* nombre, const std::string& texto) {
  QLineEdit* c = campo(QString::fromLatin1(nombre));
  c->setText(desdeUtf8(texto));
  c->setCursorPosition(0);  // a value longer than its field shows its leading digits
}

void Frm_1_Vano::mostrarSeccion(const Secciones::SectionTexts& textos) {
  mostrarResultado("Txtbb", textos.bb);
  mostrarResultado("TxtA", textos.A);
  mostrarResultado("Txtvsup", textos.vsup);
  mostrarResultado("Txtvinf", textos.vinf);
  mostrarResultado("TxtI", textos.I);
}

void Frm_1_Vano::mostrarProgreso(int hechos, int total) {
  // The count of 0 marks the start of a sweep: without that first call the time would run on from
  // the previous one.
  if (hechos == 0) reloj_.start();
  // Qt gives milliseconds and the estimate takes seconds, so 20500 becomes 20.5. An empty answer
  // means there is no estimate, and the plain step count is shown.
  const std::string restante = Util::TextoTiempoRestante(reloj_.elapsed() / 1000.0, hechos, total);
  progreso_->setFormat(restante.empty() ? QStringLiteral("%v de %m pasos")
                                        : QStringLiteral("%v de %m pasos; ") + desdeUtf8(restante));
  // Keeps a total of 0 from turning the bar into a busy one.
  progreso_->setRange(0, std::max(total, 1));
  progreso_->setValue(hechos);
}

void Frm_1_Vano::anotar(const std::string& texto) {
  // Kept as well as shown, because the summary written at the end replaces the whole text and
  // secuenciar then adds the notes below it.
  notas_ << desdeUtf8(texto);
  resumen_->appendPlainText(notas_.back());
}

void Frm_1_Vano::avisar(const Secuenciador::Aviso& aviso) {
  avisador_.avisar(this, desdeUtf8(aviso.titulo), desdeUtf8(aviso.texto));
  // The wait is the one input left editable during a sweep, so it can be corrected on the spot.
  if (aviso.focoEnDt) campo("TxtDt")->setFocus(Qt::OtherFocusReason);
}

// Adds the question itself to the sweep's text, so `pregunta` should carry only the reason for
// asking.
bool Frm_1_Vano::confirmar(const Secuenciador::Aviso& pregunta) {
  return avisador_.preguntar(this, desdeUtf8(pregunta.titulo), desdeUtf8(pregunta.texto) +
                                       QStringLiteral("\n¿Secuenciar de todos modos?"));
}

// Lets the window repaint and a press on Detener arrive while the sweep holds this thread. Slots
// can therefore run in the middle of a sweep, so a new command must be disabled in
// fijarModoSecuencia or test enSecuencia_.
void Frm_1_Vano::procesarEventos() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

}  // namespace Sorvane
