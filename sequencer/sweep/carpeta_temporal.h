// The sweep's temporary folder, sorvane-XXXXXX in the system's temporary folder
// ($TMPDIR, or /tmp when it is unset or empty), which holds the steps' folders and goes,
// with everything in it, when the sweep ends or stops. A sweep killed outright cannot
// remove it: so each folder holds a note of the process that made it (its id, when it
// started and the boot it started in), and a sweep that starts removes the folders of
// this user whose process is gone. A folder without that note, of another user, a
// link, or of a process still running is left alone.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace Secuenciador {

// $TMPDIR when it names a folder (made absolute), else /tmp.
std::filesystem::path CarpetaTemporalDelSistema();

class CarpetaTemporal {
 public:
  CarpetaTemporal() = default;
  ~CarpetaTemporal();
  CarpetaTemporal(const CarpetaTemporal&) = delete;
  CarpetaTemporal& operator=(const CarpetaTemporal&) = delete;

  // Removes the folders of sweeps that are gone, telling each in `avisos`, then makes
  // this sweep's. False, with `error`, when it cannot be made.
  bool crear(std::string& error, std::vector<std::string>& avisos);
  const std::filesystem::path& ruta() const { return ruta_; }

 private:
  std::filesystem::path ruta_;
};

// The name of the note inside the folder.
inline constexpr const char* kNotaPropietario = "PROPIETARIO";

}  // namespace Secuenciador
