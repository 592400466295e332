/*
 * Turns numbers, or the text of numbers, into what a user reads: scaled to a unit and written with
 * a decimal comma. Text from a file is first split into digits and a power of ten. If the unit's
 * factor is itself a power of ten, only that exponent moves and the digits are written back
 * untouched, with no floating-point rounding. Otherwise the text is converted as a double and
 * rounded to the precision the file gave. Text that does not parse in full is returned as it came.
 */
#include "graficos/unidades.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace Util {

namespace {

// A number's text split into its parts: sign, the digits without the point, and the
// power of ten of the last digit ("-0.05758" is -, 005758, -5).
struct Digitos {
  bool negativo = false;
  std::string cifras;
  int potencia = 0;
};

// The whole text must be a number: a second point, a trailing character or a lack of digits gives
// nothing. "0.1234E+05" yields the digits 01234 and the power 5 - 4 = 1.
std::optional<Digitos> leerDigitos(const std::string& texto) {
  Digitos d;
  std::size_t i = 0;
  if (i < texto.size() && (texto[i] == '-' || texto[i] == '+')) d.negativo = texto[i++] == '-';
  int decimales = 0;
  bool punto = false;
  for (; i < texto.size(); ++i) {
    const char c = texto[i];
    if (c >= '0' && c <= '9') {
      d.cifras += c;
      if (punto) ++decimales;
    } else if ((c == '.' || c == ',') && !punto) {
      punto = true;
    } else {
      break;
    }
  }
  if (d.cifras.empty()) return std::nullopt;
  int exponente = 0;
  if (i < texto.size() && (texto[i] == 'E' || texto[i] == 'e')) {
    char* fin = nullptr;
    const long e = std::strtol(texto.c_str() + i + 1, &fin, 10);
    // `fin` has not moved when no digits follow the E. The limit of 300 also bounds how many zeros
    // `componer` may have to write.
    if (fin == texto.c_str() + i + 1 || e < -300 || e > 300) return std::nullopt;
    exponente = int(e);
    i = std::size_t(fin - texto.c_str());
  }
  if (i != texto.size()) return std::nullopt;
  d.potencia = exponente - decimales;
  return d;
}

// The digits laid out with a comma before the decimals (`potencia` < 0) or with the
// zeros that complete the integer.
std::string componer(const Digitos& d) {
  std::string cifras = d.cifras;
  std::string entera, decimal;
  if (d.potencia >= 0) {
    entera = cifras + std::string(std::size_t(d.potencia), '0');
  } else {
    const std::size_t n = std::size_t(-d.potencia);
    // Pads so that one digit is left for the integer part: "5" with power -3 becomes "0005", then
    // "0,005".
    if (cifras.size() <= n) cifras.insert(0, n - cifras.size() + 1, '0');
    entera = cifras.substr(0, cifras.size() - n);
    decimal = cifras.substr(cifras.size() - n);
  }
  while (entera.size() > 1 && entera.front() == '0') entera.erase(0, 1);
  std::string t = entera;
  if (!decimal.empty()) t += ',' + decimal;
  // A zero loses its sign but keeps its decimals: "-0.000" gives "0,000".
  bool cero = true;
  for (char c : t) cero = cero && (c == '0' || c == ',');
  return d.negativo && !cero ? "-" + t : t;
}

// The power of ten a factor is, if it is one.
std::optional<int> potenciaDeDiez(double factor) {
  // The factor must be positive. 1000 gives 3 and 1 gives 0, while 9.80665 has a logarithm near
  // 0.99 and gives nothing. The tolerance absorbs the rounding of `log10`.
  const double l = std::log10(factor);
  const double r = std::round(l);
  if (std::fabs(l - r) > 1e-12) return std::nullopt;
  return int(r);
}

}  // namespace

