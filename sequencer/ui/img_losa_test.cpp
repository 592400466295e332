// The section drawing and the option pictures are vector drawings: the drawing fills its
// frame at any size, as a stretched picture does, and the pictures of disabled section
// types are drawn faded.
#include <QTest>

#include "sequencer/ui/estilo.h"
#include "sequencer/ui/img_losa.h"
#include "sequencer/ui/section_pictures.h"

using namespace Sorvane;

namespace {

// The box of the pixels that are neither white nor transparent, the frame line left out.
QRect dibujado(const QImage& imagen) {
  QRect caja;
  for (int y = 1; y < imagen.height() - 1; ++y)
    for (int x = 1; x < imagen.width() - 1; ++x) {
      const QRgb p = imagen.pixel(x, y);
      if (qAlpha(p) > 0 && (qRed(p) < 200 || qGreen(p) < 200 || qBlue(p) < 200))
        caja |= QRect(x, y, 1, 1);
    }
  return caja;
}

}  // namespace

class ImgLosaTest : public QObject {
  Q_OBJECT

 private slots:
  void seEstiraAlMarco_data() {
    QTest::addColumn<QSize>("tamano");
    QTest::newRow("design size") << ImgLosa::lienzo();
    QTest::newRow("twice") << ImgLosa::lienzo() * 2;
    QTest::newRow("wide and low") << QSize(900, 200);
  }

  void seEstiraAlMarco() {
    QFETCH(QSize, tamano);
    ImgLosa losa;
    losa.resize(tamano);
    const QRect caja = dibujado(losa.grab().toImage());
    // The drawing keeps its margins in proportion to the frame on every side.
    const QRect base = [] {
      ImgLosa l;
      l.resize(ImgLosa::lienzo());
      return dibujado(l.grab().toImage());
    }();
    const double sx = tamano.width() / double(ImgLosa::lienzo().width());
    const double sy = tamano.height() / double(ImgLosa::lienzo().height());
    QVERIFY(base.width() > ImgLosa::lienzo().width() * 0.8);
    QVERIFY(base.height() > ImgLosa::lienzo().height() * 0.8);
    const double tolerancia = 3 * std::max(sx, sy);
    QVERIFY2(std::abs(caja.left() - base.left() * sx) <= tolerancia, qPrintable(QString::number(caja.left())));
    QVERIFY2(std::abs(caja.right() - base.right() * sx) <= tolerancia, qPrintable(QString::number(caja.right())));
    QVERIFY2(std::abs(caja.top() - base.top() * sy) <= tolerancia, qPrintable(QString::number(caja.top())));
    QVERIFY2(std::abs(caja.bottom() - base.bottom() * sy) <= tolerancia, qPrintable(QString::number(caja.bottom())));
  }

  // Seven different pictures; a faded one is lighter than its enabled form.
  void dibujosDeSeccionTipo() {
    QList<QImage> vistos;
    for (int tipo = 0; tipo < kTiposSeccion; ++tipo) {
      const QImage activa = dibujoSeccionTipo(tipo, QSize(60, 22), true).toImage();
      const QImage apagada = dibujoSeccionTipo(tipo, QSize(60, 22), false).toImage();
      QVERIFY(!dibujado(activa).isEmpty());
      for (const QImage& otra : vistos) QVERIFY2(otra != activa, qPrintable(QString::number(tipo)));
      vistos.append(activa);
      qint64 oscuridadActiva = 0, oscuridadApagada = 0;
      for (int y = 0; y < activa.height(); ++y)
        for (int x = 0; x < activa.width(); ++x) {
          oscuridadActiva += qAlpha(activa.pixel(x, y)) * (255 - qGray(activa.pixel(x, y)));
          oscuridadApagada += qAlpha(apagada.pixel(x, y)) * (255 - qGray(apagada.pixel(x, y)));
        }
      QVERIFY(oscuridadApagada < oscuridadActiva);
    }
  }
};

int main(int argc, char** argv) {
  QApplication aplicacion(argc, argv);
  aplicarEstilo(aplicacion);
  ImgLosaTest prueba;
  return QTest::qExec(&prueba, argc, argv);
}
#include "img_losa_test.moc"
