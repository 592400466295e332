// Every file the sequencer writes for the engine goes through this: the engine reads
// decimal points only, and a number written with a decimal comma would be read as two.
#pragma once

#include "sequencer/util/text_file.h"

namespace Util {

// Every ',' of the text turned into '.'.
void ComasAPuntos(TextLines& text);

}  // namespace Util
