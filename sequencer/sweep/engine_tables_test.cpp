/*
 * Checks the table readers against files built in temporary folders. Small builders write each
 * table in the engine's layout, and the tests read them back, sometimes altered, cut short or
 * absent. The first two tests carry the tables on into the force design, and the first also into
 * the ultimate check, so a column read into the wrong place would show in the final figures as
 * well as in the cell checks.
 */
#include "sequencer/sweep/engine_tables.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "sequencer/design/envelope.h"
#include "sequencer/design/force.h"
#include "sequencer/sections/ultimate.h"
#include "sequencer/tests/temp_folder.h"

namespace {

// Text beyond 255 characters would be cut by snprintf, so long tables are joined from short
// pieces, a row or a cell at a time.
std::string format(const char* f, auto... values) {
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, f, values...);
  return buffer;
}

struct Row7 {
  int span, section;
  float m[7];
};

// The engine's side tables in their written layouts.
std::string momentac(float PSI1, float PSI2, int n, int ns, float L, const std::vector<Row7>& rows) {
  std::string t = " PSI1\n" + format(" %g\n", PSI1) + " PSI2\n" + format(" %g\n", PSI2) +
                  " VANOS\n" + format(" %d\n", n);
  // One length line per span, which the reader must step over to reach the next label; n = 0
  // writes none.
  for (int i = 0; i < n; ++i) t += format(" %g\n", L);
  t += " SECCIONES DE CONTROL\n" + format(" %d\n", ns) +
       "Vano, Sec.Control, PP, CM, T, SC+, SC-, Carro+, Carro-\n";
  for (const Row7& r : rows) {
    t += format("%3d %3d ", r.span, r.section);
    // Every moment takes a space and 11 characters, a width the malformed-table test relies on
    // when it overwrites one cell.
    for (float v : r.m) t += format(" %11.3f", v);
    t += "\n";
  }
  return t;
}

// The section of the design examples has I = 1.08865, one decimal more than the
// engine's F11.4 field gives; the free-format reader takes either.
std::string geom(int n, int ns, float A, float I, float vsup, float vinf) {
  std::string t = " VANO, SECCION, AREA, INERCIA, VSUP, VINF\n";
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= ns; ++j)
      t += format("%3d %3d %11.4f %11.5f %11.4f %11.4f \n", i, j, A, I, vsup, vinf);
  return t;
}

// `blocks` identical blocks, as the engine writes one per hypothesis.
std::string trazado(int n, int ns, const std::vector<float>& e, int blocks) {
  std::string t = "VANO   SECCION   TRAZADO\n";
  // e holds one value per row, span by span: with ns = 3, span 2, section 1 is e[3]. A list that
  // is too short throws from at() instead of writing a wrong table.
  for (int b = 0; b < blocks; ++b)
    for (int i = 1; i <= n; ++i)
      for (int j = 1; j <= ns; ++j)
        t += format("   %3d     %3d   %10.3f\n", i, j, e.at((i - 1) * ns + (j - 1)));
  return t;
}

std::string hipret(int n, int ns, auto value) {
  std::string t = " VANO   SECCION   MOMHIPINI\n";
  // value(i, j) must give a floating-point number, as the result goes to a %f conversion.
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= ns; ++j) t += format("%3d     %3d    %12.5f\n", i, j, value(i, j));
  return t;
}

std::string perdidas(int n, int ns, float PANC, float PINI, float PINF) {
  std::string t = "VANO SECCION          ABCISA       PANC              PINI         PINF\n";
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= ns; ++j)
      t += format("%3d%8d   %12.2f  %12.2f      %12.2f  %12.2f\n", i, j, 10.0 * (j - 1), PANC, PINI, PINF);
  return t;
}

