#include "sequencer/design/force.h"

#include <cmath>
#include <map>
#include <utility>

#include "sequencer/design/hyperstatic.h"
#include "sequencer/util/number_text.h"

namespace Dimensionado {

namespace {

std::string where(int i, int j) {
  return "vano " + std::to_string(i) + ", sección " + std::to_string(j);
}

// Effective force by the lever-arm rule: a hogging moment is resisted with the top
// fibre at the tensile limit, a sagging one with the bottom fibre. A negative result
// means the concrete alone suffices, and a tendon cannot push: the force is 0.
bool leverArmForce(float MD, float e, const SectionValues& s, double FCT, float& P,
                   std::string& error) {
  const double I = s.I, vsup = s.vsup, vinf = s.vinf, ee = e;
  double force = 0;
  if (MD < 0) {
    if (vsup == 0.0 || vinf + ee == 0.0) {
      error = vsup == 0.0 ? "vsup = 0" : "vinf + e = 0 (el tendón pasa por la fibra inferior)";
      return false;
    }
    force = -(MD / 0.9 + FCT * I / (0.9 * vsup)) / (vinf + ee);
  } else {
    if (vinf == 0.0 || vsup - ee == 0.0) {
      error = vinf == 0.0 ? "vinf = 0" : "vsup - e = 0 (el tendón pasa por la fibra superior)";
      return false;
    }
    force = (MD / 0.9 - FCT * I / (0.9 * vinf)) / (vsup - ee);
  }
  P = static_cast<float>(force);
  if (!std::isfinite(P)) {
    error = "la fuerza efectiva no es un número finito";
    return false;
  }
  if (P < 0) P = 0;
  return true;
}

ForceResult failed(ForceResult r, std::string why) {
  r.ok = false;
  r.error = "Dimensionado del pretensado: " + std::move(why);
  return r;
}

// Companion combination of the governing one, for the duct-level criterion.
int companionColumn(int kD) {
  if (kD == 1 || kD == 2) return 1;
  if (kD >= 3 && kD <= 7) return kD + 1;
  if (kD == 9 || kD == 10) return 11;
  return 14;
}

}  // namespace

// The losses are added back to the effective force. A negative result (only with loss
// ratios that are no ratios) would push: the force is 0.
bool anchorageFromEffective(float P, float PerdidaInst, float PerdidaDif, float& Panc,
                            std::string& error) {
  const double remaining = (1.0 - PerdidaDif) * (1.0 - PerdidaInst);
  if (remaining == 0.0) {
    error = "una relación de pérdidas vale 1";
    return false;
  }
  const float anchorage = static_cast<float>(P / remaining);
  if (!std::isfinite(anchorage)) {
    error = "la fuerza de anclaje no es un número finito";
    return false;
  }
  Panc = anchorage < 0 ? 0.0f : anchorage;
  return true;
}

std::optional<SectionValues> LeerGeometria(const std::vector<GeomRow>& geom, int span,
                                           int section) {
  for (const GeomRow& row : geom)
    if (row.span == span && row.section == section) return row.values;
  return std::nullopt;
}

bool LeerPerdidas(const std::vector<LossRow>& perdidas, int span, int section,
                  float& PerdidaInst, float& PerdidaDif, std::string& error) {
  for (const LossRow& row : perdidas) {
    if (row.span != span || row.section != section) continue;
    if (row.PANC == 0) return true;
    if (row.PINI == 0) {
      error = "PERDIDAS.TXT da PINI = 0 en el " + where(span, section);
      return false;
    }
    const float dif = static_cast<float>((static_cast<double>(row.PINI) - row.PINF) / row.PINI);
    const float inst = static_cast<float>((static_cast<double>(row.PANC) - row.PINI) / row.PANC);
    // A ratio outside [0, 1) is no loss ratio (a tiny force that ends below zero after
    // its losses, say): both ratios stay as they were, as for PANC = 0.
    const auto isRatio = [](float v) { return v >= 0.0f && v < 1.0f; };
    if (!isRatio(dif) || !isRatio(inst)) return true;
    PerdidaDif = dif;
    PerdidaInst = inst;
    return true;
  }
  return true;
}

ForceResult CalcularFuerza(int numVanos, const StepTables& tablas, const Envelope& envolvente,
                           float PancPrevio) {
  ForceResult r;
  r.Panc = PancPrevio;
  const MomentData& M = tablas.momentos;
  const int n = M.n, ns = M.ns;
  if (numVanos < 1) return failed(r, "número de vanos no válido");
  if (n < 1 || ns < 1 || M.Combinaciones.spans() != n || M.Combinaciones.sections() != ns ||
      envolvente.Envolvente.spans() != n || envolvente.Envolvente.sections() != ns)
    return failed(r, "las tablas de momentos y su envolvente no concuerdan");
  if (tablas.Trazado.spans() != n || tablas.Trazado.sections() != ns)
    return failed(r, "TRAZADO.TXT no tiene las mismas secciones que MOMENTAC.TXT");

  double FCK = 40.0;
  double FCT = 0.21 * std::pow(FCK, 2.0 / 3.0);
  const float ductCover = 0.1f;  // duct axis above the soffit, m

  // Governing moment: the overall extreme of larger magnitude, the maximum on a tie.
  if (std::fabs(envolvente.max) >= std::fabs(envolvente.min)) {
    r.MD = envolvente.max;
    r.iD = envolvente.iMax, r.jD = envolvente.jMax, r.kD = envolvente.kMax;
  } else {
    r.MD = envolvente.min;
    r.iD = envolvente.iMin, r.jD = envolvente.jMin, r.kD = envolvente.kMin;
  }
  const auto section = LeerGeometria(tablas.geom, r.iD, r.jD);
  if (!section) return failed(r, "GEOM.TXT no tiene la fila del " + where(r.iD, r.jD));
  r.seccion = *section;
  FCK *= 1000.0;
  FCT *= 1000.0;
  r.FCK = static_cast<float>(FCK);
  r.FCT = FCT;

  const float Mc = M.Combinaciones(r.iD, r.jD, companionColumn(r.kD));
  r.e = tablas.Trazado(r.iD, r.jD, 1);

  if (numVanos == 1) {
    // Only a sagging governing moment with the tendon below the centroid is designed
    // here; otherwise the previous force stands.
    if (!(r.MD >= 0 && r.e < 0)) {
      r.ok = true;
      return r;
    }
    r.oneSpanRuleApplied = true;
    const SectionValues& s = r.seccion;
    if (s.A == 0) return failed(r, "área nula en GEOM.TXT, " + where(r.iD, r.jD));
    if (s.vinf == 0) return failed(r, "vinf = 0 en GEOM.TXT, " + where(r.iD, r.jD));
    const double r2 = s.I / s.A;
    const double ki = r2 / s.vinf;
    const double e = r.e;
    if (ki - e == 0.0) return failed(r, "ki - e = 0");
    if (s.vinf - ductCover == 0.0)
      return failed(r, "vinf = 0,1: la vaina queda en el centro de gravedad");
    const double ductArm = 0.9 * (r2 / (s.vinf - ductCover) - e);
    if (ductArm == 0.0) return failed(r, "brazo nulo en el criterio de la vaina");

    const double Mr = (r.MD - FCT * s.I / s.vinf) / 0.9;
    r.P1 = static_cast<float>(Mr / (ki - e) / (1.0 - r.PerdidaDif) / (1.0 - r.PerdidaInst));
    r.P2 = static_cast<float>(Mc / ductArm / (1.0 - r.PerdidaDif) / (1.0 - r.PerdidaInst));
    if (!std::isfinite(r.P1) || !std::isfinite(r.P2))
      return failed(r, "la fuerza no es un número finito");
    if (r.P1 >= r.P2) {
      r.Panc = r.P1;
    } else {
      r.Panc = r.P2;
      r.Vaina = -1;
    }
    if (r.Panc < 0) {  // the concrete alone suffices
      r.Panc = 0;
      r.Vaina = 0;
    }
    r.ok = true;
    return r;
  }

  // Two spans or more.
  std::string why;
  float lambda = 0;
  std::map<std::pair<int, int>, float> hyperPerUnit;
  if (numVanos == 2) {
    if (ns < 2) return failed(r, "una sola sección de control por vano");
    const LambdaValue l = lambdaAtFirstSupport(tablas.hipret, ns);
    if (!l.ok) return failed(r, l.error);
    lambda = l.lambda;
  } else {
    for (const HyperRow& row : tablas.hipret)
      hyperPerUnit.emplace(std::make_pair(row.span, row.section), row.MOMHIPINI);
    for (int i = 1; i <= n; ++i)
      for (int j = 1; j <= ns; ++j)
        if (!hyperPerUnit.count({i, j}))
          return failed(r, "HIPRET.TXT no tiene la fila del " + where(i, j));
  }

  float P = 0;
  if (!leverArmForce(r.MD, r.e, r.seccion, FCT, P, why))
    return failed(r, why + ", " + where(r.iD, r.jD));
  r.firstEffectiveForce = P;

  // A replacement of the design moment also brings that section's tendon ordinate,
  // section values and loss ratios.
  const auto take = [&](float Mt, int i, int j) -> bool {
    r.MD = Mt;
    r.e = tablas.Trazado(i, j, 1);
    const auto s = LeerGeometria(tablas.geom, i, j);
    if (!s) {
      why = "GEOM.TXT no tiene la fila del " + where(i, j);
      return false;
    }
    r.seccion = *s;
    if (!LeerPerdidas(tablas.perdidas, i, j, r.PerdidaInst, r.PerdidaDif, why)) return false;
    r.iD = i, r.jD = j;
    return true;
  };
  // On two spans the scan ends at the intermediate support, and a section's maximum
  // replaces the design moment when it is larger, its minimum when it is larger in
  // magnitude. Over three spans the scan goes on past the supports, where a sagging
  // value must not displace a larger hogging one: there the largest magnitude governs.
  const auto consider = [&](float Mt, bool fromMaximum, int i, int j) -> bool {
    const bool replaces = (fromMaximum && numVanos == 2) ? Mt > r.MD
                                                          : std::fabs(Mt) > std::fabs(r.MD);
    return !replaces || take(Mt, i, j);
  };

  for (r.passes = 1; r.passes <= kMaxPasadas; ++r.passes) {
    r.MD = 0;
    if (numVanos == 2) {
      // The hyperstatic moment grows linearly from the end support to the
      // intermediate support of span 1.
      const float MH = static_cast<float>(static_cast<double>(P) * lambda);
      for (int j = 1; j <= ns; ++j) {
        const double hyper = 0.9 * MH * (j - 1) / (ns - 1);
        const float top = static_cast<float>(envolvente.Envolvente(1, j, 1) + hyper);
        const float bottom = static_cast<float>(envolvente.Envolvente(1, j, 2) + hyper);
        if (!consider(top, true, 1, j) || !consider(bottom, false, 1, j))
          return failed(r, why);
      }
    } else {
      for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= ns; ++j) {
          const float MH = static_cast<float>(static_cast<double>(P) * hyperPerUnit[{i, j}]);
          const double hyper = 0.9 * MH;
          const float top = static_cast<float>(envolvente.Envolvente(i, j, 1) + hyper);
          const float bottom = static_cast<float>(envolvente.Envolvente(i, j, 2) + hyper);
          if (!consider(top, true, i, j) || !consider(bottom, false, i, j))
            return failed(r, why);
        }
      }
    }
    float next = 0;
    if (!leverArmForce(r.MD, r.e, r.seccion, FCT, next, why))
      return failed(r, why + ", " + where(r.iD, r.jD));
    r.effectiveForce = next;
    if (std::fabs(static_cast<double>(next) - P) < 0.1) {
      if (!anchorageFromEffective(next, r.PerdidaInst, r.PerdidaDif, r.Panc, why))
        return failed(r, why);
      r.ok = true;
      return r;
    }
    P = next;
  }
  r.passes = kMaxPasadas;
  r.Panc = PancPrevio;
  return failed(r, "la iteración de la fuerza no converge en " + std::to_string(kMaxPasadas) +
                       " pasadas (última fuerza efectiva " +
                       Util::shortestText(r.effectiveForce, ',') + " kN)");
}

}  // namespace Dimensionado
