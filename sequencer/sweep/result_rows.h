// The sweep's result files Secuencia.txt and Lambda.txt: their heading lines and the
// text of a row, the values one after another separated by blanks, each in its
// shortest decimal form with a decimal comma.
#pragma once

#include <string>
#include <vector>

namespace Secuenciador {

inline constexpr const char* kCabeceraSecuencia =
    "LUZ   CANTO   Panc   VAINA(0=NO,-1=SI) VT  VC  ST  SC ELU  @0.6''  @25   Mu   MAXMOM  Pkini  Pkinf";
inline constexpr const char* kCabeceraLambda = "LUZ   CANTO   LAMBDA";

std::string TextoFila(const std::vector<float>& valores);

}  // namespace Secuenciador
