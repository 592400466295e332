// A file written whole or not at all: the data go to a new file beside it, which is then
// renamed over it. A link in its place is replaced by the file, never written through,
// and a write that fails leaves the old file as it was.
#pragma once

#include <string>
#include <string_view>

namespace kavor {

// False, with the reason in Spanish in `error`, when the file cannot be written.
bool writeWholeFile(const std::string& path, std::string_view data, std::string& error);

}  // namespace kavor
