// A sweep owns its working folder: before it looks at or touches anything there it takes
// an advisory lock on SORVANE.LCK in that folder, and holds it until it ends. The lock is
// the operating system's (flock on an open descriptor), so a sweep that is killed leaves
// no live lock behind: a SORVANE.LCK file that nobody holds locked is no lock.
//
// The holder writes its process id and the time it started into the file, so a second
// sweep refused there can say since when the folder is taken.
#pragma once

#include <filesystem>
#include <string>

namespace Secuenciador {

class CerrojoCarpeta {
 public:
  enum class Toma {
    Tomado,   // this object holds the folder now
    Ocupado,  // another process holds it; see mensaje()
    Enlace,   // SORVANE.LCK is a link or no file, never written through; see mensaje()
    Error,    // the lock file cannot be made or locked; see mensaje()
  };

  CerrojoCarpeta() = default;
  ~CerrojoCarpeta() { soltar(); }
  CerrojoCarpeta(const CerrojoCarpeta&) = delete;
  CerrojoCarpeta& operator=(const CerrojoCarpeta&) = delete;

  // Takes the lock of `carpeta` without waiting for it.
  Toma tomar(const std::filesystem::path& carpeta);

  // Removes the lock file and releases the lock; nothing when none is held.
  void soltar();

  bool tomado() const { return fd_ >= 0; }
  // Why tomar() did not take the lock, in the engineer's words (Spanish).
  const std::string& mensaje() const { return mensaje_; }

 private:
  int fd_ = -1;
  std::filesystem::path archivo_;
  std::string mensaje_;
};

// The name of the lock file in the working folder.
inline constexpr const char* kArchivoCerrojo = "SORVANE.LCK";

}  // namespace Secuenciador
