// Small pictures of the seven deck section types of the menu, drawn as vector shapes so
// that they stay sharp at any size: the solid slabs with concentrated and distributed
// inertia, their voided forms, the box, the pi and the T section.
#pragma once

#include <QPixmap>
#include <QSize>

namespace Sorvane {

constexpr int kTiposSeccion = 7;

// The picture of section type `tipo` (0..6, in the order of the menu's options), grey
// concrete with a dark outline, voids left white; `activa` false draws it faded.
QPixmap dibujoSeccionTipo(int tipo, QSize tamano, bool activa = true);

}  // namespace Sorvane
