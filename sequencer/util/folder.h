// Files of the working folder, whose names are compared without regard to case: the
// template KAVOR.DAT may stand in the folder as kavor.dat, the engine's tables as
// geom.txt, the result folder as secuencia.
#pragma once

#include <cstdint>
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

// The most a text the sweep reads can hold: its template and the engine's tables take a
// few hundred kilobytes at most, and the engine itself reads no deck past 16 MB.
inline constexpr std::uintmax_t kMaxTextBytes = 16u * 1024 * 1024;

// The whole content of a file, or nothing when it cannot be read, is not a regular file
// or holds more than kMaxTextBytes.
std::optional<std::string> readWholeFile(const std::filesystem::path& file);

}  // namespace Util
