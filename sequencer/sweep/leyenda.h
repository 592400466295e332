// The legend of the sweep's result tables: for every column of Secuencia.txt and
// Lambda.txt, its heading there, its heading in the CSV (a plain name with the unit),
// its unit and what it means; for the verdict columns, which check and which situation
// they stand for and what 0 and -1 say. The CSV headings, the charts window's legend and
// the tooltips of its table all come from here. Texts are UTF-8.
#pragma once

#include <string>
#include <vector>

namespace Secuenciador {

struct ColumnaLeyenda {
  const char* cabecera;  // heading in Secuencia.txt / Lambda.txt
  const char* csv;       // heading in the CSV
  const char* unidad;    // "m", "kN", "kN·m", "nº", or "0 / -1" for a verdict
  const char* significado;
};

const std::vector<ColumnaLeyenda>& Leyenda(bool lambda);

// The CSV heading line: the `csv` names joined by ';'.
std::string CabeceraCsv(bool lambda);

}  // namespace Secuenciador
