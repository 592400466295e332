#include "sequencer/batch/console_window.h"

#include "sequencer/batch/command_line.h"

#include <QCoreApplication>

#include <cstdio>

namespace Batch {

VentanaConsola::VentanaConsola(std::map<Secuenciador::Campo, std::string> textos)
    : textos_(std::move(textos)) {}

std::string VentanaConsola::texto(Secuenciador::Campo campo) const {
  const auto it = textos_.find(campo);
  // A field absent from the map reads as its default text, so the sweep gets a text for it either
  // way.
  return it == textos_.end() ? Secuenciador::TextoPorDefecto(campo) : it->second;
}

std::string VentanaConsola::nombreCampo(Secuenciador::Campo campo) const { return OpcionDeCampo(campo); }

void VentanaConsola::mostrarPaso(const Secuenciador::PasoActual& paso) {
  std::fprintf(stderr, "luz %s, canto %s: paso %d de %d\n", paso.luz.c_str(), paso.canto.c_str(),
               paso.k, paso.total);
}

void VentanaConsola::mostrarSeccion(const Secciones::SectionTexts&) {}

void VentanaConsola::mostrarProgreso(int, int) {}

// A message box titled with the program's name is the message alone, after this
// program's name as every console message; another title (an engine error, a wait too
// short) says what the message is about and keeps its line.
void VentanaConsola::avisar(const Secuenciador::Aviso& aviso) {
  if (aviso.titulo == Secuenciador::kTituloPrograma)
    std::fprintf(stderr, "sorvane-batch: %s\n", aviso.texto.c_str());
  else
    std::fprintf(stderr, "%s\n%s\n", aviso.titulo.c_str(), aviso.texto.c_str());
}

void VentanaConsola::anotar(const std::string& texto) { std::fprintf(stderr, "%s\n", texto.c_str()); }

bool VentanaConsola::confirmar(const Secuenciador::Aviso& pregunta) {
  // Without --si the false returned here makes main end with status 2.
  if (si_) return true;
  std::fprintf(stderr, "sorvane-batch: %s No se secuencia sin --si.\n", pregunta.texto.c_str());
  return false;
}

// Until atenderSenales() is called the pointer is null and no stop is reported; afterwards a
// nonzero signal number is the request.
bool VentanaConsola::detenerPedido() const { return senales_ != nullptr && senales_->recibida() != 0; }

void VentanaConsola::procesarEventos() {
  if (QCoreApplication::instance() != nullptr) QCoreApplication::processEvents();
}

}  // namespace Batch
