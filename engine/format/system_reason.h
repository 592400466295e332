// The system's reason for a failed file operation, in Spanish, for the messages users
// read: "no se puede escribir GEOM.TXT: no queda espacio en el dispositivo" rather than
// the C library's English "No space left on device" (a static program has no locale to
// translate it, and our users read Spanish).
//
// Every program may use it: it is the library target `kavor_system_reason` (this header
// and system_reason.cpp only, the C++ standard library and nothing of the engine), which
// the engine, the sequencer and the viewers link. Give it the errno of the call that
// failed, read at once (before any other call can change it):
//
//   if (::write(fd, data, size) < 0) fail("no se puede escribir " + name + ": " + systemReason(errno));
//
// Every errno that opening, reading, writing, flushing, closing, renaming, linking,
// listing or removing a file, or starting a program, can give has its own text; any
// other number gives "error del sistema número N". The texts are lower case, without a
// final point, to follow a colon.
#pragma once

#include <string>
#include <system_error>

namespace kavor {

// The reason for the errno `error` (0 gives "sin error").
std::string systemReason(int error);

// The same for an error code of the standard library (std::filesystem, std::system_error):
// a system or generic error as its errno; any other category with its own message.
std::string systemReason(const std::error_code& error);

}  // namespace kavor
