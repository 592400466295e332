// The look shared by the program, its tests and its screenshot: the controls are placed
// at the sizes of the original layout (a field is 19 pixels high), so the letters are
// small and narrow enough to fit them.
#pragma once

class QApplication;

namespace Sorvane {

void aplicarEstilo(QApplication& aplicacion);

}  // namespace Sorvane
