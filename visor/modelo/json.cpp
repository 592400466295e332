/*
 * Turns a finished model into one JSON document and sends it to a stream. The text grows in a
 * single string buffer that the helpers share by reference, so the order of calls is the order of
 * the output. An object opens when its helper is constructed and closes when that helper goes out
 * of scope, which is why nested objects sit in blocks or callbacks of their own. Lists take a
 * callback that writes one value per item. The entry point at the end writes the root object,
 * handing the same buffer to the writers for stages, deck, tables and control sections.
 */
#include "visor/modelo/json.h"

#include <charconv>
#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>

#include "visor/modelo/encoding.h"
#include "visor/modelo/text_fields.h"

namespace kavor::modelo {
namespace {

// The text is built in one string and written once.
class JsonOut {
 public:
  // A string: control characters escaped; a byte that starts no well-formed UTF-8
  // sequence (a path in another encoding, a damaged file) goes out as U+FFFD, so that
  // the output is always UTF-8.
  void str(std::string_view s) {
    b += '"';
    for (size_t i = 0; i < s.size();) {
      // Runs of printable ASCII, most of any text, go out as they are.
      size_t plain = i;
      // Stops at the first byte that needs a decision: a control character, a quote, a backslash
      // or anything from 0x80 up. The byte 0x7F counts as plain, since JSON lets it stand
      // unescaped.
      while (plain < s.size()) {
        const auto u = static_cast<unsigned char>(s[plain]);
        if (u < 0x20 || u >= 0x80 || u == '"' || u == '\\') break;
        ++plain;
      }
      b.append(s.data() + i, plain - i);
      i = plain;
      // The plain run may have reached the end of the text; without this check the next line would
      // read past the view.
      if (i == s.size()) break;
      const char c = s[i];
      const auto u = static_cast<unsigned char>(c);
      if (c == '"' || c == '\\') {
        b += '\\';
        b += c;
        ++i;
      } else if (u < 0x20) {
        static const char hex[] = "0123456789abcdef";
        b += "\\u00";
        b += hex[u >> 4];
        b += hex[u & 15];
        ++i;
      } else if (const size_t n = utf8SequenceLength(s, i); n == 0) {
        // Only one byte is consumed, so the scan resumes at the very next byte and a good
        // character just after the damage is kept. Several bad bytes in a row give one replacement
        // mark each.
        b += "\xEF\xBF\xBD";
        ++i;
      } else {
        b.append(s.data() + i, n);
        i += n;
      }
    }
    b += '"';
  }
  // Appends without escaping or checking, so it is meant for punctuation, literals and text that
  // is already valid JSON; free text has to go through `str`.
  void raw(std::string_view s) { b += s; }
  void num(const Number& n) { b += jsonNumberText(n); }
  void integer(int v) { b += std::to_string(v); }
  void boolean(bool v) { b += v ? "true" : "false"; }
  // A value worked out here (a limit); one that is not finite has no JSON number.
  void real(double v) {
    // Infinity and NaN would come out of std::to_chars as words, which no JSON parser has to
    // accept.
    if (!std::isfinite(v)) {
      b += "null";
      return;
    }
    // The shortest text that reads back as the same double takes at most 24 characters, so 32
    // always suffice and the error code needs no test. std::to_chars writes no terminating zero,
    // hence the append up to the returned pointer, and it ignores the locale, so the decimal mark
    // is a point.
    char t[32];
    const auto r = std::to_chars(t, t + sizeof t, v);
    b.append(t, r.ptr);
  }
  std::string b;
};

// An object: `key` writes the separator and the key; the value follows.
class Obj {
 public:
  // The braces follow the lifetime of this object: an inner one must be destroyed before the outer
  // one receives its next key, or the closing brace lands in the wrong place. The buffer is held
  // by reference and must outlive it.
  explicit Obj(JsonOut& j) : j_(j) { j_.raw("{"); }
  ~Obj() { j_.raw("}"); }
  // Returns the shared buffer so that the value can be chained on. The caller must write exactly
  // one value before the next key; neither a missing value nor a repeated key is detected here.
  JsonOut& key(std::string_view k) {
    if (!first_) j_.raw(",");
    first_ = false;
    j_.str(k);
    j_.raw(":");
    return j_;
  }
  void num(std::string_view k, const Number& n) { key(k).num(n); }
  void integer(std::string_view k, int v) { key(k).integer(v); }

