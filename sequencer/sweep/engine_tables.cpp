/*
 * Turns the engine's text tables into typed results, stopping at the first thing that does not
 * fit. The readers load a file whole, walk it with a TableReader and set ok only once the last
 * value is accepted; until then ok stays false and error tells why. In a step MOMENTAC.TXT comes
 * first, since its span and section counts size the tendon grid. Moments and tendon are grids
 * filled in a fixed row order, while geometry, losses and hyperstatic moments are lists whose rows
 * carry their own span and section numbers.
 */
#include "sequencer/sweep/engine_tables.h"

#include <cmath>
#include <optional>

#include "sequencer/design/combinations.h"
#include "sequencer/design/hyperstatic.h"
#include "sequencer/util/folder.h"
#include "sequencer/util/table_reader.h"

namespace Dimensionado {

namespace {

// Upper limits checked before a count sizes a table or bounds a loop, so a garbled count cannot
// ask for a huge grid. The largest moment table is 10·51·7 = 3570 values.
constexpr int kMaxVanos = 10;
constexpr int kMaxSecciones = 51;

std::optional<Util::TableReader> openTable(const std::filesystem::path& carpeta,
                                           const char* name, std::string& error) {
  const std::filesystem::path file = Util::findFile(carpeta, name);
  std::optional<std::string> content = Util::readWholeFile(file);
  if (!content) {
    error = std::string("no se puede leer ") + name;
    return std::nullopt;
  }
  return Util::TableReader(name, std::move(*content));
}

// Span and section numbers at the head of a row.
bool rowPosition(Util::TableReader& reader, const std::vector<double>& v, int& span,
                 int& section) {
  // Both numbers are tested before the casts, which would silently cut a fraction: 1.5 is refused,
  // not taken as span 1. v needs at least two values; the callers read three or more per row.
  if (!Util::isWholeNumber(v[0]) || !Util::isWholeNumber(v[1]))
    return reader.fail("el vano y la sección han de ser números enteros");
  span = static_cast<int>(v[0]);
  section = static_cast<int>(v[1]);
  return true;
}

// Keeps a grid row from landing in the wrong cell: if section 2 of span 1 is missing, the row of
// section 3 arrives when (1, 2) is due and the error names both positions.
bool expectPosition(Util::TableReader& reader, int span, int section, int i, int j) {
  if (span == i && section == j) return true;
  return reader.fail("se esperaba la fila del vano " + std::to_string(i) + ", sección " +
                     std::to_string(j) + " y se encontró la del vano " + std::to_string(span) +
                     ", sección " + std::to_string(section));
}

// Skips one heading line, then reads records of `count` values until the file ends. fill gets a
// row whose span and section are already set and refuses it by returning reader.fail(...). Order,
// gaps and duplicates are not checked here, and a table with nothing after its heading is ok with
// no rows, so callers that depend on a given row must look for it.
template <class Row, class Fill>
RowsRead<Row> readRows(const std::filesystem::path& carpeta, const char* name,
                       std::size_t count, Fill fill) {
  RowsRead<Row> result;
  auto reader = openTable(carpeta, name, result.error);
  if (!reader) return result;
  std::string heading;
  std::vector<double> v;
  if (!reader->readLine(heading)) {
    result.error = reader->error();
    return result;
  }
  while (!reader->atEnd()) {
    Row row;
    if (!reader->readRecord(count, v) || !rowPosition(*reader, v, row.span, row.section)) {
      result.error = reader->error();
      return result;
    }
    if (!fill(row, v, *reader)) {
      result.error = reader->error();
      return result;
    }
    result.rows.push_back(row);
  }
  result.ok = true;
  return result;
}

}  // namespace

MomentsRead LeerMomentos(const std::filesystem::path& carpeta) {
  MomentsRead result;
  auto reader = openTable(carpeta, "MOMENTAC.TXT", result.error);
  if (!reader) return result;
  MomentData& d = result.data;
  std::vector<double> v;
  std::string line;
  // Copies the reader's message into the result and returns it with ok still false, so each check
  // below can leave in one statement.
  const auto failed = [&]() {
    result.error = reader->error();
    return result;
  };

  if (!reader->readLabel("PSI1") || !reader->readRecord(1, v)) return failed();
  d.PSI1 = static_cast<float>(v[0]);
  if (!reader->readLabel("PSI2") || !reader->readRecord(1, v)) return failed();
  d.PSI2 = static_cast<float>(v[0]);
  if (!reader->readLabel("VANOS") || !reader->readRecord(1, v)) return failed();
  // Must pass before the cast and before n is used as a loop bound and table size; 0, 2.5 and 11
  // are all refused.
  if (!Util::isWholeNumber(v[0]) || v[0] < 1 || v[0] > kMaxVanos) {
    reader->fail("número de vanos fuera de 1.." + std::to_string(kMaxVanos));
    return failed();
  }
  d.n = static_cast<int>(v[0]);
  for (int i = 1; i <= d.n; ++i)
    if (!reader->readRecord(1, v)) return failed();  // span lengths, not used
  if (!reader->readLabel("SECCIONES DE CONTROL") || !reader->readRecord(1, v)) return failed();
  if (!Util::isWholeNumber(v[0]) || v[0] < 1 || v[0] > kMaxSecciones) {
    reader->fail("número de secciones de control fuera de 1.." + std::to_string(kMaxSecciones));
    return failed();
  }
  d.ns = static_cast<int>(v[0]);
  if (!reader->readLine(line)) return failed();  // column headings

  // Indices run from 1, so (1, 1, 1) is the first moment of the first row.
  d.Momentos = Table3(d.n, d.ns, 7);
  for (int i = 1; i <= d.n; ++i) {
    for (int j = 1; j <= d.ns; ++j) {
      int span = 0, section = 0;
      if (!reader->readRecord(9, v) || !rowPosition(*reader, v, span, section) ||
          !expectPosition(*reader, span, section, i, j))
        return failed();
      // v[0] and v[1] are the position, so moment k sits at v[k + 1]: k = 1 takes v[2] and k = 7
      // takes v[8], the last of the nine.
      for (int k = 1; k <= 7; ++k) d.Momentos(i, j, k) = static_cast<float>(v[k + 1]);
    }
  }
  // Needs the full grid and both PSI factors, so it comes after the last row.
  d.Combinaciones = CalcularCombinaciones(d.Momentos, d.PSI1, d.PSI2);
  result.ok = true;
  return result;
}

TendonRead LeerTrazado(const std::filesystem::path& carpeta, int n, int ns) {
  TendonRead result;
  // The sizes come from the caller, so they are checked again before they size the table.
  if (n < 1 || ns < 1 || n > kMaxVanos || ns > kMaxSecciones) {
    result.error = "TRAZADO.TXT: dimensiones no válidas";
    return result;
  }
  auto reader = openTable(carpeta, "TRAZADO.TXT", result.error);
  if (!reader) return result;
  std::vector<double> v;
  std::string heading;
  if (!reader->readLine(heading)) {
    result.error = reader->error();
    return result;
  }
  result.Trazado = Table3(n, ns, 1);
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= ns; ++j) {
      int span = 0, section = 0;
      if (!reader->readRecord(3, v) || !rowPosition(*reader, v, span, section) ||
          !expectPosition(*reader, span, section, i, j)) {
        result.error = reader->error();
        return result;
      }
      result.Trazado(i, j, 1) = static_cast<float>(v[2]);
    }
  }
  result.ok = true;
  return result;
}

