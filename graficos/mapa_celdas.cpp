/*
 * Lays out, draws and hit-tests a grid of coloured cells. rectanguloCeldas is the one place where
 * the grid's position is computed, and both dibujarMapa and celdaEn start from it; they agree on a
 * cell only if they get the same area and font metrics. Lengths are multiples of the font height,
 * so the layout follows the font. Rows count from the bottom while painter coordinates grow
 * downwards, so drawing and hit-testing both flip the vertical direction.
 */
#include "graficos/mapa_celdas.h"

#include <algorithm>

#include <QFontMetricsF>

namespace graficos {

namespace {

double anchoMaximo(const std::vector<QString>& textos, const QFontMetricsF& letra) {
  double ancho = 0;
  for (const QString& t : textos) ancho = std::max(ancho, letra.horizontalAdvance(t));
  return ancho;
}

// At least 1, so that it can be used as a divisor.
int columnasLeyenda(const MapaCeldas& m) { return std::max<int>(1, int(m.categorias.size())); }

}  // namespace

int MapaCeldas::categoria(int fila, int columna) const {
  // A negative argument wraps to a huge index here, which does no harm because the index is used
  // after the checks below.
  const std::size_t i = std::size_t(fila) * columnas.size() + std::size_t(columna);
  if (fila < 0 || columna < 0 || fila >= int(filas.size()) || columna >= int(columnas.size()) ||
      i >= celdas.size())
    return -1;
  const int k = celdas[i];
  // An index without a category becomes -1, so callers need to test just the sign before indexing
  // `categorias`.
  return k >= 0 && k < int(categorias.size()) ? k : -1;
}

QRectF rectanguloCeldas(const MapaCeldas& m, const QRectF& area, const QFontMetricsF& letra) {
  const double alto = letra.height();
  // Room for the rotated rows' title, the longest row label and a gap. With a font height of 10
  // and a label of 20 the grid starts at 16 + 20 + 5 = 41.
  const double izquierda = alto * 1.6 + anchoMaximo(m.filas, letra) + alto * 0.5;
  const double arriba = (m.titulo.isEmpty() ? 0.5 : 2.0) * alto;
  // Column labels, the columns' title and one line of legend below the grid.
  const double abajo = alto * (1.4 + 1.4 + (m.categorias.empty() ? 0 : 1.8));
  // The lower bound of 1 keeps a tiny area from giving a zero or negative size, by which celdaEn
  // divides.
  return QRectF(area.left() + izquierda, area.top() + arriba,
                std::max(1.0, area.width() - izquierda - alto),
                std::max(1.0, area.height() - arriba - abajo));
}

bool celdaEn(const MapaCeldas& m, const QRectF& area, const QFontMetricsF& letra, QPointF p, int& fila,
             int& columna) {
  if (m.columnas.empty() || m.filas.empty()) return false;
  const QRectF r = rectanguloCeldas(m, area, letra);
  if (!r.contains(p)) return false;
  // A point on the right edge counts as inside and would give one column too many: with 3 columns
  // over 300 px, 300 gives 3, brought back to 2.
  columna = std::min(int(m.columnas.size()) - 1, int((p.x() - r.left()) / r.width() * m.columnas.size()));
  const int desdeArriba = std::min(int(m.filas.size()) - 1, int((p.y() - r.top()) / r.height() * m.filas.size()));
  // With two rows, a point in the upper half has desdeArriba 0 and so belongs to row 1.
  fila = int(m.filas.size()) - 1 - desdeArriba;
  return true;
}

QString textoCelda(const MapaCeldas& m, int fila, int columna) {
  if (fila < 0 || columna < 0 || fila >= int(m.filas.size()) || columna >= int(m.columnas.size()))
    return QString();
  const int k = m.categoria(fila, columna);
  const QString cat = k >= 0 ? m.categorias[k].nombre : QStringLiteral("sin dato");
  // One arg call replaces the five places at once, so a label that holds "%1" itself is left as it
  // is.
  return QStringLiteral("%1 = %2; %3 = %4: %5")
      .arg(m.tituloColumnas, m.columnas[columna], m.tituloFilas, m.filas[fila], cat);
}

void dibujarMapa(const MapaCeldas& m, QPainter& p, const QRectF& area) {
  p.save();
  p.fillRect(area, Qt::white);
  // Measured before the title switches to bold, so the layout uses the normal font.
  const QFontMetricsF letra(p.font());
  const double alto = letra.height();
  const QRectF r = rectanguloCeldas(m, area, letra);
  p.setPen(Qt::black);
  if (!m.titulo.isEmpty()) {
    QFont negrita = p.font();
    negrita.setBold(true);
    p.setFont(negrita);
    p.drawText(QRectF(area.left(), area.top(), area.width(), 2.0 * alto), Qt::AlignCenter, m.titulo);
    p.setFont(QFont(p.font().family(), p.font().pointSize()));
  }
  const int nc = int(m.columnas.size());
  const int nf = int(m.filas.size());
  if (nc > 0 && nf > 0) {
    const double ancho = r.width() / nc;
    const double altura = r.height() / nf;
    for (int f = 0; f < nf; ++f)
      for (int c = 0; c < nc; ++c) {
        // Row 0 rests on the bottom edge and later rows stack upwards.
        const QRectF celda(r.left() + c * ancho, r.bottom() - (f + 1) * altura, ancho, altura);
        const int k = m.categoria(f, c);
        p.fillRect(celda, k >= 0 ? m.categorias[k].color : QColor(245, 245, 245));
        p.setPen(QPen(QColor(255, 255, 255), 1.0));
        p.drawRect(celda);
      }
    p.setPen(Qt::black);
    for (int c = 0; c < nc; ++c)
      p.drawText(QRectF(r.left() + c * ancho, r.bottom() + 0.2 * alto, ancho, 1.2 * alto), Qt::AlignHCenter | Qt::AlignTop,
                 m.columnas[c]);
    for (int f = 0; f < nf; ++f)
      p.drawText(QRectF(area.left() + 1.6 * alto, r.bottom() - (f + 1) * altura, r.left() - area.left() - 2.0 * alto, altura),
                 Qt::AlignRight | Qt::AlignVCenter, m.filas[f]);
  }
  p.drawText(QRectF(r.left(), r.bottom() + 1.4 * alto, r.width(), 1.4 * alto), Qt::AlignCenter, m.tituloColumnas);
  p.save();
  // After the turn, x runs up the page and y to the right, so the rectangle centred on the origin
  // follows the grid's height within the left margin.
  p.translate(area.left() + 0.2 * alto, r.center().y());
  p.rotate(-90);
  p.drawText(QRectF(-r.height() / 2, 0, r.height(), 1.4 * alto), Qt::AlignCenter, m.tituloFilas);
  p.restore();
  // The legend: a swatch and the name of every category on one line under the grid.
  if (!m.categorias.empty()) {
    // Clears the column labels and the columns' title, which end 2.8 font heights below the grid.
    const double y = r.bottom() + 3.0 * alto;
    const double paso = r.width() / columnasLeyenda(m);
    for (int k = 0; k < int(m.categorias.size()); ++k) {
      const double x = r.left() + k * paso;
      p.fillRect(QRectF(x, y + 0.2 * alto, alto, alto * 0.8), m.categorias[k].color);
      p.drawText(QRectF(x + 1.3 * alto, y, paso - 1.4 * alto, 1.2 * alto), Qt::AlignLeft | Qt::AlignVCenter,
                 letra.elidedText(m.categorias[k].nombre, Qt::ElideRight, paso - 1.4 * alto));
    }
  }
  p.restore();
}

}  // namespace graficos