// Tied to `Unidad` case by case: a change of factor needs the matching change of name there. The
// steel stress, for instance, is multiplied by 1000 because it is then labelled T/m².
double Factor(Magnitud m, SistemaUnidades s) {
  const bool si = s == SistemaUnidades::Internacional;
  switch (m) {
    case Magnitud::Longitud:
      return 1.0;
    case Magnitud::Flecha:
      return 1000.0;
    case Magnitud::Fuerza:
    case Magnitud::Momento:
    case Magnitud::FuerzaPorMetro:
      return si ? kKilonewtonsPorTonelada : 1.0;
    case Magnitud::Tension:  // 1 T/m² = 9,80665 kN/m² = 0,00980665 MPa
      return si ? kKilonewtonsPorTonelada / 1000.0 : 1.0;
    case Magnitud::TensionAcero:  // 1 kp/mm² = 1000 T/m² = 9,80665 MPa
      return si ? kKilonewtonsPorTonelada : 1000.0;
  }
  return 1.0;
}

const char* Unidad(Magnitud m, SistemaUnidades s) {
  const bool si = s == SistemaUnidades::Internacional;
  switch (m) {
    case Magnitud::Longitud:
      return "m";
    case Magnitud::Flecha:
      return "mm";
    case Magnitud::Fuerza:
      return si ? "kN" : "T";
    case Magnitud::Momento:
      return si ? "kN·m" : "T·m";
    case Magnitud::FuerzaPorMetro:
      return si ? "kN/m" : "T/m";
    case Magnitud::Tension:
    case Magnitud::TensionAcero:
      return si ? "MPa" : "T/m²";
  }
  return "";
}

std::optional<SistemaUnidades> SistemaDeNombre(const std::string& nombre) {
  if (nombre == "si" || nombre == "SI") return SistemaUnidades::Internacional;
  if (nombre == "t" || nombre == "T" || nombre == "toneladas") return SistemaUnidades::Toneladas;
  return std::nullopt;
}

std::string TextoDecimal(double valor, int decimales, bool recortar) {
  if (std::isnan(valor)) return "—";
  if (std::isinf(valor)) return valor < 0 ? "-∞" : "∞";
  if (decimales < 0) decimales = 0;
  if (decimales > 12) decimales = 12;
  // Large enough for any finite double: up to 309 integer digits, a sign, the point and at most 12
  // decimals.
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimales, valor);
  std::string t = buffer;
  const std::size_t punto = t.find('.');
  // Zeros are trimmed only when there is a point, so 450 with no decimals does not become 45.
  if (punto != std::string::npos) {
    t[punto] = ',';
    if (recortar) {
      while (t.back() == '0') t.pop_back();
      if (t.back() == ',') t.pop_back();
    }
  }
  // Checked on the rounded text, not on the value: -0.004 to two places prints as "-0.00" and must
  // read "0,00".
  bool cero = true;
  for (char c : t) cero = cero && (c == '0' || c == ',' || c == '-');
  if (cero && t.front() == '-') t.erase(0, 1);
  return t;
}

std::string TextoDeArchivo(const std::string& texto, Magnitud m, SistemaUnidades s) {
  const std::optional<Digitos> d = leerDigitos(texto);
  if (!d) return texto;
  const double factor = Factor(m, s);
  if (const std::optional<int> p = potenciaDeDiez(factor)) {
    Digitos movido = *d;
    movido.potencia += *p;
    return componer(movido);
  }
  const double valor = std::strtod(texto.c_str(), nullptr) * factor;
  // The factor's order of magnitude is taken off the file's decimals. "911.834" has 3 and the
  // factor 9.80665 counts as 1, leaving 2; with 0.00980665, which counts as -2, "-1857.14" goes
  // from 2 to 4. A negative result, as for "911.", is raised to 0 by `TextoDecimal`.
  const int decimales = -d->potencia - int(std::lround(std::log10(factor)));
  return TextoDecimal(valor, decimales);
}

// An exponent is written out too, since `componer` has no exponent form.
std::string ConComa(const std::string& texto) {
  const std::optional<Digitos> d = leerDigitos(texto);
  return d ? componer(*d) : texto;
}

}  // namespace Util