RowsRead<GeomRow> LeerTablaGeometria(const std::filesystem::path& carpeta) {
  return readRows<GeomRow>(carpeta, "GEOM.TXT", 6, [](GeomRow& row, const std::vector<double>& v, Util::TableReader&) {
    // Filled by position, so the column order of the file must match the member order of
    // SectionValues. The values are not narrowed to float as in the other tables.
    row.values = SectionValues{v[2], v[3], v[4], v[5]};
    return true;
  });
}

RowsRead<LossRow> LeerTablaPerdidas(const std::filesystem::path& carpeta) {
  return readRows<LossRow>(carpeta, "PERDIDAS.TXT", 6, [](LossRow& row, const std::vector<double>& v, Util::TableReader& reader) {
    // Must come before lrint, whose result is unspecified when the value does not fit in a long.
    if (std::fabs(v[3]) > 1e12) return reader.fail("PANC fuera de rango");
    row.x = static_cast<float>(v[2]);
    row.PANC = std::lrint(v[3]);  // read as a whole number, a half to the even one
    row.PINI = static_cast<float>(v[4]);
    row.PINF = static_cast<float>(v[5]);
    return true;
  });
}

RowsRead<HyperRow> LeerTablaHipret(const std::filesystem::path& carpeta) {
  return readRows<HyperRow>(carpeta, "HIPRET.TXT", 3, [](HyperRow& row, const std::vector<double>& v, Util::TableReader&) {
    row.MOMHIPINI = static_cast<float>(v[2]);
    return true;
  });
}

