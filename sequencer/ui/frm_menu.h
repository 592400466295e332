// The menu window: the section types (only the solid slab with concentrated inertia is
// offered) and the four commands that open the sweep window for one, two or three spans
// in design mode, or for two spans in lambda mode.
#pragma once

#include <QWidget>

class QPushButton;

namespace Sorvane {

class FrmMenu : public QWidget {
  Q_OBJECT

 public:
  explicit FrmMenu(QWidget* padre = nullptr);

 signals:
  // "1 Vano", "2 Vanos", "3 Vanos" (lambda false) and "Lambda 2 vanos" (2, true).
  void comando(int numVanos, bool lambda);
};

}  // namespace Sorvane
