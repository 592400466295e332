// The drawing read back from its SVG: every span, support, segment, joint and tendon
// where the data put it, the tendons against the parabolas worked out by hand, the
// cross-sections with the proportions of their data, and a deck cut short by an error.
#include "visor/tablero/dibujo_tablero.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace kavor::tablero {
namespace {

// One element of the SVG with its attributes.
struct Elemento {
  std::string nombre;
  std::map<std::string, std::string> atributos;
  double num(const std::string& a) const { return std::stod(atributos.at(a)); }
  std::string at(const std::string& a) const {
    const auto it = atributos.find(a);
    return it == atributos.end() ? "" : it->second;
  }
};

std::vector<Elemento> elementos(const std::string& svg, const std::string& clase) {
  std::vector<Elemento> out;
  static const std::regex etiqueta(R"(<(\w+)\s([^>]*)>)"), atributo(R"(([\w-]+)="([^"]*)\")");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), etiqueta); it != std::sregex_iterator(); ++it) {
    Elemento e{(*it)[1], {}};
    const std::string attrs = (*it)[2];
    for (auto a = std::sregex_iterator(attrs.begin(), attrs.end(), atributo); a != std::sregex_iterator(); ++a)
      e.atributos[(*a)[1]] = (*a)[2];
    if (e.at("class") == clase) out.push_back(e);
  }
  return out;
}

std::vector<std::pair<double, double>> puntos(const std::string& lista) {
  std::vector<std::pair<double, double>> out;
  std::istringstream in(lista);
  std::string par;
  while (in >> par) {
    const auto coma = par.find(',');
    out.emplace_back(std::stod(par.substr(0, coma)), std::stod(par.substr(coma + 1)));
  }
  return out;
}

// The slab of the examples: 8 m by 1 m.
SeccionTipo losa8x1() { return {8.0f, 0.666667f, 0.5f, -0.5f, 8.0f}; }

// examples/ps-one-span: one span of 25 m, one parabola from -0.5 at both ends down to
// -0.88 at mid-span, tensioned from both ends.
Tablero unVano() {
  Tablero t;
  t.titulo = "LOSA PRETENSADA DE UN VANO DE 25 M";
  t.opcion = 3;
  t.clase = 2;
  t.netapas = 1;
  t.vanos = {{25.0f, {{1, 25.0f}}}};
  t.tipos = {losa8x1()};
  Etapa e1{{{0.0f, 25.0f}}, true, {{1, 1, 1, 3, {{0.0f, -0.5f, 0.0f, -0.88f, 12.5f, 25.0f, -0.5f, 25.0f}}}}, {}};
  Etapa final{{}, true, {}, {}};
  t.etapas = {e1, final};
  return t;
}

// examples/ps-three-stage-opt4: 20 + 25 + 20 m cast span by span with joints at 25 and
// 49 m, one new group a stage with its adopted force.
Tablero tresEtapas() {
  Tablero t;
  t.titulo = "LOSA PRETENSADA 20+25+20 M EN TRES ETAPAS";
  t.opcion = 4;
  t.clase = 2;
  t.netapas = 3;
  t.vanos = {{20.0f, {{1, 20.0f}}}, {25.0f, {{1, 25.0f}}}, {20.0f, {{1, 20.0f}}}};
  t.tipos = {losa8x1()};
  t.etapas = {
      {{{0.0f, 25.0f}}, true,
       {{1, 1, 2, 2, {{0.0f, -0.5f, 0.0f, -0.85f, 8.0f, 18.0f, -0.15f, 20.0f}, {0.0f, -0.15f, 2.5f, -0.5f, 5.0f, 5.0f, -0.5f, 5.0f}}}},
       {1700.0f}},
      {{{25.0f, 49.0f}}, true,
       {{2, 2, 3, 2, {{5.0f, -0.5f, 7.5f, -0.85f, 12.5f, 22.5f, -0.15f, 25.0f}, {0.0f, -0.15f, 2.0f, -0.5f, 4.0f, 4.0f, -0.5f, 4.0f}}}},
       {1800.0f}},
      {{{49.0f, 65.0f}}, true, {{3, 3, 3, 2, {{4.0f, -0.5f, 6.0f, -0.85f, 12.0f, 20.0f, -0.5f, 20.0f}}}}, {1500.0f}},
      {{}, true, {}, {}},
  };
  return t;
}

