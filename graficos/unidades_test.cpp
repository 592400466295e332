/*
 * Checks the unit factors and names, and the exact text produced for numbers, against tables of
 * expected results. Each test walks its table with the expected text or unit as the trace, so a
 * failure tells which row broke. The expected strings hold UTF-8 characters and decimal commas and
 * are compared character by character.
 */
#include "graficos/unidades.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {

using Util::Magnitud;
using Util::SistemaUnidades;
// Short names that keep the table rows on one line; they stand for the unit system, not for a
// unit.
constexpr SistemaUnidades T = SistemaUnidades::Toneladas;
constexpr SistemaUnidades SI = SistemaUnidades::Internacional;

// Each magnitude appears once per system, with factor and name in the same row, so that a factor
// changed without its unit fails here. A new magnitude needs two more rows.
TEST(Unidades, FactoresYNombres) {
  struct Caso {
    Magnitud magnitud;
    SistemaUnidades sistema;
    double factor;
    const char* unidad;
  } casos[] = {
      {Magnitud::Longitud, T, 1.0, "m"},           {Magnitud::Longitud, SI, 1.0, "m"},
      {Magnitud::Flecha, T, 1000.0, "mm"},         {Magnitud::Flecha, SI, 1000.0, "mm"},
      {Magnitud::Fuerza, T, 1.0, "T"},             {Magnitud::Fuerza, SI, 9.80665, "kN"},
      {Magnitud::Momento, T, 1.0, "T·m"},          {Magnitud::Momento, SI, 9.80665, "kN·m"},
      {Magnitud::FuerzaPorMetro, T, 1.0, "T/m"},   {Magnitud::FuerzaPorMetro, SI, 9.80665, "kN/m"},
      {Magnitud::Tension, T, 1.0, "T/m²"},         {Magnitud::Tension, SI, 0.00980665, "MPa"},
      // 1 kp/mm² = 10⁶ kp/m² = 1000 T/m² = 9,80665 N/mm²
      {Magnitud::TensionAcero, T, 1000.0, "T/m²"}, {Magnitud::TensionAcero, SI, 9.80665, "MPa"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.unidad);
    // Equal to within a few units in the last place, since some factors are the result of a
    // division.
    EXPECT_DOUBLE_EQ(Util::Factor(c.magnitud, c.sistema), c.factor);
    // Compares the characters; `EXPECT_EQ` on two `const char*` would compare addresses.
    EXPECT_STREQ(Util::Unidad(c.magnitud, c.sistema), c.unidad);
  }
  // A hand check of the usual figure: a 100 T·m moment is 980,665 kN·m; 2000 T/m² of
  // concrete stress is 19,6133 MPa.
  EXPECT_NEAR(Util::Convertir(100.0, Magnitud::Momento, SI), 980.665, 1e-9);
  EXPECT_NEAR(Util::Convertir(2000.0, Magnitud::Tension, SI), 19.6133, 1e-9);
  EXPECT_EQ(Util::SistemaDeNombre("si"), SI);
  EXPECT_EQ(Util::SistemaDeNombre("toneladas"), T);
  // The name of a unit is not the name of a system.
  EXPECT_EQ(Util::SistemaDeNombre("kN"), std::nullopt);
}

// The rows cover trimming, rounding and the special values. 7.5 to no decimals is an exact half
// and goes to the even 8; -0.004 rounds to zero and drops its sign; 1e-7 trimmed shrinks from
// "0,000" to "0"; and -2 decimals counts as 0.
TEST(Unidades, TextoDecimal) {
  struct Caso {
    double valor;
    int decimales;
    bool recortar;
    const char* texto;
  } casos[] = {
      {450.0, 1, false, "450,0"},    {450.0, 1, true, "450"},       {-800.0, 2, true, "-800"},
      {12.346, 2, false, "12,35"},   {-0.004, 2, false, "0,00"},    {-0.0, 0, false, "0"},
      {0.125, 3, true, "0,125"},     {1234567.5, 1, false, "1234567,5"}, {7.5, 0, false, "8"},
      {2.5, 3, true, "2,5"},         {-57.58, 2, false, "-57,58"},  {1e-7, 3, true, "0"},
      {std::nan(""), 2, false, "—"}, {3.0, -2, false, "3"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.texto);
    EXPECT_EQ(Util::TextoDecimal(c.valor, c.decimales, c.recortar), c.texto);
  }
}

// The groups follow the branches of the function. In the first the digits must survive: "-0.00001"
// m is "-0,01" mm, with its sign, because a digit other than zero remains. In the second the
// number of decimals matters as much as the value: "350." has none, the factor 0.00980665 adds
// two, and 3.4323 reads "3,43". In the last, "12.3.4" fails at its second point and is returned
// whole.
TEST(Unidades, TextoDeArchivo) {
  struct Caso {
    const char* texto;
    Magnitud magnitud;
    SistemaUnidades sistema;
    const char* esperado;
  } casos[] = {
      // Powers of ten keep the file's digits: the comma moves.
      {"-0.05758", Magnitud::Flecha, T, "-57,58"},
      {"0.00000", Magnitud::Flecha, T, "0,00"},
      {"-0.00001", Magnitud::Flecha, SI, "-0,01"},
      {"0.1", Magnitud::Flecha, T, "100"},
      {"1.2345", Magnitud::Flecha, T, "1234,5"},
      {"133.0", Magnitud::TensionAcero, T, "133000"},
      {"911.834", Magnitud::Fuerza, T, "911,834"},
      {"911.", Magnitud::Fuerza, T, "911"},
      {"-1857.14", Magnitud::Tension, T, "-1857,14"},
      {"20.000", Magnitud::Longitud, SI, "20,000"},
      // Other factors: the value converted, to the file's precision after the factor.
      {"911.834", Magnitud::Fuerza, SI, "8942,04"},     // 911,834 × 9,80665 = 8942,037
      {"-800.00", Magnitud::Momento, SI, "-7845,3"},     // to 0,01 T·m, 0,1 kN·m
      {"-1857.14", Magnitud::Tension, SI, "-18,2123"},   // T/m² × 0,00980665
      {"350.", Magnitud::Tension, SI, "3,43"},
      {"133.0", Magnitud::TensionAcero, SI, "1304"},     // 133 kp/mm² × 9,80665
      {"911.", Magnitud::Fuerza, SI, "8934"},
      // Exponent form: the last digit's place decides.
      {"0.1234E+05", Magnitud::Fuerza, T, "12340"},
      {"0.1234E-01", Magnitud::Flecha, T, "12,34"},
      // Fields without a number come back as they are.
      {"", Magnitud::Fuerza, SI, ""},
      {"*******", Magnitud::Momento, SI, "*******"},
      {"12.3.4", Magnitud::Fuerza, T, "12.3.4"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.texto);
    EXPECT_EQ(Util::TextoDeArchivo(c.texto, c.magnitud, c.sistema), c.esperado);
  }
  // No unit is involved here: the sign, the leading zero and the decimals stay, a final point
  // goes, and only a zero loses its minus. A word passes through unchanged.
  EXPECT_EQ(Util::ConComa("-0.702"), "-0,702");
  EXPECT_EQ(Util::ConComa("20."), "20");
  EXPECT_EQ(Util::ConComa("-0.000"), "0,000");
  EXPECT_EQ(Util::ConComa("NINGUNO"), "NINGUNO");
}

}  // namespace
