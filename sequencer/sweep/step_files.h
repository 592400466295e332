// Step input files of a sweep. The user's template KAVOR.DAT (calculation option 3,
// one section type, one stage with one phase, one tendon group in the stage block and
// one in the final situation's block, each covering every span) is copied line by line
// and the records that depend on the span length and the deck depth are replaced at
// their fixed line positions:
//
//   line 5            span lengths
//   line 6, 7         phases of the stage, the single phase over the whole deck
//   line 8            the section type of depth H
//   lines 17..16+n    tendon layout per span, stage 1
//   lines 19+n..18+2n tendon layout per span, final situation
//
// Everything else up to line 18+2n is copied; what follows is not written. The second
// pass turns the file into calculation option 4 with the designed anchorage force.
// Both passes are made in memory, their decimal commas turned into points; the sweep
// decides where the text is written.
//
// Tendon layouts: one span runs from the centroid at both supports down to 0.15 m above
// the soffit at midspan. An end span of a continuous deck rises from the centroid at
// the end support to 0.15 m under the top fibre at the intermediate support, low point
// at 0.4·L, inflection 0.2·L before the support. The middle span of three spans lies
// between two such supports: high at both, low at midspan, inflections 0.2·L from each
// support.
#pragma once

#include <filesystem>
#include <string>

#include "sequencer/sections/section.h"
#include "sequencer/sweep/step_values.h"
#include "sequencer/util/status.h"
#include "sequencer/util/text_file.h"

namespace Secuenciador {

struct StepFile {
  bool ok = false;
  std::string error;
  double L = 0;  // span length of the step
  float H = 0;   // deck depth of the step
  std::string nombreDat;          // KVR_<i>x<j>.DAT
  std::string nombreRes;          // KVR_<i>x<j>.RES
  Util::TextLines texto;          // the step file, with points for decimal commas
  Secciones::Section seccion;     // the section of depth H
  Secciones::SectionTexts textos; // for the window's result fields
};

// Number of lines of a step file of `numVanos` spans after GenerarPaso (the second
// pass adds two).
int lineasPaso(int numVanos);

// The step file (i, j) from the lines of the template KAVOR.DAT. `numVanos` is 1, 2 or 3.
StepFile GenerarPaso(const Util::TextLines& plantilla, int i, int j,
                     const SweepParameters& parametros, const Secciones::Dimensions& dimensiones,
                     int numVanos);

// Second pass over a step file made by GenerarPaso: option 4, and the anchorage force
// Panc (kN) of the stage's group and of the final situation's, in T.
Util::Status FijarFuerzas(Util::TextLines& paso, float Panc, int numVanos);

}  // namespace Secuenciador