TEST(LeerTablas, OneSpanDesignFromTheEngineTables) {
  // Midspan: G = 6000, SC+ + Carro+ = 7500; PSI1 = 0.8 and PSI2 = 0.4 give MD = 12000 and
  // Mc = 9000 over the default section with the tendon 0.5 m under its centroid.
  TempFolder f;
  // G = 4000 + 2000 and the live load is 5000 + 2500, so MD = 6000 + 0.8·7500 = 12000 and Mc =
  // 6000 + 0.4·7500 = 9000.
  f.write("MOMENTAC.TXT", momentac(0.8f, 0.4f, 1, 3, 20,
                                   {{1, 1, {}}, {1, 2, {4000, 2000, 0, 5000, -1000, 2500, -500}}, {1, 3, {}}}));
  // Written in lower case on purpose: the reader asks for GEOM.TXT and must still find it.
  f.write("geom.txt", geom(1, 3, 8.5131f, 1.08865f, 0.498f, 0.702f));
  f.write("TRAZADO.TXT", trazado(1, 3, {0, -0.5f, 0}, 3));

  const auto read = Dimensionado::LeerTablasPaso(f.path(), 1);
  ASSERT_TRUE(read.ok) << read.error;
  const auto& m = read.tablas.momentos;
  EXPECT_EQ(m.PSI1, 0.8f);
  EXPECT_EQ(m.n, 1);
  EXPECT_EQ(m.ns, 3);
  EXPECT_EQ(m.Momentos(1, 2, 6), 2500.0f);
  EXPECT_EQ(m.Combinaciones(1, 2, 3), 12000.0f);
  EXPECT_EQ(read.tablas.Trazado(1, 2, 1), -0.5f);
  ASSERT_EQ(read.tablas.geom.size(), 3u);
  // The float 0.702f is written as 0.7020 and parsed again, so it equals the double 0.702 only if
  // no float step lies between.
  EXPECT_EQ(read.tablas.geom[2].values.vinf, 0.702);  // held in double, as read

  const auto env = Dimensionado::CalcularEnvolvente(m.Combinaciones);
  const auto force = Dimensionado::CalcularFuerza(1, read.tablas, env, 0.0f);
  ASSERT_TRUE(force.ok) << force.error;
  EXPECT_NEAR(force.Panc, 17520.87, 0.005);
  EXPECT_EQ(force.Vaina, -1);

  // The ultimate check of the same step: the largest design moment is 1.35·6000 +
  // 1.5·7500 = 19350 at midspan. The force needs 17520.87/(1395·0.14) = 89.7, so 90
  // strands, worth 17686.15 kN·m; each bar adds about 228: 8 bars give 19507.82.
  const auto elu = Secciones::ComprobarELU(12, 0.2f, 3, 5.207277, force.Panc, force.FCK,
                                           force.seccion, m.Momentos, read.tablas.Trazado);
  ASSERT_TRUE(elu.ok) << elu.error;
  EXPECT_EQ(elu.MAXMOM, 19350.0f);
  EXPECT_EQ(std::tuple(elu.iMax, elu.jMax), std::tuple(1, 2));
  EXPECT_EQ(elu.nStrands, 90);
  // Seven bars would reach only about 17686 + 7·228 = 19282, short of 19350, so the eighth is
  // needed.
  EXPECT_EQ(elu.nBars, 8);
  EXPECT_NEAR(elu.Mu, 19507.82, 0.01);
  EXPECT_EQ(elu.FalloELU, 0);
}

