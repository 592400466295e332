/*
 * Writes the Spanish summary of a run from a Model that has already been read. summary() hands one
 * stream to the sections in the order they appear on screen: deck, stress checks, prestress,
 * largest deflection, and last the report's path. The prestress and deflection sections write
 * nothing when the run has no such data. The unit system travels in one Unidades object. Figures
 * from the report are converted from their printed text, while stress limits are computed doubles
 * rounded here.
 */
#include "visor/resumen.h"

#include <cmath>
#include <sstream>

namespace kavor::modelo {
namespace {

using Util::Magnitud;

// The system the summary is written in; one summary at a time.
struct Unidades {
  Util::SistemaUnidades sistema;
  // The field's digits in the user's unit, followed by the unit.
  std::string operator()(const Number& n, Magnitud m) const {
    // An empty field shows as "?" with no unit after it.
    if (n.text.empty()) return "?";
    return Util::TextoDeArchivo(n.text, m, sistema) + " " + Util::Unidad(m, sistema);
  }
  const char* unidad(Magnitud m) const { return Util::Unidad(m, sistema); }
};

std::string stageName(const Stage& s) {
  return s.final ? "situación final" : "etapa " + std::to_string(s.number);
}

// The field's text with a decimal comma; a number printed with no decimals loses the
// point that ends it.
std::string text(const Number& n) {
  if (n.text.empty()) return "?";
  return Util::ConComa(n.text);
}

// A stress limit (worked out, in T/m²) to two decimals in T/m², four in MPa.
std::string limit(double v, const Unidades& u) {
  // One MPa is about 102 T/m², so MPa needs more decimals for similar precision: 350 T/m² is shown
  // as 350, or as 3,4323 in MPa.
  const bool si = u.sistema == Util::SistemaUnidades::Internacional;
  return Util::TextoDecimal(Util::Convertir(v, Magnitud::Tension, u.sistema), si ? 4 : 2, true);
}

std::string points(size_t n) { return std::to_string(n) + (n == 1 ? " punto" : " puntos"); }

// Keeps apart a check the run didn't make and one made with no rows. The rows are the points over
// the limit, so their count is the number reported.
std::string verdict(const StressCheck& c) {
  if (!c.present) return "sin comprobar";
  if (c.rows.empty()) return "cumple";
  return "SUPERADA en " + points(c.rows.size());
}

void deck(std::ostringstream& o, const Deck& d, const Unidades& u) {
  o << "Tablero: " << (d.title.empty() ? "(sin título)" : d.title) << '\n';
  o << "  opción de cálculo " << d.OPCION << ", "
    << (d.CLASE == 0 ? std::string("hormigón armado") : "pretensado en clase " + std::to_string(d.CLASE)) << ", "
    << d.spans.size() << (d.spans.size() == 1 ? " vano" : " vanos");
  // Lengths are compared as printed text, so "20.0" and "20.00" would count as different and be
  // listed one by one. Equal spans give "de 20,000 m"; different ones give "(20,000 + 25,000 +
  // 20,000 m)". A single span also takes the bracketed form.
  bool equal = true;
  for (const Span& s : d.spans) equal = equal && s.LUZ.text == d.spans.front().LUZ.text;
  if (d.spans.size() > 1 && equal) {
    o << " de " << text(d.spans.front().LUZ) << " m";
  } else if (!d.spans.empty()) {
    o << " (";
    for (size_t k = 0; k < d.spans.size(); ++k) o << (k ? " + " : "") << text(d.spans[k].LUZ);
    o << " m)";
  }
  o << ", " << d.NSCON << " secciones de control por vano, " << d.NETAPAS
    << (d.NETAPAS == 1 ? " etapa constructiva" : " etapas constructivas") << '\n';
  if (d.materials.present)
    o << "  hormigón: fck " << u(d.materials.FCK, Magnitud::Tension) << ", fct " << u(d.materials.FCT, Magnitud::Tension)
      << '\n';
}

void checks(std::ostringstream& o, const Model& m, const Unidades& u) {
  // Each pointer ends on the last stage of its kind that has a check, so the heading shows the
  // limits of the last checked construction stage, not those of each one.
  const Stage* construction = nullptr;
  const Stage* final = nullptr;
  bool any = false;
  for (const Stage& s : m.stages) {
    if (!s.tensionCheck.present && !s.compressionCheck.present) continue;
    any = true;
    (s.final ? final : construction) = &s;
  }
  if (!any) {
    // Class 0 is reinforced concrete and gets no line at all; the note is only for a prestressed
    // deck run with option 2.
    if (m.deck.CLASE != 0 && m.deck.OPCION == 2) o << "Comprobación de tensiones: la opción 2 no la hace\n";
    return;
  }
  o << "Comprobación de tensiones";
  auto limits = [&](const Stage* s, const char* when) {
    // An empty string stands for limits that can't be shown. The heading drops its brackets when
    // both are empty and writes "; " only when both are there.
    if (s == nullptr || !s->limits.known) return std::string();
    const StressLimits& l = s->limits;
    return std::string(when) + " tracción " + limit(l.tensionShort, u) + "/" + limit(l.tensionLong, u) +
           ", compresión " + limit(l.compressionShort, u) + "/" + limit(l.compressionLong, u);
  };
  const std::string a = limits(construction, "construcción"), b = limits(final, "final");
  if (!a.empty() || !b.empty())
    o << " (límites a corto/largo plazo, " << u.unidad(Magnitud::Tension) << ": " << a << (a.empty() || b.empty() ? "" : "; ") << b << ")";
  o << ":\n";
  size_t total = 0;
  for (const Stage& s : m.stages) {
    if (!s.tensionCheck.present && !s.compressionCheck.present) continue;
    // Tension and compression rows are added together, so a point listed in both counts twice in
    // the total.
    total += s.tensionCheck.rows.size() + s.compressionCheck.rows.size();
    o << "  " << stageName(s) << ": tracción " << verdict(s.tensionCheck) << "; compresión "
      << verdict(s.compressionCheck) << '\n';
  }
  o << "  en total " << points(total) << " por encima de su límite\n";
}

void prestress(std::ostringstream& o, const Model& m, const Unidades& u) {
  bool any = false;
  for (const Stage& s : m.stages) any = any || !s.requiredAnchorage.empty() || !s.adopted.empty();
  if (!any) return;
  o << "Pretensado (fuerza en anclajes):\n";
  for (const Stage& s : m.stages) {
    // Looks for the row with the largest PMINIMO, which governs the stage. Rows without a value
    // are passed over, and on a tie the first one stays because the comparison is strict.
    const RequiredAnchorageRow* need = nullptr;
    for (const RequiredAnchorageRow& r : s.requiredAnchorage)
      if (r.PMINIMO.ok() && (need == nullptr || r.PMINIMO.value > need->PMINIMO.value)) need = &r;
    // A stage with neither a required force nor an adopted group gets no line.
    if (need == nullptr && s.adopted.empty()) continue;
    o << "  " << stageName(s) << ":";
    // A blank before the first item and "; " before later ones, whether the line opens with the
    // required force or with a group.
    const char* sep = " ";
    if (need != nullptr) {
      o << " necesaria " << u(need->PMINIMO, Magnitud::Fuerza) << " (hipótesis " << need->hypothesis << ", vano " << need->span
        << ", sección " << need->section << ")";
      sep = "; ";
    }
    for (const AdoptedGroup& g : s.adopted) {
      o << sep << "grupo " << g.group << " adoptada " << u(g.PANC, Magnitud::Fuerza) << ", " << g.NTEND
        << " tendones de " << text(g.tendonAreaMm2) << " mm², alargamiento " << text(g.elongationMm) << " mm";
      sep = "; ";
    }
    o << '\n';
  }
}

// The largest deflection of the run, any column, by magnitude.
void deflection(std::ostringstream& o, const Model& m) {
  // The system is fixed because deflections are given in mm whichever one the user chose. The sign
  // is kept, as in "-57,58 mm".
  if (const auto best = largestDeflection(m))
    o << "Flecha máxima: " << Util::TextoDeArchivo(best->value->text, Magnitud::Flecha, Util::SistemaUnidades::Toneladas)
      << " mm (" << best->column << ", " << stageName(*best->stage) << ", vano "
      << best->row->span << ", sección " << best->row->section << ")\n";
}

}  // namespace

std::string summary(const Model& m, Util::SistemaUnidades sistema) {
  const Unidades u{sistema};
  std::ostringstream o;
  deck(o, m.deck, u);
  checks(o, m, u);
  prestress(o, m, u);
  deflection(o, m);
  o << "Informe: " << m.reportPath;
  // A run error takes precedence: a run that stopped shows its reason and not "(incompleto)" as
  // well.
  if (m.runError)
    o << " (el cálculo se detuvo: " << *m.runError << ")";
  else if (!m.complete)
    o << " (incompleto)";
  o << '\n';
  return o.str();
}

}  // namespace kavor::modelo
