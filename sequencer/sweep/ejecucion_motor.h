// What one engine run came to (the runs themselves: motores_en_marcha.h).
#pragma once

#include <string>

namespace Secuenciador {

// One run of the engine.
struct EjecucionMotor {
  enum class Fin {
    Terminado,    // the process ended by itself; see codigoSalida
    NoArranco,    // it could not be started
    FueraDePlazo, // it was still running at the bound and was stopped
  };
  Fin fin = Fin::Terminado;
  int codigoSalida = 0;
  std::string salida;     // what it wrote on its standard output and error
  double duracion = 0;    // s, from its start to its end
};

}  // namespace Secuenciador
