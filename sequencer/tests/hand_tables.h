// Small hand-written tables of a design step for the tests: moments per span and
// control section, and the same section values, tendon ordinates, losses and
// hyperstatic moments where a test does not say otherwise.
#pragma once

#include <array>
#include <vector>

#include "sequencer/design/combinations.h"
#include "sequencer/design/envelope.h"
#include "sequencer/design/tables.h"

namespace hand {

// PP, CM, T, SC+, SC-, Carro+, Carro- of one control section, kN·m.
using Moments = std::array<float, 7>;

// The default deck section as the engine writes it to GEOM.TXT.
inline Dimensionado::SectionValues defaultSection() { return {8.5131, 1.08865, 0.498, 0.702}; }

struct Step {
  Dimensionado::StepTables tablas;

  // `rows` span by span, section by section: n·ns of them.
  Step(int n, int ns, float PSI1, float PSI2, const std::vector<Moments>& rows) {
    auto& m = tablas.momentos;
    m.PSI1 = PSI1, m.PSI2 = PSI2, m.n = n, m.ns = ns;
    m.Momentos = Dimensionado::Table3(n, ns, 7);
    tablas.Trazado = Dimensionado::Table3(n, ns, 1);
    std::size_t r = 0;
    for (int i = 1; i <= n; ++i) {
      for (int j = 1; j <= ns; ++j, ++r) {
        for (int k = 1; k <= 7; ++k) m.Momentos(i, j, k) = rows.at(r)[k - 1];
        tablas.geom.push_back({i, j, defaultSection()});
        tablas.hipret.push_back({i, j, 0.0f});
      }
    }
    m.Combinaciones = Dimensionado::CalcularCombinaciones(m.Momentos, PSI1, PSI2);
  }

  Step& e(int i, int j, float value) {
    tablas.Trazado(i, j, 1) = value;
    return *this;
  }
  Step& section(int i, int j, Dimensionado::SectionValues v) {
    for (auto& row : tablas.geom)
      if (row.span == i && row.section == j) row.values = v;
    return *this;
  }
  Step& hyper(int i, int j, float value) {
    for (auto& row : tablas.hipret)
      if (row.span == i && row.section == j) row.MOMHIPINI = value;
    return *this;
  }
  // The same PERDIDAS.TXT row at every section.
  Step& losses(long PANC, float PINI, float PINF) {
    tablas.perdidas.clear();
    for (const auto& g : tablas.geom) tablas.perdidas.push_back({g.span, g.section, 0.0f, PANC, PINI, PINF});
    return *this;
  }
  Dimensionado::Envelope envelope() const {
    return Dimensionado::CalcularEnvolvente(tablas.momentos.Combinaciones);
  }
};

}  // namespace hand
