// The sweep window of the console: the field texts come from the command line, the
// running step and the messages go to stderr, and a stop signal (Ctrl-C, SIGTERM,
// SIGHUP) stops the sweep at once.
#pragma once

#include <map>
#include <string>

#include "sequencer/sweep/secuenciador.h"
#include "sequencer/sweep/senales_de_parada.h"

namespace Batch {

class VentanaConsola : public Secuenciador::Ventana {
 public:
  explicit VentanaConsola(std::map<Secuenciador::Campo, std::string> textos);

  std::string texto(Secuenciador::Campo campo) const override;
  // The option that sets the field ("--luz FIN"), as the console's messages name it.
  std::string nombreCampo(Secuenciador::Campo campo) const override;
  // A section value out of its range is told with the value and the range.
  bool limitesEnMensajes() const override { return true; }
  void mostrarPaso(const Secuenciador::PasoActual& paso) override;
  void mostrarSeccion(const Secciones::SectionTexts& textos) override;
  void mostrarProgreso(int hechos, int total) override;
  void avisar(const Secuenciador::Aviso& aviso) override;
  void anotar(const std::string& texto) override;
  bool confirmar(const Secuenciador::Aviso& pregunta) override;
  bool detenerPedido() const override;
  void procesarEventos() override;

  // --si: the answer to confirmar(); without it a question is a refusal, told on stderr.
  void responderSi(bool si) { si_ = si; }

  // The stop signals received through `senales` ask for a stop from now on.
  void atenderSenales(Secuenciador::SenalesDeParada& senales) { senales_ = &senales; }

 private:
  std::map<Secuenciador::Campo, std::string> textos_;
  Secuenciador::SenalesDeParada* senales_ = nullptr;
  bool si_ = false;
};

}  // namespace Batch
