/*
 * Turns the written text of a sweep's table back into rows of floats, and finds that text in a
 * sweep's folder. LeerTablaDeCarpeta picks a file and hands its whole content to
 * LeerTablaResultados, which splits it into lines and blank-separated fields and passes each field
 * through numero. The first line that does not fit ends the reading, and its message travels back
 * in LecturaTabla with ok false. FilaComoSeLee sends a row held in memory through the same numero,
 * so both routes apply one rule.
 */
#include "sequencer/sweep/tabla_resultados.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <system_error>

#include "sequencer/util/number_text.h"

namespace Secuenciador {

namespace fs = std::filesystem;

namespace {

// Compared character by character with the first line, inner spacing included, so it must stay
// equal to the heading the sweep writes.
constexpr std::string_view kCabeceraDiseno =
    "LUZ   CANTO   Panc   VAINA(0=NO,-1=SI) VT  VC  ST  SC ELU  @0.6''  @25   Mu   MAXMOM  Pkini  Pkinf";
constexpr std::string_view kCabeceraLambda = "LUZ   CANTO   LAMBDA";

// Indexed by column position for the messages, so the order must follow the Columna enumerators.
constexpr const char* kNombresDiseno[kColumnasDiseno] = {
    "LUZ", "CANTO", "Panc", "VAINA", "VT", "VC", "ST", "SC", "ELU", "@0.6''", "@25", "Mu", "MAXMOM", "Pkini", "Pkinf"};
constexpr const char* kNombresLambda[kColumnasLambda] = {"LUZ", "CANTO", "LAMBDA"};

bool esBlanco(char c) { return c == ' ' || c == '\t'; }
bool esDigito(char c) { return c >= '0' && c <= '9'; }

// Gives a view into the same text, without copying. '\r' is dropped only at the end, so CR LF
// lines match LF ones and a line holding just '\r' becomes empty.
std::string_view recortar(std::string_view s) {
  while (!s.empty() && (esBlanco(s.back()) || s.back() == '\r')) s.remove_suffix(1);
  while (!s.empty() && esBlanco(s.front())) s.remove_prefix(1);
  return s;
}

// A number as the sweep writes it: an optional '-', digits, and optionally ',' and
// more digits. Nothing else is taken, so a value damaged by hand is named.
bool numero(std::string_view s, float& valor) {
  std::string numeral;
  std::size_t p = 0;
  if (p < s.size() && s[p] == '-') ++p;
  const std::size_t inicio = p;
  while (p < s.size() && esDigito(s[p])) ++p;
  if (p == inicio || p - inicio > 40) return false;
  numeral.assign(s.substr(inicio, p - inicio));
  if (p < s.size() && s[p] == ',') {
    ++p;
    const std::size_t decimales = p;
    while (p < s.size() && esDigito(s[p])) ++p;
    if (p == decimales || p - decimales > 40) return false;
    // from_chars takes only '.', whatever the locale: "-0,0123" is parsed as "0.0123" and gets its
    // sign back below.
    numeral += '.';
    numeral += s.substr(decimales, p - decimales);
  }
  if (p != s.size()) return false;
  float v = 0;
  const auto [fin, ec] = std::from_chars(numeral.data(), numeral.data() + numeral.size(), v);
  // A numeral of 40 digits can still exceed a float, such as 1 followed by 39 zeros, and is
  // refused here. On failure valor is left untouched, which FilaComoSeLee relies on.
  if (ec != std::errc() || fin != numeral.data() + numeral.size() || !std::isfinite(v)) return false;
  valor = s.front() == '-' ? -v : v;
  return true;
}

// Keeps a damaged field short in a message: 40 bytes at most, control characters as '?', and "..."
// when something was cut.
std::string mostrar(std::string_view s) {
  std::string r(s.substr(0, 40));
  for (char& c : r)
    if (static_cast<unsigned char>(c) < 0x20) c = '?';
  return s.size() > 40 ? r + "..." : r;
}

}  // namespace

LecturaTabla LeerTablaResultados(std::string_view nombre, std::string_view contenido, bool lambda) {
  LecturaTabla r;
  r.tabla.lambda = lambda;
  const std::size_t columnas = lambda ? kColumnasLambda : kColumnasDiseno;
  const char* const* nombres = lambda ? kNombresLambda : kNombresDiseno;
  const std::string_view cabecera = lambda ? kCabeceraLambda : kCabeceraDiseno;
  // Returns a copy of r in which the rows read before the bad line remain, so a caller must look
  // at ok before using tabla.
  const auto falla = [&](std::size_t linea, const std::string& que) {
    r.ok = false;
    r.error = std::string(nombre) + ", línea " + std::to_string(linea) + ": " + que;
    return r;
  };

  std::size_t pos = 0, linea = 0;
  bool primera = true;
  while (pos < contenido.size()) {
    std::size_t fin = contenido.find('\n', pos);
    if (fin == std::string_view::npos) fin = contenido.size();
    const std::string_view texto = recortar(contenido.substr(pos, fin - pos));
    pos = fin + 1;
    // Blank lines count too, so the number is the one an editor shows.
    ++linea;
    if (primera) {
      primera = false;
      if (texto != cabecera)
        return falla(linea, "se esperaba la cabecera \"" + std::string(cabecera) + "\" y hay \"" +
                                mostrar(texto) + "\"");
      continue;
    }
    if (texto.empty()) continue;

    std::vector<float> fila;
    fila.reserve(columnas);
    std::size_t p = 0;
    while (p < texto.size()) {
      while (p < texto.size() && esBlanco(texto[p])) ++p;
      if (p == texto.size()) break;
      std::size_t q = p;
      while (q < texto.size() && !esBlanco(texto[q])) ++q;
      const std::string_view valor = texto.substr(p, q - p);
      p = q;
      // Checked before the field is parsed, so that nombres[fila.size()] below stays within the
      // array.
      if (fila.size() == columnas)
        return falla(linea, "se esperaban " + std::to_string(columnas) + " números y hay más");
      float v = 0;
      if (!numero(valor, v))
        return falla(linea, "columna " + std::to_string(fila.size() + 1) + " (" + nombres[fila.size()] +
                                "): \"" + mostrar(valor) + "\" no es un número");
      const std::size_t c = fila.size();
      // VAINA and VT to ELU, positions 3 to 8, hold yes/no answers: "-0,5" is a good number but is
      // refused in them.
      const bool veredicto = !lambda && (c == kVaina || (c >= kVT && c <= kELU));
      if (veredicto && v != 0 && v != -1)
        return falla(linea, "columna " + std::to_string(c + 1) + " (" + nombres[c] +
                                "): se esperaba 0 o -1 y hay \"" + mostrar(valor) + "\"");
      fila.push_back(v);
    }
    if (fila.size() != columnas)
      return falla(linea, "se esperaban " + std::to_string(columnas) + " números y hay " +
                              std::to_string(fila.size()));
    r.tabla.filas.push_back(std::move(fila));
  }
  // Reached only when there was no line at all. A heading without rows is accepted here;
  // LeerTablaDeCarpeta refuses it.
  if (primera) return falla(1, "el archivo está vacío; se esperaba la cabecera \"" + std::string(cabecera) + "\"");
  r.ok = true;
  return r;
}

std::vector<float> FilaComoSeLee(const std::vector<float>& fila) {
  std::vector<float> r;
  r.reserve(fila.size());
  for (float v : fila) {
    // Stays v if numero does not take the text.
    float leido = v;
    numero(Util::shortestText(v, ','), leido);
    r.push_back(leido);
  }
  return r;
}

LecturaTabla LeerTablaDeCarpeta(const fs::path& secuencia) {
  std::error_code ec;
  const fs::path diseno = secuencia / "Secuencia.txt", lambda = secuencia / "Lambda.txt";
  const bool hayDiseno = fs::is_regular_file(diseno, ec), hayLambda = fs::is_regular_file(lambda, ec);
  LecturaTabla r;
  if (!hayDiseno && !hayLambda) {
    r.error = "No hay Secuencia.txt ni Lambda.txt en " + secuencia.string();
    return r;
  }
  bool esLambda = hayLambda;
  // Strictly newer: with equal times Secuencia.txt is read.
  if (hayDiseno && hayLambda) esLambda = fs::last_write_time(lambda, ec) > fs::last_write_time(diseno, ec);
  const fs::path archivo = esLambda ? lambda : diseno;
  std::ifstream in(archivo, std::ios::binary);
  const std::string contenido((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The buffer iterators leave the stream's flags alone, so a file that did not open shows up here
  // as failed without end of file.
  if (!in && !in.eof()) {
    r.error = "No se puede leer " + archivo.string();
    return r;
  }
  r = LeerTablaResultados(archivo.string(), contenido, esLambda);
  if (r.ok && r.tabla.filas.empty()) {
    r.ok = false;
    r.error = archivo.string() + ": la tabla no tiene ninguna fila de resultados";
  }
  return r;
}

}  // namespace Secuenciador
