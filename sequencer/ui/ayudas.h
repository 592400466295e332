// The tooltips of Sorvane's windows: for every field its meaning and unit, for every
// command what it does. A label shows the tooltip of its field.
#pragma once

#include <QString>

class QWidget;

namespace Sorvane {

// The tooltip of the control named `nombre` ("TxtLuzFin", "LblLuzFin", "CmdSecuenciar",
// "OptSeccion_0", ...); empty when it has none.
QString ayudaControl(const QString& nombre);

// Gives every child control of `ventana` that has one its tooltip.
void ponerAyudas(QWidget* ventana);

}  // namespace Sorvane