TEST(LeerTablas, TwoSpanTablesWithLossesAndHyperstatics) {
  TempFolder f;
  const Row7 support{0, 0, {-10000, -5000, 0, 0, 0, 0, 0}};
  const Row7 mid{0, 0, {3000, 1000, 0, 0, 0, 0, 0}};
  // Symmetric about the middle support: the moments are zero at both ends, and (1, 3) and (2, 1)
  // are the two sides of the support. The zero positions in mid and support are placeholders.
  std::vector<Row7> rows = {{1, 1, {}}, mid, support, support, mid, {2, 3, {}}};
  int k = 0;
  // Numbers the rows span by span, the order LeerMomentos insists on; k = 3 becomes (2, 1).
  for (int i = 1; i <= 2; ++i)
    for (int j = 1; j <= 3; ++j) rows[k].span = i, rows[k].section = j, ++k;
  f.write("MOMENTAC.TXT", momentac(0.6f, 0.2f, 2, 3, 25, rows));
  f.write("GEOM.TXT", geom(2, 3, 8.5131f, 1.08865f, 0.498f, 0.702f));
  f.write("TRAZADO.TXT", trazado(2, 3, {-0.498f, -0.55f, 0.35f, 0.35f, -0.55f, -0.498f}, 6));
  f.write("PERDIDAS.TXT", perdidas(2, 3, 20000.4f, 18000, 15000));
  f.write("HIPRET.TXT", hipret(2, 3, [](int i, int j) { return 0.0f * i * j; }));

  const auto read = Dimensionado::LeerTablasPaso(f.path(), 2);
  ASSERT_TRUE(read.ok) << read.error;
  ASSERT_EQ(read.tablas.perdidas.size(), 6u);
  EXPECT_EQ(read.tablas.perdidas[0].PANC, 20000);  // read as a whole number
  EXPECT_EQ(read.tablas.hipret.size(), 6u);
  const auto force = Dimensionado::CalcularFuerza(
      2, read.tablas, Dimensionado::CalcularEnvolvente(read.tablas.momentos.Combinaciones), 0.0f);
  ASSERT_TRUE(force.ok) << force.error;
  EXPECT_NEAR(force.firstEffectiveForce, 10171.83, 0.005);
  // 18000/20000 keeps 0.9 and 15000/18000 keeps 5/6, together 0.75, and 10171.83/0.75 gives this
  // force.
  EXPECT_NEAR(force.Panc, 13562.45, 0.01);  // losses of 10 % and 1/6
}

TEST(LeerLambda, RowOfSpan1sLastSectionWhateverTheSectionCount) {
  // With 51 sections it is line 52 of the file.
  TempFolder f51;
  // Span 2 holds -1 throughout, so a row taken from the wrong span cannot pass for the right one.
  f51.write("HIPRET.TXT", hipret(2, 51, [](int i, int j) { return i == 1 ? 0.01f * j : -1.0f; }));
  auto l = Secuenciador::LeerLambda(f51.path());
  ASSERT_TRUE(l.ok) << l.error;
  // Exact equality works because the value passes through text with five decimals: 0.51000 is read
  // back as the float nearest 0.51.
  EXPECT_EQ(l.lambda, 0.51f);
  // With 31 sections line 52 is span 2, section 20; the support is span 1, section 31.
  TempFolder f31;
  f31.write("hipret.txt", hipret(2, 31, [](int i, int j) { return i == 1 ? 0.01f * j : -1.0f; }));
  l = Secuenciador::LeerLambda(f31.path());
  ASSERT_TRUE(l.ok) << l.error;
  EXPECT_EQ(l.lambda, 0.31f);
}

TEST(LeerLambda, IncompleteTablesAreReported) {
  TempFolder f;
  // Both rows are readable, so the table itself loads; the gap is caught by the search for the
  // support row.
  f.write("HIPRET.TXT", " VANO   SECCION   MOMHIPINI\n  1       1         0.00000\n  1       3         0.20000\n");
  EXPECT_FALSE(Secuenciador::LeerLambda(f.path()).ok);  // section 2 missing
  // A heading alone loads as an empty list, which must still not yield a lambda.
  f.write("HIPRET.TXT", " VANO   SECCION   MOMHIPINI\n");
  EXPECT_FALSE(Secuenciador::LeerLambda(f.path()).ok);
  f.write("HIPRET.TXT", " VANO   SECCION   MOMHIPINI\n  1       1 ************\n");
  const auto l = Secuenciador::LeerLambda(f.path());
  EXPECT_FALSE(l.ok);
  EXPECT_NE(l.error.find("HIPRET.TXT, línea 2"), std::string::npos) << l.error;
  TempFolder none;
  EXPECT_FALSE(Secuenciador::LeerLambda(none.path()).ok);
}

