/*
 * Sends text through stdio's buffer and flushes at once, since a write error may surface only
 * there.
 */
#include "visor/modelo/standard_output.h"

#include <cerrno>
#include <cstdio>

#include "engine/format/system_reason.h"

namespace kavor::modelo {

bool writeStandardOutput(std::string_view text, std::string& reason) {
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0) return true;
  // EIO stands in when the failed call left errno at the zero set above.
  reason = systemReason(errno != 0 ? errno : EIO);
  return false;
}

}  // namespace kavor::modelo
