// Finding and loading the charts module of sorvane-batch.
#include "sequencer/batch/modulo_graficos.h"

#include <dlfcn.h>

#include <system_error>

namespace Batch {

// The first parent_path() drops the program's name and the second its folder:
// /opt/x/bin/sorvane-batch gives /opt/x/lib/sorvane/graficos.so.
std::filesystem::path RutaModuloGraficos(const std::filesystem::path& programa) {
  return programa.parent_path().parent_path() / "lib" / "sorvane" / "graficos.so";
}

bool CargarModuloGraficos(ModuloGraficos& modulo, std::string& error) {
  // Main asks twice, for the application object and for the export. The statics give both calls
  // the same pointers or the same message, and a failed load is not tried again.
  static ModuloGraficos cargado;
  static std::string fallo;
  static bool intentado = false;
  if (!intentado) {
    intentado = true;
    std::error_code ec;
    // The link resolves to the real executable, so a program started through a symlink still looks
    // beside its own file.
    const std::filesystem::path programa = std::filesystem::read_symlink("/proc/self/exe", ec);
    const std::filesystem::path ruta = ec ? std::filesystem::path() : RutaModuloGraficos(programa);
    if (ruta.empty() || !std::filesystem::is_regular_file(ruta, ec)) {
      fallo = "esta compilación no incluye los gráficos (Qt Charts)";
    } else if (void* biblioteca = dlopen(ruta.c_str(), RTLD_NOW | RTLD_LOCAL); biblioteca == nullptr) {
      // dlerror() clears the message it returns, so it is called once and kept.
      const char* porque = dlerror();
      fallo = "no se puede cargar el módulo de gráficos " + ruta.string() + ": " + (porque ? porque : "");
    } else {
      cargado.aplicacion = reinterpret_cast<decltype(cargado.aplicacion)>(dlsym(biblioteca, SORVANE_GRAFICOS_APLICACION));
      cargado.exportar = reinterpret_cast<decltype(cargado.exportar)>(dlsym(biblioteca, SORVANE_GRAFICOS_EXPORTAR));
      if (cargado.aplicacion == nullptr || cargado.exportar == nullptr) {
        // Both pointers or neither: with only `exportar` found, the return below would otherwise
        // report success.
        cargado = {};
        fallo = "el módulo de gráficos " + ruta.string() + " no es de esta versión";
      }
    }
  }
  modulo = cargado;
  error = fallo;
  return cargado.exportar != nullptr;
}

}  // namespace Batch