// examples/rc-three-span: 16 + 20 + 16 m, a solid type 1 over the piers and a voided
// type 2 of the same depth between them.
Tablero armado() {
  Tablero t;
  t.titulo = "LOSA ARMADA ALIGERADA";
  t.opcion = 3;
  t.netapas = 3;
  t.vanos = {{16.0f, {{2, 14.4f}, {1, 16.0f}}}, {20.0f, {{1, 2.0f}, {2, 18.0f}, {1, 20.0f}}}, {16.0f, {{1, 1.6f}, {2, 16.0f}}}};
  t.tipos = {{8.0f, 0.426667f, 0.40f, -0.40f, 10.0f}, {6.4292f, 0.402123f, 0.40f, -0.40f, 10.0f}};
  t.etapas = {{{{0.0f, 20.0f}}, false, {}, {}}, {{{20.0f, 39.2f}}, false, {}, {}}, {{{39.2f, 52.0f}}, false, {}, {}}};
  return t;
}

// The scale of an elevation read back from the drawing: the first and the last
// support's x, and the top fibre's y; metres per pixel follow from the deck's length.
struct Escala {
  double x0, porMetro, yArriba, porMetroVertical;
};

Escala escalaDe(const std::string& svg, double longitud) {
  const auto apoyos = elementos(svg, "apoyo");
  const auto fibra = elementos(svg, "fibra-superior");
  const auto tramos = elementos(svg, "tramo");
  EXPECT_GE(apoyos.size(), 2u);
  EXPECT_EQ(fibra.size(), 1u);
  EXPECT_FALSE(tramos.empty());
  const double x0 = puntos(apoyos.front().at("points"))[0].first;
  const double xn = puntos(apoyos.back().at("points"))[0].first;
  // Every segment of these decks is 1 m deep (8 m x 1 m) or all are of one depth.
  return {x0, (xn - x0) / longitud, fibra[0].num("y1"), tramos[0].num("height")};
}

TEST(DibujoTablero, SpansAndSupportsStandWhereTheDataPutThem) {
  const Tablero t = tresEtapas();
  const std::string svg = dibujarTablero(t);
  const Escala e = escalaDe(svg, 65.0);
  const auto apoyos = elementos(svg, "apoyo");
  ASSERT_EQ(apoyos.size(), 4u);
  const double x[] = {0, 20, 45, 65};
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    const auto p = puntos(apoyos[k].at("points"));
    EXPECT_NEAR(p[0].first, e.x0 + x[k] * e.porMetro, 0.011);
    // The apex touches the soffit: 1 m under the top fibre.
    EXPECT_NEAR(p[0].second, e.yArriba + e.porMetroVertical, 0.011);
  }
  // The span dimensions run from support to support.
  const auto vanos = elementos(svg, "vano");
  EXPECT_EQ(vanos.size(), 3u);
  EXPECT_NE(svg.find("Vano 2: 25,00 m"), std::string::npos);
  EXPECT_NE(svg.find("Opción 4 · pretensado, clase 2 · 3 vanos, 65,00 m · 3 etapas constructivas"), std::string::npos);
}

TEST(DibujoTablero, SegmentsTakeTheirTypeAndTheirEnds) {
  const Tablero t = armado();
  const std::string svg = dibujarTablero(t);
  const Escala e = escalaDe(svg, 52.0);
  const auto tramos = elementos(svg, "tramo");
  // Global start, end and type of every segment of the data.
  const struct {
    double desde, hasta;
    int tipo;
  } esperados[] = {{0, 14.4, 2}, {14.4, 16, 1}, {16, 18, 1}, {18, 34, 2}, {34, 36, 1}, {36, 37.6, 1}, {37.6, 52, 2}};
  ASSERT_EQ(tramos.size(), std::size(esperados));
  for (std::size_t k = 0; k < tramos.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_NEAR(tramos[k].num("x"), e.x0 + esperados[k].desde * e.porMetro, 0.011);
    EXPECT_NEAR(tramos[k].num("width"), (esperados[k].hasta - esperados[k].desde) * e.porMetro, 0.011);
    EXPECT_EQ(std::stoi(tramos[k].at("data-tipo")), esperados[k].tipo);
    EXPECT_EQ(tramos[k].at("fill"), esperados[k].tipo == 1 ? tramos[1].at("fill") : tramos[0].at("fill"));
  }
  EXPECT_NE(tramos[0].at("fill"), tramos[1].at("fill"));
  // A reinforced-concrete deck has no tendon strip.
  EXPECT_TRUE(elementos(svg, "tendon").empty());
  EXPECT_EQ(svg.find("Tendones"), std::string::npos);
}

