// Sorvane's working folder: which folder it takes at start, the recent folders kept
// between sessions, the bundled sweep templates and a new working folder made from one.
// A working folder is one that holds the template KAVOR.DAT (in any case). No window
// code: the frame window and its dialogs call these.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QObject;
class QSettings;

namespace Sorvane {

// True when `carpeta` holds the template KAVOR.DAT (in any case).
bool TienePlantilla(const QString& carpeta);

// The folder to start in: `actual` when it holds a template, otherwise the last folder
// used when it still holds one, otherwise none (an empty text).
QString CarpetaInicial(const QString& actual, QSettings& ajustes);

// Remembers `carpeta` as the last one used and at the head of the recent folders, and
// writes the settings out. Empty when they were kept; otherwise a Spanish sentence that
// names the settings file (the folder is still open, only not remembered).
QString RecordarCarpeta(QSettings& ajustes, const QString& carpeta);
QStringList CarpetasRecientes(QSettings& ajustes);
constexpr int kMaxRecientes = 8;

// The settings of Sorvane: the file kavor2/Sorvane.conf of the user's configuration
// folder (XDG_CONFIG_HOME, by default ~/.config).
QSettings* AbrirAjustes(QObject* dueno);

// A bundled template: its folder name and the name the engineer chooses it by.
struct Plantilla {
  QString carpeta;  // "1vano", "2vanos", "3vanos"
  QString nombre;   // "1 vano", "2 vanos", "3 vanos"
};
QList<Plantilla> Plantillas();

// Where the bundled templates are: share/kavor2/plantillas of the install tree that
// holds `carpetaPrograma` (its bin folder), or else the source tree's examples/sequencer
// of a build. Empty when neither has them.
QString CarpetaPlantillas(const QString& carpetaPrograma);

// The guide to the windows, sorvane.md: share/doc/kavor2 of the install tree, or the
// source tree's docs/. Empty when neither has it.
QString GuiaSorvane(const QString& carpetaPrograma);

// Makes `carpeta` a working folder with the template `plantilla` ("2vanos") taken from
// `carpetaPlantillas`: creates the folder if needed and copies KAVOR.DAT into it. A
// folder that already holds a template is left as it is. Returns the message of what
// went wrong, or an empty text.
QString CrearCarpetaTrabajo(const QString& carpeta, const QString& carpetaPlantillas,
                            const QString& plantilla);

}  // namespace Sorvane
