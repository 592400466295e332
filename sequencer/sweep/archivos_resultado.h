// The sweep's result files. Secuencia.txt and Lambda.txt: their heading lines and the
// text of a row, the values one after another separated by blanks, each in its
// shortest decimal form with a decimal comma. Beside each, the same rows for a
// spreadsheet, Secuencia.csv or Lambda.csv: UTF-8 with a byte-order mark, CR LF line
// ends, ';' between fields, the same numbers, and a heading of plain names with units,
// so that a spreadsheet in a Spanish locale opens it into numeric columns.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "sequencer/util/safe_file.h"

namespace Secuenciador {

inline constexpr const char* kCabeceraSecuencia =
    "LUZ   CANTO   Panc   VAINA(0=NO,-1=SI) VT  VC  ST  SC ELU  @0.6''  @25   Mu   MAXMOM  Pkini  Pkinf";
inline constexpr const char* kCabeceraLambda = "LUZ   CANTO   LAMBDA";

// The CSV headings are the plain names of the legend (leyenda.h).

// The row as a line of Secuencia.txt / Lambda.txt, and as a line of the CSV (without
// its line end).
std::string TextoFila(const std::vector<float>& valores);
std::string LineaCsv(const std::vector<float>& valores);

// The result table of a sweep and its spreadsheet copy, written together: every row
// reaches both files, and the system, before escribirFila() returns, and a row that
// cannot go into both goes into neither.
class ArchivosResultado {
 public:
  // Creates <secuencia>/Secuencia.txt and Secuencia.csv (Lambda.* in lambda mode) anew
  // with their headings. False, with error(), when a file cannot be written.
  bool abrir(const std::filesystem::path& secuencia, bool lambda);
  bool escribirFila(const std::vector<float>& valores);
  Util::Status cerrar();
  const std::string& error() const { return error_; }

 private:
  Util::RowFile txt_, csv_;
  std::string error_;
};

}  // namespace Secuenciador
