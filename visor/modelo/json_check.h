// A strict check of JSON text (RFC 8259): well-formed UTF-8, no bare words such as
// inf or nan, numbers in JSON's grammar, escapes complete and surrogates paired,
// nothing after the value. The fuzzer and the tests hold the JSON writer's output to it.
#pragma once

#include <string>
#include <string_view>

namespace kavor::modelo {

// Empty when `text` is one JSON value; else what is wrong and at which byte.
std::string checkJson(std::string_view text);

}  // namespace kavor::modelo
