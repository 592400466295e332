// The drawing of a deck from its data alone, before any run: an elevation with the
// spans, the supports and the segments coloured by section type with the outline of
// their depths; the construction process with every stage, phase and joint; for every
// stage the tendon groups it lists, along the parabolic arcs of their layout records;
// and a cross-section of every section type. Written as SVG text with the standard
// library only, so that its coordinates can be tested and any front end can show it.
//
// Lengths along the deck are drawn to scale; depths and tendon levels share one
// vertical scale, a round multiple of the horizontal one that the drawing states.
#pragma once

#include <string>
#include <vector>

#include "engine/prestress/tendon_profile.h"

namespace kavor::tablero {

// What the drawing needs of a deck, as far as it could be read: a deck cut short by an
// error has fewer spans, stages or groups than its general data announce, and says why.
struct Tramo {
  int tipo = 1;       // section type
  float xFin = 0.0f;  // local abscissa of its end, m
};

struct Vano {
  float luz = 0.0f;  // m
  std::vector<Tramo> tramos;
  bool tramosLeidos = true;  // false: the reading stopped before its segments
};

struct SeccionTipo {
  float area = 0.0f, inercia = 0.0f, vsup = 0.0f, vinf = 0.0f, ancho = 0.0f;  // m2, m4, m, m, m
  bool leida = true;  // false: the reading stopped before its record
};

struct Fase {
  float xInicio = 0.0f, xFin = 0.0f;  // global abscissae, m
};

struct GrupoTendones {
  int numero = 0;  // global number 1..20
  int vanoInicial = 0, vanoFinal = 0;
  int tesado = 0;  // 1 from the origin, 2 from the far end, any other from both ends
  std::vector<SpanLayout> trazados;  // one per covered span, from vanoInicial on
};

// A stage slot: a construction stage, or the final situation (the last one, with no
// phases of its own).
struct Etapa {
  std::vector<Fase> fases;
  bool tendonesLeidos = false;  // its tendon block was read, or begun
  std::vector<GrupoTendones> grupos;
  std::vector<float> fuerzas;  // option 4: the adopted anchorage forces read, in list order, T
  bool tendonesEnteros = true;  // false: the reading stopped inside the block (or its forces)
};

struct Tablero {
  std::string titulo;
  int opcion = 0, clase = 0;
  int netapas = 0;  // construction stages announced by the general data
  std::vector<Vano> vanos;
  std::vector<SeccionTipo> tipos;
  std::vector<Etapa> etapas;  // stage slots read: up to netapas construction stages, then the final situation
  std::vector<int> etapaQueCompleta;  // per span, the stage that completes it (0: none); empty when not known
  std::string error;          // the first error that made the rest unreadable; empty when none
  int erroresLeidos = 0;      // errors the reading went past (values refused, out of range)
};

// The drawing as a standalone SVG document. Its elements carry classes that name what
// they show ("apoyo", "tramo", "junta", "tendon", …) and the data they come from
// (data-vano, data-etapa, data-grupo), so that a program can find them again.
std::string dibujarTablero(const Tablero& tablero);

// A number with a decimal comma and `decimales` decimals, as the labels print it:
// textoNumero(-0.85, 2) is "−0,85" (with the minus sign of typography).
std::string textoNumero(double valor, int decimales);

}  // namespace kavor::tablero
