// kavor-revisar --dibujo: the drawing saved after the file's ending, other endings
// refused, and the program itself on a whole deck and on one that stops.
#include "visor/tablero/dibujo_revisado.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/input/deck_model.h"
#include "visor/tablero/prueba_archivos.h"
#include "visor/tablero/tablero_de_datos.h"

namespace kavor::tablero {
namespace {

namespace fs = std::filesystem;

using prueba::leer;

class DibujoRevisado : public ::testing::Test {
 protected:
  void SetUp() override { deck_ = leer(fs::path(KAVOR_SOURCE_DIR) / "examples/ps-three-stage-opt4/kavor.dat"); }
  // kavor-revisar with `args` in the scratch folder: its exit status.
  int revisar(const std::string& args) {
    const std::string orden = "cd '" + dir_.string() + "' && '" KAVOR_REVISAR_PATH "' " + args + " >salida 2>errores";
    const int estado = std::system(orden.c_str());
    return WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
  }
  prueba::CarpetaTemporal carpeta_{"kavor-dibujo-revisado"};
  const fs::path& dir_ = carpeta_.ruta;
  std::string deck_;
};

TEST_F(DibujoRevisado, SavedAfterItsEnding) {
  const DeckReading lectura = readDeck("kavor.dat", deck_);
  std::string error;
  ASSERT_TRUE(guardarDibujo(lectura, (dir_ / "t.svg").string(), error)) << error;
  EXPECT_EQ(leer(dir_ / "t.svg"), dibujoDeDatos("kavor.dat", deck_));
  EXPECT_FALSE(guardarDibujo(lectura, (dir_ / "t.pdf").string(), error));
  EXPECT_NE(error.find("se guarda como .svg o .png"), std::string::npos) << error;
  EXPECT_FALSE(guardarDibujo(lectura, (dir_ / "t.png").string(), error));
  EXPECT_NE(error.find("no escribe PNG"), std::string::npos) << error;
  std::string dado;
  const GuardarPng png = [&](const std::string& svg, const std::string& archivo, std::string&) {
    dado = svg;
    return archivo == (dir_ / "t.PNG").string();
  };
  EXPECT_TRUE(guardarDibujo(lectura, (dir_ / "t.PNG").string(), error, png));
  EXPECT_EQ(dado, leer(dir_ / "t.svg"));
  EXPECT_FALSE(fs::exists(dir_ / "t.pdf"));
}

TEST_F(DibujoRevisado, TheProgramDrawsAWholeDeckAndOneThatStops) {
  std::ofstream(dir_ / "kavor.dat", std::ios::binary) << deck_;
  EXPECT_EQ(revisar("--dibujo tablero.svg"), 0) << leer(dir_ / "errores");
  EXPECT_EQ(leer(dir_ / "tablero.svg"), dibujoDeDatos("kavor.dat", deck_));

  // Cut inside the tendon block of stage 2: the errors give status 1, and the drawing
  // goes as far as the reading did.
  const std::string cortado = deck_.substr(0, deck_.find("1800.0"));
  std::ofstream(dir_ / "cortado.dat", std::ios::binary) << cortado;
  EXPECT_EQ(revisar("--dibujo cortado.svg cortado.dat"), 1);
  const std::string svg = leer(dir_ / "cortado.svg");
  EXPECT_NE(svg.find("Dibujo hasta el primer error"), std::string::npos);
  EXPECT_NE(svg.find("data-grupo=\"2\""), std::string::npos);
  EXPECT_EQ(svg.find("data-grupo=\"3\""), std::string::npos);

  // A drawing of another kind is a usage error, refused before the deck is read.
  EXPECT_EQ(revisar("--dibujo tablero.pdf"), 2);
  EXPECT_NE(leer(dir_ / "errores").find("kavor-revisar: --dibujo tablero.pdf: el dibujo se guarda como .svg o .png"),
            std::string::npos)
      << leer(dir_ / "errores");
  EXPECT_FALSE(fs::exists(dir_ / "tablero.pdf"));
  EXPECT_EQ(revisar("--dibujo TABLERO.SVG"), 0) << leer(dir_ / "errores");
}

}  // namespace
}  // namespace kavor::tablero
