// The data check (option 1) of a two-span deck with three section types and several
// segments per span: the whole report, written by hand from the layouts of the
// header, the echo and the section-type table. The section properties were worked out
// separately (radius of gyration sqrt(I/A), efficiency -r^2/(vsup*vinf)).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/testing/run_fixture.h"
#include "engine/driver/run_sequence.h"

namespace kavor {
namespace {


// Compares the report as one string, so an extra, missing or moved line fails as much as a wrong
// value does.
TEST(Option1Report, HeaderEchoAndSectionTypesAndNothingElse) {
  RunFixture f(exampleDeck("option1-check"));
  runSequence(f.run);

  const std::string title = "COMPROBACION DE DATOS: LOSA DE DOS VANOS CON TRES SECCIONES TIPO";
  // The report prints the title filled with blanks to 80 columns: this one has 64 characters and
  // gets 16 blanks. A title put here must not be longer than 80, or the unsigned subtraction wraps
  // around.
  const std::string paddedTitle = title + std::string(80 - title.size(), ' ');
  // Segment positions start again from 0 in each span, while the stages run along the whole deck:
  // the second ends at 45.00, which is 20 + 25. For section type 3, I/A = 0.55/7.2 = 0.07639,
  // whose root is the radius 0.27639; divided by 0.42 * 0.48 = 0.2016 it gives the efficiency
  // 0.37891, and the depth is 0.42 + 0.48 = 0.90.
  const std::string expected =
      "*************************************\n"
      "\n" + paddedTitle + "\n"
      "\n"
      "*************************************\n"
      "\n"
      "\n"
      "OPCION DE CALCULO            1\n"
      "PRETENSADO EN CLASE          1\n"
      "NUMERO DE VANOS              2\n"
      "NUMERO DE SECCIONES TIPO     3\n"
      "NUM. SECCIONES DE CONTROL   11\n"
      "NUM. ETAPAS CONSTRUCTIVAS    2\n"
      "\n"
      "PUENTE DE CARRETERA\n"
      "\n"
      "\n"
      "LUCES Y NUMERO DE TRAMOS DE LOS VANOS\n"
      "-------------------------------------\n"
      "VANO  1    LUZ 20.000    NUM. DE TRAMOS DEL VANO     2\n"
      "VANO  2    LUZ 25.000    NUM. DE TRAMOS DEL VANO     3\n"
      "\n"
      "\n"
      "VANO  TRAMO   X-INICIAL    X-FINAL  TIPO SECCION\n"
      "================================================\n"
      " 1       1     0.000      16.000       1\n"
      " 1       2    16.000      20.000       2\n"
      "------------------------------------------------\n"
      " 2       1     0.000       5.000       2\n"
      " 2       2     5.000      20.000       3\n"
      " 2       3    20.000      25.000       1\n"
      "\n"
      "\n"
      "PROCESO CONSTRUCTIVO\n"
      "********************\n"
      "\n"
      "ETAPA  FASE SIMULT.   X-INICIAL    X-FINAL\n"
      "------------------------------------------\n"
      "\n"
      "    1         1         0.00      24.00\n"
      "    2         1        24.00      45.00\n"
      "\n"
      "\n"
      "CARACTERISTICAS MECANICAS DE LAS SECCIONES TIPO\n"
      "***********************************************\n"
      "\n"
      "SECCION TIPO NUMERO:    1\n"
      "=========================\n"
      "AREA:             9.00000\n"
      "INERCIA:          0.60750\n"
      "V.SUP:            0.45000\n"
      "V.INF:           -0.45000\n"
      "CANTO:            0.90000\n"
      "RADIO GIRO:       0.25981\n"
      "RENDIMIENTO:      0.33333\n"
      "SECCION TIPO NUMERO:    2\n"
      "=========================\n"
      "AREA:            11.00000\n"
      "INERCIA:          1.10917\n"
      "V.SUP:            0.55000\n"
      "V.INF:           -0.55000\n"
      "CANTO:            1.10000\n"
      "RADIO GIRO:       0.31754\n"
      "RENDIMIENTO:      0.33333\n"
      "SECCION TIPO NUMERO:    3\n"
      "=========================\n"
      "AREA:             7.20000\n"
      "INERCIA:          0.55000\n"
      "V.SUP:            0.42000\n"
      "V.INF:           -0.48000\n"
      "CANTO:            0.90000\n"
      "RADIO GIRO:       0.27639\n"
      "RENDIMIENTO:      0.37891\n";
  EXPECT_EQ(f.res.text(), expected);
  EXPECT_TRUE(f.folder.names().empty()) << "option 1 writes no side file";
}

// Checks in the store what the run works out from the deck, which the report shows only in part.
TEST(Option1Report, DerivedSpanAndSegmentValues) {
  RunFixture f(exampleDeck("option1-check"));
  runSequence(f.run);
  const Store& st = f.st();
  // Span 2 starts where span 1 ends, at 20 m, and its 25 m take it to 45 m, both measured from the
  // start of the deck.
  EXPECT_FLOAT_EQ(st.XORIG(2), 20.0f);
  EXPECT_FLOAT_EQ(st.XFINV(2), 45.0f);
  // Both spans get the 11 control sections given once in the general data.
  EXPECT_EQ(st.NSECC(1), 11);
  EXPECT_EQ(st.NSECC(2), 11);
  // Indices are 1-based, span first: the third segment of span 2, from 20 to 25 m, is of type 1.
  EXPECT_EQ(st.ITIPO(2, 3), 1);
}

// With one section type there is nothing to choose, so the deck goes from the spans straight to
// the phases per stage. If the engine still read segment records here, it would take the "1" of
// the phases as a segment count and every later record would be read out of place.
TEST(Option1Report, OneSectionTypeHasNoSegmentRecords) {
  RunFixture f(
      "UN VANO\n"
      "1 0 3 1 1 5 1\n"
      "100.0\n"
      "1\n"
      "0 100\n"
      "8.0 0.5 0.5 -0.5 8.0 8.0\n");
  runSequence(f.run);
  const Store& st = f.st();
  // The engine fills in by itself what the records would have said: one segment, of type 1, as
  // long as the 100 m span.
  EXPECT_EQ(st.NTRAMOS(1), 1);
  EXPECT_EQ(st.ITIPO(1, 1), 1);
  EXPECT_FLOAT_EQ(st.XTRAMO(1, 1), 100.0f);
  const std::string& res = f.res.text();
  // A span of 100 m does not fit F6.3; TIPOPUENTE 3 prints no bridge-type line; a
  // reinforced-concrete deck says so.
  EXPECT_NE(res.find("VANO  1    LUZ ******    NUM. DE TRAMOS DEL VANO     1\n"), std::string::npos);
  EXPECT_EQ(res.find("PUENTE DE CARRETERA"), std::string::npos);
  EXPECT_EQ(res.find("PUENTE DE FERROCARRIL"), std::string::npos);
  EXPECT_NE(res.find("PUENTE DE HORMIGON ARMADO\n"), std::string::npos);
}

}  // namespace
}  // namespace kavor
