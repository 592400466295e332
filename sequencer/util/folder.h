// Files of the working folder, whose names are compared without regard to case: the
// template KAVOR.DAT may stand in the folder as kavor.dat, the engine's tables as
// geom.txt, the result folder as secuencia.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Util {

// Whether two file names are the same without regard to (ASCII) case.
bool sameNameIgnoringCase(std::string_view a, std::string_view b);

// The entry of `folder` whose name equals `name` without regard to (ASCII) case; an
// entry with exactly that spelling is preferred. When there is none, `folder`/`name`
// with the given spelling, the name under which a new file is created.
std::filesystem::path findFile(const std::filesystem::path& folder, std::string_view name);

// The whole content of a file, or nothing when it cannot be read.
std::optional<std::string> readWholeFile(const std::filesystem::path& file);

}  // namespace Util
