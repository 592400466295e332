// The sweep charts of sorvane-batch come in a module of their own (graficos.so, in
// lib/sorvane beside the programs' bin folder), loaded only when charts are asked for:
// a plain sweep never loads the window libraries. Measured again after the sweep's work
// moved to threads of its own (fifteen interleaved rounds, on a busy machine): loading
// Qt Widgets, Gui, Charts, Svg and OpenGL at the start, as linking them would, took
// `sorvane-batch --version` from 7.9 to 21.2 ms (6.5 to 15.6 ms of processor time), some
// 13 ms of every sweep, a tenth of the default sweep at --jobs 15 on an idle machine
// (0.10 s); so the module stays. It is looked for at that one place only, next to the
// program that runs, never through the environment.
#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <string>

#include "sequencer/sweep/tabla_resultados.h"

namespace Batch {

// What the module gives: the GUI application object that drawing needs (on the
// offscreen platform when there is no display and none was chosen), and the export of
// a table's charts (graficos::exportarBarrido).
struct ModuloGraficos {
  QCoreApplication* (*aplicacion)(int& argc, char** argv) = nullptr;
  bool (*exportar)(const Secuenciador::TablaResultados& tabla, const QString& carpeta, QStringList* escritos,
                   QString* error) = nullptr;
};

// The module's place for the program `programa` (its absolute path): ../lib/sorvane/graficos.so.
std::filesystem::path RutaModuloGraficos(const std::filesystem::path& programa);

// Loads the module once, beside the program that runs. False, with a Spanish message,
// when it is not there (a build or an installation without charts) or cannot be loaded.
bool CargarModuloGraficos(ModuloGraficos& modulo, std::string& error);

}  // namespace Batch

// The module's entry points, by these names.
#define SORVANE_GRAFICOS_APLICACION "sorvaneGraficosAplicacion"
#define SORVANE_GRAFICOS_EXPORTAR "sorvaneGraficosExportar"
