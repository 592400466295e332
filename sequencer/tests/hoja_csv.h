// A CSV file read the way a spreadsheet in a Spanish locale opens it on a double click:
// a UTF-8 byte-order mark selects UTF-8, records end at CR LF, ';' separates fields, a
// field is quoted only when it starts with '"', and a field that is a numeral with a
// decimal comma (no thousands separator) becomes a number; any other field is text.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace prueba {

struct Celda {
  std::string texto;
  std::optional<double> numero;
};

struct Hoja {
  bool utf8 = false;            // the file opened with the byte-order mark
  bool soloCrLf = true;         // no line ended by a bare LF or CR
  std::vector<std::vector<Celda>> filas;
};

inline std::optional<double> numeroEspanol(const std::string& s) {
  std::size_t p = 0;
  if (p < s.size() && s[p] == '-') ++p;
  const std::size_t digitos = p;
  while (p < s.size() && s[p] >= '0' && s[p] <= '9') ++p;
  if (p == digitos) return std::nullopt;
  if (p < s.size() && s[p] == ',') {
    ++p;
    const std::size_t decimales = p;
    while (p < s.size() && s[p] >= '0' && s[p] <= '9') ++p;
    if (p == decimales) return std::nullopt;
  }
  if (p != s.size()) return std::nullopt;
  std::string conPunto = s;
  for (char& c : conPunto)
    if (c == ',') c = '.';
  return std::stod(conPunto);
}

inline Hoja leerHoja(const std::string& contenido) {
  Hoja h;
  std::size_t p = 0;
  if (contenido.rfind("\xEF\xBB\xBF", 0) == 0) h.utf8 = true, p = 3;
  std::vector<Celda> fila;
  std::string campo;
  bool entreComillas = false, citado = false;
  const auto cerrarCampo = [&] {
    Celda c{campo, citado ? std::nullopt : numeroEspanol(campo)};
    fila.push_back(c);
    campo.clear();
    citado = false;
  };
  for (; p < contenido.size(); ++p) {
    const char c = contenido[p];
    if (entreComillas) {
      if (c == '"' && p + 1 < contenido.size() && contenido[p + 1] == '"') campo += '"', ++p;
      else if (c == '"') entreComillas = false;
      else campo += c;
    } else if (c == '"' && campo.empty() && !citado) {
      entreComillas = citado = true;
    } else if (c == ';') {
      cerrarCampo();
    } else if (c == '\r' && p + 1 < contenido.size() && contenido[p + 1] == '\n') {
      cerrarCampo();
      h.filas.push_back(std::move(fila));
      fila.clear();
      ++p;
    } else if (c == '\n' || c == '\r') {
      h.soloCrLf = false;
      cerrarCampo();
      h.filas.push_back(std::move(fila));
      fila.clear();
    } else {
      campo += c;
    }
  }
  if (!campo.empty() || !fila.empty()) {
    h.soloCrLf = false;  // a last record without its line end
    cerrarCampo();
    h.filas.push_back(std::move(fila));
  }
  return h;
}

}  // namespace prueba
