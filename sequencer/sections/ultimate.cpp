/*
 * Finds whether a section can carry the deck's largest factored moment, and with how many bars.
 * ComprobarELU checks its inputs, turns the force and the bottom width into a strand count and a
 * bar limit, and takes the peak of the moments combined by CombinarELU. It then calls
 * MomentoUltimo with one more bar each time, and tests the steel strains of the last trial if its
 * strength sufficed. Input that cannot be checked gives ok = false with a text; a section that
 * fails the check gives ok = true with FalloELU = -1.
 */
#include "sequencer/sections/ultimate.h"

#include <cmath>

#include "sequencer/design/envelope.h"
#include "sequencer/sections/section.h"

namespace Secciones {

namespace {

constexpr float kPi = 3.1415927f;
constexpr double kAreaBarra = static_cast<double>(kPi) * 0.025 * 0.025 / 4.0;  // m2
constexpr double kModuloAcero = 200000.0;                                     // MPa
constexpr double kDeformacionHormigon = 0.0035;
constexpr int kMaxBarras = 100000;  // a bottom width beyond any deck

}  // namespace

float designConcreteStrength(float FCK) { return static_cast<float>(FCK * 0.001 / 1.5); }

// Rounds up to whole strands: 20000 kN needs 0.0143369 m2, which is 102.4 strands, so 103.
int strandsFor(float Panc) {
  const double required = Panc / (1000.0 * kTesado);  // m2
  return static_cast<int>(std::ceil(15.0 * required / 0.0021));
}

int barsThatFit(double bb) {
  return bb > 0 ? static_cast<int>(std::ceil(bb / kSeparacionBarras)) : 0;
}

// Equates steel tension to concrete compression to get the block depth y, layer by layer from the
// top, then takes moments about the middle of that depth. On an invalid section Mu stays 0.
UltimateMoment MomentoUltimo(double d_p, float Bf, float hhf, float Bvf, double fyd, double fpyd,
                             float fcd, int nBars, int nStrands,
                             const Dimensionado::SectionValues& geom) {
  UltimateMoment r;
  const double B = Bf, hh = hhf, Bv = Bvf;
  const double t = webSlope();
  const double As = nBars * kAreaBarra;
  const double Ap = nStrands * 0.0021 / 15.0;
  const double T = fyd * As + fpyd * Ap;  // MN
  // MN over MPa gives m2: 103 strands pull 20.99 MN, and at 22.67 MPa that needs 0.926 m2, so y =
  // 0.0772 m under a 12 m slab.
  const double Ac = T / (0.85 * fcd);     // compressed area needed
  if (Ac > geom.A) {
    r.SeccionValida = false;
    return r;
  }
  double y = Ac / B;
  if (y > hh) {
    // Under the cantilevers the width falls by 2·20 per metre of depth (5 % soffits).
    const double dA = Ac - B * hh;
    // A strip of depth u below the slab has area B·u - 20·u², and this is the smaller root for dA;
    // the test keeps the square root real. With B = 12 and dA = 0.3914, u = 0.0346.
    if (B * B >= 80.0 * dA) y = hh + (B - std::sqrt(B * B - 80.0 * dA)) / 40.0;
    if (y > hh + 0.05 * Bv) {
      // In the web the width falls by 2/t per metre of depth.
      const float dA2 = static_cast<float>(dA - 0.05 * Bv * (B - Bv));
      const double w = B - 2.0 * Bv;
      // The same method in the web: w·v - v²/t = dA2 solved for the depth v below the cantilever
      // roots.
      if (w * w >= 4.0 * dA2 / t) y = hh + 0.05 * Bv + t * (w - std::sqrt(w * w - 4.0 * dA2 / t)) / 2.0;
      // The area test above used geom.A, but y comes from B, hh and Bv, so a block can pass that
      // test and still reach below the soffit.
      if (y > geom.vsup + geom.vinf) {
        r.SeccionValida = false;
        return r;
      }
    }
  }
  const double d_s = geom.vsup + geom.vinf - kRecubrimientoBarras;
  r.y = y;
  r.Mu = 1000.0 * (As * fyd * (d_s - y / 2.0) + Ap * fpyd * (d_p - y / 2.0));
  return r;
}

// Reads columns 1, 2 and 4 to 7 of each row, so the table needs seven columns; ComprobarELU checks
// this before calling.
Dimensionado::Table3 CombinarELU(const Dimensionado::Table3& M) {
  Dimensionado::Table3 U(M.spans(), M.sections(), 3);
  for (int i = 1; i <= M.spans(); ++i) {
    for (int j = 1; j <= M.sections(); ++j) {
      const double PP = M(i, j, 1), CM = M(i, j, 2);
      U(i, j, 1) = static_cast<float>(1.35 * (PP + CM));
      U(i, j, 2) = static_cast<float>(U(i, j, 1) + 1.5 * (static_cast<double>(M(i, j, 4)) + M(i, j, 6)));
      U(i, j, 3) = static_cast<float>(U(i, j, 1) + 1.5 * (static_cast<double>(M(i, j, 5)) + M(i, j, 7)));
    }
  }
  return U;
}

UltimateCheck ComprobarELU(float B, float hh, float Bv, double bb, float Panc, float FCK,
                           const Dimensionado::SectionValues& geom,
                           const Dimensionado::Table3& momentos,
                           const Dimensionado::Table3& trazado) {
  UltimateCheck r;
  const auto fail = [&r](std::string why) {
    r.ok = false;
    r.error = "Comprobación a rotura: " + std::move(why);
    return r;
  };
  // Written as !(B > 0) so that NaN is refused too; B is a divisor later.
  if (!(B > 0) || !std::isfinite(B)) return fail("ancho B no válido");
  if (!(hh >= 0) || !std::isfinite(hh) || !(Bv >= 0) || !std::isfinite(Bv))
    return fail("dimensiones h o Bv no válidas");
  // The upper bound keeps the strand count, about 5.1 million at 1e9 kN, within an int.
  if (!std::isfinite(Panc) || Panc < 0 || Panc > 1e9f) return fail("fuerza de anclaje fuera de rango");
  const float fcd = designConcreteStrength(FCK);
  if (!(fcd > 0)) return fail("resistencia del hormigón nula");
  if (!std::isfinite(bb) || bb / kSeparacionBarras > kMaxBarras)
    return fail("ancho inferior fuera de rango");
  if (momentos.spans() < 1 || momentos.sections() < 1 || momentos.columns() < 7 ||
      trazado.spans() != momentos.spans() || trazado.sections() != momentos.sections())
    return fail("las tablas de momentos y de trazado no concuerdan");

  r.nStrands = strandsFor(Panc);
  r.nBarsMax = barsThatFit(bb);
  const Dimensionado::Envelope env = Dimensionado::CalcularEnvolvente(CombinarELU(momentos));
  r.MAXMOM = env.max;
  r.iMax = env.iMax, r.jMax = env.jMax;

  // Strands at the tendon's depth in the section of the largest moment.
  const double d_p = geom.vsup - trazado(r.iMax, r.jMax, 1);
  UltimateMoment trial;
  r.nBars = 0;
  for (;;) {
    trial = MomentoUltimo(d_p, B, hh, Bv, kFyd, kFpyd, fcd, r.nBars, r.nStrands, geom);
    // An invalid trial ends the search because another bar would only ask for more compressed
    // concrete.
    if (trial.Mu >= r.MAXMOM || !trial.SeccionValida) break;
    ++r.nBars;
    // Leaves nBars one above the count in the last trial: with nBarsMax = 4 the trials use 0 to 3
    // bars.
    if (r.nBars >= r.nBarsMax) break;  // no trial with a full row of bars
  }
  r.Mu = static_cast<float>(trial.Mu);
  r.y = trial.y;
  r.ok = true;

  if (!trial.SeccionValida || trial.Mu < r.MAXMOM) {
    r.FalloELU = -1;
    return r;
  }
  // Ductility: the steel must yield before the concrete crushes.
  if (r.nBars == 0 && r.nStrands == 0)
    return fail("la sección no tiene armadura (Panc = 0 y ninguna barra): no hay rotura dúctil que comprobar");
  // y is above zero here, since some steel is present, so the divisions by x are defined.
  const double x = trial.y / 0.8;
  const double d_s = geom.vsup + geom.vinf - kRecubrimientoBarras;
  r.ductilityTested = true;
  r.epsS = static_cast<float>(kDeformacionHormigon * (d_s - x) / x);
  r.epsP = static_cast<float>(kDeformacionHormigon * (d_p - x) / x);
  // One steel reaching its yield strain is enough; the limits are about 0.00217 for bars and
  // 0.00728 for strands.
  if (r.epsS < kFyd / kModuloAcero && r.epsP < kFpyd / kModuloAcero) r.FalloELU = -1;
  return r;
}

}  // namespace Secciones
