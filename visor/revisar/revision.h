// The review of a kavor.dat before any run (kavor-revisar): every error the deck model
// finds, in the engine's words; the warnings about values that do not stop a run but
// are seldom what the engineer meant; the listing of every line with its record and
// fields. Standard library only: the drawing of the deck comes in through a hook.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/deck_model.h"

namespace revisar {

// A warning: where it is and what it says (numbers with a decimal comma).
struct Aviso {
  int linea = 0;
  std::string registro;  // the record, as the engine's messages name it
  std::string texto;
};

// The warnings of a deck read by the deck model, in the order of the file's records:
// a span too long for its field in the report; a segment list that ends short of its
// span or beyond it; a span that no stage completes, or that a later stage casts again;
// a tendon group that covers no span built by its stage; a depth-to-span ratio outside
// 1/15 to 1/40; a tendon outside its section; materials far from their usual values. A
// part of the deck that could not be read is not looked at.
std::vector<Aviso> avisos(const kavor::DeckReading& lectura);

// A warning as printed: "kavor.dat, línea 3, registro "luces de los vanos": ...".
std::string textoAviso(const kavor::DeckReading& lectura, const Aviso& aviso);

// Every line of the file with the record it belongs to and, below it, each field whose
// value it holds, "NOMBRE = valor unidad" (the value as typed). Lines that hold no
// value, and those after the last record the engine reads, say so.
std::string listado(const kavor::DeckReading& lectura, std::string_view contenido);

// Draws the deck read into `archivo` (SVG or PNG after its ending); false with the
// reason in `error` when it cannot.
using Dibujante = std::function<bool(const kavor::DeckReading& lectura, const std::string& archivo,
                                     std::string& error)>;

// Where the program writes: whole texts at a time.
struct Salidas {
  std::function<void(std::string_view)> salida;   // standard output
  std::function<void(std::string_view)> errores;  // standard error
};

// The program: kavor-revisar [--listado] [--anotar SALIDA] [--dibujo ARCHIVO] [ARCHIVO].
// Exit status 0 when the deck holds no error, 1 when it does (or a file could not be
// written), 2 for a usage error or a refusal (nothing written). Without `dibujante`
// the option --dibujo is refused as not available in this build.
int revisarMain(const std::vector<std::string>& argumentos, const Salidas& salidas,
                const Dibujante& dibujante = nullptr);

}  // namespace revisar
