/*
 * Turns one sweep result table into a window of tabs, a chart for each kind the table allows and
 * then the table itself, with the column legend beside them. The constructor makes the fixed
 * frame, and mostrarTabla throws away the old tabs and builds new ones, so the same window can be
 * filled again. tabla_ also marks the tab that cannot be exported: the tab-change handler and
 * exportar compare the current page with it. An export runs from exportar, which asks for a file,
 * to exportarActual, which finds the kind of view and returns any failure as text.
 */
#include "sequencer/ui/frm_graficos.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "sequencer/ui/graficos_barrido.h"
#include "graficos/vistas.h"
#include "sequencer/sweep/leyenda.h"
#include "sequencer/sweep/series_barrido.h"
#include "sequencer/ui/avisos.h"
#include "sequencer/util/number_text.h"

namespace Sorvane {

namespace {

QString utf8(const char* s) { return QString::fromUtf8(s); }

// The tab of a chart.
QString rotulo(Secuenciador::GraficoBarrido g) {
  switch (g) {
    case Secuenciador::GraficoBarrido::Panc: return QStringLiteral("Panc");
    case Secuenciador::GraficoBarrido::Cordones: return QStringLiteral("Cordones");
    case Secuenciador::GraficoBarrido::Mapa: return QStringLiteral("Mapa de comprobaciones");
    case Secuenciador::GraficoBarrido::Margen: return QStringLiteral("Margen Mu / MAXMOM");
    case Secuenciador::GraficoBarrido::Lambda: return QStringLiteral("Lambda");
  }
  // Reached only by a value outside the cases above; its tab would have no caption.
  return {};
}

// The tooltip of a column: its CSV name, its unit and what it means.
QString ayudaColumna(const Secuenciador::ColumnaLeyenda& c) {
  // One arg call fills the three places in a single pass, so a "%" followed by a digit inside a
  // unit or a meaning is not taken for a place marker.
  return QStringLiteral("%1\nUnidad: %2\n%3").arg(utf8(c.csv), utf8(c.unidad), utf8(c.significado));
}

}  // namespace

// Qt::Window keeps this a separate top-level window even with a parent, which still owns it.
FrmGraficos::FrmGraficos(Avisador& avisador, QWidget* padre) : QWidget(padre, Qt::Window), avisador_(avisador) {
  setObjectName(QStringLiteral("FrmGraficos"));
  setWindowTitle(QStringLiteral("Gráficos del barrido"));
  resize(1300, 760);

  pestanas_ = new QTabWidget;
  pestanas_->setObjectName(QStringLiteral("TabGraficos"));
  leyenda_ = new QTextBrowser;
  leyenda_->setObjectName(QStringLiteral("TxtLeyenda"));
  leyenda_->setToolTip(QStringLiteral("Leyenda: cada columna de la tabla con su unidad y su significado"));

  auto* reparto = new QSplitter(Qt::Horizontal);
  reparto->addWidget(pestanas_);
  reparto->addWidget(leyenda_);
  reparto->setStretchFactor(0, 3);
  reparto->setStretchFactor(1, 1);
  // The starting widths, 900 + 380 = 1280, nearly fill the 1300 of the window; the stretch factors
  // share out later changes of width.
  reparto->setSizes({900, 380});

  valor_ = new QLabel;
  valor_->setObjectName(QStringLiteral("LblValor"));
  valor_->setToolTip(QStringLiteral("El valor bajo el puntero en el gráfico"));
  cmdExportar_ = new QPushButton(QStringLiteral("Exportar…"));
  cmdExportar_->setObjectName(QStringLiteral("CmdExportar"));
  cmdExportar_->setToolTip(QStringLiteral("Guarda el gráfico a la vista como imagen PNG, dibujo SVG o documento PDF"));
  auto* cmdCerrar = new QPushButton(QStringLiteral("Cerrar"));
  cmdCerrar->setObjectName(QStringLiteral("CmdCerrar"));
  cmdCerrar->setToolTip(QStringLiteral("Cierra esta ventana; «Gráficos» en la ventana del barrido la vuelve a abrir"));

  auto* abajo = new QHBoxLayout;
  abajo->addWidget(valor_, 1);
  abajo->addWidget(cmdExportar_);
  abajo->addWidget(cmdCerrar);
  auto* todo = new QVBoxLayout(this);
  todo->addWidget(reparto, 1);
  todo->addLayout(abajo);

  connect(cmdExportar_, &QPushButton::clicked, this, &FrmGraficos::exportar);
  connect(cmdCerrar, &QPushButton::clicked, this, &QWidget::close);
  // The table has nothing to export.
  connect(pestanas_, &QTabWidget::currentChanged, this,
          [this](int) { cmdExportar_->setEnabled(pestanas_->currentWidget() != tabla_); });
}

void FrmGraficos::mostrarTabla(const Secuenciador::TablaResultados& tabla, const QString& origen) {
  setWindowTitle(QStringLiteral("Gráficos del barrido: %1").arg(origen));
  // removeTab only detaches a page, so each one is deleted here, and its connection to valor_ goes
  // with it. The tab-change handler runs during this loop, but it only compares tabla_ and never
  // follows the pointer.
  while (pestanas_->count() > 0) {
    QWidget* w = pestanas_->widget(0);
    pestanas_->removeTab(0);
    delete w;
  }
  tabla_ = nullptr;
  // The text left here described a point of a chart that no longer exists.
  valor_->clear();
  for (const Secuenciador::GraficoBarrido g : Secuenciador::GraficosDeTabla(tabla)) {
    QWidget* vista = nullptr;
    if (g == Secuenciador::GraficoBarrido::Mapa) {
      auto* v = new graficos::VistaMapa(graficos::mapaBarrido(tabla));
      connect(v, &graficos::VistaMapa::valorBajoPuntero, valor_, &QLabel::setText);
      vista = v;
    } else {
      auto* v = new graficos::VistaGrafico(graficos::graficoBarrido(tabla, g));
      connect(v, &graficos::VistaGrafico::valorBajoPuntero, valor_, &QLabel::setText);
      vista = v;
    }
    // exportar passes this object name to the file dialog, so it has to stay usable as a file
    // name.
    vista->setObjectName(utf8(Secuenciador::Textos(g).archivo));
    vista->setToolTip(utf8(Secuenciador::Textos(g).titulo));
    pestanas_->addTab(vista, rotulo(g));
  }
  ponerTabla(tabla);
  ponerLeyenda(tabla.lambda);
  pestanas_->setCurrentIndex(0);
}

void FrmGraficos::ponerTabla(const Secuenciador::TablaResultados& tabla) {
  // Column c of the legend describes value c of a row, so each row must hold at least as many
  // values as the legend has columns, in the same order.
  const std::vector<Secuenciador::ColumnaLeyenda>& columnas = Secuenciador::Leyenda(tabla.lambda);
  tabla_ = new QTableWidget(int(tabla.filas.size()), int(columnas.size()));
  tabla_->setObjectName(QStringLiteral("TablaResultados"));
  tabla_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  for (int c = 0; c < int(columnas.size()); ++c) {
    auto* cabecera = new QTableWidgetItem(utf8(columnas[std::size_t(c)].cabecera));
    cabecera->setToolTip(ayudaColumna(columnas[std::size_t(c)]));
    tabla_->setHorizontalHeaderItem(c, cabecera);
  }
  for (int f = 0; f < int(tabla.filas.size()); ++f)
    for (int c = 0; c < int(columnas.size()); ++c) {
      const float v = tabla.filas[std::size_t(f)][std::size_t(c)];
      auto* celda = new QTableWidgetItem(QString::fromStdString(Util::shortestText(v, ',')));
      celda->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      tabla_->setItem(f, c, celda);
    }
  tabla_->resizeColumnsToContents();
  // tabla_ is already set when the page is added. If there were no charts, the table would become
  // the current tab at once and the handler would need the new pointer to turn the export button
  // off.
  pestanas_->addTab(tabla_, tabla.lambda ? QStringLiteral("Tabla (Lambda.txt)") : QStringLiteral("Tabla (Secuencia.txt)"));
}

void FrmGraficos::ponerLeyenda(bool lambda) {
  QString html = QStringLiteral("<h3>Leyenda de %1</h3>")
                     .arg(lambda ? QStringLiteral("Lambda.txt y Lambda.csv") : QStringLiteral("Secuencia.txt y Secuencia.csv"));
  // The texts are escaped because a "<" or "&" in a unit or a meaning would otherwise be read as
  // markup.
  for (const Secuenciador::ColumnaLeyenda& c : Secuenciador::Leyenda(lambda))
    html += QStringLiteral("<p><b>%1</b> &nbsp;[%2]<br/><i>%3</i><br/>%4</p>")
                .arg(utf8(c.cabecera).toHtmlEscaped(), utf8(c.unidad).toHtmlEscaped(), utf8(c.csv).toHtmlEscaped(),
                     utf8(c.significado).toHtmlEscaped());
  if (!lambda)
    html += QStringLiteral(
        "<p>Un diseño cumple cuando VT = VC = ST = SC = 0 y ELU = 0. En el mapa, cada celda que no cumple "
        "nombra la primera comprobación que falla, en el orden VT, VC, ST, SC, ELU.</p>");
  leyenda_->setHtml(html);
}

// The cast gives null both for the table and for no page at all, so both end in the message below.
// The caller may pass no error pointer, hence the test before writing to it.
bool FrmGraficos::exportarActual(const QString& archivo, QString* error) const {
  QWidget* actual = pestanas_->currentWidget();
  if (auto* v = qobject_cast<graficos::VistaGrafico*>(actual)) return v->exportar(archivo, error);
  if (auto* m = qobject_cast<graficos::VistaMapa*>(actual)) return m->exportar(archivo, error);
  if (error) *error = QStringLiteral("la pestaña a la vista no es un gráfico");
  return false;
}

void FrmGraficos::exportar() {
  QWidget* actual = pestanas_->currentWidget();
  // The button is off on the table tab, but this is a public slot that can be called without it,
  // so the page is tested again.
  if (actual == nullptr || actual == tabla_) return;
  const QString archivo = graficos::pedirArchivoExportacion(this, actual->objectName());
  // No file name means there is nothing to write, and the command ends without a message.
  if (archivo.isEmpty()) return;
  QString error;
  if (!exportarActual(archivo, &error)) avisador_.avisar(this, tituloPrograma(), QStringLiteral("No se ha exportado el gráfico: %1").arg(error));
}

}  // namespace Sorvane
