// The result table of a sweep as values: the rows of Secuencia.txt (design mode, 15
// columns) or Lambda.txt (lambda mode, 3 columns), held in single precision as the
// sweep wrote them, and the reader that takes a written table back. The reader is the
// one used for tables found on disk (a sweep run earlier, a file edited by hand), so a
// line that is not a row of the table is reported with the file and line, and nothing
// that a file holds can make it fail otherwise. Standard library only.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Secuenciador {

// Columns of a design row, in the order of Secuencia.txt.
enum Columna : std::size_t {
  kLuz, kCanto, kPanc, kVaina, kVT, kVC, kST, kSC, kELU, kCordones, kBarras, kMu, kMAXMOM, kPkini, kPkinf,
  kColumnasDiseno
};
// Columns of a lambda row: luz, canto, lambda.
inline constexpr std::size_t kLambda = 2, kColumnasLambda = 3;

struct TablaResultados {
  bool lambda = false;
  std::vector<std::vector<float>> filas;  // in sweep order
};

struct LecturaTabla {
  bool ok = false;
  std::string error;  // file, line and what was expected and found
  TablaResultados tabla;
};

// Reads the text of a Secuencia.txt (lambda false) or a Lambda.txt: its heading line
// exactly, then one row a line, blank lines passed over. `nombre` names the file in
// the messages.
LecturaTabla LeerTablaResultados(std::string_view nombre, std::string_view contenido, bool lambda);

// The row as it reads back from its written text: 7 significant digits do not always
// give back a single-precision value, and the summary and the charts of a sweep just
// run must be those of its table read from disk.
std::vector<float> FilaComoSeLee(const std::vector<float>& fila);

// The table a sweep left in the folder Secuencia: Secuencia.txt, or Lambda.txt (the
// newer of the two when both are there). A table without rows is an error too.
LecturaTabla LeerTablaDeCarpeta(const std::filesystem::path& secuencia);

}  // namespace Secuenciador
