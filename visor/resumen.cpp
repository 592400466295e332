/*
 * Turns a Model that has already been read into the short Spanish text. summary() passes one
 * string stream to deck(), checks(), prestress() and deflection() in turn, so the order of the
 * calls is the order of the paragraphs. deck() writes for any model, while the other three can
 * leave the stream untouched when the model lacks their data. Figures that come as Number are
 * printed with the report's own digits; the stress limits go through limit() instead.
 */
#include "visor/resumen.h"

#include <cmath>
#include <iomanip>
#include <sstream>

namespace kavor::modelo {
namespace {

std::string stageName(const Stage& s) {
  return s.final ? "situación final" : "etapa " + std::to_string(s.number);
}

// The field's text; a number printed with no decimals loses the point that ends it.
std::string text(const Number& n) {
  if (n.text.empty()) return "?";
  // "12." becomes "12"; the size test keeps a lone "." from turning into an empty string.
  if (n.text.size() > 1 && n.text.back() == '.') return n.text.substr(0, n.text.size() - 1);
  return n.text;
}

// Rounds to two decimals and drops them only when both are zero: 350 gives "350", -1857.142 gives
// "-1857.14" and 0.5 stays "0.50".
std::string limit(double v) {
  std::ostringstream o;
  o << std::fixed << std::setprecision(2) << v;
  std::string s = o.str();
  if (s.size() > 3 && s.compare(s.size() - 3, 3, ".00") == 0) s.resize(s.size() - 3);
  return s;
}

std::string points(size_t n) { return std::to_string(n) + (n == 1 ? " punto" : " puntos"); }

// The rows of a check are its points over the limit, so a check that is present without rows is
// passed; an absent one must not read as passed.
std::string verdict(const StressCheck& c) {
  if (!c.present) return "sin comprobar";
  if (c.rows.empty()) return "cumple";
  return "SUPERADA en " + points(c.rows.size());
}

void deck(std::ostringstream& o, const Deck& d) {
  o << "Tablero: " << (d.title.empty() ? "(sin título)" : d.title) << '\n';
  o << "  opción de cálculo " << d.OPCION << ", "
    << (d.CLASE == 0 ? std::string("hormigón armado") : "pretensado en clase " + std::to_string(d.CLASE)) << ", "
    << d.spans.size() << (d.spans.size() == 1 ? " vano" : " vanos");
  bool equal = true;
  // Spans are compared by their text, so "20.0" and "20.000" count as different. With no spans the
  // loop does not run and front() is not reached.
  for (const Span& s : d.spans) equal = equal && s.LUZ.text == d.spans.front().LUZ.text;
  // Two equal spans give "2 vanos de 20 m"; unequal ones are listed, as in "(20 + 25 m)", and a
  // single span takes that second form too.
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
    o << "  hormigón: fck " << text(d.materials.FCK) << " T/m2, fct " << text(d.materials.FCT) << " T/m2\n";
}

void checks(std::ostringstream& o, const Model& m) {
  // Each pointer ends on the last stage of its kind that has a check, and that stage supplies the
  // limits of the heading. The name `final` is legal here because the word is special only in
  // class and virtual function declarations.
  const Stage* construction = nullptr;
  const Stage* final = nullptr;
  bool any = false;
  for (const Stage& s : m.stages) {
    if (!s.tensionCheck.present && !s.compressionCheck.present) continue;
    any = true;
    (s.final ? final : construction) = &s;
  }
  if (!any) {
    if (m.deck.CLASE != 0 && m.deck.OPCION == 2) o << "Comprobación de tensiones: la opción 2 no la hace\n";
    return;
  }
  o << "Comprobación de tensiones";
  // An empty string stands for no such stage or limits not known; it drops that half of the
  // parenthesis, and two empty halves drop all of it.
  auto limits = [&](const Stage* s, const char* when) {
    if (s == nullptr || !s->limits.known) return std::string();
    const StressLimits& l = s->limits;
    return std::string(when) + " tracción " + limit(l.tensionShort) + "/" + limit(l.tensionLong) + ", compresión " +
           limit(l.compressionShort) + "/" + limit(l.compressionLong);
  };
  const std::string a = limits(construction, "construcción"), b = limits(final, "final");
  if (!a.empty() || !b.empty())
    o << " (límites a corto/largo plazo, T/m2: " << a << (a.empty() || b.empty() ? "" : "; ") << b << ")";
  o << ":\n";
  size_t total = 0;
  for (const Stage& s : m.stages) {
    if (!s.tensionCheck.present && !s.compressionCheck.present) continue;
    // Tension and compression rows are added together, so a section listed in both checks counts
    // twice.
    total += s.tensionCheck.rows.size() + s.compressionCheck.rows.size();
    o << "  " << stageName(s) << ": tracción " << verdict(s.tensionCheck) << "; compresión "
      << verdict(s.compressionCheck) << '\n';
  }
  o << "  en total " << points(total) << " por encima de su límite\n";
}

void prestress(std::ostringstream& o, const Model& m) {
  bool any = false;
  for (const Stage& s : m.stages) any = any || !s.requiredAnchorage.empty() || !s.adopted.empty();
  if (!any) return;
  o << "Pretensado (fuerza en anclajes):\n";
  for (const Stage& s : m.stages) {
    // Picks the row with the largest PMINIMO, passing over fields without a value; the strict
    // comparison keeps the first of equal rows. The pointer refers into the model, which outlives
    // the stream.
    const RequiredAnchorageRow* need = nullptr;
    for (const RequiredAnchorageRow& r : s.requiredAnchorage)
      if (r.PMINIMO.ok() && (need == nullptr || r.PMINIMO.value > need->PMINIMO.value)) need = &r;
    if (need == nullptr && s.adopted.empty()) continue;
    o << "  " << stageName(s) << ":";
    // The first item follows the colon after a blank and later ones after "; ", whether or not a
    // necessary force came first.
    const char* sep = " ";
    if (need != nullptr) {
      o << " necesaria " << need->PMINIMO.text << " T (hipótesis " << need->hypothesis << ", vano " << need->span
        << ", sección " << need->section << ")";
      sep = "; ";
    }
    for (const AdoptedGroup& g : s.adopted) {
      o << sep << "grupo " << g.group << " adoptada " << text(g.PANC) << " T, " << g.NTEND << " tendones de "
        << text(g.tendonAreaMm2) << " mm2, alargamiento " << text(g.elongationMm) << " mm";
      sep = "; ";
    }
    o << '\n';
  }
}

// The largest deflection of the run, any column, by magnitude.
void deflection(std::ostringstream& o, const Model& m) {
  if (const auto best = largestDeflection(m))
    o << "Flecha máxima: " << best->value->text << " m (" << best->column << ", " << stageName(*best->stage) << ", vano "
      << best->row->span << ", sección " << best->row->section << ")\n";
}

}  // namespace

std::string summary(const Model& m) {
  std::ostringstream o;
  deck(o, m.deck);
  checks(o, m);
  prestress(o, m);
  deflection(o, m);
  o << "Informe: " << m.reportPath;
  // A run that stopped with an error shows only that reason, even when the report is incomplete as
  // well.
  if (m.runError)
    o << " (el cálculo se detuvo: " << *m.runError << ")";
  else if (!m.complete)
    o << " (incompleto)";
  o << '\n';
  return o.str();
}

}  // namespace kavor::modelo
