/*
 * Deletes a list of files on one background thread that owns its copy of the paths, joined when
 * the object is destroyed.
 */
#include "sequencer/sweep/borrado_diferido.h"

#include <unistd.h>

namespace Secuenciador {

BorradoDiferido::~BorradoDiferido() {
  if (hilo_.joinable()) hilo_.join();
}

void BorradoDiferido::empezar(std::vector<std::filesystem::path> archivos) {
  if (hilo_.joinable() || archivos.empty()) return;
  hilo_ = std::thread([archivos = std::move(archivos)] {
    for (const std::filesystem::path& a : archivos) ::unlink(a.c_str());
  });
}

}  // namespace Secuenciador
