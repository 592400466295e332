/*
 * Reads the file back while the writer still holds it open, so rows left in the stream's buffer
 * would make the comparison fail.
 */
#include "sequencer/sweep/archivo_filas.h"

#include <gtest/gtest.h>

#include "sequencer/tests/temp_folder.h"

namespace {

using namespace Secuenciador;

TEST(ServiciosDelSistema, RowsAreOnDiskAsSoonAsWritten) {
  TempFolder c;
  ArchivoFilas f;
  ASSERT_TRUE(f.abrir(c.path() / "Secuencia.txt"));
  ASSERT_TRUE(f.escribir("LUZ   CANTO   LAMBDA"));
  ASSERT_TRUE(f.escribir("20 0,8 0,13134"));
  EXPECT_EQ(c.read("Secuencia.txt"), "LUZ   CANTO   LAMBDA\n20 0,8 0,13134\n");  // still open
}

}  // namespace
