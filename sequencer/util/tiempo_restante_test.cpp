#include "sequencer/util/tiempo_restante.h"

#include <gtest/gtest.h>

namespace {

TEST(TiempoRestante, FromThePaceOfTheStepsDone) {
  struct Caso {
    double transcurrido;
    int hechos, total;
    const char* texto;
  } casos[] = {
      {1.0, 2, 165, ""},                          // too few steps to tell
      {3.0, 3, 165, "quedan unos 2 min 42 s"},    // 1 s a step, 162 left
      {0.9, 3, 5, "queda alrededor de 1 s"},      // 0,6 s: never "0 s"
      {12.0, 4, 9, "quedan unos 15 s"},
      {89.7, 3, 5, "quedan unos 1 min 00 s"},      // 59,8 s rounds to a whole minute
      {600.0, 10, 100, "quedan unas 1 h 30 min"},
      {3.0, 165, 165, ""},                        // done
  };
  for (const Caso& c : casos)
    EXPECT_EQ(Util::TextoTiempoRestante(c.transcurrido, c.hechos, c.total), c.texto)
        << c.transcurrido << " s, " << c.hechos << " of " << c.total;
}

}  // namespace
