// Reading of a number typed in a window field.
//
// The engineer may type either '.' or ',' as the decimal separator ("1.2", "1,2",
// ".5"). A text that holds no number ("", "abc", "1,2,3") is reported to the caller as
// such: it never becomes 0 silently.
#pragma once

#include <optional>
#include <string_view>

namespace Util {

// The value of the field text in single precision, or nothing when the text is not a
// number (or does not fit a single-precision number).
std::optional<float> LeerNumero(std::string_view texto);

}  // namespace Util