 private:
  JsonOut& j_;
  bool first_ = true;
};

// Writes an array in the order of the container; an empty one gives []. The callback must write
// exactly one value per item, because the comma is put in before each item but the first whatever
// the callback does. An object opened inside the callback closes on its return, before the next
// comma.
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

// An object of a span block: its span number and its named rows.
void spanRows(JsonOut& j, int span, std::initializer_list<std::pair<const char*, const Row*>> rows) {
  // The rows come as pointers to avoid copying them; they need to live only for this call. Their
  // order in the braces of the caller is the order of the keys after the span number.
  Obj o(j);
  o.integer("vano", span);
  for (const auto& [k, r] : rows) row(o.key(k), *r);
}

// Keeps an absent value apart from a real zero: the first is written as null, the second as 0.
void optionalInt(JsonOut& j, const std::optional<int>& v) {
  if (v)
    j.integer(*v);
  else
    j.raw("null");
}

// A limit: the tensile strength is written with the report's digits; 0 as 0; the
// compressive limits, worked out from fck, with the digits of the double the checks
// compare with.
void limit(JsonOut& j, double v, const Deck& d) {
  // The tensile strength is compared after rounding to single precision, because a limit held that
  // way differs from the printed decimal. With a strength of 2.9 the limit is 2.9000000953674316
  // as a double; it matches here and goes out through the report's own number instead of with that
  // tail. Zero is kept out of this branch so that it is always written as a bare 0, a negative
  // zero included.
  const Number& fct = d.materials.FCT;
  if (fct.ok() && v == static_cast<double>(static_cast<float>(fct.value)) && v != 0)
    j.num(fct);
  else if (v == 0)
    j.raw("0");
  else
    j.real(v);
}

// Fibre, term and limit are written as null when the inference left them open, and each is tested
// on its own. If a row fits both top and bottom at short term, for instance, the term is known
// while the fibre stays null.
void exceedance(JsonOut& j, const Exceedance& e, const Deck& d) {
  Obj o(j);
  o.integer("hipotesis", e.hypothesis);
  o.integer("vano", e.span);
  o.integer("seccion", e.section);
  o.key("tipo").str(e.tension ? "traccion" : "compresion");
  o.num("tension", e.stress);
  if (e.fibre)
    o.key("fibra").str(*e.fibre == Fibre::top ? "superior" : "inferior");
  else
    o.key("fibra").raw("null");
  if (e.term)
    o.key("plazo").str(*e.term == Term::shortTerm ? "corto" : "largo");
  else
    o.key("plazo").raw("null");
  if (e.limit)
    limit(o.key("limite"), *e.limit, d);
  else
    o.key("limite").raw("null");
}

// The results carry their own quotation marks because they go out through `raw`; that lets the
// bare word null share the same path. A check that is not present gives null, so it cannot be
// mistaken for one that passed with no rows.
const char* checkVerdict(const StressCheck& c) {
  if (!c.present) return "null";
  return c.rows.empty() ? "\"cumple\"" : "\"superado\"";
}

void envelope(JsonOut& j, const Envelope& e) {
  list(j, e.spans, [&](const EnvelopeSpan& s) {
    spanRows(j, s.span, {{"M_pos", &s.MPOS}, {"M_neg", &s.MNEG}, {"Q_pos", &s.QPOS}, {"Q_neg", &s.QNEG}});
  });
}

// Writes one stage as an object. The deck is passed along only because `limit` needs the printed
// tensile strength.
void stage(JsonOut& j, const Stage& s, const Deck& d) {
  Obj o(j);
  o.integer("etapa", s.number);
  o.key("final").boolean(s.final);
  o.integer("linea", s.firstLine);
  // This is the same buffer as `j`, taken after the key is written. The array is built by hand
  // because it joins two row lists, which `list` cannot do in one call.
  JsonOut& f = o.key("fallos");
  f.raw("[");
  // Declared outside both loops so that the comma between the last tension row and the first
  // compression row is not lost.
  bool first = true;
  // Tension rows come first, then compression rows, each in their stored order; the type written
  // in each row tells them apart.
  for (const StressCheck* c : {&s.tensionCheck, &s.compressionCheck})
    for (const Exceedance& e : c->rows) {
      if (!first) f.raw(",");
      first = false;
      exceedance(f, e, d);
    }
  f.raw("]");
  {
    // The enclosing block ends the life of this object, and so writes its closing brace, before
    // the stage gets its next key.
    Obj c(o.key("comprobaciones"));
    c.key("traccion").raw(checkVerdict(s.tensionCheck));
    c.key("compresion").raw(checkVerdict(s.compressionCheck));
    optionalInt(c.key("fallo_traccion"), s.falloTension);
    optionalInt(c.key("fallo_compresion"), s.falloCompression);
  }
  // Without known limits the key is still written, with null, so a reader finds the same keys in
  // each stage.
  if (s.limits.known) {
    Obj l(o.key("limites"));
    limit(l.key("traccion_corto"), s.limits.tensionShort, d);
    limit(l.key("traccion_largo"), s.limits.tensionLong, d);
    limit(l.key("compresion_corto"), s.limits.compressionShort, d);
    limit(l.key("compresion_largo"), s.limits.compressionLong, d);
  } else {
    o.key("limites").raw("null");
  }
  list(o.key("trazado_grupos"), s.layout, [&](const TendonLayout& g) {
    Obj go(j);
    go.integer("orden", g.listPosition);
    go.integer("grupo", g.group);
    go.integer("tesado", g.ITESADO);
    list(go.key("vanos"), g.spans, [&](const TendonLayoutSpan& sp) {
      Obj so(j);
      so.integer("vano", sp.span);
      so.num("xinic", sp.XINIC);
      so.num("ex_origen", sp.EXORIG);
      so.num("ex_minimo", sp.EXMIN);
      so.num("ex_final", sp.EXFIN);
      so.num("x_inflex1", sp.XINF1);
      so.num("x_minimo", sp.XMIN);
      so.num("x_inflex2", sp.XINF2);
      so.num("xfinal", sp.XFIN);
    });
  });
  // Friction data that are not present become null as a whole, rather than an object with empty
  // groups.
  if (s.friction.present) {
    Obj r(o.key("rozamiento"));
    r.num("mu", s.friction.MU);
    r.num("k", s.friction.KROZ);
    list(r.key("grupos"), s.friction.groups, [&](const FrictionGroup& g) {
      Obj go(j);
      go.integer("grupo", g.group);
      list(go.key("vanos"), g.spans, [&](const FrictionSpan& sp) {
        spanRows(j, sp.span, {{"abscisa", &sp.ABSCISA}, {"excentricidad", &sp.EXCENTR},
                              {"altura_fondo", &sp.DFONDO}, {"f_pret", &sp.FPRET}});
      });
    });
  } else {
    o.key("rozamiento").raw("null");
  }
  envelope(o.key("carro"), s.vehicle);
  envelope(o.key("sobrecarga"), s.uniformLoad);
  {
    // Unlike friction, this is an object in either case; its flag tells a table that is absent
    // from one that is present without rows.
    Obj r(o.key("fuerza_necesaria"));
    r.key("presente").boolean(s.requiredForce.present);
    list(r.key("filas"), s.requiredForce.rows, [&](const RequiredForceRow& x) {
      Obj xo(j);
      xo.integer("hipotesis", x.hypothesis);
      xo.integer("vano", x.span);
      xo.integer("seccion", x.section);
      xo.num("pminima", x.PMINIMA);
      xo.num("perd_dif", x.PERDDIF);
      xo.num("pinst", x.PINST);
      xo.num("pancl", x.PANCL);
    });
    list(r.key("fisuracion"), s.requiredForce.warnings, [&](const CrackWarning& w) {
      Obj wo(j);
      wo.integer("hipotesis", w.hypothesis);
      wo.integer("vano", w.span);
      wo.integer("seccion", w.section);
    });
  }
  list(o.key("servicio"), s.service.spans, [&](const ServiceSpan& sp) {
    Obj so(j);
    so.integer("vano", sp.span);
    list(so.key("filas"), sp.rows, [&](const ServiceRow& r) {
      Obj ro(j);
      ro.integer("hipotesis", r.hypothesis);
      ro.integer("seccion", r.section);
      ro.num("mom_max", r.MOMMAX);
      ro.num("mom_min", r.MOMMIN);
      ro.num("cort_max", r.CORTMAX);
      ro.num("cort_min", r.CORTMIN);
    });
  });
  {
    Obj h(o.key("hiperestaticos"));
    // Pairs each key with a pointer to its list, so the two lists share one loop without being
    // copied. The initial values are written before the deferred ones.
    for (const auto& [k, spans] : {std::pair<const char*, const std::vector<HyperstaticSpan>*>{"iniciales", &s.hyperstatic.initial},
                                   {"diferidos", &s.hyperstatic.deferred}})
      list(h.key(k), *spans, [&](const HyperstaticSpan& sp) {
        spanRows(j, sp.span, {{"momento", &sp.MOMHIP}, {"cortante", &sp.CORTHIP}});
      });
  }
  list(o.key("anclaje_necesario"), s.requiredAnchorage, [&](const RequiredAnchorageRow& r) {
    Obj ro(j);
    ro.integer("hipotesis", r.hypothesis);
    ro.integer("vano", r.span);
    ro.integer("seccion", r.section);
    ro.num("pminimo", r.PMINIMO);
  });
  list(o.key("grupos"), s.adopted, [&](const AdoptedGroup& g) {
    Obj go(j);
    go.integer("grupo", g.group);
    go.num("panc", g.PANC);
    go.integer("tendones", g.NTEND);
    go.num("area_tendon_mm2", g.tendonAreaMm2);
    go.num("tension_inicial", g.initialStress);
    go.num("alargamiento_mm", g.elongationMm);
    list(go.key("fuerzas"), g.rows, [&](const AdoptedForceRow& r) {
      Obj ro(j);
      ro.integer("vano", r.span);
      ro.integer("seccion", r.section);
      ro.num("abscisa", r.DISTORIGEN);
      ro.num("inicial", r.FPRETINICIAL);
      ro.num("final", r.FPRETFINAL);
      ro.num("neutral", r.FNEUTRAL);
    });
  });
  list(o.key("servicio_hiperestaticos"), s.hyperService, [&](const HyperServiceSpan& sp) {
    Obj so(j);
    so.integer("vano", sp.span);
    list(so.key("hipotesis"), sp.hypotheses, [&](const HyperServiceRows& h) {
      Obj ho(j);
      ho.integer("hipotesis", h.hypothesis);
      row(ho.key("M_max"), h.MMX);
      row(ho.key("M_min"), h.MMN);
      row(ho.key("Q_max"), h.QMX);
      row(ho.key("Q_min"), h.QMN);
    });
  });
  list(o.key("reacciones"), s.reactions, [&](const ReactionRow& r) {
    Obj ro(j);
    ro.integer("hipotesis", r.hypothesis);
    ro.integer("apoyo", r.support);
    ro.num("cargas", r.loads);
    ro.num("pretensado", r.prestress);
    ro.num("total", r.total);
  });
  list(o.key("tensiones"), s.stresses, [&](const StressHypothesis& h) {
    Obj ho(j);
    ho.integer("hipotesis", h.hypothesis);
    for (const auto& [k, spans] : {std::pair<const char*, const std::vector<StressSpan>*>{"momentos_maximos", &h.maxima},
                                   {"momentos_minimos", &h.minima}})
      list(ho.key(k), *spans, [&](const StressSpan& sp) {
        // The rows follow the order in which the stress checks take them: top and bottom at short
        // term, then top and bottom at long term.
        spanRows(j, sp.span, {{"sup_corto", &sp.SUPINS}, {"inf_corto", &sp.INFINS},
                              {"sup_largo", &sp.SUPDIF}, {"inf_largo", &sp.INFDIF}});
      });
  });
  list(o.key("flechas"), s.deflections.rows, [&](const DeflectionRow& r) {
    Obj ro(j);
    ro.integer("vano", r.span);
    ro.integer("seccion", r.section);
    ro.num("peso_propio", r.PESOPROPIO);
    ro.num("pp_cm", r.PPCM);
    ro.num("pret_inicial", r.PRETINICIAL);
    ro.num("pp_pret", r.PPPR);
    ro.num("pp_cm_pret", r.PPCMPR);
    ro.num("diferida", r.DIFERIDA);
  });
  // Inside this callback `d` is the design span and hides the deck parameter of the same name.
  list(o.key("calculo"), s.design.spans, [&](const DesignSpan& d) {
    spanRows(j, d.span, {{"Md_pos", &d.MdPOS}, {"Md_neg", &d.MdNEG}, {"Qd_pos", &d.QdPOS}, {"Qd_neg", &d.QdNEG}});
  });
  list(o.key("pivotes"), s.pivots, [&](const PivotMessage& p) {
    Obj po(j);
    po.integer("incognita", p.dof);
    po.num("diagonal", p.diagonal);
  });
}

// Writes the input data of the bridge. Materials and actions become null when they are not
// present, whereas the lists are always arrays, possibly empty.
void deck(JsonOut& j, const Deck& d) {
  Obj o(j);
  o.integer("opcion", d.OPCION);
  o.integer("clase", d.CLASE);
  o.integer("tipo_puente", d.TIPOPUENTE);
  o.integer("nvanos", d.NVANOS);
  o.integer("ntipos", d.NTIPOS);
  o.integer("secciones_control", d.NSCON);
  o.integer("netapas", d.NETAPAS);
  list(o.key("vanos"), d.spans, [&](const Span& s) {
    Obj so(j);
    so.integer("vano", s.number);
    so.num("luz", s.LUZ);
    so.integer("tramos", s.NTRAMOS);
  });
  list(o.key("tramos"), d.segments, [&](const Segment& s) {
    Obj so(j);
    so.integer("vano", s.span);
    so.integer("tramo", s.segment);
    so.num("x_inicial", s.xStart);
    so.num("x_final", s.xEnd);
    so.integer("tipo", s.type);
  });
  list(o.key("fases"), d.phases, [&](const Phase& p) {
    Obj po(j);
    po.integer("etapa", p.stage);
    po.integer("fase", p.phase);
    po.num("x_inicial", p.XIFASE);
    po.num("x_final", p.XFFASE);
  });
  list(o.key("secciones_tipo"), d.sectionTypes, [&](const SectionType& t) {
    Obj to(j);
    to.integer("tipo", t.number);
    to.num("area", t.AREA);
    to.num("inercia", t.INERCIA);
    to.num("v_sup", t.VSUP);
    to.num("v_inf", t.VINF);
    to.num("canto", t.CANTO);
    to.num("radio_giro", t.RGIRO);
    to.num("rendimiento", t.REND);
  });
  if (d.materials.present) {
    const Materials& m = d.materials;
    Obj mo(o.key("materiales"));
    mo.num("fck", m.FCK);
    mo.num("fct", m.FCT);
    mo.num("e", m.EMOD);
    mo.num("retraccion", m.RETRAC);
    mo.num("fluencia", m.FLUENC);
    mo.num("fyk", m.FYK);
    mo.num("fpy", m.FPY);
    mo.num("fpmax", m.FPMAX);
    mo.num("relajacion", m.RELAJ);
    mo.num("factor_tesado", m.FTESADO);
    mo.num("area_tendon_cm2", m.tendonAreaCm2);
    mo.num("gamma_c", m.GAMMAC);
    mo.num("gamma_p", m.GAMMAP);
    mo.num("gp_favorable", m.GPFAV);
    mo.num("gp_desfavorable", m.GPDESF);
  } else {
    o.key("materiales").raw("null");
  }
  if (d.actions.present) {
    const Actions& a = d.actions;
    Obj ao(o.key("acciones"));
    ao.num("peso_especifico", a.specificWeight);
    ao.num("carga_muerta", a.CMUERTA);
    ao.num("gradiente", a.GRADT);
    // These coefficients are a plain array, so a reader identifies them by position; changing the
    // order of the container changes their meaning in the output.
    list(ao.key("coef_combinacion"), a.COEFCOMB, [&](const Number& n) { j.num(n); });
    ao.num("sobrecarga", a.SOBREC);
    list(ao.key("carro"), a.CARRO, [&](const Number& n) { j.num(n); });
    ao.num("reparto", a.CREPARTO);
  } else {
    o.key("acciones").raw("null");
  }
  list(o.key("etapa_vano"), d.ETVANO, [&](int e) { j.integer(e); });
}

// Takes the open object of the caller, not the buffer, since it adds one member to it. Expected
// and present are written separately, so a table that should exist but was not read can be told
// from one that was never expected.
void tableState(Obj& o, std::string_view k, const TableState& s) {
  Obj so(o.key(k));
  so.key("escrita").boolean(s.expected);
  so.key("leida").boolean(s.present);
  so.key("archivo").str(s.path);
}

// The states come before the rows, so an empty array further on can be explained by looking up the
// state of the same table.
void tables(JsonOut& j, const Tables& t) {
  Obj o(j);
  tableState(o, "estado_geom", t.geomState);
  tableState(o, "estado_momentac", t.momentacState);
  tableState(o, "estado_trazado", t.trazadoState);
  tableState(o, "estado_hipret", t.hipretState);
  tableState(o, "estado_perdidas", t.perdidasState);
  tableState(o, "estado_fallo", t.falloState);
  list(o.key("geom"), t.geom, [&](const GeomRow& r) {
    Obj ro(j);
    ro.integer("vano", r.span);
    ro.integer("seccion", r.section);
    ro.num("area", r.AREA);
    ro.num("inercia", r.INERCIA);
    ro.num("v_sup", r.VSUP);
    ro.num("v_inf", r.VINF);
  });
  list(o.key("trazado"), t.trazado, [&](const TrazadoRow& r) {
    Obj ro(j);
    ro.integer("bloque", r.block);
    ro.integer("vano", r.span);
    ro.integer("seccion", r.section);
    ro.num("excentricidad", r.TRAZADO);
  });
  list(o.key("hipret"), t.hipret, [&](const HipretRow& r) {
    Obj ro(j);
    ro.integer("vano", r.span);
    ro.integer("seccion", r.section);
    ro.num("momhipini", r.MOMHIPINI);
  });
  list(o.key("perdidas"), t.perdidas, [&](const PerdidasRow& r) {
    Obj ro(j);
    ro.integer("vano", r.span);
    ro.integer("seccion", r.section);
    ro.num("abcisa", r.ABCISA);
    ro.num("panc", r.PANC);
    ro.num("pini", r.PINI);
    ro.num("pinf", r.PINF);
  });
  list(o.key("fallo"), t.fallo, [&](int v) { j.integer(v); });
}

// The values at every control section: the columns of SECCIONES.TXT and one list of
// values per line, each the shortest text that gives the engine's single-precision
// number back; null where the file holds "-" (or a value that is no finite number).
void sections(JsonOut& j, const SectionResults& r) {
  if (!r.present) {
    j.raw("null");
    return;
  }
  Obj o(j);
  o.key("archivo").str(r.path);
  o.key("calculo_propio").boolean(r.privateRun);
  list(o.key("columnas"), r.columns, [&](const std::string& c) { j.str(c); });
  o.key("filas").raw("[");
  const std::size_t n = r.columns.size();
  for (std::size_t l = 0; l < r.lines.size(); ++l) {
    if (l > 0) j.raw(",");
    j.raw("[");
    const SectionLine& line = r.lines[l];
    // Stage, span and section are taken from the line's own integers and fill the first three
    // places of the array, so they are never written as floating-point text.
    j.integer(line.stage);
    j.raw(",");
    j.integer(line.span);
    j.raw(",");
    j.integer(line.section);
    // Starts at 3 because the first three columns have just been written; this keeps each value at
    // the same position as its name in the column list.
    for (std::size_t c = 3; c < n; ++c) {
      j.raw(",");
      const float v = r.values[l * n + c];
      if (!std::isfinite(v)) {
        j.raw("null");
        continue;
      }
      char t[32];
      // The value must stay a float here: the single-precision overload writes 0.1 for 0.1f, while
      // a widening to double would give 0.10000000149011612.
      const auto end = std::to_chars(t, t + sizeof t, v);
      // The buffer has no terminating zero, so the length is taken from the end pointer.
      j.raw(std::string_view(t, static_cast<std::size_t>(end.ptr - t)));
    }
    j.raw("]");
  }
  j.raw("]");
}

}  // namespace

void writeJson(const Model& model, std::ostream& out) {
  JsonOut j;
  // Starts with 65536 bytes to spare the early reallocations; it is no upper bound, as the string
  // grows when needed.
  j.b.reserve(1 << 16);
  {
    // Lives in a block of its own so that the root's closing brace is in the buffer before the
    // final line feed and the write to the stream.
    Obj o(j);
    o.key("titulo").str(model.deck.title);
    list(o.key("etapas"), model.stages, [&](const Stage& s) { stage(j, s, model.deck); });
    list(o.key("momentac"), model.tables.momentac.rows, [&](const MomentacRow& r) {
      Obj ro(j);
      ro.integer("vano", r.span);
      ro.integer("seccion", r.section);
      ro.num("PP", r.PP);
      ro.num("CM", r.CM);
      ro.num("T", r.T);
      ro.num("SC+", r.SCpos);
      ro.num("SC-", r.SCneg);
      ro.num("Carro+", r.CarroPos);
      ro.num("Carro-", r.CarroNeg);
    });
    o.key("carpeta").str(model.folder);
    o.key("informe").str(model.reportPath);
    o.key("informe_leido").boolean(model.reportRead);
    o.key("completo").boolean(model.complete);
    // The error key is present either way; null means that no run error was recorded.
    if (model.runError)
      o.key("error").str(*model.runError);
    else
      o.key("error").raw("null");
    deck(o.key("tablero"), model.deck);
    tables(o.key("tablas"), model.tables);
    sections(o.key("secciones"), model.sections);
    list(o.key("mensajes"), model.messages, [&](const Message& m) {
      Obj mo(j);
      mo.key("archivo").str(m.file);
      mo.integer("linea", m.line);
      mo.key("texto").str(m.text);
    });
  }
  j.raw("\n");
  // The stream receives nothing until the whole document has been built, so an exception thrown
  // while building leaves it untouched.
  out << j.b;
}

}  // namespace kavor::modelo
