// Saving the deck's drawing from a console program: SVG as written, PNG at twice its
// size, any other name refused, and a link in the file's place replaced, never written
// through.
#include "visor/imagen_tablero.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <QImage>

#include "visor/tablero/tablero_de_datos.h"

namespace {

namespace fs = std::filesystem;

std::string leer(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class ImagenTablero : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("kavor-imagen-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    svg_ = kavor::tablero::dibujoDeDatos("kavor.dat", leer(fs::path(KAVOR_SOURCE_DIR) / "examples/ps-two-span/kavor.dat"));
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
  std::string svg_;
};

TEST_F(ImagenTablero, SvgAndPngAreWrittenAndOtherNamesRefused) {
  std::string error;
  ASSERT_TRUE(visor::guardarTableroDesdeConsola(svg_, (dir_ / "tablero.svg").string(), error)) << error;
  EXPECT_EQ(leer(dir_ / "tablero.svg"), svg_);

  ASSERT_TRUE(visor::guardarTableroDesdeConsola(svg_, (dir_ / "tablero.PNG").string(), error)) << error;
  const QImage imagen(QString::fromStdString((dir_ / "tablero.PNG").string()));
  ASSERT_FALSE(imagen.isNull());
  const QSizeF propio = visor::tamanoTablero(svg_);
  EXPECT_EQ(imagen.width(), int(2 * propio.width()));
  EXPECT_EQ(imagen.height(), int(2 * propio.height()));
  EXPECT_EQ(imagen.pixelColor(0, 0), QColor(Qt::white));

  EXPECT_FALSE(visor::guardarTableroDesdeConsola(svg_, (dir_ / "tablero.pdf").string(), error));
  EXPECT_NE(error.find(".svg o .png"), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(dir_ / "tablero.pdf"));
  EXPECT_FALSE(visor::guardarTableroDesdeConsola(svg_, (dir_ / "no-hay" / "tablero.svg").string(), error));
  EXPECT_NE(error, "");
}

TEST_F(ImagenTablero, ALinkInThePlaceOfTheFileIsReplaced) {
  std::ofstream(dir_ / "otro.txt") << "no se toca";
  fs::create_symlink(dir_ / "otro.txt", dir_ / "tablero.svg");
  std::string error;
  ASSERT_TRUE(visor::guardarTableroDesdeConsola(svg_, (dir_ / "tablero.svg").string(), error)) << error;
  EXPECT_EQ(leer(dir_ / "otro.txt"), "no se toca");
  EXPECT_FALSE(fs::is_symlink(dir_ / "tablero.svg"));
  EXPECT_EQ(leer(dir_ / "tablero.svg"), svg_);
}

}  // namespace