TablesRead LeerTablasPaso(const std::filesystem::path& carpeta, int numVanos) {
  TablesRead result;
  MomentsRead momentos = LeerMomentos(carpeta);
  if (!momentos.ok) {
    result.error = momentos.error;
    return result;
  }
  result.tablas.momentos = std::move(momentos.data);
  // Taken from the result, because momentos.data has just been moved from.
  const int n = result.tablas.momentos.n, ns = result.tablas.momentos.ns;
  TendonRead trazado = LeerTrazado(carpeta, n, ns);
  if (!trazado.ok) {
    result.error = trazado.error;
    return result;
  }
  result.tablas.Trazado = std::move(trazado.Trazado);
  auto geom = LeerTablaGeometria(carpeta);
  if (!geom.ok) {
    result.error = geom.error;
    return result;
  }
  result.tablas.geom = std::move(geom.rows);
  // For a single span both lists stay empty. numVanos decides only this; the grid sizes come from
  // MOMENTAC.TXT.
  if (numVanos > 1) {
    auto perdidas = LeerTablaPerdidas(carpeta);
    if (!perdidas.ok) {
      result.error = perdidas.error;
      return result;
    }
    result.tablas.perdidas = std::move(perdidas.rows);
    auto hipret = LeerTablaHipret(carpeta);
    if (!hipret.ok) {
      result.error = hipret.error;
      return result;
    }
    result.tablas.hipret = std::move(hipret.rows);
  }
  result.ok = true;
  return result;
}

}  // namespace Dimensionado

namespace Secuenciador {

LambdaRead LeerLambda(const std::filesystem::path& carpeta) {
  LambdaRead result;
  const auto rows = Dimensionado::LeerTablaHipret(carpeta);
  if (!rows.ok) {
    result.error = rows.error;
    return result;
  }
  // The table may be well formed and still lack the support row, so the verdict and message of
  // this search are passed on as they are.
  const Dimensionado::LambdaValue value = Dimensionado::lambdaAtFirstSupport(rows.rows);
  result.ok = value.ok;
  result.error = value.error;
  result.lambda = value.lambda;
  return result;
}

VerdictsRead LeerFallo(const std::filesystem::path& carpeta) {
  VerdictsRead result;
  const std::filesystem::path file = Util::findFile(carpeta, "FALLO.TXT");
  std::optional<std::string> content = Util::readWholeFile(file);
  if (!content) {
    result.error = "no se puede leer FALLO.TXT";
    return result;
  }
  Util::TableReader reader("FALLO.TXT", std::move(*content));
  std::vector<double> v;
  // This file has no heading: one number is read for each array element, and whatever follows the
  // fourth is ignored.
  for (int& verdict : result.verdicts) {
    if (!reader.readRecord(1, v)) {
      result.error = reader.error();
      return result;
    }
    if (!Util::isWholeNumber(v[0])) {
      reader.fail("se esperaba un número entero");
      result.error = reader.error();
      return result;
    }
    verdict = static_cast<int>(v[0]);
  }
  result.ok = true;
  return result;
}

LossesAtRow LeerFilaPerdidas(const std::filesystem::path& carpeta, int span, int section) {
  LossesAtRow result;
  const auto rows = Dimensionado::LeerTablaPerdidas(carpeta);
  if (!rows.ok) {
    result.error = rows.error;
    return result;
  }
  // The whole table has been read by now, so a bad row anywhere fails the call, even one after the
  // row wanted. The search goes by the numbers in the rows, not by their place, and the first
  // match wins.
  for (const Dimensionado::LossRow& row : rows.rows) {
    if (row.span == span && row.section == section) {
      result.ok = true;
      result.PINI = row.PINI;
      result.PINF = row.PINF;
      return result;
    }
  }
  result.error = "PERDIDAS.TXT no tiene la fila del vano " + std::to_string(span) + ", sección " +
                 std::to_string(section);
  return result;
}

}  // namespace Secuenciador
