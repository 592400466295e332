// The picture of the sweep window: a dimensioned line drawing of the solid slab section
// whose properties the sequencer computes (top width B, slab thickness h, cantilever
// length Bv, bottom width b, depth H, the centroid C.G. with vsup and vinf, the web
// angle and the soffit slope of the cantilevers). It is a vector drawing laid out on a
// fixed canvas and stretched to whatever frame the control is given.
#pragma once

#include <QWidget>

namespace Sorvane {

class ImgLosa : public QWidget {
  Q_OBJECT

 public:
  explicit ImgLosa(QWidget* padre = nullptr);

  // The canvas the drawing is laid out on, in pixels of the design size.
  static QSize lienzo();

 protected:
  void paintEvent(QPaintEvent* evento) override;
};

}  // namespace Sorvane
