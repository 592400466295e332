/*
 * Checks the table reader in both directions: rows formatted by TextoFila must come back as equal
 * floats, and malformed text must yield ok false with a message locating the fault. Both tests
 * build their input in memory from one heading and one valid row, so no table is read from disk.
 */
#include "sequencer/sweep/tabla_resultados.h"

#include <gtest/gtest.h>

#include "sequencer/sweep/archivos_resultado.h"

namespace {

using Secuenciador::LeerTablaResultados;

const std::string kCabecera = Secuenciador::kCabeceraSecuencia;
// The bad cases splice this row by character offset: substr(6) starts after "20 0,8", substr(15)
// after the third column, substr(17) after the fourth and substr(26) after the eighth. Changing
// the width of an early value shifts those cuts.
const std::string kFila = "20 0,8 16653,29 0 0 0 -1 0 0 86 3 18201,5 17000,25 15000,5 13000,75";

TEST(TablaResultados, RowsWrittenByTheSweepReadBackExactly) {
  // Exact equality needs values that 7 significant digits give back, such as 17000.25. 1e-7f must
  // be written without an exponent, which the reader refuses.
  const std::vector<float> fila = {20, 0.8f, 16653.29f, -1, 0, 0, -1, 0, -1, 86, 3, 18201.5f, 17000.25f, 1e-7f, 13000.75f};
  // LF and CR LF line ends, trailing blanks and blank lines do not matter.
  const std::string contenido = kCabecera + "  \r\n" + Secuenciador::TextoFila(fila) + "\r\n\n" +
                                Secuenciador::TextoFila(fila) + "\n";
  const auto r = LeerTablaResultados("Secuencia.txt", contenido, false);
  ASSERT_TRUE(r.ok) << r.error;
  // Fatal, because the next checks index both rows.
  ASSERT_EQ(r.tabla.filas.size(), 2u);
  EXPECT_EQ(r.tabla.filas[0], fila);
  EXPECT_EQ(r.tabla.filas[1], fila);

  const auto l = LeerTablaResultados("Lambda.txt", "LUZ   CANTO   LAMBDA\n20 0,8 -0,0123\n", true);
  ASSERT_TRUE(l.ok) << l.error;
  EXPECT_TRUE(l.tabla.lambda);
  EXPECT_EQ(l.tabla.filas, (std::vector<std::vector<float>>{{20, 0.8f, -0.0123f}}));
}

TEST(TablaResultados, LinesThatAreNoRowAreNamedWithFileAndLine) {
  struct Caso {
    std::string contenido;
    std::string mensaje;
  };
  // Blank lines still count: heading, row, blank, bad row gives línea 4. The 1 with 50 zeros
  // exceeds the float range.
  const Caso casos[] = {
      {"", "Secuencia.txt, línea 1: el archivo está vacío"},
      {"LUZ CANTO\n", "Secuencia.txt, línea 1: se esperaba la cabecera"},
      {kCabecera + "\n20 0,8 1\n", "Secuencia.txt, línea 2: se esperaban 15 números y hay 3"},
      {kCabecera + "\n" + kFila + " 7\n", "Secuencia.txt, línea 2: se esperaban 15 números y hay más"},
      {kCabecera + "\n" + kFila + "\n\n20 0.8" + kFila.substr(6) + "\n",
       "Secuencia.txt, línea 4: columna 2 (CANTO): \"0.8\" no es un número"},
      {kCabecera + "\n20 0,8 1e5" + kFila.substr(15), "línea 2: columna 3 (Panc): \"1e5\" no es un número"},
      {kCabecera + "\n20 0,8 ,5" + kFila.substr(15), "columna 3 (Panc): \",5\" no es un número"},
      {kCabecera + "\n20 0,8 5," + kFila.substr(15), "columna 3 (Panc): \"5,\" no es un número"},
      {kCabecera + "\n20 0,8 1" + std::string(50, '0') + kFila.substr(15), "columna 3 (Panc)"},
      {kCabecera + "\n20 0,8 16653,29 0 0 0 1 0" + kFila.substr(26),
       "línea 2: columna 7 (ST): se esperaba 0 o -1 y hay \"1\""},
      {kCabecera + "\n20 0,8 16653,29 -0,5" + kFila.substr(17),
       "columna 4 (VAINA): se esperaba 0 o -1 y hay \"-0,5\""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.contenido);
    const auto r = LeerTablaResultados("Secuencia.txt", c.contenido, false);
    EXPECT_FALSE(r.ok);
    // A substring match lets a case state only part of the message.
    EXPECT_NE(r.error.find(c.mensaje), std::string::npos) << r.error;
  }
  const auto l = LeerTablaResultados("Lambda.txt", "LUZ   CANTO   LAMBDA\n20 0,8\n", true);
  EXPECT_EQ(l.error, "Lambda.txt, línea 2: se esperaban 3 números y hay 2");
}

}  // namespace
