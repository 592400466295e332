// SECCIONES.TXT, the results of every control section that `kavor2 --completo` writes:
// a header line of column names and one line of blank-separated values per stage slot,
// span and control section. A damaged line costs that line only and is named in a
// message; the lines read stay usable.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "visor/modelo/reader.h"
#include "visor/modelo/text_fields.h"

namespace kavor::modelo {
namespace {

// Far more than the largest deck gives (10 slots x 10 spans x 51 sections, a few
// hundred columns), so that a file that is no such table cannot take the memory.
constexpr std::size_t kMaxColumns = 4096;
constexpr std::size_t kMaxLines = 100000;
constexpr std::size_t kMaxValues = 8u << 20;

const char* const kKeyColumns[] = {"ETAPA", "VANO", "SECCION"};

// A value of the file: a number as the engine writes it (any text std::from_chars reads
// in full, "inf" and "nan" included), or "-" for none (NaN).
bool parseValue(std::string_view w, float& out) {
  if (w == "-") {
    out = std::numeric_limits<float>::quiet_NaN();
    return true;
  }
  const char* end = w.data() + w.size();
  const auto r = std::from_chars(w.data(), end, out);
  return r.ec == std::errc() && r.ptr == end;
}

}  // namespace

void readSecciones(std::string_view text, const std::string& fileName, Model& model) {
  SectionResults& r = model.sections;
  r.columns.clear();
  r.lines.clear();
  r.values.clear();
  r.present = false;
  r.path = fileName;
  Messages msg(model.messages, fileName);
  const auto lines = splitLines(text);
  std::size_t k = 0;
  while (k < lines.size() && trim(lines[k]).empty()) ++k;
  if (k == lines.size()) {
    msg.add(0, "el archivo está vacío");
    return;
  }
  for (const std::string_view name : words(lines[k])) r.columns.emplace_back(name);
  bool keysFirst = r.columns.size() >= 3;
  for (std::size_t c = 0; keysFirst && c < 3; ++c) keysFirst = r.columns[c] == kKeyColumns[c];
  if (!keysFirst || r.columns.size() > kMaxColumns) {
    msg.add(static_cast<int>(k) + 1, keysFirst ? "demasiadas columnas en la cabecera"
                                               : "se esperaba la cabecera «ETAPA VANO SECCION …»");
    r.columns.clear();
    return;
  }
  const std::size_t n = r.columns.size();
  for (std::size_t c = 1; c < n; ++c)
    if (std::find(r.columns.begin(), r.columns.begin() + static_cast<long>(c), r.columns[c]) !=
        r.columns.begin() + static_cast<long>(c))
      msg.add(static_cast<int>(k) + 1, "la columna «" + r.columns[c] + "» está repetida; vale la primera");
  std::vector<float> row(n);
  for (++k; k < lines.size(); ++k) {
    const int lineNo = static_cast<int>(k) + 1;
    if (trim(lines[k]).empty()) continue;
    if (r.lines.size() == kMaxLines || r.values.size() + n > kMaxValues) {
      msg.add(lineNo, "demasiadas líneas; se leen las primeras " + std::to_string(r.lines.size()));
      break;
    }
    const auto w = words(lines[k]);
    if (w.size() != n) {
      msg.add(lineNo, "se esperaban " + std::to_string(n) + " valores y hay " + std::to_string(w.size()));
      continue;
    }
    SectionLine line;
    int* keys[] = {&line.stage, &line.span, &line.section};
    bool ok = true;
    for (std::size_t c = 0; ok && c < 3; ++c) {
      if (!parseInt(w[c], *keys[c]) || *keys[c] < 1) {
        msg.add(lineNo, std::string("se esperaba un entero positivo en ") + kKeyColumns[c] + " y se encontró «" +
                            std::string(w[c]) + "»");
        ok = false;
      }
    }
    for (std::size_t c = 3; ok && c < n; ++c) {
      if (!parseValue(w[c], row[c])) {
        msg.add(lineNo, "se esperaba un número o «-» en " + r.columns[c] + " y se encontró «" + std::string(w[c]) + "»");
        ok = false;
      }
    }
    if (!ok) continue;
    row[0] = static_cast<float>(line.stage);
    row[1] = static_cast<float>(line.span);
    row[2] = static_cast<float>(line.section);
    r.lines.push_back(line);
    r.values.insert(r.values.end(), row.begin(), row.end());
  }
  r.present = !r.lines.empty();
  if (!r.present) msg.add(0, "el archivo no tiene ninguna línea de valores legible");
}

int SectionResults::column(std::string_view name) const {
  for (std::size_t c = 0; c < columns.size(); ++c)
    if (columns[c] == name) return static_cast<int>(c);
  return -1;
}

float SectionResults::value(int stage, int span, int section, std::string_view name) const {
  const int c = column(name);
  if (c >= 0) {
    for (std::size_t l = 0; l < lines.size(); ++l) {
      const SectionLine& s = lines[l];
      if (s.stage == stage && s.span == span && s.section == section) return at(l, c);
    }
  }
  return std::numeric_limits<float>::quiet_NaN();
}

std::vector<SectionPoint> SectionResults::alongSpan(int stage, int span, std::string_view name) const {
  std::vector<SectionPoint> points;
  const int c = column(name);
  if (c < 0) return points;
  const int xc = column("X");
  for (std::size_t l = 0; l < lines.size(); ++l) {
    const SectionLine& s = lines[l];
    if (s.stage != stage || (span > 0 && s.span != span)) continue;
    const float v = at(l, c);
    if (std::isnan(v)) continue;
    const double x = xc >= 0 ? static_cast<double>(at(l, xc)) : std::nan("");
    points.push_back({s.span, s.section, x, v});
  }
  std::stable_sort(points.begin(), points.end(), [](const SectionPoint& a, const SectionPoint& b) {
    return a.span != b.span ? a.span < b.span : a.section < b.section;
  });
  return points;
}

std::vector<SectionPoint> SectionResults::along(int stage, std::string_view name) const {
  return alongSpan(stage, 0, name);
}

std::vector<int> SectionResults::stages() const {
  std::vector<int> out;
  for (const SectionLine& s : lines)
    if (std::find(out.begin(), out.end(), s.stage) == out.end()) out.push_back(s.stage);
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace kavor::modelo