TEST(DibujoTablero, JointsStandWhereThePhasesMeet) {
  for (const auto& [t, longitud, juntas] :
       {std::tuple{tresEtapas(), 65.0, std::vector<double>{25, 49}},
        std::tuple{armado(), 52.0, std::vector<double>{20, 39.2}}, std::tuple{unVano(), 25.0, std::vector<double>{}}}) {
    SCOPED_TRACE(t.titulo);
    const std::string svg = dibujarTablero(t);
    const Escala e = escalaDe(svg, longitud);
    const auto lineas = elementos(svg, "junta");
    ASSERT_EQ(lineas.size(), juntas.size());
    for (std::size_t k = 0; k < juntas.size(); ++k) {
      EXPECT_NEAR(lineas[k].num("x1"), e.x0 + juntas[k] * e.porMetro, 0.011);
      EXPECT_EQ(lineas[k].at("x1"), lineas[k].at("x2"));
      // It runs through the elevation, from above the top fibre down through the stages.
      EXPECT_LT(lineas[k].num("y1"), e.yArriba);
      EXPECT_GT(lineas[k].num("y2"), e.yArriba + e.porMetroVertical);
    }
    // Every phase of every stage, from its start to its end.
    const auto fases = elementos(svg, "fase");
    ASSERT_EQ(fases.size(), std::size_t(t.netapas));
    for (std::size_t k = 0; k < fases.size(); ++k) {
      EXPECT_NEAR(fases[k].num("x"), e.x0 + t.etapas[k].fases[0].xInicio * e.porMetro, 0.011);
      EXPECT_NEAR(fases[k].num("width"), (t.etapas[k].fases[0].xFin - t.etapas[k].fases[0].xInicio) * e.porMetro, 0.011);
    }
  }
  EXPECT_NE(dibujarTablero(tresEtapas()).find("junta 49,00"), std::string::npos);
}

// A tendon's level at global abscissa x in the drawing, read back in metres.
double nivelLeido(double yPx, const Escala& e, double yArriba) { return -(yPx - yArriba) / e.porMetroVertical; }

