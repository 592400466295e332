// What the menu commands leave for the sweep: the number of spans and whether the sweep
// collects the hyperstatic value of two spans (Lambda.txt) instead of designing the
// prestress (Secuencia.txt). Kept while the program runs.
#pragma once

namespace Sorvane {

struct EstadoMenu {
  int NumVanos = 1;
  bool ModoLambda = false;
};

}  // namespace Sorvane
