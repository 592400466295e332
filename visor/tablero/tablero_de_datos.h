// The drawing's view of a deck read by the deck model: as far as the reading got, up to
// the first error that makes the rest of the file unreadable.
#pragma once

#include <string>

#include "visor/tablero/dibujo_tablero.h"

namespace kavor {
// The deck model is not included here: its stage slots are called `slots`, a word that
// Qt's headers take for themselves, and the windows include this header.
struct DeckReading;
}  // namespace kavor

namespace kavor::tablero {

Tablero tableroDe(const DeckReading& lectura);

// The drawing of the deck `contenido`, the file `nombre` (named in the messages).
std::string dibujoDeDatos(const std::string& nombre, const std::string& contenido);

}  // namespace kavor::tablero
