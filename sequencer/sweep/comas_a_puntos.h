// Every file the sequencer writes for the engine goes through this: the engine reads
// decimal points only, and a number written with a decimal comma would be read as two.
#pragma once

#include <filesystem>

#include "sequencer/util/status.h"

namespace Util {

// Rewrites `file` with every ',' turned into '.', by way of temp.dat in the working
// folder `carpeta` (left there afterwards).
Status ComasAPuntos(const std::filesystem::path& carpeta, const std::filesystem::path& file);

}  // namespace Util
