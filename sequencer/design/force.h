// Design of the anchorage force Panc of the step's one tendon group, from the tables
// of the engine's first run.
//
// One span: the larger of two forces, one that keeps the bottom-fibre tension under the
// governing service moment within the tensile limit, one that keeps the concrete at the
// level of the ducts compressed under the companion combination (Vaina = -1 when this
// one governs). Two spans: the lever-arm rule, iterated because the force itself adds
// a hyperstatic moment that grows linearly from the end support to the intermediate
// support. Three spans: the same rule over every section of every span, each section
// taking the hyperstatic moment per unit force that the engine gives for it, and the
// moment of largest magnitude governing.
//
// A force below zero means that the concrete alone keeps the tension within the limit:
// the deck needs no prestress and Panc is 0. Any zero denominator, a table without the
// needed row or an iteration that does not settle is reported, never a result of
// infinity or NaN.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "sequencer/design/envelope.h"
#include "sequencer/design/tables.h"

namespace Dimensionado {

inline constexpr float kPerdidaInstInicial = 0.063f;  // instantaneous loss ratio
inline constexpr float kPerdidaDifInicial = 0.145f;   // deferred loss ratio
inline constexpr int kMaxPasadas = 100;               // cap of the two-span iteration

struct ForceResult {
  bool ok = false;
  std::string error;
  float Panc = 0;  // kN; on failure the previous step's value
  int Vaina = 0;   // -1 when the duct-level criterion governed
  float PerdidaInst = kPerdidaInstInicial;
  float PerdidaDif = kPerdidaDifInicial;
  float FCK = 40000;  // kN/m2, for the ultimate check
  double FCT = 0;     // tensile limit, kN/m2
  // Governing service moment and where it acts (at the end: the last section read).
  float MD = 0;
  int iD = 1, jD = 1, kD = 1;
  float e = 0;            // tendon ordinate there, m
  SectionValues seccion;  // GEOM.TXT values last read: the step's shared section values
  // One span.
  bool oneSpanRuleApplied = false;
  float P1 = 0, P2 = 0;
  // Two spans or more: effective forces (after all losses), kN.
  float firstEffectiveForce = 0;
  float effectiveForce = 0;
  int passes = 0;
};

// The GEOM.TXT values of a control section, or nothing when the table lacks its row.
std::optional<SectionValues> LeerGeometria(const std::vector<GeomRow>& geom, int span,
                                           int section);

// Loss ratios from the PERDIDAS.TXT row of a control section. Without that row, with
// PANC = 0, or when either ratio falls outside [0, 1), both ratios stay as they are.
// False, with `error`, when PINI is 0.
bool LeerPerdidas(const std::vector<LossRow>& perdidas, int span, int section,
                  float& PerdidaInst, float& PerdidaDif, std::string& error);

// Anchorage force from the effective force P (after all losses): P over what the two
// loss ratios leave, 0 when that is negative. False, with `error`, when nothing is left
// or the result is not finite.
bool anchorageFromEffective(float P, float PerdidaInst, float PerdidaDif, float& Panc,
                            std::string& error);

// `envolvente` is CalcularEnvolvente over tablas.momentos.Combinaciones; `PancPrevio`
// is kept when the one-span criterion does not apply.
ForceResult CalcularFuerza(int numVanos, const StepTables& tablas, const Envelope& envolvente,
                           float PancPrevio);

}  // namespace Dimensionado
