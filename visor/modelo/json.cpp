#include "visor/modelo/json.h"

#include <charconv>
#include <string>

#include "visor/modelo/text_fields.h"

namespace kavor::modelo {
namespace {

class JsonOut {
 public:
  explicit JsonOut(std::ostream& o) : o_(o) {}
  void str(std::string_view s) {
    buf_ += '"';
    for (char c : s) {
      const auto u = static_cast<unsigned char>(c);
      if (c == '"' || c == '\\') {
        buf_ += '\\';
        buf_ += c;
      } else if (u < 0x20) {
        static const char hex[] = "0123456789abcdef";
        buf_ += "\\u00";
        buf_ += hex[u >> 4];
        buf_ += hex[u & 15];
      } else {
        buf_ += c;
      }
    }
    buf_ += '"';
  }
  void raw(std::string_view s) { buf_ += s; }
  void num(const Number& n) { buf_ += jsonNumberText(n); }
  void integer(int v) { buf_ += std::to_string(v); }
  void real(double v) {
    char b[32];
    const auto r = std::to_chars(b, b + sizeof b, v);
    buf_.append(b, r.ptr);
  }
  void key(std::string_view k) {
    str(k);
    buf_ += ':';
  }
  void flush() {
    o_ << buf_;
    buf_.clear();
  }

