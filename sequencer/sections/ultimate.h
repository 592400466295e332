// Ultimate bending check of a design step: the largest sagging design moment of the
// deck against the strength of the section with the strands that the anchorage force
// needs and 25 mm bars at the soffit, added one at a time until the strength suffices
// or no more bars fit across the bottom width; then a check that the steel yields.
#pragma once

#include <string>

#include "sequencer/design/tables.h"

namespace Secciones {

inline constexpr double kFyd = 500.0 / 1.15;           // passive steel, MPa
inline constexpr double kFpyd = 0.9 * 1860.0 / 1.15;   // strands, MPa
inline constexpr double kTesado = 0.75 * 1860.0;       // strand stress at tensioning, MPa
inline constexpr double kAreaCordon = 0.0021 / 15.0;   // one 0.6" strand, m2
inline constexpr double kSeparacionBarras = 0.15;      // m
inline constexpr double kRecubrimientoBarras = 0.0625; // soffit to bar axis, m

// Concrete design strength, MPa, from FCK in kN/m2.
float designConcreteStrength(float FCK);

// Strands that carry `Panc` (kN) at the tensioning stress.
int strandsFor(float Panc);

// Bars that fit across the bottom width at their spacing.
int barsThatFit(double bb);

struct UltimateMoment {
  double Mu = 0;  // kN·m
  double y = 0;   // depth of the stress block, m
  bool SeccionValida = true;  // false when the block does not fit the section
};

// Strength with `nBars` bars and `nStrands` strands, the strands at depth d_p. The
// stress block fills the top slab, then the cantilever soffits, then the web. `geom`
// gives A, vsup and vinf (the GEOM.TXT values of the step).
UltimateMoment MomentoUltimo(double d_p, float B, float hh, float Bv, double fyd, double fpyd,
                             float fcd, int nBars, int nStrands,
                             const Dimensionado::SectionValues& geom);

// Ultimate design moments (i, j, 1..3) from the moments of MOMENTAC.TXT: permanent
// alone, and with the sagging and the hogging live loads.
Dimensionado::Table3 CombinarELU(const Dimensionado::Table3& momentos);

struct UltimateCheck {
  bool ok = false;
  std::string error;
  int nBars = 0, nStrands = 0, nBarsMax = 0;
  float Mu = 0;  // kN·m, of the last trial
  double y = 0;
  int FalloELU = 0;  // -1 failed
  float MAXMOM = 0;  // largest ultimate design moment, kN·m
  int iMax = 1, jMax = 1;
  bool ductilityTested = false;
  float epsS = 0, epsP = 0;  // strains of bars and strands at failure
};

// `momentos` and `trazado` are the tables of the step's first run; `FCK` and `geom` the
// force design's values.
UltimateCheck ComprobarELU(float B, float hh, float Bv, double bb, float Panc, float FCK,
                           const Dimensionado::SectionValues& geom,
                           const Dimensionado::Table3& momentos,
                           const Dimensionado::Table3& trazado);

}  // namespace Secciones
