// Numbers and units as users read them, in every program: the viewer's charts and
// readouts, the PDF report, kavor-resumen and Sorvane's fields. A number shown to a user
// takes a decimal comma; the files keep their own formats. The engine's results are in
// T, T·m, T/m and T/m²; the user chooses to read them in those units or in kN, kN·m,
// kN/m and MPa (1 T = 9,80665 kN, a tonne-force under standard gravity). Deflections
// are read in mm whatever the choice. Pure functions, no state.
#pragma once

#include <optional>
#include <string>

namespace Util {

inline constexpr double kKilonewtonsPorTonelada = 9.80665;

enum class SistemaUnidades {
  Toneladas,      // T, T·m, T/m, T/m² (the engine's report)
  Internacional,  // kN, kN·m, kN/m, MPa
};

// What a value measures, in the unit the engine's report gives it.
enum class Magnitud {
  Longitud,        // m, in both systems
  Flecha,          // m in the report, read in mm
  Fuerza,          // T
  Momento,         // T·m
  FuerzaPorMetro,  // T/m
  Tension,         // T/m²
  TensionAcero,    // kp/mm² (the tendons' initial stress), read as a Tension
};

// The factor from the report's unit to the one the user reads.
double Factor(Magnitud magnitud, SistemaUnidades sistema);
// "m", "mm", "T", "T·m", "T/m", "T/m²", "kN", "kN·m", "kN/m", "MPa" (UTF-8).
const char* Unidad(Magnitud magnitud, SistemaUnidades sistema);
inline double Convertir(double valor, Magnitud magnitud, SistemaUnidades sistema) {
  return valor * Factor(magnitud, sistema);
}

// "T", "T·m" ... for "toneladas"/"t"; "kN" ... for "si"; nothing for another word.
std::optional<SistemaUnidades> SistemaDeNombre(const std::string& nombre);

// A value in fixed point with a decimal comma and `decimales` places, rounded as printf
// rounds (the binary value, an exact half to the even neighbour); with `recortar`, the zeros that end the decimals and
// a comma left alone go. Minus zero is "0". NaN is "—".
std::string TextoDecimal(double valor, int decimales, bool recortar = false);

// A number the way a file printed it ("-0.05758", "911.", "1857.14"), shown in the
// user's unit: when the factor is 1 or a power of ten the digits are kept and the comma
// moved (-0.05758 m is -57,58 mm), otherwise the value is converted and given with as
// many decimals as the file's precision allows after the factor (911.834 T, to 0,001 T,
// is 8942,04 kN, to 0,01 kN). A field without digits ("", "****") comes back unchanged.
std::string TextoDeArchivo(const std::string& texto, Magnitud magnitud, SistemaUnidades sistema);

// The file's text with a decimal comma and without a point that ends it ("911." is
// "911"), the digits unchanged.
std::string ConComa(const std::string& texto);

}  // namespace Util
