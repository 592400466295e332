// The values of every control section for a run folder that has none of its own (no
// SECCIONES.TXT, or one older than its kavor.res): the viewer runs the engine itself,
// `kavor2 --completo`, on a private copy of the folder's kavor.dat in a private
// temporary folder, and takes that run's values only when its kavor.res is the
// folder's, byte for byte (the same deck, computed by the same engine). The user's
// folder is only read, never written.
#pragma once

#include <QString>

#include "visor/modelo/model.h"

namespace visor {

// Fills modelo.sections from the private run (privateRun set) when the folder lacks the
// file and the run gives the folder's report. True when modelo.sections is present
// afterwards; otherwise `motivo` says why not, in Spanish.
bool completarSecciones(kavor::modelo::Model& modelo, QString* motivo = nullptr);

}  // namespace visor
