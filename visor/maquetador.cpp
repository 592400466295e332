/*
 * Places titles, text, tables and graphics from top to bottom on the pages of a paint device. The
 * shared state is y_, the height where the next block starts: each block makes sure it has room,
 * draws if there is a painter, and moves y_ down by its height. Without a painter the same
 * measuring and page breaks take place but nothing is drawn, which is how pages are counted
 * beforehand. The movement of y_ must therefore never depend on the painter. terminar has to be
 * called last.
 */
#include "visor/maquetador.h"

#include <algorithm>

#include <QFontMetricsF>
#include <QPagedPaintDevice>

#include "graficos/exportar.h"
#include "visor/imagen_tablero.h"

namespace visor {

namespace {

QFont letra(double puntos, bool negrita) {
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setPointSizeF(puntos);
  f.setBold(negrita);
  return f;
}

}  // namespace

// All measures come from the device, with or without a painter. On A4 the margins leave a box of
// 174 by 261 mm.
Maquetador::Maquetador(QPaintDevice& dispositivo, QPainter* pintor, int totalPaginas, QString pie)
    : dispositivo_(dispositivo),
      pintor_(pintor),
      total_(totalPaginas),
      pie_(std::move(pie)),
      puntosMm_(dispositivo.logicalDpiX() / 25.4),
      normal_(letra(9.5, false)),
      negrita_(letra(9.5, true)),
      tituloLetra_(letra(15, true)),
      pequena_(letra(7.5, false)) {
  // Margins of 18 mm at the sides, 16 mm at the top, 20 mm at the foot.
  caja_ = QRectF(mm(18), mm(16), dispositivo.width() - mm(36), dispositivo.height() - mm(36));
  y_ = caja_.top();
}

double Maquetador::anchoMm() const { return caja_.width() / puntosMm_; }

double Maquetador::altoLinea(const QFont& f) const { return QFontMetricsF(f, &dispositivo_).height() * 1.15; }

// Drawn below the box, in the foot margin. The painter's state is saved and restored, so a block
// under way keeps its font and pen.
void Maquetador::pie() {
  if (!pintor_) return;
  pintor_->save();
  pintor_->setFont(pequena_);
  pintor_->setPen(QColor(90, 90, 90));
  const QRectF zona(caja_.left(), caja_.bottom() + mm(6), caja_.width(), mm(6));
  pintor_->drawLine(QPointF(zona.left(), zona.top()), QPointF(zona.right(), zona.top()));
  pintor_->drawText(zona, Qt::AlignLeft | Qt::AlignVCenter, pie_);
  const QString numero = total_ > 0 ? QStringLiteral("Página %1 de %2").arg(pagina_).arg(total_)
                                    : QStringLiteral("Página %1").arg(pagina_);
  pintor_->drawText(zona, Qt::AlignRight | Qt::AlignVCenter, numero);
  pintor_->restore();
}

void Maquetador::saltoPagina() {
  // The footer must go first: after newPage the painter draws on the next page, and the number
  // would already be the next one too.
  pie();
  ++pagina_;
  if (pintor_) static_cast<QPagedPaintDevice&>(dispositivo_).newPage();
  y_ = caja_.top();
}

void Maquetador::terminar() { pie(); }

// Breaks the page if the block does not fit. At the top of a page it never does, or a block taller
// than the box would leave an empty page behind it.
void Maquetador::asegurar(double alto) {
  if (y_ + alto > caja_.bottom() && y_ > caja_.top()) saltoPagina();
}

void Maquetador::espacio(double v) { y_ += mm(v); }

void Maquetador::titulo(const QString& t) {
  // A title opens a new page unless the current one is still empty.
  if (y_ > caja_.top()) saltoPagina();
  const double alto = altoLinea(tituloLetra_) * 1.3;
  if (pintor_) {
    pintor_->setFont(tituloLetra_);
    pintor_->setPen(Qt::black);
    pintor_->drawText(QRectF(caja_.left(), y_, caja_.width(), alto), Qt::AlignLeft | Qt::AlignVCenter, t);
    pintor_->setPen(QPen(QColor(31, 90, 180), mm(0.4)));
    pintor_->drawLine(QPointF(caja_.left(), y_ + alto), QPointF(caja_.right(), y_ + alto));
  }
  y_ += alto + mm(4);
}

void Maquetador::apartado(const QString& t) {
  const double alto = altoLinea(negrita_) * 1.2;
  asegurar(alto + mm(20));  // a heading never sits alone at the foot of a page
  if (pintor_) {
    pintor_->setFont(negrita_);
    pintor_->setPen(QColor(31, 60, 120));
    pintor_->drawText(QRectF(caja_.left(), y_, caja_.width(), alto), Qt::AlignLeft | Qt::AlignVCenter, t);
  }
  y_ += alto + mm(1);
}

void Maquetador::texto(const QString& t) {
  QFontMetricsF m(normal_, &dispositivo_);
  // Measured with the same font, width and wrapping as the drawing below; the very large height
  // lets the text take as many lines as it needs.
  const QRectF necesario = m.boundingRect(QRectF(0, 0, caja_.width(), 1e9), Qt::TextWordWrap, t);
  asegurar(necesario.height());
  if (pintor_) {
    pintor_->setFont(normal_);
    pintor_->setPen(Qt::black);
    pintor_->drawText(QRectF(caja_.left(), y_, caja_.width(), necesario.height() + 2), Qt::TextWordWrap, t);
  }
  y_ += necesario.height() + mm(1.5);
}

void Maquetador::dato(const QString& nombre, const QString& valor) {
  const double alto = altoLinea(normal_);
  asegurar(alto);
  if (pintor_) {
    pintor_->setFont(normal_);
    pintor_->setPen(Qt::black);
    pintor_->drawText(QRectF(caja_.left(), y_, caja_.width() * 0.55, alto), Qt::AlignLeft | Qt::AlignVCenter, nombre);
    pintor_->setFont(negrita_);
    pintor_->drawText(QRectF(caja_.left() + caja_.width() * 0.55, y_, caja_.width() * 0.45, alto),
                      Qt::AlignLeft | Qt::AlignVCenter, valor);
  }
  y_ += alto;
}

void Maquetador::tabla(const Tabla& t) {
  const int n = int(t.cabecera.size());
  if (n == 0) return;
  QFontMetricsF m(pequena_, &dispositivo_);
  QFont cabeceraLetra = pequena_;
  cabeceraLetra.setBold(true);
  QFontMetricsF mc(cabeceraLetra, &dispositivo_);
  std::vector<double> ancho(n, 0.0);
  // Each column starts as wide as its header, in bold, and grows to its widest cell.
  for (int c = 0; c < n; ++c) ancho[c] = mc.horizontalAdvance(t.cabecera[c]);
  for (const QStringList& f : t.filas)
    for (int c = 0; c < n && c < f.size(); ++c) ancho[c] = std::max(ancho[c], m.horizontalAdvance(f[c]));
  double suma = 0;
  for (double& a : ancho) suma += (a += mm(3));
  // Wider than the page: every column shrinks in proportion (the letters stay).
  const double escala = suma > caja_.width() ? caja_.width() / suma : 1.0;
  // Columns adding up to 200 mm in a box of 174 mm are scaled by 0.87, so one of 40 mm becomes
  // 34.8 mm.
  for (double& a : ancho) a *= escala;
  const double alto = m.height() * 1.25;

  auto fila = [&](const QStringList& textos, bool esCabecera, bool sombreada) {
    if (!pintor_) return;
    double x = caja_.left();
    const double total = std::min(suma * escala, caja_.width());
    if (esCabecera) pintor_->fillRect(QRectF(x, y_, total, alto), QColor(220, 228, 240));
    else if (sombreada) pintor_->fillRect(QRectF(x, y_, total, alto), QColor(246, 246, 246));
    pintor_->setFont(esCabecera ? cabeceraLetra : pequena_);
    pintor_->setPen(Qt::black);
    for (int c = 0; c < n; ++c) {
      const QString s = c < textos.size() ? textos[c] : QString();
      const bool palabras = std::find(t.columnasTexto.begin(), t.columnasTexto.end(), c) != t.columnasTexto.end();
      // Cells are set at the right from the first numeric column on, except in headers and in the
      // columns listed as words.
      const Qt::Alignment al = (c >= t.primeraNumerica && !esCabecera && !palabras) ? Qt::AlignRight : Qt::AlignLeft;
      pintor_->drawText(QRectF(x + mm(1), y_, ancho[c] - mm(2), alto), al | Qt::AlignVCenter, s);
      x += ancho[c];
    }
  };
  // Asks for room for the header and up to three rows, so a header is not left alone at the foot.
  asegurar(alto * std::min<std::size_t>(4, t.filas.size() + 1));
  fila(t.cabecera, true, false);
  y_ += alto;
  for (std::size_t i = 0; i < t.filas.size(); ++i) {
    // Each row is checked by itself, so a long table runs over several pages and repeats its
    // header on each.
    if (y_ + alto > caja_.bottom()) {
      saltoPagina();
      fila(t.cabecera, true, false);
      y_ += alto;
    }
    fila(t.filas[i], false, i % 2 == 1);
    y_ += alto;
  }
  y_ += mm(3);
}

void Maquetador::grafico(const graficos::Grafico& g, double altoMm) {
  const double alto = mm(altoMm);
  asegurar(alto);
  if (pintor_) {
    // Laid out at a screen size of the same proportion, so that letters and lines keep
    // the size they have in the window.
    const QRectF destino(caja_.left(), y_, caja_.width(), alto);
    // For 100 mm of height in a box 174 mm wide the logical size is 860 by 494.
    const QSize logico(860, int(860 * alto / caja_.width()));
    graficos::dibujar(g, *pintor_, destino, logico);
  }
  y_ += alto + mm(3);
}

void Maquetador::dibujoTablero(const std::string& svg) {
  const QSizeF tam = tamanoTablero(svg);
  // A drawing with no size is skipped; this also avoids dividing by a width of zero below.
  if (tam.isEmpty()) return;
  // As wide as the page; a drawing taller than the room left takes the room left, a
  // third of a page at least.
  double alto = caja_.width() * tam.height() / tam.width();
  if (alto > caja_.bottom() - y_) {
    // On A4 a third of the box is 87 mm: with 60 mm left the drawing goes to a new page, with 150
    // mm left it is reduced to fit there.
    if (caja_.bottom() - y_ < caja_.height() / 3) saltoPagina();
    alto = std::min(alto, caja_.bottom() - y_);
  }
  if (pintor_) pintarTablero(*pintor_, svg, QRectF(caja_.left(), y_, caja_.width(), alto));
  y_ += alto + mm(3);
}

}  // namespace visor
