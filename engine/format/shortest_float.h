// The shortest decimal text of a single-precision value.
#pragma once

#include <string>

namespace kavor::fmt {

// Shortest decimal text that reads back as the same float ("0.1", "16653.29", "1e-05").
std::string shortestFloat(float value);

}  // namespace kavor::fmt