TEST(DibujoTablero, TendonsFollowTheParabolasOfTheirLayout) {
  // One parabola over 25 m: e(x) = -0.88 + 0.38·((x - 12.5)/12.5)².
  {
    const std::string svg = dibujarTablero(unVano());
    const Escala e = escalaDe(svg, 25.0);
    const auto tendones = elementos(svg, "tendon");
    ASSERT_EQ(tendones.size(), 1u);
    const auto p = puntos(tendones[0].at("points"));
    ASSERT_GE(p.size(), 100u);
    // The strip's top fibre: the level of the first point is -0.5.
    const double yArriba = p.front().second - 0.5 * e.porMetroVertical;
    EXPECT_NEAR(p.front().first, e.x0, 0.011);
    EXPECT_NEAR(p.back().first, e.x0 + 25 * e.porMetro, 0.011);
    int comprobados = 0;
    for (const auto& [xp, yp] : p) {
      const double x = (xp - e.x0) / e.porMetro, u = (x - 12.5) / 12.5;
      EXPECT_NEAR(nivelLeido(yp, e, yArriba), -0.88 + 0.38 * u * u, 2e-3) << "x = " << x;
      ++comprobados;
    }
    EXPECT_EQ(comprobados, int(p.size()));
    // A few points by hand: 0 m, a quarter and the middle of the span.
    const auto en = [&](double x) {
      for (const auto& [xp, yp] : p)
        if (std::abs((xp - e.x0) / e.porMetro - x) < 1e-3) return nivelLeido(yp, e, yArriba);
      ADD_FAILURE() << "no point at " << x;
      return 0.0;
    };
    EXPECT_NEAR(en(6.25), -0.785, 2e-3);
    EXPECT_NEAR(en(12.5), -0.88, 2e-3);
    EXPECT_NEAR(en(25.0), -0.5, 2e-3);
  }
  // Three arcs in span 1 of the staged deck (no arc 1: XINF1 = XINIC = 0):
  // arc 2 from 0 to 8 m, e = -0.85 + 0.35/64·(x - 8)²;
  // arc 3 from 8 to 18 m, e = -0.85 + 0.7/120·(x - 8)²;
  // arc 4 from 18 to 20 m, e = -0.15 - 0.7/24·(x - 20)².
  {
    const Tablero t = tresEtapas();
    const std::string svg = dibujarTablero(t);
    const Escala e = escalaDe(svg, 65.0);
    std::vector<Elemento> grupo1;
    for (const auto& el : elementos(svg, "tendon"))
      if (el.at("data-grupo") == "1") grupo1.push_back(el);
    ASSERT_EQ(grupo1.size(), 2u);  // spans 1 and 2 of stage 1
    EXPECT_EQ(grupo1[0].at("data-etapa"), "1");
    EXPECT_EQ(grupo1[0].at("data-vano"), "1");
    const auto p = puntos(grupo1[0].at("points"));
    const double yArriba = p.front().second - 0.5 * e.porMetroVertical;
    const auto mano = [](double x) {
      if (x <= 8) return -0.85 + 0.35 / 64 * (x - 8) * (x - 8);
      if (x <= 18) return -0.85 + 0.7 / 120 * (x - 8) * (x - 8);
      return -0.15 - 0.7 / 24 * (x - 20) * (x - 20);
    };
    for (const auto& [xp, yp] : p) {
      const double x = (xp - e.x0) / e.porMetro;
      EXPECT_NEAR(nivelLeido(yp, e, yArriba), mano(x), 2e-3) << "x = " << x;
    }
    EXPECT_NEAR(mano(4), -0.7625, 1e-9);
    EXPECT_NEAR(mano(19), -0.15 - 0.7 / 24, 1e-9);
    // Span 2 of group 1 ends at the joint, 5 m into the span (25 m), at the centroid.
    const auto q = puntos(grupo1[1].at("points"));
    EXPECT_NEAR(q.front().first, e.x0 + 20 * e.porMetro, 0.011);
    EXPECT_NEAR(q.back().first, e.x0 + 25 * e.porMetro, 0.011);
    EXPECT_NEAR(nivelLeido(q.back().second, e, yArriba), -0.5, 2e-3);
    // Group 2 starts at that joint in stage 2; group 3 at the next one in stage 3.
    for (const auto& [grupo, etapa, desde] : {std::tuple{"2", "2", 25.0}, std::tuple{"3", "3", 49.0}}) {
      bool visto = false;
      for (const auto& el : elementos(svg, "tendon")) {
        if (el.at("data-grupo") != grupo || visto) continue;
        visto = true;
        EXPECT_EQ(el.at("data-etapa"), etapa);
        EXPECT_NEAR(puntos(el.at("points")).front().first, e.x0 + desde * e.porMetro, 0.011);
      }
      EXPECT_TRUE(visto) << grupo;
    }
    // Tensioned from the far end: the live anchorage at the joint, the dead one at the
    // abutment; the adopted force in the legend.
    const auto activos = elementos(svg, "anclaje-activo"), pasivos = elementos(svg, "anclaje-pasivo");
    ASSERT_EQ(activos.size(), 3u);
    ASSERT_EQ(pasivos.size(), 3u);
    EXPECT_NEAR(activos[0].num("cx"), e.x0 + 25 * e.porMetro, 0.011);
    EXPECT_NEAR(pasivos[0].num("cx"), e.x0, 0.011);
    EXPECT_NE(svg.find("fuerza adoptada en el anclaje 1700,0 T"), std::string::npos);
    EXPECT_NE(svg.find("Tendones tesados en la situación final"), std::string::npos);
  }
}

