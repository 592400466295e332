/*
 * Checks the curves and the map on a small design table, and the curves again on a lambda table.
 * The design rows come from tabla(), built with fila(), so the expected points can be read
 * straight from its literals.
 */
#include "sequencer/sweep/series_barrido.h"

#include <gtest/gtest.h>

namespace {

using namespace Secuenciador;

std::vector<float> fila(float luz, float canto, float panc, float cordones, float mu, float maxmom,
                        float fallaSC = 0) {
  // The positions must agree with the column constants: panc is third, cordones tenth, mu and
  // maxmom twelfth and thirteenth. A fallaSC of -1 makes the row fail SC, while the default 0
  // passes it.
  return {luz, canto, panc, 0, 0, 0, 0, fallaSC, 0, cordones, 0, mu, maxmom, 1, 1};
}

// Two spans × three depths, the depths listed out of order in the second span (a table
// edited by hand), one row with no sagging moment.
TablaResultados tabla() {
  TablaResultados t;
  t.filas = {fila(20, 0.8f, 9000, 47, 22000, 20000), fila(20, 0.9f, 8500, 44, 21000, 20000, -1),
             fila(20, 1.0f, 8000, 41, 20000, 0),     fila(21, 1.0f, 8800, 46, 24000, 20000),
             fila(21, 0.8f, 9900, 51, 23000, 23000), fila(21, 0.9f, 9300, 48, 21000, 22000)};
  return t;
}

TEST(SeriesBarrido, OneCurvePerDepthAgainstTheSpan) {
  const std::vector<Serie> panc = SeriesPorCanto(tabla(), GraficoBarrido::Panc);
  ASSERT_EQ(panc.size(), 3u);
  EXPECT_EQ(panc[0].canto, 0.8f);
  EXPECT_EQ(panc[1].canto, 0.9f);
  EXPECT_EQ(panc[2].canto, 1.0f);
  using P = std::vector<std::pair<float, float>>;
  EXPECT_EQ(panc[0].puntos, (P{{20, 9000}, {21, 9900}}));
  EXPECT_EQ(panc[2].puntos, (P{{20, 8000}, {21, 8800}}));
  EXPECT_EQ(SeriesPorCanto(tabla(), GraficoBarrido::Cordones)[1].puntos, (P{{20, 44}, {21, 48}}));

  // Mu / MAXMOM; the row with MAXMOM = 0 has no margin.
  const std::vector<Serie> margen = SeriesPorCanto(tabla(), GraficoBarrido::Margen);
  // Depth 1.0 loses its point at span 20 but keeps its curve, thanks to the row at span 21: 24000
  // / 20000 = 1.2.
  ASSERT_EQ(margen.size(), 3u);
  EXPECT_EQ(margen[0].puntos, (P{{20, 1.1f}, {21, 1.0f}}));
  EXPECT_EQ(margen[2].puntos, (P{{21, 1.2f}}));

  EXPECT_TRUE(SeriesPorCanto(tabla(), GraficoBarrido::Mapa).empty());
  EXPECT_TRUE(SeriesPorCanto(tabla(), GraficoBarrido::Lambda).empty());  // not a lambda table
  EXPECT_EQ(GraficosDeTabla(tabla()).size(), 4u);

  TablaResultados l;
  l.lambda = true;
  // A lambda row is just span, depth and lambda. Depth 0.9 appears at one span only, so its curve
  // has a single point.
  l.filas = {{20, 0.8f, 0.31f}, {20, 0.9f, 0.3f}, {21, 0.8f, 0.33f}};
  EXPECT_EQ(GraficosDeTabla(l), std::vector<GraficoBarrido>{GraficoBarrido::Lambda});
  const std::vector<Serie> lambda = SeriesPorCanto(l, GraficoBarrido::Lambda);
  ASSERT_EQ(lambda.size(), 2u);
  EXPECT_EQ(lambda[0].puntos, (P{{20, 0.31f}, {21, 0.33f}}));
  EXPECT_EQ(lambda[1].puntos, (P{{20, 0.3f}}));
}

TEST(SeriesBarrido, MapCellsSitAtTheirSpanAndDepth) {
  const Mapa m = CeldasMapa(tabla());
  EXPECT_EQ(m.luces, (std::vector<float>{20, 21}));
  EXPECT_EQ(m.cantos, (std::vector<float>{0.8f, 0.9f, 1.0f}));
  ASSERT_EQ(m.celdas.size(), 6u);
  // Cells follow the row order, so cell 1 is the row of span 20 and depth 0.9.
  EXPECT_EQ(m.celdas[1].luz, 0);
  EXPECT_EQ(m.celdas[1].canto, 1);
  EXPECT_EQ(m.celdas[1].fallo, "SC");
  // The fourth row is span 21 with depth 1.0. It comes first in its span, yet its depth index is 2
  // because the axis is sorted.
  EXPECT_EQ(m.celdas[3].luz, 1);
  EXPECT_EQ(m.celdas[3].canto, 2);
  EXPECT_EQ(m.celdas[3].fallo, "");
  EXPECT_EQ(m.celdas[4].canto, 0);
}

}  // namespace
