// The check of the template KAVOR.DAT before a sweep touches anything. The step files
// are made by line positions, so a template laid out otherwise would give step files
// whose records are misplaced, or a second pass that silently reruns the first run's
// option and reports the template's own prestress as the design.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "sequencer/util/status.h"

namespace Secuenciador {

// `lineas` are the template's lines; `numVanos` the spans of the sweep.
// The layout needs at least 18 + 2·numVanos lines; a line 3 that starts with the
// calculation option 3 in its first column followed by a blank (the second pass puts
// a 4 in its place); and, when line 3 holds the whole general-data record, the number
// of spans of the sweep, one section type and one construction stage.
Util::Status ComprobarPlantilla(const std::vector<std::string>& lineas, int numVanos);

// The spans the template describes (NVANOS, the fourth value of line 3), when line 3
// holds the whole general-data record.
std::optional<int> VanosDePlantilla(const std::vector<std::string>& lineas);

// Nothing when a sweep of `numVanos` spans (0: the template's own count), lambda or not,
// can use a template of these lines; else why not, in the engineer's words.
std::optional<std::string> PlantillaNoSirve(const std::vector<std::string>& lineas, int numVanos, bool lambda);

}  // namespace Secuenciador
