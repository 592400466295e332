#include "sequencer/ui/img_losa.h"

#include <cmath>

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace Sorvane {

namespace {

// The section, schematic: to scale across, with the depths enlarged so that the slab and
// the soffit slope can be read. The web sides keep their true 65° on the drawing.
constexpr double kIzquierda = 48, kDerecha = 408;  // top fibre, B
constexpr double kVoladizo = 80;                   // Bv
constexpr double kArriba = 50;                     // top fibre
constexpr double kPuntaVoladizo = 64;              // soffit at the cantilever tip (h)
constexpr double kRaizVoladizo = 76;               // soffit at the cantilever root
constexpr double kAbajo = 186;                     // bottom fibre (H)
// Centroid at vsup/H of the default section (0,498 of 1,2).
constexpr double kCentroGravedad = kArriba + 0.415 * (kAbajo - kArriba);

double retranqueoAlma() {
  const double tan65 = std::tan(65.0 * M_PI / 180.0);
  return (kAbajo - kRaizVoladizo) / tan65;
}

void flecha(QPainter& p, QPointF punta, QPointF desde) {
  const QPointF d = punta - desde;
  const double largo = std::hypot(d.x(), d.y());
  if (largo == 0) return;
  const QPointF u = d / largo, n(-u.y(), u.x());
  const QPointF base = punta - 6 * u;
  p.save();
  p.setBrush(p.pen().color());
  p.drawPolygon(QPolygonF({punta, base + 2.2 * n, base - 2.2 * n}));
  p.restore();
}

// A dimension line with arrows at both ends.
void cota(QPainter& p, QPointF a, QPointF b) {
  p.drawLine(a, b);
  flecha(p, a, b);
  flecha(p, b, a);
}

void rotulo(QPainter& p, QPointF centro, const QString& texto,
            Qt::Alignment alineacion = Qt::AlignCenter) {
  const QRectF caja(centro.x() - 60, centro.y() - 9, 120, 18);
  QRectF donde = caja;
  if (alineacion & Qt::AlignLeft) donde.moveLeft(centro.x());
  if (alineacion & Qt::AlignRight) donde.moveRight(centro.x());
  p.drawText(donde, (alineacion & Qt::AlignHorizontal_Mask ? alineacion : Qt::AlignHCenter) |
                        Qt::AlignVCenter,
             texto);
}

}  // namespace

ImgLosa::ImgLosa(QWidget* padre) : QWidget(padre) {
  setObjectName(QStringLiteral("ImgLosa"));
  setAutoFillBackground(false);
}

QSize ImgLosa::lienzo() { return QSize(457, 249); }

void ImgLosa::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(rect(), Qt::white);
  p.setPen(QPen(Qt::black, 0));
  p.drawRect(rect().adjusted(0, 0, -1, -1));
  // Stretched to the frame, as a picture would be.
  p.scale(width() / double(lienzo().width()), height() / double(lienzo().height()));

  const double raizIzq = kIzquierda + kVoladizo, raizDer = kDerecha - kVoladizo;
  const double fondoIzq = raizIzq + retranqueoAlma(), fondoDer = raizDer - retranqueoAlma();

  const QPolygonF seccion({{kIzquierda, kArriba},
                           {kDerecha, kArriba},
                           {kDerecha, kPuntaVoladizo},
                           {raizDer, kRaizVoladizo},
                           {fondoDer, kAbajo},
                           {fondoIzq, kAbajo},
                           {raizIzq, kRaizVoladizo},
                           {kIzquierda, kPuntaVoladizo}});
  p.setPen(QPen(Qt::black, 1.5));
  p.setBrush(QColor(218, 218, 218));
  p.drawPolygon(seccion);
  p.setBrush(Qt::NoBrush);

  QFont letra = font();
  letra.setPixelSize(12);
  p.setFont(letra);
  const QColor tinta(0, 0, 128);
  const QPen lineaCota(tinta, 0.8), referencia(tinta, 0.6, Qt::DashLine);

  // B over the top fibre, Bv under it.
  p.setPen(referencia);
  p.drawLine(QPointF(kIzquierda, kArriba - 2), QPointF(kIzquierda, 10));
  p.drawLine(QPointF(kDerecha, kArriba - 2), QPointF(kDerecha, 10));
  p.drawLine(QPointF(raizIzq, kArriba - 2), QPointF(raizIzq, 30));
  p.setPen(lineaCota);
  cota(p, {kIzquierda, 16}, {kDerecha, 16});
  cota(p, {kIzquierda, 36}, {raizIzq, 36});
  p.setPen(tinta);
  rotulo(p, {(kIzquierda + kDerecha) / 2, 8}, QStringLiteral("B"));
  rotulo(p, {(kIzquierda + raizIzq) / 2, 28}, QStringLiteral("Bv"));

  // h at the cantilever tip and H over the whole depth, on the right.
  p.setPen(referencia);
  p.drawLine(QPointF(kDerecha + 2, kArriba), QPointF(kDerecha + 40, kArriba));
  p.drawLine(QPointF(kDerecha + 2, kPuntaVoladizo), QPointF(kDerecha + 16, kPuntaVoladizo));
  p.drawLine(QPointF(fondoDer + 2, kAbajo), QPointF(kDerecha + 40, kAbajo));
  p.setPen(lineaCota);
  cota(p, {kDerecha + 12, kArriba}, {kDerecha + 12, kPuntaVoladizo});
  cota(p, {kDerecha + 34, kArriba}, {kDerecha + 34, kAbajo});
  p.setPen(tinta);
  rotulo(p, {kDerecha + 16, (kArriba + kPuntaVoladizo) / 2}, QStringLiteral("h"), Qt::AlignLeft);
  rotulo(p, {kDerecha + 38, (kArriba + kAbajo) / 2}, QStringLiteral("H"), Qt::AlignLeft);

  // b under the bottom fibre.
  p.setPen(referencia);
  p.drawLine(QPointF(fondoIzq, kAbajo + 2), QPointF(fondoIzq, kAbajo + 18));
  p.drawLine(QPointF(fondoDer, kAbajo + 2), QPointF(fondoDer, kAbajo + 18));
  p.setPen(lineaCota);
  cota(p, {fondoIzq, kAbajo + 12}, {fondoDer, kAbajo + 12});
  p.setPen(tinta);
  rotulo(p, {(fondoIzq + fondoDer) / 2, kAbajo + 26}, QStringLiteral("b"));

  // The centroid, its horizontal axis, and vsup and vinf on the left.
  const double centro = (kIzquierda + kDerecha) / 2;
  p.setPen(referencia);
  p.drawLine(QPointF(28, kCentroGravedad), QPointF(fondoDer + 30, kCentroGravedad));
  p.drawLine(QPointF(kIzquierda - 2, kArriba), QPointF(28, kArriba));
  p.drawLine(QPointF(fondoIzq - 28, kAbajo), QPointF(28, kAbajo));
  p.setPen(QPen(Qt::black, 1));
  p.drawEllipse(QPointF(centro, kCentroGravedad), 5, 5);
  p.drawLine(QPointF(centro - 8, kCentroGravedad), QPointF(centro + 8, kCentroGravedad));
  p.drawLine(QPointF(centro, kCentroGravedad - 8), QPointF(centro, kCentroGravedad + 8));
  rotulo(p, {centro + 10, kCentroGravedad - 9}, QStringLiteral("C.G."), Qt::AlignLeft);
  p.setPen(lineaCota);
  cota(p, {34, kArriba}, {34, kCentroGravedad});
  cota(p, {34, kCentroGravedad}, {34, kAbajo});
  p.setPen(tinta);
  rotulo(p, {38, (kArriba + kCentroGravedad) / 2 + 8}, QStringLiteral("vsup"), Qt::AlignLeft);
  rotulo(p, {38, (kCentroGravedad + kAbajo) / 2}, QStringLiteral("vinf"), Qt::AlignLeft);

  // The web angle, measured from the horizontal at the bottom corner.
  const QPointF esquina(fondoIzq, kAbajo);
  const double radio = 22;
  p.setPen(lineaCota);
  p.drawArc(QRectF(esquina.x() - radio, esquina.y() - radio, 2 * radio, 2 * radio), 115 * 16,
            65 * 16);
  p.setPen(tinta);
  rotulo(p, {esquina.x() - radio - 2, kAbajo - 10}, QStringLiteral("65,00°"), Qt::AlignRight);

  // The soffit slope of the cantilever, with a leader to the soffit.
  const QPointF soffit((kDerecha + raizDer) / 2, (kPuntaVoladizo + kRaizVoladizo) / 2);
  p.setPen(lineaCota);
  p.drawLine(soffit + QPointF(0, 2), QPointF(soffit.x() + 6, kRaizVoladizo + 18));
  p.setPen(tinta);
  rotulo(p, {soffit.x() - 14, kRaizVoladizo + 26}, QStringLiteral("2,86° = 5 %"), Qt::AlignLeft);
}

}  // namespace Sorvane
