// Files deleted on a thread of their own while the sweep runs. On a file system that
// discards freed blocks at once (mounted with `discard`), every deletion waits for the
// disk: the hundreds of files an earlier sweep left in Secuencia take about a second to
// delete, which this way overlaps the engine runs instead of adding to the sweep.
#pragma once

#include <filesystem>
#include <thread>
#include <vector>

namespace Secuenciador {

class BorradoDiferido {
 public:
  BorradoDiferido() = default;
  // Waits until every file is deleted.
  ~BorradoDiferido();
  BorradoDiferido(const BorradoDiferido&) = delete;
  BorradoDiferido& operator=(const BorradoDiferido&) = delete;

  // Starts deleting `archivos` (never folders); a file that cannot be deleted is left to
  // whoever removes its folder. Once per object.
  void empezar(std::vector<std::filesystem::path> archivos);

 private:
  std::thread hilo_;
};

}  // namespace Secuenciador
