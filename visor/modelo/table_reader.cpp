// Readers of the side tables. Their lines hold blank-separated values (fixed fields
// with a blank between them, or free-form lines), read line by line so that a
// damaged line costs that line only and is named in a message. The engine writes them
// in Windows-1252, as the report; a message quotes a line in UTF-8.
#include "engine/store/limits.h"
#include "visor/modelo/reader.h"
#include "visor/modelo/text_fields.h"

namespace kavor::modelo {
namespace {

// The numbers of a data line: `ints` integers then `reals` reals. False, with a
// message, when the line does not hold them.
bool readLine(std::string_view line, int lineNo, int ints, int reals, Messages& msg, std::vector<int>& iv,
              std::vector<Number>& rv) {
  // `iv` and `rv` are buffers the caller reuses from line to line; their contents count only when
  // the result is true.
  const auto w = words(line);
  iv.clear();
  rv.clear();
  // A wrong count is reported but rejects the line only when the integers cannot all be there.
  // With 2 integers and 4 reals, 5 words keep the line with its last real empty, 7 words lose the
  // seventh, and 1 word drops the line.
  if (static_cast<int>(w.size()) != ints + reals) {
    msg.add(lineNo, "se esperaban " + std::to_string(ints + reals) + " valores y hay " + std::to_string(w.size()));
    if (static_cast<int>(w.size()) < ints) return false;
  }
  for (int k = 0; k < ints; ++k) {
    int v = 0;
    // A damaged integer rejects the whole line, while a damaged real does not: the integers say
    // which span and section the row belongs to.
    if (!parseInt(w[static_cast<size_t>(k)], v)) {
      msg.add(lineNo, "se esperaba un entero y se encontró «" + std::string(w[static_cast<size_t>(k)]) + "»");
      return false;
    }
    iv.push_back(v);
  }
  // One message per line at most from here on: a wrong count already reported silences complaints
  // about the reals.
  bool reported = static_cast<int>(w.size()) != ints + reals;
  for (int k = 0; k < reals; ++k) {
    const size_t at = static_cast<size_t>(ints + k);
    bool bad = false;
    Number n = at < w.size() ? parseNumber(w[at], &bad) : Number{};
    if (!reported && (bad || n.overflow())) {
      msg.add(lineNo, bad ? "se esperaba un número y se encontró «" + std::string(w[at]) + "»"
                          : "campo de asteriscos: el valor no cabía en su formato");
      reported = true;
    }
    // Pushed even when bad or missing, so a true result leaves exactly `reals` entries in `rv` and
    // callers can index them without checking.
    rv.push_back(std::move(n));
  }
  return true;
}

// No table holds more rows than the largest run writes (one per control section of
// every span, and for TRAZADO.TXT one block per hypothesis, for PERDIDAS.TXT one per
// group at most): rows past that come from a damaged file, and are noted and not read.
constexpr int kSectionRows = MAXVANOS * MAXSECC;

bool roomFor(size_t rows, int most, int lineNo, Messages& msg) {
  if (rows < static_cast<size_t>(most)) return true;
  if (rows == static_cast<size_t>(most))
    msg.add(lineNo, "más filas de las que escribe un cálculo (" + std::to_string(most) + "): las demás no se leen");
  return false;
}

// A table of one header line and data lines of `ints` integers and `reals` reals, at
// most `most` of them; `add` takes each data line read.
template <typename Add>
void readDataLines(std::string_view text, const std::string& fileName, Model& model, std::string_view header,
                   int ints, int reals, int most, Add add) {
  Messages msg(model.messages, fileName);
  const std::string decoded = cp1252ToUtf8(text);  // the texts quoted in messages
  const auto lines = splitLines(decoded);
  if (lines.empty() || !startsWith(trim(lines[0]), "VANO"))
    msg.add(1, "falta la cabecera «" + std::string(header) + "»");
  std::vector<int> iv;
  std::vector<Number> rv;
  size_t rows = 0;
  for (size_t k = 1; k < lines.size(); ++k) {
    if (trim(lines[k]).empty()) continue;
    if (!roomFor(rows, most, static_cast<int>(k) + 1, msg)) break;
    if (readLine(lines[k], static_cast<int>(k) + 1, ints, reals, msg, iv, rv)) {
      add(iv, rv);
      ++rows;
    }
  }
}

}  // namespace

void readGeom(std::string_view text, const std::string& fileName, Model& model) {
  readDataLines(text, fileName, model, "VANO, SECCION, AREA, INERCIA, VSUP, VINF", 2, 4, kSectionRows, [&](auto& iv, auto& rv) {
    model.tables.geom.push_back({iv[0], iv[1], rv[0], rv[1], rv[2], rv[3]});
  });
}

void readMomentac(std::string_view text, const std::string& fileName, Model& model) {
  Messages msg(model.messages, fileName);
  const std::string decoded = cp1252ToUtf8(text);  // the texts quoted in messages
  const auto lines = splitLines(decoded);
  Momentac& m = model.tables.momentac;
  size_t k = 0;
  auto next = [&]() -> std::string_view {
    while (k < lines.size() && trim(lines[k]).empty()) ++k;
    return k < lines.size() ? trim(lines[k++]) : std::string_view();
  };
  auto label = [&](std::string_view expected) {
    const std::string_view t = next();
    if (t != expected) {
      msg.add(static_cast<int>(k), "se esperaba «" + std::string(expected) + "» y se encontró «" + std::string(t) + "»");
      return false;
    }
    return true;
  };
  auto number = [&](Number& out) {
    bool bad = false;
    const std::string_view t = next();
    out = parseNumber(t, &bad);
    if (bad || !out.ok()) {
      msg.add(static_cast<int>(k), "se esperaba un número y se encontró «" + std::string(t) + "»");
      return false;
    }
    return true;
  };
  auto integer = [&](int& out) {
    const std::string_view t = next();
    if (!parseInt(t, out)) {
      msg.add(static_cast<int>(k), "se esperaba un entero y se encontró «" + std::string(t) + "»");
      return false;
    }
    return true;
  };
  if (!label("PSI1") || !number(m.PSI1) || !label("PSI2") || !number(m.PSI2) || !label("VANOS") ||
      !integer(m.NVANOS))
    return;
  if (m.NVANOS < 0 || m.NVANOS > MAXVANOS) {
    msg.add(static_cast<int>(k), "número de vanos fuera de rango: " + std::to_string(m.NVANOS));
    return;
  }
  for (int j = 0; j < m.NVANOS; ++j) {
    Number luz;
    if (!number(luz)) return;
    m.LUZ.push_back(std::move(luz));
  }
  if (!label("SECCIONES DE CONTROL") || !integer(m.NSECC)) return;
  const std::string_view header = next();
  if (!startsWith(header, "Vano")) {
    msg.add(static_cast<int>(k), "falta la línea «Vano, Sec.Control, PP, CM, T, SC+, SC-, Carro+, Carro-»");
    if (!header.empty()) --k;
  }
  std::vector<int> iv;
  std::vector<Number> rv;
  for (; k < lines.size(); ++k) {
    if (trim(lines[k]).empty()) continue;
    if (!roomFor(m.rows.size(), kSectionRows, static_cast<int>(k) + 1, msg)) break;
    if (!readLine(lines[k], static_cast<int>(k) + 1, 2, 7, msg, iv, rv)) continue;
    model.tables.momentac.rows.push_back({iv[0], iv[1], rv[0], rv[1], rv[2], rv[3], rv[4], rv[5], rv[6]});
  }
}

void readTrazado(std::string_view text, const std::string& fileName, Model& model) {
  // The file repeats one block per hypothesis; a block starts again at span 1,
  // section 1.
  int block = 0;
  readDataLines(text, fileName, model, "VANO   SECCION   TRAZADO", 2, 1, MAXHIP * kSectionRows, [&](auto& iv, auto& rv) {
    if (block == 0 || (iv[0] == 1 && iv[1] == 1)) ++block;
    model.tables.trazado.push_back({block, iv[0], iv[1], rv[0]});
  });
}

void readHipret(std::string_view text, const std::string& fileName, Model& model) {
  readDataLines(text, fileName, model, "VANO   SECCION   MOMHIPINI", 2, 1, kSectionRows,
                [&](auto& iv, auto& rv) { model.tables.hipret.push_back({iv[0], iv[1], rv[0]}); });
}

void readPerdidas(std::string_view text, const std::string& fileName, Model& model) {
  readDataLines(text, fileName, model, "VANO SECCION ABCISA PANC PINI PINF", 2, 4, MAXGRUPOS * kSectionRows, [&](auto& iv, auto& rv) {
    model.tables.perdidas.push_back({iv[0], iv[1], rv[0], rv[1], rv[2], rv[3]});
  });
}

void readFallo(std::string_view text, const std::string& fileName, Model& model) {
  Messages msg(model.messages, fileName);
  const std::string decoded = cp1252ToUtf8(text);  // the texts quoted in messages
  const auto lines = splitLines(decoded);
  for (size_t k = 0; k < lines.size(); ++k) {
    const std::string_view t = trim(lines[k]);
    if (t.empty()) continue;
    if (!roomFor(model.tables.fallo.size(), 2 * MAXSLOTS, static_cast<int>(k) + 1, msg)) break;
    int v = 0;
    if (!parseInt(t, v) || (v != 0 && v != -1)) {
      msg.add(static_cast<int>(k) + 1, "se esperaba 0 o -1 y se encontró «" + std::string(t) + "»");
      continue;
    }
    model.tables.fallo.push_back(v);
  }
}

void attachFallo(Model& model) {
  // Without the table the stages keep their verdicts unset; readRunFolder has already reported it
  // if it was expected.
  if (!model.tables.falloState.present) return;
  Messages msg(model.messages, model.tables.falloState.path);
  const std::vector<int>& f = model.tables.fallo;
  const Deck& d = model.deck;
  // Two lines per stage slot that reaches the stress checks: tension, then compression.
  const bool checked = d.CLASE != 0 && (d.OPCION == 3 || d.OPCION == 4);
  // Four stages make 8 verdicts. A run without stress checks expects none, so verdicts found there
  // are reported too.
  const size_t expected = checked ? 2 * model.stages.size() : 0;
  // The expected count comes from the stages read in the report, so it is held only against a
  // complete one.
  if (f.size() != expected && model.complete)
    msg.add(0, "se esperaban " + std::to_string(expected) + " veredictos y hay " + std::to_string(f.size()));
  if (!checked) return;
  // A stage gets its verdicts only as a pair. Five verdicts for four stages fill the first two,
  // and the fifth is left unused.
  for (size_t k = 0; k < model.stages.size() && 2 * k + 1 < f.size(); ++k) {
    Stage& s = model.stages[k];
    s.falloTension = f[2 * k];
    s.falloCompression = f[2 * k + 1];
    auto compare = [&](const StressCheck& c, int verdict, size_t line, const char* kind) {
      if (!c.present) return;
      // The report's list in the terms of the table: points listed mean -1, an empty list 0. A
      // check absent from the report is not compared.
      const int listed = c.rows.empty() ? 0 : -1;
      if (listed != verdict)
        msg.add(static_cast<int>(line) + 1, std::string("el veredicto de ") + kind + " de la etapa " +
                                                std::to_string(s.number) + " (" + std::to_string(verdict) +
                                                ") no coincide con la lista del informe");
    };
    compare(s.tensionCheck, f[2 * k], 2 * k, "tracción");
    compare(s.compressionCheck, f[2 * k + 1], 2 * k + 1, "compresión");
  }
}

}  // namespace kavor::modelo
