// Text on standard output, checked: a full disk or a closed pipe behind it is an error
// the program reports, not a success.
#pragma once

#include <string>
#include <string_view>

namespace kavor::modelo {

// Writes `text` whole to standard output and flushes it; false with the system's
// reason, in Spanish, in `reason` when it cannot.
bool writeStandardOutput(std::string_view text, std::string& reason);

}  // namespace kavor::modelo
