// The tables of one design step, as read from the engine's side files of the step's
// first run: moments and their service combinations per span and control section, the
// tendon ordinates, and the rows of GEOM.TXT, PERDIDAS.TXT and HIPRET.TXT. Values are
// held in single precision (the section values of GEOM.TXT in double), indexes run from 1 as in the engine's tables.
#pragma once

#include <stdexcept>
#include <vector>

namespace Dimensionado {

// A table (span i, control section j, column k), every index from 1.
class Table3 {
 public:
  Table3() = default;
  Table3(int spans, int sections, int columns)
      : n_(spans), ns_(sections), m_(columns),
        values_(static_cast<std::size_t>(spans) * sections * columns, 0.0f) {}

  int spans() const { return n_; }
  int sections() const { return ns_; }
  int columns() const { return m_; }

  float& operator()(int i, int j, int k) { return values_.at(index(i, j, k)); }
  float operator()(int i, int j, int k) const { return values_.at(index(i, j, k)); }

 private:
  std::size_t index(int i, int j, int k) const {
    if (i < 1 || i > n_ || j < 1 || j > ns_ || k < 1 || k > m_)
      throw std::out_of_range("Table3 index");
    return (static_cast<std::size_t>(i - 1) * ns_ + (j - 1)) * m_ + (k - 1);
  }
  int n_ = 0, ns_ = 0, m_ = 0;
  std::vector<float> values_;
};

// MOMENTAC.TXT: the combination coefficients, the number of spans n and of control
// sections ns, Momentos(i, j, 1..7) in the order PP, CM, T, SC+, SC-, Carro+, Carro-
// (kN·m), and the 14 service combinations built from them.
struct MomentData {
  float PSI1 = 0, PSI2 = 0;
  int n = 0, ns = 0;
  Table3 Momentos;
  Table3 Combinaciones;
};

// Section values of one control section (GEOM.TXT; vinf a positive distance). They are
// the step's shared section values and, like those of the section computation, held in
// double precision.
struct SectionValues {
  double A = 0, I = 0, vsup = 0, vinf = 0;
};

struct GeomRow {
  int span = 0, section = 0;
  SectionValues values;
};

// PERDIDAS.TXT: forces in kN; PANC read as a whole number.
struct LossRow {
  int span = 0, section = 0;
  float x = 0;
  long PANC = 0;
  float PINI = 0, PINF = 0;
};

// HIPRET.TXT: initial hyperstatic moment of the first tendon group per unit anchorage
// force (m).
struct HyperRow {
  int span = 0, section = 0;
  float MOMHIPINI = 0;
};

// Everything the force design reads from the step's first run.
struct StepTables {
  MomentData momentos;
  Table3 Trazado;  // (i, j, 1): tendon ordinate from the centroid, upward positive, m
  std::vector<GeomRow> geom;
  std::vector<LossRow> perdidas;
  std::vector<HyperRow> hipret;
};

}  // namespace Dimensionado
