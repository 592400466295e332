// A file written whole: its data, a link in its place replaced and what it pointed to
// left alone, and a folder that cannot take it named in Spanish with nothing left behind.
#include "visor/tablero/archivo_entero.h"

#include "visor/tablero/prueba_archivos.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace kavor::tablero {
namespace {

namespace fs = std::filesystem;

using prueba::leer;

TEST(ArchivoEntero, ReplacesTheFileAndNeverWritesThroughALink) {
  const prueba::CarpetaTemporal carpeta("kavor-entero");
  const fs::path& dir = carpeta.ruta;
  std::string error;
  ASSERT_TRUE(escribirArchivoEntero((dir / "a.svg").string(), "uno", error)) << error;
  ASSERT_TRUE(escribirArchivoEntero((dir / "a.svg").string(), "dos", error)) << error;
  EXPECT_EQ(leer(dir / "a.svg"), "dos");
  EXPECT_NE(fs::status(dir / "a.svg").permissions() & fs::perms::owner_read, fs::perms::none);

  std::ofstream(dir / "ajeno.txt") << "no se toca";
  fs::create_symlink(dir / "ajeno.txt", dir / "b.svg");
  ASSERT_TRUE(escribirArchivoEntero((dir / "b.svg").string(), "tres", error)) << error;
  EXPECT_EQ(leer(dir / "ajeno.txt"), "no se toca");
  EXPECT_FALSE(fs::is_symlink(dir / "b.svg"));
  EXPECT_EQ(leer(dir / "b.svg"), "tres");

  EXPECT_FALSE(escribirArchivoEntero((dir / "no-hay" / "c.svg").string(), "x", error));
  EXPECT_NE(error.find("no se puede escribir"), std::string::npos) << error;
  EXPECT_NE(error.find("no existe"), std::string::npos) << error;
  // Only the files written: no temporary one is left.
  int archivos = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++archivos;
  EXPECT_EQ(archivos, 3);
}

}  // namespace
}  // namespace kavor::tablero
