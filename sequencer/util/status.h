// Outcome of a step that has no value of its own: done, or failed with the reason that
// the sweep shows the engineer before it stops.
#pragma once

#include <string>

namespace Util {

struct Status {
  bool ok = true;
  std::string error;

  static Status failure(std::string why) { return Status{false, std::move(why)}; }
};

}  // namespace Util
