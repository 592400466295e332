// The time a sweep still needs, estimated from the pace of the steps done so far.
#pragma once

#include <string>

namespace Util {

// "quedan unos 2 min 05 s" after `hechos` of `total` steps in `transcurrido` seconds;
// empty while fewer than `minimo` steps have run (the first steps say little of the
// pace) and once every step is done.
std::string TextoTiempoRestante(double transcurrido, int hechos, int total, int minimo = 3);

}  // namespace Util
