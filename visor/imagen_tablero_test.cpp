// Saving the deck's drawing from a console program: SVG as written, PNG at twice its
// size, any other name refused, and a link in the file's place replaced, never written
// through; kavor-revisar --dibujo with a PNG.
#include "visor/imagen_tablero.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <QImage>

#include "visor/tablero/prueba_archivos.h"
#include "visor/tablero/tablero_de_datos.h"

namespace {

namespace fs = std::filesystem;

using kavor::tablero::prueba::leer;

// Each test gets a fresh fixture, so the drawing is made again from the example's kavor.dat and
// carpeta_ is built anew with it.
class ImagenTablero : public ::testing::Test {
 protected:
  void SetUp() override {
    svg_ = kavor::tablero::dibujoDeDatos("kavor.dat", leer(fs::path(KAVOR_SOURCE_DIR) / "examples/ps-two-span/kavor.dat"));
  }
  kavor::tablero::prueba::CarpetaTemporal carpeta_{"kavor-imagen"};
  // Bound to a member of carpeta_, so carpeta_ has to stay declared before it: members are
  // initialised in the order of their declaration.
  const fs::path& dir_ = carpeta_.ruta;
  std::string svg_;
};

TEST_F(ImagenTablero, SvgAndPngAreWrittenAndOtherNamesRefused) {
  std::string error;
  ASSERT_TRUE(visor::guardarTableroDesdeConsola(svg_, (dir_ / "tablero.svg").string(), error)) << error;
  EXPECT_EQ(leer(dir_ / "tablero.svg"), svg_);

  // The capital letters check that the ending is compared without regard to case.
  ASSERT_TRUE(visor::guardarTableroDesdeConsola(svg_, (dir_ / "tablero.PNG").string(), error)) << error;
  const QImage imagen(QString::fromStdString((dir_ / "tablero.PNG").string()));
  ASSERT_FALSE(imagen.isNull());
  const QSizeF propio = visor::tamanoTablero(svg_);
  // The expected size is cut to whole pixels after doubling: a drawing 400.3 wide would give 800.6
  // and so 800.
  EXPECT_EQ(imagen.width(), int(2 * propio.width()));
  EXPECT_EQ(imagen.height(), int(2 * propio.height()));
  // A corner pixel shows that the background is white rather than transparent.
  EXPECT_EQ(imagen.pixelColor(0, 0), QColor(Qt::white));

  EXPECT_FALSE(visor::guardarTableroDesdeConsola(svg_, (dir_ / "tablero.pdf").string(), error));
  EXPECT_NE(error.find(".svg o .png"), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(dir_ / "tablero.pdf"));
  // The folder no-hay does not exist, so here the ending is accepted and it is the writing that
  // fails.
  EXPECT_FALSE(visor::guardarTableroDesdeConsola(svg_, (dir_ / "no-hay" / "tablero.svg").string(), error));
  EXPECT_NE(error, "");
}

TEST_F(ImagenTablero, ALinkInThePlaceOfTheFileIsReplaced) {
  std::ofstream(dir_ / "otro.txt") << "no se toca";
  fs::create_symlink(dir_ / "otro.txt", dir_ / "tablero.svg");
  std::string error;
  ASSERT_TRUE(visor::guardarTableroDesdeConsola(svg_, (dir_ / "tablero.svg").string(), error)) << error;
  // Writing through the link would have changed this text; that it is intact shows that only the
  // link was replaced.
  EXPECT_EQ(leer(dir_ / "otro.txt"), "no se toca");
  EXPECT_FALSE(fs::is_symlink(dir_ / "tablero.svg"));
  EXPECT_EQ(leer(dir_ / "tablero.svg"), svg_);
}

// kavor-revisar --dibujo writes a PNG from the console, with no display and no platform
// chosen, and says nothing about Qt's session.
TEST_F(ImagenTablero, KavorRevisarDrawsAPngFromTheConsole) {
  std::ofstream(dir_ / "kavor.dat", std::ios::binary) << leer(fs::path(KAVOR_SOURCE_DIR) / "examples/ps-two-span/kavor.dat");
  // The variables are removed for the child alone, and its two output streams go to files so that
  // the error output can be compared below.
  const std::string orden = "cd '" + dir_.string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM '" +
                            KAVOR_REVISAR_PATH + "' --dibujo tablero.png >salida 2>errores";
  const int estado = std::system(orden.c_str());
  // A child ended by a signal has no exit status, so this must hold before WEXITSTATUS is read.
  ASSERT_TRUE(WIFEXITED(estado));
  EXPECT_EQ(WEXITSTATUS(estado), 0) << leer(dir_ / "errores");
  EXPECT_EQ(leer(dir_ / "errores"), "");
  const QImage imagen(QString::fromStdString((dir_ / "tablero.png").string()));
  ASSERT_FALSE(imagen.isNull());
  EXPECT_EQ(imagen.width(), int(2 * visor::tamanoTablero(svg_).width()));
}

}  // namespace
