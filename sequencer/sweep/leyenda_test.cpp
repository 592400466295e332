#include "sequencer/sweep/leyenda.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

// The legend in docs/secuencia.md names every column as the program does: its heading in
// the text table and in the CSV, and its unit.
TEST(Leyenda, TheDocumentNamesEveryColumnAsTheProgramDoes) {
  std::ifstream in(std::string(KAVOR_SOURCE_DIR) + "/docs/secuencia.md");
  ASSERT_TRUE(in) << "docs/secuencia.md";
  const std::string doc((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (bool lambda : {false, true})
    for (const Secuenciador::ColumnaLeyenda& c : Secuenciador::Leyenda(lambda)) {
      const std::string fila = std::string("| `") + c.cabecera + "` | " + c.csv + " | " + c.unidad + " | " +
                               c.significado;
      EXPECT_NE(doc.find(fila), std::string::npos) << fila;
    }
}

}  // namespace
