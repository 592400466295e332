// A file written whole or not at all: the data go to a new file beside it, which is then
// renamed over it. A link in its place is replaced by the file, never written through,
// and a write that fails leaves the old file as it was.
#pragma once

#include <string>
#include <string_view>

namespace kavor::tablero {

// False, with the reason in Spanish in `error`, when the file cannot be written.
bool escribirArchivoEntero(const std::string& ruta, std::string_view datos, std::string& error);

}  // namespace kavor::tablero
