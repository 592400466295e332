#include <gtest/gtest.h>

#include <string>

#include "engine/testing/run_fixture.h"
#include "engine/results/deflection_table.h"

namespace kavor {
namespace {

// Two spans of eleven sections; span 2 is completed in stage 2, so in stage 1 only
// span 1 is listed. With FLUENC = 2 the long-term deflection is three times the
// permanent-load deflection plus the mean of the initial and final prestress ones.
TEST(DeflectionTable, CompletedSpansWithTheLongTermDeflection) {
  auto setUp = [](Store& st) {
    st.NVANOS = 2;
    st.NSECC(1) = st.NSECC(2) = 11;
    st.ETVANO(1) = 1;
    st.ETVANO(2) = 2;
    st.IETAPA = 1;
    st.FLUENC = 2.0f;
    // Binary fractions, so that the sums print without rounding doubts.
    st.FLEH1(1, 6) = -0.03125f;
    st.FLEH2(1, 6) = -0.0625f;
    st.FLEP0(1, 6) = 0.09375f;
    st.FLEPD(1, 6) = 0.03125f;
    st.FLEH1(2, 6) = -0.5f;  // not completed: not printed
  };
  RunFixture f;
  setUp(f.st());
  printDeflectionTable(f.run);
  // 3·(−0.0625 + (0.09375 + 0.03125)/2) = 0.
  const std::string head =
      "\n\n\n\nDEFORMADA DE LA ESTRUCTURA\n"
      "==========================\n"
      "VANO SECCION PESO PROPIO P.P+C.MUERTA PRET.INICIAL P.P+PR.INIC. P.P+C.M+PR.INIC. "
      "FLECHA DIFERIDA\n" +
      std::string(96, '_') + "\n";
  const std::string zeros = "   0.00000      0.00000      0.00000      0.00000      0.00000      0.00000   \n";
  const std::string expected = head + "  1     1    " + zeros +
                               "  1     6      -0.03125     -0.06250      0.09375      0.06250"
                               "      0.03125      0.00000   \n" +
                               "  1    11    " + zeros;
  EXPECT_EQ(f.res.text(), expected);

  // Once span 2 is complete it gets its own separator and rows.
  f.res.close();
  RunFixture g;
  setUp(g.st());
  g.st().IETAPA = 2;
  g.st().FLEPD(1, 6) = 0.15625f;  // 3·(−0.0625 + 0.125) = 0.1875
  printDeflectionTable(g.run);
  const std::string& text = g.res.text();
  EXPECT_NE(text.find("  1     6      -0.03125     -0.06250      0.09375      0.06250      0.03125"
                      "      0.18750"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find(std::string(96, '_') + "\n  2     1 "), std::string::npos) << text;
  EXPECT_NE(text.find("  2     6      -0.50000"), std::string::npos) << text;
}

}  // namespace
}  // namespace kavor
