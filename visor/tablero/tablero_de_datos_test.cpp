// The drawing's view of the bundled decks as the deck model reads them, and of decks cut
// short or holding errors: drawn as far as they were read, with the error said.
#include "visor/tablero/tablero_de_datos.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "engine/input/deck_model.h"
#include "engine/testing/deck_generator.h"
#include "visor/tablero/prueba_archivos.h"

namespace kavor::tablero {
namespace {

namespace fs = std::filesystem;

const auto& contenido = prueba::leer;

const fs::path kEjemplos = fs::path(KAVOR_SOURCE_DIR) / "examples";

std::size_t cuenta(const std::string& svg, const std::string& clase) {
  std::size_t n = 0;
  for (std::size_t p = svg.find("class=\"" + clase + "\""); p != std::string::npos;
       p = svg.find("class=\"" + clase + "\"", p + 1))
    ++n;
  return n;
}

TEST(TableroDeDatos, EveryExampleDeckIsDrawnWhole) {
  int vistos = 0;
  for (const auto& e : fs::directory_iterator(kEjemplos)) {
    for (const char* archivo : {"kavor.dat", "kavor-anotado.dat"}) {
      if (!fs::is_regular_file(e.path() / archivo)) continue;
      SCOPED_TRACE(e.path().filename().string() + "/" + archivo);
      const DeckReading lectura = readDeck("kavor.dat", contenido(e.path() / archivo));
      ASSERT_FALSE(lectura.stopped);
      const Tablero t = tableroDe(lectura);
      const GeneralData& g = lectura.model.general;
      EXPECT_EQ(t.error, "");
      EXPECT_EQ(t.erroresLeidos, 0);
      ASSERT_EQ(int(t.vanos.size()), g.NVANOS);
      ASSERT_EQ(int(t.tipos.size()), g.NTIPOS);
      // The construction stages, and for a prestressed deck run past option 1 the
      // final situation's tendon block too.
      const bool tendones = g.CLASE != 0 && g.OPCION != 1;
      ASSERT_EQ(int(t.etapas.size()), g.NETAPAS + (tendones ? 1 : 0));
      std::size_t trazados = 0;
      for (std::size_t k = 0; k < t.etapas.size(); ++k) {
        EXPECT_EQ(t.etapas[k].tendonesLeidos, tendones);
        if (int(k) < g.NETAPAS) {
          EXPECT_EQ(int(t.etapas[k].fases.size()), lectura.model.stages[k].NFASES);
        }
        for (const GrupoTendones& gr : t.etapas[k].grupos) {
          EXPECT_EQ(int(gr.trazados.size()), gr.vanoFinal - gr.vanoInicial + 1);
          trazados += gr.trazados.size();
        }
        if (g.OPCION == 4) {
          EXPECT_EQ(t.etapas[k].fuerzas.size(), t.etapas[k].grupos.size());
        }
      }
      const std::string svg = dibujarTablero(t);
      EXPECT_EQ(cuenta(svg, "apoyo"), std::size_t(g.NVANOS + 1));
      EXPECT_EQ(cuenta(svg, "tendon"), trazados);
      EXPECT_EQ(cuenta(svg, "seccion-tipo"), std::size_t(g.NTIPOS));
      EXPECT_EQ(svg, dibujoDeDatos("kavor.dat", contenido(e.path() / archivo)));
      ++vistos;
    }
  }
  EXPECT_GE(vistos, 16);
}

// The staged deck of option 4 read from its file: its joints, its groups with their
// spans and tensioning ends, and the forces of every stage.
TEST(TableroDeDatos, TheStagedDeckOfOption4) {
  const Tablero t = tableroDe(readDeck("kavor.dat", contenido(kEjemplos / "ps-three-stage-opt4" / "kavor.dat")));
  ASSERT_EQ(t.vanos.size(), 3u);
  EXPECT_EQ(t.vanos[1].luz, 25.0f);
  ASSERT_EQ(t.vanos[1].tramos.size(), 1u);
  EXPECT_EQ(t.vanos[1].tramos[0].tipo, 1);
  EXPECT_EQ(t.vanos[1].tramos[0].xFin, 25.0f);
  ASSERT_EQ(t.etapas.size(), 4u);
  EXPECT_EQ(t.etapas[1].fases[0].xInicio, 25.0f);
  EXPECT_EQ(t.etapas[1].fases[0].xFin, 49.0f);
  ASSERT_EQ(t.etapas[1].grupos.size(), 1u);
  const GrupoTendones& g2 = t.etapas[1].grupos[0];
  EXPECT_EQ(g2.numero, 2);
  EXPECT_EQ(g2.vanoInicial, 2);
  EXPECT_EQ(g2.vanoFinal, 3);
  EXPECT_EQ(g2.tesado, 2);
  EXPECT_EQ(g2.trazados[0].XINIC, 5.0f);
  EXPECT_EQ(g2.trazados[1].XFIN, 4.0f);
  EXPECT_EQ(t.etapas[0].fuerzas, std::vector<float>{1700.0f});
  EXPECT_EQ(t.etapas[2].fuerzas, std::vector<float>{1500.0f});
  EXPECT_TRUE(t.etapas[3].grupos.empty());
  EXPECT_TRUE(t.etapas[3].fuerzas.empty());
}

// The stage that completes each span: spans cast one a stage, and a last phase that
// stops short of the end of the deck, so that no stage completes the last span.
TEST(TableroDeDatos, TheStageThatCompletesEachSpan) {
  std::string deck = contenido(kEjemplos / "ps-three-stage" / "kavor.dat");
  const Tablero t = tableroDe(readDeck("kavor.dat", deck));
  EXPECT_EQ(t.etapaQueCompleta, (std::vector<int>{1, 2, 3}));
  EXPECT_NE(dibujarTablero(t).find("Etapa que completa cada vano: vano 1: etapa 1 · vano 2: etapa 2 · vano 3: etapa 3"),
            std::string::npos);
  ASSERT_NE(deck.find("49.0 65.0"), std::string::npos);
  deck.replace(deck.find("49.0 65.0"), 9, "49.0 60.0");
  const Tablero corto = tableroDe(readDeck("kavor.dat", deck));
  EXPECT_EQ(corto.etapaQueCompleta, (std::vector<int>{1, 2, 0}));
  const std::string svg = dibujarTablero(corto);
  EXPECT_NE(svg.find("vano 3: ninguna"), std::string::npos);
  EXPECT_NE(svg.find("Ninguna fase completa el vano 3: revise las fases."), std::string::npos);
}

// The segments of the reinforced deck: their section types and ends as typed.
TEST(TableroDeDatos, SegmentsOfTheReinforcedDeck) {
  const Tablero t = tableroDe(readDeck("kavor.dat", contenido(kEjemplos / "rc-three-span" / "kavor.dat")));
  ASSERT_EQ(t.vanos.size(), 3u);
  ASSERT_EQ(t.vanos[1].tramos.size(), 3u);
  EXPECT_EQ(t.vanos[1].tramos[0].tipo, 1);
  EXPECT_EQ(t.vanos[1].tramos[1].tipo, 2);
  EXPECT_EQ(t.vanos[1].tramos[1].xFin, 18.0f);
  EXPECT_EQ(t.vanos[0].tramos[0].tipo, 2);
  EXPECT_EQ(t.vanos[0].tramos[0].xFin, 14.4f);
}

// The staged deck of option 3 cut after every line: every cut is drawn, with the
// supports once the span lengths are read, the phases of every stage read whole, and
// the error that stopped the reading.
TEST(TableroDeDatos, ADeckCutAnywhereIsDrawnAsFarAsItWasRead) {
  const std::string todo = contenido(kEjemplos / "ps-three-stage-opt3" / "kavor.dat");
  std::size_t fin = 0;
  int cortes = 0;
  for (int lineas = 1;; ++lineas) {
    fin = todo.find('\n', fin);
    if (fin == std::string::npos) break;
    ++fin;
    if (fin == todo.size()) break;  // the whole deck
    SCOPED_TRACE(lineas);
    const DeckReading lectura = readDeck("kavor.dat", todo.substr(0, fin));
    ASSERT_TRUE(lectura.stopped);
    const Tablero t = tableroDe(lectura);
    EXPECT_NE(t.error, "");
    const std::string svg = dibujarTablero(t);
    EXPECT_NE(svg.find("Dibujo hasta el primer error"), std::string::npos);
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
    EXPECT_EQ(cuenta(svg, "apoyo"), lineas >= 3 ? 4u : 0u);
    // One phase a stage, on lines 5 to 7: each stage read whole is drawn.
    EXPECT_EQ(cuenta(svg, "fase"), std::size_t(std::clamp(lineas - 4, 0, 3)));
    EXPECT_EQ(cuenta(svg, "seccion-tipo"), lineas >= 8 ? 1u : 0u);
    // A tendon block cut short is never taken for one without groups.
    EXPECT_EQ(svg.find("Ningún grupo"), std::string::npos);
    if (lineas >= 15) {
      EXPECT_NE(svg.find("La lectura se detuvo en este bloque"), std::string::npos);
    }
    ++cortes;
  }
  EXPECT_GE(cortes, 25);
}

// A value that cannot be read in a section type stops nothing: the deck is drawn whole
// and the drawing says how many errors the data hold.
TEST(TableroDeDatos, ErrorsReadPastAreCounted) {
  std::string deck = contenido(kEjemplos / "ps-one-span" / "kavor.dat");
  const std::string seccion = "8.0 0.666667 0.5 -0.5 8.0 8.0";
  ASSERT_NE(deck.find(seccion), std::string::npos);
  deck.replace(deck.find(seccion), seccion.size(), "8.0 0.666667 0.5 -0.5 ocho 8.0");
  const DeckReading lectura = readDeck("kavor.dat", deck);
  ASSERT_FALSE(lectura.stopped);
  ASSERT_EQ(lectura.errors.size(), 1u);
  const Tablero t = tableroDe(lectura);
  EXPECT_EQ(t.erroresLeidos, 1);
  EXPECT_EQ(t.error, "");
  const std::string svg = dibujarTablero(t);
  EXPECT_NE(svg.find("Los datos tienen 1 error que no impide leer el resto"), std::string::npos);
  EXPECT_EQ(cuenta(svg, "tendon"), 1u);
}

// Generated decks are drawn whole; the same decks with bytes changed at random are
// drawn as far as they read, whatever they hold (run under the sanitizers too).
TEST(TableroDeDatos, GeneratedAndDamagedDecksAreDrawn) {
  std::mt19937 azar(2026);
  int enteros = 0, danados = 0;
  for (std::uint32_t semilla = 1; semilla <= 200; ++semilla) {
    SCOPED_TRACE(semilla);
    const std::string deck = DeckGenerator(semilla).deck();
    const DeckReading lectura = readDeck("kavor.dat", deck);
    ASSERT_FALSE(lectura.stopped) << lectura.errors.back().message;
    const Tablero t = tableroDe(lectura);
    const std::string svg = dibujarTablero(t);
    EXPECT_EQ(cuenta(svg, "apoyo"), std::size_t(lectura.model.general.NVANOS + 1));
    std::size_t trazados = 0;
    for (const Etapa& e : t.etapas)
      for (const GrupoTendones& g : e.grupos) trazados += g.trazados.size();
    EXPECT_EQ(cuenta(svg, "tendon"), trazados);
    ++enteros;
    for (int k = 0; k < 5; ++k) {
      std::string roto = deck;
      for (int n = 0; n < 3; ++n)
        roto[std::uniform_int_distribution<std::size_t>(0, roto.size() - 1)(azar)] =
            "0123456789.,-+ eE*/x\n\t"[std::uniform_int_distribution<int>(0, 22)(azar)];
      const std::string dibujo = dibujoDeDatos("kavor.dat", roto);
      EXPECT_NE(dibujo.find("</svg>"), std::string::npos);
      EXPECT_EQ(dibujo.find("nan"), std::string::npos);
      EXPECT_EQ(dibujo.find("inf"), std::string::npos);
      ++danados;
    }
  }
  EXPECT_EQ(enteros, 200);
  EXPECT_EQ(danados, 1000);
}

}  // namespace
}  // namespace kavor::tablero
