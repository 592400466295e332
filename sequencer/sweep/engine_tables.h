// Readers of the engine's side tables in the working folder, by free-format items in
// the order the engine writes them (span by span, control section by control section).
// A missing file, a row or value short, or a value that is no number is reported with
// the file and line, so the sweep stops on it instead of designing from guesses.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "sequencer/design/tables.h"

namespace Dimensionado {

struct MomentsRead {
  bool ok = false;
  std::string error;
  MomentData data;  // with its 14 service combinations
};
// MOMENTAC.TXT.
MomentsRead LeerMomentos(const std::filesystem::path& carpeta);

struct TendonRead {
  bool ok = false;
  std::string error;
  Table3 Trazado;  // (i, j, 1)
};
// The first n·ns rows of TRAZADO.TXT (the file repeats its block per hypothesis).
TendonRead LeerTrazado(const std::filesystem::path& carpeta, int n, int ns);

template <class Row>
struct RowsRead {
  bool ok = false;
  std::string error;
  std::vector<Row> rows;
};
// Every row of GEOM.TXT, PERDIDAS.TXT and HIPRET.TXT.
RowsRead<GeomRow> LeerTablaGeometria(const std::filesystem::path& carpeta);
RowsRead<LossRow> LeerTablaPerdidas(const std::filesystem::path& carpeta);
RowsRead<HyperRow> LeerTablaHipret(const std::filesystem::path& carpeta);

struct TablesRead {
  bool ok = false;
  std::string error;
  StepTables tablas;
};
// Every table the force design of a step reads, after the step's first run.
// PERDIDAS.TXT and HIPRET.TXT are read only for more than one span.
TablesRead LeerTablasPaso(const std::filesystem::path& carpeta, int numVanos);

}  // namespace Dimensionado

namespace Secuenciador {

struct LambdaRead {
  bool ok = false;
  std::string error;
  float lambda = 0;
};
// Hyperstatic moment per unit anchorage force at the intermediate support of a
// two-span deck: the HIPRET.TXT row of span 1's last control section, found by its span
// and section numbers.
LambdaRead LeerLambda(const std::filesystem::path& carpeta);

struct VerdictsRead {
  bool ok = false;
  std::string error;
  std::array<int, 4> verdicts{};  // VT, VC, ST, SC: 0, or -1 when a limit is exceeded
};
// The first four integers of FALLO.TXT.
VerdictsRead LeerFallo(const std::filesystem::path& carpeta);

struct LossesAtRow {
  bool ok = false;
  std::string error;
  float PINI = 0, PINF = 0;  // kN
};
// PINI and PINF of PERDIDAS.TXT at a span and control section.
LossesAtRow LeerFilaPerdidas(const std::filesystem::path& carpeta, int span, int section);

}  // namespace Secuenciador
