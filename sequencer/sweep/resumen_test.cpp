#include "sequencer/sweep/resumen.h"

#include <gtest/gtest.h>

namespace {

using namespace Secuenciador;

// A design row: span, depth, Panc and the five verdicts VT, VC, ST, SC, ELU.
std::vector<float> fila(float luz, float canto, float panc, std::vector<float> veredictos) {
  return {luz, canto, panc, 0, veredictos[0], veredictos[1], veredictos[2], veredictos[3], veredictos[4],
          100, 2, 20000, 19000, 18000, 16000};
}

// Span 20: the cheapest passing design is the second; the first is cheaper but fails
// its compression check in construction. Span 21: two passing designs tie on Panc, the
// shallower is taken although it comes later. Span 22: nothing passes, each failing a
// different check (every check is one that rules a design out).
TablaResultados tablaAMano() {
  TablaResultados t;
  t.filas = {
      fila(20, 0.8f, 9000, {0, -1, 0, 0, 0}),  fila(20, 0.9f, 9500, {0, 0, 0, 0, 0}),
      fila(20, 1.0f, 9800, {0, 0, 0, 0, 0}),   fila(21, 1.0f, 9900, {0, 0, 0, 0, 0}),
      fila(21, 0.8f, 9900, {0, 0, 0, 0, 0}),   fila(21, 0.9f, 12000, {0, 0, 0, 0, 0}),
      fila(22, 0.8f, 8000, {-1, 0, 0, 0, 0}),  fila(22, 0.9f, 8100, {0, 0, -1, 0, 0}),
      fila(22, 1.0f, 8200, {0, 0, 0, -1, 0}),  fila(22, 1.1f, 8300, {0, 0, 0, 0, -1}),
  };
  return t;
}

TEST(Resumen, FirstFailingCheckInTheOrderOfTheColumns) {
  EXPECT_EQ(PrimerFallo(fila(20, 1, 1, {0, 0, 0, 0, 0})), "");
  EXPECT_EQ(PrimerFallo(fila(20, 1, 1, {-1, -1, -1, -1, -1})), "VT");
  EXPECT_EQ(PrimerFallo(fila(20, 1, 1, {0, -1, -1, 0, -1})), "VC");
  EXPECT_EQ(PrimerFallo(fila(20, 1, 1, {0, 0, -1, -1, 0})), "ST");
  EXPECT_EQ(PrimerFallo(fila(20, 1, 1, {0, 0, 0, -1, -1})), "SC");
  EXPECT_EQ(PrimerFallo(fila(20, 1, 1, {0, 0, 0, 0, -1})), "ELU");
}

TEST(Resumen, CheapestPassingDesignOfEachSpan) {
  const TablaResultados t = tablaAMano();
  EXPECT_EQ(ContarQueCumplen(t), 5);
  const std::vector<EleccionLuz> e = ElegirPorLuz(t);
  ASSERT_EQ(e.size(), 3u);
  EXPECT_EQ(e[0].luz, 20);
  EXPECT_EQ(e[0].fila, 1);
  EXPECT_EQ(e[1].luz, 21);
  EXPECT_EQ(e[1].fila, 4);
  EXPECT_EQ(e[2].luz, 22);
  EXPECT_EQ(e[2].fila, -1);

  EXPECT_EQ(TextoResumen(t, "/obra/Secuencia", 10),
            "Resultados en /obra/Secuencia:\n"
            "  Secuencia.txt y Secuencia.csv: una fila por paso (10 filas)\n"
            "  KVR_<i>x<j>.DAT y KVR_<i>x<j>.RES: el archivo de datos y el informe de cada paso\n"
            "Diseños que cumplen todas las comprobaciones (VT = VC = ST = SC = 0 y ELU = 0): 5 de 10\n"
            "Por luz, el diseño que cumple con menor Panc:\n"
            "  Luz 20 m: canto 0,9 m, Panc 9500 kN, 100 cordones 0,6\" y 2 barras Ø25\n"
            "  Luz 21 m: canto 0,8 m, Panc 9900 kN, 100 cordones 0,6\" y 2 barras Ø25\n"
            "  Luz 22 m: ningún canto cumple\n");
}

TEST(Resumen, StoppedAndLambdaSweepsSayWhatTheyHold) {
  TablaResultados t = tablaAMano();
  t.filas.resize(1);
  const std::string parcial = TextoResumen(t, "S", 165);
  EXPECT_NE(parcial.find("(1 fila de 165 pasos: el barrido no terminó)"), std::string::npos) << parcial;
  EXPECT_NE(parcial.find("): 0 de 1\n"), std::string::npos) << parcial;
  EXPECT_NE(parcial.find("Luz 20 m: ningún canto cumple"), std::string::npos) << parcial;

  TablaResultados l;
  l.lambda = true;
  l.filas = {{20, 0.8f, 0.25f}, {20, 0.9f, 0.26f}};
  EXPECT_EQ(TextoResumen(l, "S", 2),
            "Resultados en S:\n"
            "  Lambda.txt y Lambda.csv: una fila por paso (2 filas)\n"
            "  KVR_<i>x<j>.DAT y KVR_<i>x<j>.RES: el archivo de datos y el informe de cada paso\n");
}

}  // namespace