TEST(LeerFallo, FirstFourVerdicts) {
  TempFolder f;
  // Six numbers, of which the last two must be left alone.
  f.write("FALLO.TXT", " 0\n -1\n 0\n -1\n 0\n 0\n");
  const auto v = Secuenciador::LeerFallo(f.path());
  ASSERT_TRUE(v.ok) << v.error;
  EXPECT_EQ(v.verdicts, (std::array<int, 4>{0, -1, 0, -1}));
  // With three numbers the fourth read fails, and so does the whole call.
  f.write("FALLO.TXT", " 0\n -1\n 0\n");
  EXPECT_FALSE(Secuenciador::LeerFallo(f.path()).ok);
}

TEST(LeerFilaPerdidas, ForcesAtTheRowOfTheLargestMoment) {
  TempFolder f;
  f.write("PERDIDAS.TXT", perdidas(2, 3, 20000, 18740.5f, 16022.25f));
  const auto row = Secuenciador::LeerFilaPerdidas(f.path(), 2, 2);
  ASSERT_TRUE(row.ok) << row.error;
  // Both forces are exact in binary and in two decimals, so they survive the trip through text
  // unchanged.
  EXPECT_EQ(row.PINI, 18740.5f);
  EXPECT_EQ(row.PINF, 16022.25f);
  // The table has spans 1 and 2 only, so the search ends without a match.
  EXPECT_FALSE(Secuenciador::LeerFilaPerdidas(f.path(), 3, 1).ok);
}

TEST(LeerMomentos, MalformedTablesAreReported) {
  const std::string good =
      momentac(0.6f, 0.2f, 1, 2, 20, {{1, 1, {1, 2, 3, 4, 5, 6, 7}}, {1, 2, {1, 2, 3, 4, 5, 6, 7}}});
  // Cutting 20 characters takes the newline, the 12 of the last cell and the end of the one
  // before, leaving 7 of 9 values in the last row. The asterisks replace one whole cell, six
  // spaces and 7.000. The swapped rows put (1, 2) where (1, 1) is due, the stray 0.6 stands where
  // PSI1 is expected, and 0 spans falls outside 1..10.
  struct Case {
    const char* what;
    std::string text;
  } cases[] = {
      {"truncated", good.substr(0, good.size() - 20)},
      {"a moment too wide for its field",
       momentac(0.6f, 0.2f, 1, 2, 20, {{1, 1, {1, 2, 3, 4, 5, 6, 7}}, {1, 2, {1, 2, 3, 4, 5, 6, 7}}})
           .replace(good.rfind("7.000") - 6, 11, "***********")},
      {"rows out of order",
       momentac(0.6f, 0.2f, 1, 2, 20, {{1, 2, {1, 2, 3, 4, 5, 6, 7}}, {1, 1, {1, 2, 3, 4, 5, 6, 7}}})},
      {"no label", std::string(" 0.6\n") + good},
      {"no spans", momentac(0.6f, 0.2f, 0, 2, 20, {})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder f;
    f.write("MOMENTAC.TXT", c.text);
    const auto r = Dimensionado::LeerMomentos(f.path());
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("MOMENTAC.TXT"), std::string::npos) << r.error;
  }
  // The unaltered text must load, which shows that the cases above fail because of their changes.
  TempFolder ok;
  ok.write("MOMENTAC.TXT", good);
  EXPECT_TRUE(Dimensionado::LeerMomentos(ok.path()).ok);
  TempFolder none;
  EXPECT_FALSE(Dimensionado::LeerMomentos(none.path()).ok);
}

TEST(LeerTrazado, OnlyTheFirstBlockIsReadAndAShortOneIsReported) {
  TempFolder f;
  f.write("TRAZADO.TXT", trazado(1, 3, {0, -0.5f, 0}, 1));
  const auto r = Dimensionado::LeerTrazado(f.path(), 1, 3);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.Trazado(1, 2, 1), -0.5f);
  // Two spans of three sections need six rows and the file has three, so the fourth record is
  // missing.
  EXPECT_FALSE(Dimensionado::LeerTrazado(f.path(), 2, 3).ok);
}

}  // namespace
