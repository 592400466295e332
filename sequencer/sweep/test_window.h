// A window for the sweep's tests: field texts that a test sets, and a record of what
// the sweep showed and told. A hook after every finished step lets a test change a
// field or ask for a stop in the middle of a sweep.
#pragma once

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "sequencer/sweep/campos.h"
#include "sequencer/sweep/secuenciador.h"

namespace prueba {

class Ventana : public Secuenciador::Ventana {
 public:
  Ventana() {
    for (int c = 0; c <= static_cast<int>(Secuenciador::Campo::Txthh); ++c)
      campos[static_cast<Secuenciador::Campo>(c)] = Secuenciador::TextoPorDefecto(static_cast<Secuenciador::Campo>(c));
  }

  std::map<Secuenciador::Campo, std::string> campos;
  std::vector<Secuenciador::PasoActual> pasos;
  std::vector<Secciones::SectionTexts> secciones;
  std::vector<Secuenciador::Aviso> avisos, preguntas;
  std::vector<std::string> notas;
  bool respuesta = true;  // to confirmar()
  int hechos = -1, total = -1;
  int eventos = 0;
  bool detener = false;
  std::function<void(Ventana&, int hechos)> trasPaso;

  std::string texto(Secuenciador::Campo c) const override { return campos.at(c); }
  void mostrarPaso(const Secuenciador::PasoActual& p) override { pasos.push_back(p); }
  void mostrarSeccion(const Secciones::SectionTexts& t) override { secciones.push_back(t); }
  void mostrarProgreso(int h, int t) override {
    hechos = h, total = t;
    if (trasPaso && h > 0) trasPaso(*this, h);
  }
  void avisar(const Secuenciador::Aviso& a) override { avisos.push_back(a); }
  void anotar(const std::string& texto) override { notas.push_back(texto); }
  bool confirmar(const Secuenciador::Aviso& a) override {
    preguntas.push_back(a);
    return respuesta;
  }
  bool detenerPedido() const override { return detener; }
  void procesarEventos() override { ++eventos; }

  // A small range: `luces` spans from 20 m by 1 m, `cantos` depths from 0.8 m by 0.1 m.
  void rango(int luces, int cantos) {
    using Secuenciador::Campo;
    campos[Campo::TxtLuzIni] = "20";
    campos[Campo::TxtLuzFin] = std::to_string(20 + luces - 1);
    campos[Campo::TxtPasoLuz] = "1";
    campos[Campo::TxtHini] = "0.8";
    // Both decimal separators, as an engineer may type them.
    const char* fin[] = {"0.8", "0,9", "1", "1.1", "1,2", "1.3", "1,4", "1.5"};
    campos[Campo::TxtHfin] = fin[std::min(std::max(cantos, 1), 8) - 1];
    campos[Campo::TxtPasoH] = "0,1";
    campos[Campo::TxtDt] = "0";
  }
};

inline std::string leer(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline std::vector<std::string> lineas(const std::filesystem::path& p) {
  std::vector<std::string> v;
  std::ifstream in(p);
  for (std::string l; std::getline(in, l);) v.push_back(l);
  return v;
}

// The bundled template of `vanos` spans (1 or 2); for 3, the two-span template with a
// middle span added: the same records, three spans of 25 m, three tendon lines per block.
inline std::string plantilla(int vanos) {
  const std::filesystem::path ejemplos = SEQUENCER_EXAMPLES;
  if (vanos < 3) return leer(ejemplos / (vanos == 1 ? "1vano" : "2vanos") / "KAVOR.DAT");
  std::vector<std::string> l = lineas(ejemplos / "2vanos" / "KAVOR.DAT");
  l[2] = "3 2 1 3 1 51 1";
  l[4] = "25 25 25";
  l[6] = "0 75";
  l[15] = l[19] = "1 1 3 3";
  l.insert(l.begin() + 17, l[16]);   // stage 1: a third tendon line
  l.insert(l.begin() + 23, l[22]);   // final situation
  std::string s;
  for (const std::string& x : l) s += x + "\n";
  return s;
}

}  // namespace prueba
