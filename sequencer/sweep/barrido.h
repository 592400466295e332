// The steps of a sweep, from the first to the last, once its fields and its template
// have been checked.
//
// Every step runs in a folder of its own under the system's temporary folder: the
// step file is the engine's kavor.dat there, and the engine's report and tables stay
// there until the step has its row. So the template KAVOR.DAT is never written over,
// and up to `Opciones::trabajos` engine runs go side by side. Each run, and the work
// around it that does not depend on the sweep's order (the run folder and the step
// file in it, the engine's start, the reading of its tables, the step's copies in
// Secuencia), is done by one of as many threads; what depends on the order (the
// window's fields, the force carried from design to design, the rows and the
// messages) is done here, on the caller's thread, in sweep order: a step's row is
// written as soon as every earlier step has its own, and the first step in sweep order
// that fails stops the sweep, whichever run ended first. What the sweep leaves is
// therefore the same for any number of runs side by side:
//
//   Secuencia/   the result table, and KVR_<i>x<j>.DAT and .RES of every step that
//                has its row and of the step that failed;
//   the working folder
//                KAVOR.BAK, the template's copy; KAVOR.RES and the side tables of the
//                last engine run in sweep order (TRAZADO.TXT of the first run of a
//                design step, the others of the second); TEMPORAL.TMP, the last
//                second-pass step file, and temp.dat, the last step file made. They
//                are written once, when the sweep ends or stops.
//
// A stop asked for by the engineer stops every run at once; the steps after the last
// row leave nothing behind.
#pragma once

#include <filesystem>

#include "sequencer/sweep/campos.h"
#include "sequencer/sweep/secuenciador.h"
#include "sequencer/util/text_file.h"

namespace Secuenciador {

// What the checks before a sweep have found.
struct SweepPreparado {
  CamposSweep campos;
  std::filesystem::path carpeta;  // the working folder, absolute
  std::filesystem::path motor;    // the engine program, absolute
  int numVanos = 1;
  Util::TextLines plantilla;      // KAVOR.DAT as it stands when the sweep starts
  double dt = 0;                  // s, TxtDt when the sweep starts
};

// Engine runs side by side when Opciones::trabajos is 0: one per processor this
// program may use.
int TrabajosPorDefecto();

// The whole sweep after its checks. Every failure is told through ventana.avisar()
// and returned; nothing is thrown.
Resultado Barrer(Ventana& ventana, const Opciones& opciones, const SweepPreparado& preparado);

}  // namespace Secuenciador
