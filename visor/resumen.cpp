#include "visor/resumen.h"

#include <cmath>
#include <sstream>

namespace kavor::modelo {
namespace {

std::string stageName(const Stage& s) {
  return s.final ? "situación final" : "etapa " + std::to_string(s.number);
}

std::string text(const Number& n) { return n.text.empty() ? "?" : n.text; }

std::string checkLine(const StressCheck& c, const char* kind) {
  std::string out = std::string(kind) + ": ";
  if (!c.present) return out + "sin comprobar";
  if (c.rows.empty()) return out + "cumple";
  return out + "SUPERADA en " + std::to_string(c.rows.size()) + (c.rows.size() == 1 ? " punto" : " puntos");
}

}  // namespace

std::string summary(const Model& m) {
  std::ostringstream o;
  const Deck& d = m.deck;
  o << "Tablero: " << (d.title.empty() ? "(sin título)" : d.title) << '\n';
  o << "  opción de cálculo " << d.OPCION << ", ";
  if (d.CLASE == 0)
    o << "hormigón armado";
  else
    o << "pretensado en clase " << d.CLASE;
  o << ", " << d.spans.size() << (d.spans.size() == 1 ? " vano" : " vanos");
  if (!d.spans.empty()) {
    o << " (";
    for (size_t k = 0; k < d.spans.size(); ++k) o << (k ? " + " : "") << text(d.spans[k].LUZ);
    o << " m)";
  }
  o << ", " << d.NSCON << " secciones de control por vano, " << d.NETAPAS
    << (d.NETAPAS == 1 ? " etapa constructiva" : " etapas constructivas") << '\n';
  if (d.materials.present)
    o << "  hormigón fck " << text(d.materials.FCK) << " T/m2, fct " << text(d.materials.FCT) << " T/m2\n";

  bool anyCheck = false;
  for (const Stage& s : m.stages) anyCheck = anyCheck || s.tensionCheck.present || s.compressionCheck.present;
  if (anyCheck) {
    o << "Comprobación de tensiones:\n";
    int total = 0;
    for (const Stage& s : m.stages) {
      if (!s.tensionCheck.present && !s.compressionCheck.present) continue;
      total += static_cast<int>(s.tensionCheck.rows.size() + s.compressionCheck.rows.size());
      o << "  " << stageName(s) << ": " << checkLine(s.tensionCheck, "tracción") << "; "
        << checkLine(s.compressionCheck, "compresión");
      if (s.limits.known)
        o << " (límites " << s.limits.tensionShort << "/" << s.limits.tensionLong << " y "
          << std::round(s.limits.compressionShort * 100) / 100 << "/" << s.limits.compressionLong << " T/m2)";
      o << '\n';
    }
    o << "  en total " << total << (total == 1 ? " punto" : " puntos") << " por encima de su límite\n";
  } else if (d.CLASE != 0 && d.OPCION != 1) {
    o << "Comprobación de tensiones: la opción " << d.OPCION << " no la hace\n";
  }

  bool anyForce = false;
  for (const Stage& s : m.stages) anyForce = anyForce || !s.requiredAnchorage.empty() || !s.adopted.empty();
  if (anyForce) {
    o << "Pretensado:\n";
    for (const Stage& s : m.stages) {
      const RequiredAnchorageRow* need = nullptr;
      for (const RequiredAnchorageRow& r : s.requiredAnchorage)
        if (r.PMINIMO.ok() && (need == nullptr || r.PMINIMO.value > need->PMINIMO.value)) need = &r;
      if (need == nullptr && s.adopted.empty()) continue;
      o << "  " << stageName(s) << ":";
      if (need != nullptr)
        o << " necesaria " << need->PMINIMO.text << " T (hipótesis " << need->hypothesis << ", vano " << need->span
          << ", sección " << need->section << ")";
      for (const AdoptedGroup& g : s.adopted)
        o << (need != nullptr || &g != &s.adopted.front() ? ";" : "") << " grupo " << g.group << " adoptada "
          << text(g.PANC) << " T, " << g.NTEND << " tendones de " << text(g.tendonAreaMm2) << " mm2, alargamiento "
          << text(g.elongationMm) << " mm";
      o << '\n';
    }
  }

  if (const auto best = largestDeflection(m))
    o << "Flecha máxima: " << best->value->text << " m (" << best->column << ", " << stageName(*best->stage) << ", vano "
      << best->row->span << ", sección " << best->row->section << ")\n";

  o << "Informe: " << m.reportPath;
  if (m.runError)
    o << " (el cálculo se detuvo: " << *m.runError << ")";
  else if (!m.complete)
    o << " (incompleto)";
  o << '\n';
  return o.str();
}

}  // namespace kavor::modelo
