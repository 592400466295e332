// The sweep window of the console: the field texts come from the command line, the
// running step and the messages go to stderr, and Ctrl-C asks the sweep to stop after
// the engine run in progress.
#pragma once

#include <map>
#include <string>

#include "sequencer/sweep/secuenciador.h"

namespace Batch {

class VentanaConsola : public Secuenciador::Ventana {
 public:
  explicit VentanaConsola(std::map<Secuenciador::Campo, std::string> textos);

  std::string texto(Secuenciador::Campo campo) const override;
  void mostrarPaso(const Secuenciador::PasoActual& paso) override;
  void mostrarSeccion(const Secciones::SectionTexts& textos) override;
  void mostrarProgreso(int hechos, int total) override;
  void avisar(const Secuenciador::Aviso& aviso) override;
  void informar(const Secuenciador::Aviso& aviso) override;
  bool detenerPedido() const override;
  void procesarEventos() override;

  // From now on the first SIGINT (Ctrl-C) asks for a stop; a second one ends the
  // program at once.
  static void atenderInterrupcion();

 private:
  std::map<Secuenciador::Campo, std::string> textos_;
};

}  // namespace Batch
