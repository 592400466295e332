// The checks made when the engineer leaves one of the cross-section fields of the sweep
// window. Each names the dimension, the range it must lie in, and whether the focus is
// sent back to the field (for every field but B). Leaving a field only warns: the value
// stays as typed; "Secuenciar" runs the same checks again and starts no sweep while one
// of the fields it reads fails.
#pragma once

#include <optional>

#include <QString>

namespace Sorvane {

// The texts of the section fields as typed.
struct CamposSeccion {
  QString B, Bcort, Bv, H, hh;
};

struct FalloCampo {
  QString mensaje;
  bool devolverFoco = true;
};

// The check of the field named `campo` ("TxtB", "TxtBcort", "TxtBv", "TxtH", "Txthh"):
// nothing when the value is accepted, or any other field name. A text that is not a
// number fails its own field's check; a bound taken from another field that is not a
// number is left to that field's own check.
std::optional<FalloCampo> comprobarCampo(const QString& campo, const CamposSeccion& campos);

}  // namespace Sorvane