TEST(DibujoTablero, CrossSectionsKeepTheProportionsOfTheirData) {
  Tablero t = armado();
  t.tipos.push_back({7.2f, 0.55f, 0.42f, -0.48f, 10.0f});  // centroid above mid-depth
  const std::string svg = dibujarTablero(t);
  const auto rects = elementos(svg, "seccion-tipo");
  const auto cdg = elementos(svg, "centro-gravedad");
  ASSERT_EQ(rects.size(), 3u);
  ASSERT_EQ(cdg.size(), 3u);
  const double escala = rects[0].num("height") / 0.8;  // one scale for all
  for (std::size_t k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    const SeccionTipo& s = t.tipos[k];
    const double h = s.vsup - s.vinf;
    EXPECT_NEAR(rects[k].num("height"), h * escala, 0.011);
    EXPECT_NEAR(rects[k].num("width"), s.area / h * escala, 0.011);  // the same area
    EXPECT_NEAR(cdg[k].num("y1") - rects[k].num("y"), s.vsup * escala, 0.011);
  }
  EXPECT_NE(svg.find("rectángulo equivalente"), std::string::npos);
  EXPECT_NE(svg.find("el contorno real no está en los datos"), std::string::npos);
  EXPECT_NE(svg.find("A = 6,4292 m²"), std::string::npos);
  EXPECT_NE(svg.find("V.INF = −0,480 m"), std::string::npos);
}

TEST(DibujoTablero, ADeckCutShortIsDrawnAsFarAsItWasRead) {
  // Read up to the section types: the spans and stages are drawn, the types are not
  // known, and the error is said.
  Tablero t = tresEtapas();
  t.tipos.clear();
  t.etapas.resize(2);
  t.etapas[1].tendonesLeidos = false;
  t.etapas[1].grupos.clear();
  t.error = "kavor.dat, línea 8, registro \"sección tipo 1\", campo VINF(1): se esperaba un número real, se encontró \"x\"";
  const std::string svg = dibujarTablero(t);
  EXPECT_EQ(elementos(svg, "apoyo").size(), 4u);
  EXPECT_TRUE(elementos(svg, "tramo").empty());
  EXPECT_EQ(elementos(svg, "junta").size(), 2u);
  EXPECT_NE(svg.find("Dibujo hasta el primer error"), std::string::npos);
  EXPECT_NE(svg.find("se encontró &quot;x&quot;"), std::string::npos);
  // No depth is known: no vertical scale is claimed.
  EXPECT_NE(svg.find("no se leyó ninguna sección tipo, así que no hay cantos"), std::string::npos);
  EXPECT_EQ(svg.find("escala vertical"), std::string::npos);
  // A span whose length was refused (left 0) is said to be so.
  t.vanos[2].luz = 0.0f;
  EXPECT_NE(dibujarTablero(t).find("Vano 3: luz 0,00 m, no válida"), std::string::npos);
  // Nothing read past the title: a drawing with the title and the error.
  Tablero vacio;
  vacio.titulo = "SOLO EL TITULO";
  vacio.error = "kavor.dat, línea 2: fin del archivo";
  const std::string solo = dibujarTablero(vacio);
  EXPECT_NE(solo.find("SOLO EL TITULO"), std::string::npos);
  EXPECT_NE(solo.find("</svg>"), std::string::npos);
  EXPECT_TRUE(elementos(solo, "apoyo").empty());
}

TEST(DibujoTablero, NumbersTakeADecimalComma) {
  const struct {
    double valor;
    int decimales;
    const char* texto;
  } casos[] = {{-0.85, 2, "\u22120,85"}, {0.0, 2, "0,00"}, {-0.001, 2, "0,00"}, {1700, 1, "1700,0"},
               {65, 2, "65,00"},        {0.666667, 5, "0,66667"}, {3, 0, "3"},
               {std::numeric_limits<double>::infinity(), 3, "—"}, {-std::numeric_limits<double>::infinity(), 3, "—"},   {std::nan(""), 2, "—"}};
  for (const auto& c : casos) EXPECT_EQ(textoNumero(c.valor, c.decimales), c.texto) << c.valor;
}

}  // namespace
}  // namespace kavor::tablero
