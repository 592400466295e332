/*
 * The main window: one tab shows the deck drawn from its data, the other the diagrams of the run's
 * report. abrir fills both from a folder; from there control runs down a chain, mostrarEtapa
 * filling the list of diagrams and mostrarDiagrama the set of curves and the view. The selectors'
 * signals enter the same chain, so code that fills a selector blocks its signals first. etapas_
 * holds the diagrams as read, and the conventions of sign and units are applied each time one is
 * shown.
 */
#include "visor/ventana.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScrollArea>
#include <QSettings>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>

#include "graficos/exportar.h"
#include "graficos/vistas.h"
#include "visor/archivo_salida.h"
#include "visor/imagen_tablero.h"
#include "visor/tablero_carpeta.h"

namespace visor {

namespace {

// Reading at start and saving in setConvenciones both go through here, so the two names cannot
// drift apart and lose the saved choice.
QSettings ajustes() { return QSettings(QStringLiteral("kavor2"), QStringLiteral("kavor-visor")); }

}  // namespace

Ventana::Ventana(QWidget* padre) : QMainWindow(padre) {
  setWindowTitle(QStringLiteral("kavor-visor"));
  // Read before the menu is built, because the check marks below start from these values.
  convenciones_ = leerConvenciones(ajustes());
  QMenu* ver = menuBar()->addMenu(QStringLiteral("&Ver"));
  momentosTraccion_ = ver->addAction(QStringLiteral("Momentos flectores del lado traccionado (positivos hacia abajo)"));
  momentosTraccion_->setCheckable(true);
  momentosTraccion_->setChecked(convenciones_.momentosDelLadoTraccionado);
  ver->addSeparator();
  // An action group is exclusive by default: checking one unit unchecks the other, so
  // elegirConvenciones need only ask one of them.
  auto* unidades = new QActionGroup(this);
  unidadesT_ = ver->addAction(QStringLiteral("Unidades del informe: T, T·m, T/m²"));
  unidadesSi_ = ver->addAction(QStringLiteral("Unidades SI: kN, kN·m, MPa (1 T = 9,80665 kN)"));
  for (QAction* a : {unidadesT_, unidadesSi_}) {
    a->setCheckable(true);
    unidades->addAction(a);
  }
  (convenciones_.unidades == Util::SistemaUnidades::Internacional ? unidadesSi_ : unidadesT_)->setChecked(true);
  // triggered comes from the user's choice and not from setChecked, so setting the marks from code
  // does not save the conventions again.
  for (QAction* a : {momentosTraccion_, unidadesT_, unidadesSi_})
    connect(a, &QAction::triggered, this, &Ventana::elegirConvenciones);

  auto* barra = addToolBar(QStringLiteral("Resultados"));
  barra->setMovable(false);
  QAction* abrirAccion = barra->addAction(QStringLiteral("Abrir carpeta…"));
  abrirAccion->setShortcut(QKeySequence::Open);
  connect(abrirAccion, &QAction::triggered, this, &Ventana::pedirCarpeta);
  barra->addSeparator();
  barra->addWidget(new QLabel(QStringLiteral(" Etapa: ")));
  selectorEtapa_ = new QComboBox;
  selectorEtapa_->setMinimumContentsLength(22);
  barra->addWidget(selectorEtapa_);
  barra->addSeparator();
  QAction* exportarAccion = barra->addAction(QStringLiteral("Exportar diagrama…"));
  exportarAccion->setShortcut(QKeySequence::Save);
  connect(exportarAccion, &QAction::triggered, this, &Ventana::exportarActual);
  QAction* avisosAccion = barra->addAction(QStringLiteral("Avisos"));
  connect(avisosAccion, &QAction::triggered, this, &Ventana::verAvisos);
  barra->addSeparator();
  barra->addWidget(new QLabel(QStringLiteral(" Curvas: ")));
  selectorCurvas_ = new QComboBox;
  selectorCurvas_->setMinimumContentsLength(14);
  selectorCurvas_->setToolTip(QStringLiteral("En un diagrama de tensiones, todas las curvas o una fibra y un plazo"));
  barra->addWidget(selectorCurvas_);

  // The widgets made here without a parent get one when added to the splitter, scroll area, tabs
  // or status bar, and are deleted with the window.
  auto* divisor = new QSplitter;
  lista_ = new QListWidget;
  lista_->setMinimumWidth(300);
  vista_ = new graficos::VistaGrafico;
  divisor->addWidget(lista_);
  divisor->addWidget(vista_);
  divisor->setStretchFactor(1, 1);
  dibujo_ = new QLabel;
  dibujo_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  dibujo_->setWordWrap(true);
  auto* desplazamiento = new QScrollArea;
  desplazamiento->setWidget(dibujo_);
  // The label follows the width of the scroll area, so a long reason shown in place of the drawing
  // wraps instead of running off to the side.
  desplazamiento->setWidgetResizable(true);
  desplazamiento->setBackgroundRole(QPalette::Base);
  pestanas_ = new QTabWidget;
  // The order of the tabs matters: 0 is the drawing and 1 the results in every setCurrentIndex,
  // and exportarActual decides by it what to save.
  pestanas_->addTab(desplazamiento, QStringLiteral("Datos del tablero"));
  pestanas_->addTab(divisor, QStringLiteral("Resultados"));
  setCentralWidget(pestanas_);

  valor_ = new QLabel;
  estado_ = new QLabel;
  statusBar()->addWidget(valor_, 1);
  statusBar()->addPermanentWidget(estado_);

  connect(selectorEtapa_, &QComboBox::currentIndexChanged, this, &Ventana::mostrarEtapa);
  connect(lista_, &QListWidget::currentRowChanged, this, &Ventana::mostrarDiagrama);
  // Entry 0 is "Todas", kept as an empty grupo_. Only a choice made by the user gets here, since
  // mostrarDiagrama fills the selector with its signals blocked; that is how grupo_ outlives
  // diagrams without that set.
  connect(selectorCurvas_, &QComboBox::currentIndexChanged, this, [this](int i) {
    grupo_ = i > 0 ? selectorCurvas_->itemText(i) : QString();
    mostrarDiagrama(lista_->currentRow());
  });
  connect(vista_, &graficos::VistaGrafico::valorBajoPuntero, valor_, &QLabel::setText);
  resize(1200, 760);
}

// Returns false, with the reason in `error` if given, when the report is not legible. The drawing
// tab is filled and brought to the front before that is known, so it serves in both cases.
bool Ventana::abrir(const QString& carpeta, QString* error) {
  // The deck is drawn from its data even when the run left no readable report.
  QString sinDibujo;
  svg_ = dibujoTableroDeCarpeta(carpeta, &sinDibujo);
  if (svg_.empty()) {
    dibujo_->setPixmap(QPixmap());
    dibujo_->setText(sinDibujo);
  } else {
    // Drawn in device pixels and then marked with the same ratio, so it stays sharp without
    // growing: at a ratio of 2, an image 2000 pixels wide takes up 1000 units of the window.
    const double escala = devicePixelRatioF();
    QPixmap imagen = QPixmap::fromImage(imagenTablero(svg_, escala));
    imagen.setDevicePixelRatio(escala);
    dibujo_->setPixmap(imagen);
  }
  pestanas_->setCurrentIndex(0);
  Resultados r = leerResultados(carpeta);
  // Taken before the check below, so verAvisos can show the warnings of a reading that failed.
  avisos_ = r.avisos;
  if (!r.legible) {
    const QString texto = r.error.isEmpty() ? QStringLiteral("%1: no hay un informe legible").arg(carpeta) : r.error;
    estado_->setText(texto);
    if (error) *error = texto;
    return false;
  }
  // Made absolute so that the file dialogs, which start from it, do not depend on the working
  // directory.
  carpeta_ = QDir(carpeta).absolutePath();
  etapas_ = std::move(r.etapas);
  setWindowTitle(QStringLiteral("kavor-visor — %1").arg(r.titulo.isEmpty() ? carpeta_ : r.titulo));
  estado_->setText(QStringLiteral("%1   %2 avisos").arg(carpeta_).arg(avisos_.size()));
  // Filling an empty selector selects its first entry, which would call mostrarEtapa before the
  // rest are in. The block lasts to the end of the method; the blocker inside mostrarEtapa puts
  // back the state it found, so it does not lift this one.
  const QSignalBlocker bloqueo(selectorEtapa_);
  selectorEtapa_->clear();
  for (const DiagramasEtapa& e : etapas_) selectorEtapa_->addItem(e.nombre);
  // With no stages, -1 empties the list and the view, so nothing of the folder opened before
  // remains.
  mostrarEtapa(etapas_.empty() ? -1 : 0);
  // mostrarEtapa has just turned to the results tab; a newly opened folder starts on its drawing.
  pestanas_->setCurrentIndex(0);
  return true;
}

// Called by the selector with its new index and by abrir directly; in the second case the selector
// may have to be moved to match, with its signals blocked so that this method is not entered
// twice.
void Ventana::mostrarEtapa(int indice) {
  pestanas_->setCurrentIndex(1);
  if (selectorEtapa_->currentIndex() != indice) {
    const QSignalBlocker bloqueo(selectorEtapa_);
    selectorEtapa_->setCurrentIndex(indice);
  }
  // Read before the list is cleared, which loses it. With row 3 chosen and a next stage of two
  // diagrams, the clamp below gives row 1; with no row yet (-1) it gives 0.
  const int antes = lista_->currentRow();
  {
    // Otherwise a change of row while the list is being refilled would draw a diagram nobody
    // chose.
    const QSignalBlocker bloqueo(lista_);
    lista_->clear();
    if (indice >= 0 && indice < int(etapas_.size()))
      for (const Diagrama& d : etapas_[indice].diagramas) lista_->addItem(d.grafico.titulo);
  }
  // The same kind of diagram stays chosen from one stage to the next when it exists.
  const int fila = lista_->count() == 0 ? -1 : std::clamp(antes, 0, lista_->count() - 1);
  lista_->setCurrentRow(fila);
  // setCurrentRow signals only a change of row. An empty list stays at -1 and sends nothing, so
  // the view is cleared by this direct call.
  mostrarDiagrama(fila);
}

// Takes any index: the callers pass the list's current row, which is -1 when no diagram is chosen
// or no folder has been opened.
void Ventana::mostrarDiagrama(int indice) {
  pestanas_->setCurrentIndex(1);
  const int e = selectorEtapa_->currentIndex();
  if (e < 0 || e >= int(etapas_.size()) || indice < 0 || indice >= int(etapas_[e].diagramas.size())) {
    const QSignalBlocker bloqueo(selectorCurvas_);
    selectorCurvas_->clear();
    selectorCurvas_->setEnabled(false);
    vista_->setGrafico(graficos::Grafico{});
    return;
  }
  const graficos::Grafico g = aplicar(etapas_[e].diagramas[indice].grafico, convenciones_);
  // The sets of curves of this diagram; the one chosen stays chosen in the next
  // diagram that has it.
  const QStringList grupos = graficos::grupos(g);
  // A copy, cleared below when this diagram lacks the set; grupo_ itself keeps the user's choice
  // for a later diagram that has it.
  QString grupo = grupo_;
  {
    const QSignalBlocker bloqueo(selectorCurvas_);
    selectorCurvas_->clear();
    selectorCurvas_->setEnabled(!grupos.isEmpty());
    if (!grupos.isEmpty()) {
      selectorCurvas_->addItem(QStringLiteral("Todas"));
      selectorCurvas_->addItems(grupos);
    }
    if (!grupos.contains(grupo)) grupo.clear();
    // One more than the place in `grupos`, because "Todas" comes first: the second set, at place
    // 1, is entry 2.
    selectorCurvas_->setCurrentIndex(grupo.isEmpty() ? 0 : int(grupos.indexOf(grupo)) + 1);
  }
  vista_->setGrafico(grupo.isEmpty() ? g : graficos::soloGrupo(g, grupo));
  // The value under the pointer belonged to the diagram just replaced.
  valor_->clear();
}

// Takes the conventions, saves them for the next start and shows the current diagram again; the
// other diagrams need nothing, as they are converted when shown.
void Ventana::setConvenciones(const Convenciones& c) {
  convenciones_ = c;
  {
    const QSignalBlocker b1(momentosTraccion_), b2(unidadesT_), b3(unidadesSi_);
    momentosTraccion_->setChecked(c.momentosDelLadoTraccionado);
    (c.unidades == Util::SistemaUnidades::Internacional ? unidadesSi_ : unidadesT_)->setChecked(true);
  }
  QSettings a = ajustes();
  guardarConvenciones(a, c);
  mostrarDiagrama(lista_->currentRow());
}

void Ventana::elegirConvenciones() {
  Convenciones c;
  c.momentosDelLadoTraccionado = momentosTraccion_->isChecked();
  c.unidades = unidadesSi_->isChecked() ? Util::SistemaUnidades::Internacional : Util::SistemaUnidades::Toneladas;
  setConvenciones(c);
}

void Ventana::pedirCarpeta() {
  const QString carpeta = QFileDialog::getExistingDirectory(this, QStringLiteral("Carpeta de un cálculo de kavor2"),
                                                            carpeta_);
  // Empty when the user cancels the dialog; what is open stays as it was.
  if (carpeta.isEmpty()) return;
  QString error;
  if (!abrir(carpeta, &error)) QMessageBox::warning(this, QStringLiteral("kavor-visor"), error);
}

// Saves what the current tab shows: the SVG of the deck, or the diagram. With nothing drawn or a
// cancelled dialog it ends without a message.
void Ventana::exportarActual() {
  if (pestanas_->currentIndex() == 0) {
    if (svg_.empty()) return;
    const QString archivo = QFileDialog::getSaveFileName(this, QStringLiteral("Guardar el dibujo del tablero"),
                                                         QDir(carpeta_).filePath(QStringLiteral("tablero.svg")),
                                                         QStringLiteral("SVG (*.svg);;PNG (*.png)"));
    if (archivo.isEmpty()) return;
    QString error;
    if (!guardarTablero(svg_, archivo, error)) QMessageBox::warning(this, QStringLiteral("kavor-visor"), error);
    return;
  }
  // Asked of the view and not of etapas_, so the file has the units, signs and set of curves seen
  // on the screen.
  const QString titulo = vista_->grafico().titulo;
  if (titulo.isEmpty() && vista_->grafico().series.empty()) return;
  const QString etapa = selectorEtapa_->currentText();
  const QString archivo = graficos::pedirArchivoExportacion(this, etapa + QStringLiteral(" - ") + titulo);
  if (archivo.isEmpty()) return;
  QString error;
  QByteArray datos;
  // The diagram is encoded in memory first; if that fails, the || skips the writing and the chosen
  // file is not touched. Either step leaves its reason in `error`.
  if (!graficos::codificar(vista_->grafico(), archivo, datos, graficos::kTamanoExportacion, &error) ||
      !escribirEntero(archivo, datos, error))
    QMessageBox::warning(this, QStringLiteral("kavor-visor"), error);
}

void Ventana::verAvisos() {
  QMessageBox::information(this, QStringLiteral("Avisos de la lectura"),
                           avisos_.isEmpty() ? QStringLiteral("La lectura no dejó avisos.") : avisos_.join(QLatin1Char('\n')));
}

}  // namespace visor