 private:
  std::ostream& o_;
  std::string buf_;
};

// Writes a list: `open`, the items separated by commas, `close`.
template <typename C, typename F>
void list(JsonOut& j, const C& items, F each) {
  j.raw("[");
  bool first = true;
  for (const auto& it : items) {
    if (!first) j.raw(",");
    first = false;
    each(it);
  }
  j.raw("]");
}

void row(JsonOut& j, const Row& r) {
  list(j, r, [&](const Number& n) { j.num(n); });
}

void exceedance(JsonOut& j, const Exceedance& e) {
  j.raw("{");
  j.key("hipotesis");
  j.integer(e.hypothesis);
  j.raw(",");
  j.key("vano");
  j.integer(e.span);
  j.raw(",");
  j.key("seccion");
  j.integer(e.section);
  j.raw(",");
  j.key("tipo");
  j.str(e.tension ? "traccion" : "compresion");
  j.raw(",");
  j.key("tension");
  j.num(e.stress);
  j.raw(",");
  j.key("fibra");
  if (e.fibre)
    j.str(*e.fibre == Fibre::top ? "superior" : "inferior");
  else
    j.raw("null");
  j.raw(",");
  j.key("plazo");
  if (e.term)
    j.str(*e.term == Term::shortTerm ? "corto" : "largo");
  else
    j.raw("null");
  j.raw(",");
  j.key("limite");
  if (e.limit)
    j.real(*e.limit);
  else
    j.raw("null");
  j.raw("}");
}

void verdict(JsonOut& j, const std::optional<int>& v) {
  if (v)
    j.integer(*v);
  else
    j.raw("null");
}

void stage(JsonOut& j, const Stage& s) {
  j.raw("{");
  j.key("etapa");
  j.integer(s.number);
  j.raw(",");
  j.key("final");
  j.raw(s.final ? "true" : "false");
  j.raw(",");
  j.key("fallos");
  j.raw("[");
  bool first = true;
  for (const StressCheck* c : {&s.tensionCheck, &s.compressionCheck})
    for (const Exceedance& e : c->rows) {
      if (!first) j.raw(",");
      first = false;
      exceedance(j, e);
    }
  j.raw("]");
  j.raw(",");
  j.key("comprobaciones");
  j.raw("{");
  j.key("traccion");
  j.raw(s.tensionCheck.present ? (s.tensionCheck.rows.empty() ? "\"ninguno\"" : "\"superado\"") : "null");
  j.raw(",");
  j.key("compresion");
  j.raw(s.compressionCheck.present ? (s.compressionCheck.rows.empty() ? "\"ninguno\"" : "\"superado\"") : "null");
  j.raw(",");
  j.key("fallo_traccion");
  verdict(j, s.falloTension);
  j.raw(",");
  j.key("fallo_compresion");
  verdict(j, s.falloCompression);
  j.raw("}");
  j.raw(",");
  j.key("limites");
  if (s.limits.known) {
    j.raw("{");
    j.key("traccion_corto");
    j.real(s.limits.tensionShort);
    j.raw(",");
    j.key("traccion_largo");
    j.real(s.limits.tensionLong);
    j.raw(",");
    j.key("compresion_corto");
    j.real(s.limits.compressionShort);
    j.raw(",");
    j.key("compresion_largo");
    j.real(s.limits.compressionLong);
    j.raw("}");
  } else {
    j.raw("null");
  }
  j.raw(",");
  j.key("flechas");
  list(j, s.deflections.rows, [&](const DeflectionRow& r) {
    j.raw("{");
    j.key("vano");
    j.integer(r.span);
    j.raw(",");
    j.key("seccion");
    j.integer(r.section);
    const std::pair<const char*, const Number*> v[] = {
        {"peso_propio", &r.PESOPROPIO}, {"pp_cm", &r.PPCM},     {"pret_inicial", &r.PRETINICIAL},
        {"pp_pret", &r.PPPR},           {"pp_cm_pret", &r.PPCMPR}, {"diferida", &r.DIFERIDA}};
    for (const auto& [k, n] : v) {
      j.raw(",");
      j.key(k);
      j.num(*n);
    }
    j.raw("}");
  });
  j.raw(",");
  j.key("grupos");
  list(j, s.adopted, [&](const AdoptedGroup& g) {
    j.raw("{");
    j.key("grupo");
    j.integer(g.group);
    j.raw(",");
    j.key("panc");
    j.num(g.PANC);
    j.raw(",");
    j.key("tendones");
    j.integer(g.NTEND);
    j.raw(",");
    j.key("area_tendon_mm2");
    j.num(g.tendonAreaMm2);
    j.raw(",");
    j.key("tension_inicial");
    j.num(g.initialStress);
    j.raw(",");
    j.key("alargamiento_mm");
    j.num(g.elongationMm);
    j.raw("}");
  });
  j.raw(",");
  j.key("calculo");
  list(j, s.design.spans, [&](const DesignSpan& d) {
    j.raw("{");
    j.key("vano");
    j.integer(d.span);
    j.raw(",");
    j.key("Md_pos");
    row(j, d.MdPOS);
    j.raw(",");
    j.key("Md_neg");
    row(j, d.MdNEG);
    j.raw(",");
    j.key("Qd_pos");
    row(j, d.QdPOS);
    j.raw(",");
    j.key("Qd_neg");
    row(j, d.QdNEG);
    j.raw("}");
  });
  j.raw("}");
}

}  // namespace

void writeJson(const Model& model, std::ostream& out) {
  JsonOut j(out);
  const Deck& d = model.deck;
  j.raw("{");
  j.key("titulo");
  j.str(d.title);
  j.raw(",");
  j.key("informe");
  j.str(model.reportPath);
  j.raw(",");
  j.key("completo");
  j.raw(model.complete ? "true" : "false");
  j.raw(",");
  j.key("error");
  if (model.runError)
    j.str(*model.runError);
  else
    j.raw("null");
  j.raw(",");
  j.key("opcion");
  j.integer(d.OPCION);
  j.raw(",");
  j.key("clase");
  j.integer(d.CLASE);
  j.raw(",");
  j.key("netapas");
  j.integer(d.NETAPAS);
  j.raw(",");
  j.key("secciones_control");
  j.integer(d.NSCON);
  j.raw(",");
  j.key("vanos");
  list(j, d.spans, [&](const Span& s) {
    j.raw("{");
    j.key("vano");
    j.integer(s.number);
    j.raw(",");
    j.key("luz");
    j.num(s.LUZ);
    j.raw(",");
    j.key("tramos");
    j.integer(s.NTRAMOS);
    j.raw("}");
  });
  j.raw(",");
  j.key("etapas");
  list(j, model.stages, [&](const Stage& s) { stage(j, s); });
  j.raw(",");
  j.key("momentac");
  list(j, model.tables.momentac.rows, [&](const MomentacRow& r) {
    j.raw("{");
    j.key("vano");
    j.integer(r.span);
    j.raw(",");
    j.key("seccion");
    j.integer(r.section);
    const std::pair<const char*, const Number*> v[] = {{"PP", &r.PP},         {"CM", &r.CM},
                                                       {"T", &r.T},           {"SC+", &r.SCpos},
                                                       {"SC-", &r.SCneg},     {"Carro+", &r.CarroPos},
                                                       {"Carro-", &r.CarroNeg}};
    for (const auto& [k, n] : v) {
      j.raw(",");
      j.key(k);
      j.num(*n);
    }
    j.raw("}");
  });
  j.raw(",");
  j.key("mensajes");
  list(j, model.messages, [&](const Message& m) {
    j.raw("{");
    j.key("archivo");
    j.str(m.file);
    j.raw(",");
    j.key("linea");
    j.integer(m.line);
    j.raw(",");
    j.key("texto");
    j.str(m.text);
    j.raw("}");
  });
  j.raw("}\n");
  j.flush();
}

}  // namespace kavor::modelo
