/*
 * Two widgets that show a chart and a cell map, read the value under the pointer and export the
 * drawing. A mouse move is turned into a reading, shown on the spot, and announced through
 * `valorBajoPuntero` only when its text differs from the last one, which each view keeps in
 * `valorActual_`. Replacing the data clears that text. Both views share one context menu, which
 * asks for a file and calls back the view's own `exportar`.
 */
#include "graficos/vistas.h"

#include <QChart>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGraphicsEllipseItem>
#include <QLegend>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QValueAxis>

#include "graficos/rotulos.h"

namespace graficos {

namespace {

// A point farther than this from the pointer is not "under" it.
constexpr double kAlcance = 24.0;

// The context menu of a view: its one entry asks for a file and exports to it.
void menuExportar(QWidget* vista, QPoint donde, const QString& titulo,
                  const std::function<bool(const QString&, QString*)>& exportarA) {
  QMenu menu(vista);
  QAction* accion = menu.addAction(QStringLiteral("Exportar…"));
  // `exec` blocks until the menu closes and returns null when it is dismissed without a choice.
  if (menu.exec(donde) != accion) return;
  const QString archivo = pedirArchivoExportacion(vista, titulo);
  if (archivo.isEmpty()) return;
  QString error;
  if (!exportarA(archivo, &error)) QMessageBox::warning(vista, QStringLiteral("Exportar"), error);
}

}  // namespace

QString pedirArchivoExportacion(QWidget* padre, const QString& nombreSugerido) {
  const QString png = QStringLiteral("Imagen PNG (*.png)");
  const QString svg = QStringLiteral("Dibujo SVG (*.svg)");
  const QString pdf = QStringLiteral("Documento PDF (*.pdf)");
  QString filtro = png;
  QString sugerido = nombreSugerido;
  // A slash in a title would be taken as a folder separator in the suggested path.
  sugerido.replace(QLatin1Char('/'), QLatin1Char('-'));
  QString archivo = QFileDialog::getSaveFileName(padre, QStringLiteral("Exportar gráfico"),
                                                 sugerido + QStringLiteral(".png"),
                                                 png + QStringLiteral(";;") + svg + QStringLiteral(";;") + pdf,
                                                 &filtro);
  if (archivo.isEmpty()) return archivo;
  // Only a name with no suffix gets one, from the filter chosen: "viga" under the SVG filter
  // becomes "viga.svg". A suffix the user typed is left alone, even if it is not a known format.
  if (formatoDeArchivo(archivo) == Formato::Desconocido && QFileInfo(archivo).suffix().isEmpty())
    archivo += filtro == svg ? QStringLiteral(".svg") : filtro == pdf ? QStringLiteral(".pdf") : QStringLiteral(".png");
  return archivo;
}

VistaGrafico::VistaGrafico(QWidget* padre) : QChartView(padre) {
  setRenderHint(QPainter::Antialiasing);
  // Without tracking, Qt sends move events only while a button is held down.
  setMouseTracking(true);
  setMinimumSize(320, 220);
  // An empty chart is set at once so that `rotulo_` exists before the first mouse event.
  setGrafico(Grafico{});
}

VistaGrafico::VistaGrafico(const Grafico& grafico, QWidget* padre) : VistaGrafico(padre) { setGrafico(grafico); }

void VistaGrafico::setGrafico(const Grafico& grafico) {
  grafico_ = grafico;
  QChart* viejo = chart();
  QChart* nuevo = construirChart(grafico_);
  setChart(nuevo);  // the view owns the new chart; the old one is ours to delete
  delete viejo;
  marcas_.clear();  // they went with the old chart
  // The previous box was a child of the old chart and was deleted with it, so this pointer must be
  // renewed at every change of chart.
  rotulo_ = new Rotulo(nuevo);
  rotulo_->setZValue(100);
  rotulo_->hide();
  // No signal is sent here; the next reading that is not empty will be announced even if it has
  // the same text as before.
  valorActual_.clear();
}

// Takes the position from widget to scene to chart coordinates. The result is empty beyond a
// margin of `kAlcance` around the plot, or when the horizontal axis is absent or hidden.
Lectura VistaGrafico::lecturaEn(QPoint posicion) const {
  QChart* c = chart();
  const QRectF zona = c->plotArea();
  const QPointF enChart = c->mapFromScene(mapToScene(posicion));
  if (!zona.adjusted(-kAlcance, -kAlcance, kAlcance, kAlcance).contains(enChart)) return {};
  const auto ejesX = c->axes(Qt::Horizontal);
  if (ejesX.isEmpty() || !ejesX.first()->isVisible()) return {};
  // The cast is not checked: the first horizontal axis built by `construirChart` has to be a
  // `QValueAxis`.
  auto* ex = static_cast<QValueAxis*>(ejesX.first());
  // Pixels per unit of the axis, used to express the reach in data units: 500 pixels over 25 m are
  // 20 per metre, so 24 pixels reach 1.2 m. The lower bound avoids dividing by an empty range.
  const double escalaX = zona.width() / std::max(1e-30, ex->max() - ex->min());
  // The namespace is needed because the member function of the same name hides the free one.
  return graficos::lecturaEn(grafico_, c->mapToValue(enChart).x(), kAlcance / escalaX);
}

QString VistaGrafico::valorEn(QPoint posicion) const { return textoLectura(grafico_, lecturaEn(posicion)); }

void VistaGrafico::mostrarLectura(const Lectura& lectura, QPoint posicion) {
  const QString texto = textoLectura(grafico_, lectura);
  // The marks are a pool: all are hidden, then as many as the reading needs are moved and shown,
  // and new ones are created only when it runs short.
  for (QGraphicsEllipseItem* m : marcas_) m->hide();
  if (lectura.encontrada) {
    std::size_t n = 0;
    for (const ValorSerie& v : lectura.valores)
      for (QPointF p : v.puntos) {
        if (n == marcas_.size()) {
          auto* m = new QGraphicsEllipseItem(-4, -4, 8, 8, chart());
          m->setPen(QPen(Qt::black, 1.5));
          m->setBrush(Qt::yellow);
          m->setZValue(100);
          marcas_.push_back(m);
        }
        // The series' horizontal shift is added so the mark falls on the drawn point, while the
        // text keeps the unshifted abscissa.
        marcas_[n]->setPos(chart()->mapToPosition(p + QPointF(grafico_.series[std::size_t(v.serie)].desplazamiento, 0)));
        marcas_[n++]->show();
      }
    rotulo_->setFuente(chart()->legend()->font());
    rotulo_->setLineas(QStringList{textoAbscisa(grafico_, lectura)} + textosValores(grafico_, lectura));
    // In the top corner away from the pointer, off the curves being read.
    const QPointF enChart = chart()->mapFromScene(mapToScene(posicion));
    const QRectF zona = chart()->plotArea();
    rotulo_->colocar(enChart.x() < zona.center().x() ? zona.topRight() : zona.topLeft(), zona);
    rotulo_->show();
  } else {
    rotulo_->hide();
  }
  // An empty text is announced too, which tells the listener that the pointer no longer reads
  // anything.
  if (texto != valorActual_) {
    valorActual_ = texto;
    emit valorBajoPuntero(texto);
  }
}

void VistaGrafico::mouseMoveEvent(QMouseEvent* evento) {
  const QPoint p = evento->position().toPoint();
  mostrarLectura(lecturaEn(p), p);
  QChartView::mouseMoveEvent(evento);
}

void VistaGrafico::leaveEvent(QEvent* evento) {
  // An empty reading hides the marks and the box; the position is not used in that case.
  mostrarLectura({}, {});
  QChartView::leaveEvent(evento);
}

void VistaGrafico::contextMenuEvent(QContextMenuEvent* evento) {
  menuExportar(this, evento->globalPos(), grafico_.titulo,
               [this](const QString& a, QString* e) { return exportar(a, e); });
}

bool VistaGrafico::exportar(const QString& archivo, QString* error) const {
  // Draws again from the stored data at a fixed size, so neither the window's size nor the
  // pointer's marks affect the file.
  return graficos::exportar(grafico_, archivo, kTamanoExportacion, error);
}

VistaMapa::VistaMapa(QWidget* padre) : QWidget(padre) {
  setMouseTracking(true);
  setMinimumSize(320, 220);
}

VistaMapa::VistaMapa(const MapaCeldas& mapa, QWidget* padre) : VistaMapa(padre) { setMapa(mapa); }

void VistaMapa::setMapa(const MapaCeldas& mapa) {
  mapa_ = mapa;
  valorActual_.clear();
  update();
}

QString VistaMapa::valorEn(QPoint posicion) const {
  int fila = 0, columna = 0;
  // Must use the same rectangle and font as `paintEvent`, whose painter starts with the widget's
  // font; otherwise the cell found would not be the one drawn under the pointer.
  if (!celdaEn(mapa_, QRectF(rect()), QFontMetricsF(font()), QPointF(posicion), fila, columna)) return QString();
  return textoCelda(mapa_, fila, columna);
}

void VistaMapa::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  dibujarMapa(mapa_, p, QRectF(rect()));
}

void VistaMapa::mouseMoveEvent(QMouseEvent* evento) {
  const QString texto = valorEn(evento->position().toPoint());
  // Outside the grid the text is empty, which removes the tooltip.
  setToolTip(texto);
  if (texto != valorActual_) {
    valorActual_ = texto;
    emit valorBajoPuntero(texto);
  }
  QWidget::mouseMoveEvent(evento);
}

void VistaMapa::contextMenuEvent(QContextMenuEvent* evento) {
  menuExportar(this, evento->globalPos(), mapa_.titulo, [this](const QString& a, QString* e) { return exportar(a, e); });
}

bool VistaMapa::exportar(const QString& archivo, QString* error) const {
  return graficos::exportar(mapa_, archivo, kTamanoExportacion, error);
}

}  // namespace graficos
