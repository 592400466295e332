// UTF-8 as the model holds its texts: where a well-formed sequence starts and how long
// it is, for writers that may hand on UTF-8 only (JSON).
#pragma once

#include <cstddef>
#include <string_view>

namespace kavor::modelo {

// The length (1 to 4) of the well-formed UTF-8 sequence that starts at `at`, or 0 when
// the bytes there are none (a stray continuation byte, a sequence cut short, an
// overlong form, a surrogate or a code point past U+10FFFF).
std::size_t utf8SequenceLength(std::string_view s, std::size_t at);

}  // namespace kavor::modelo
