/*
 * Decides which folder Sorvane works in and keeps the memory of earlier ones in the settings the
 * caller passes. A folder counts as a working one when TienePlantilla finds KAVOR.DAT in it, and
 * both the choice at start and the making of a new folder rest on that test. Folders are brought
 * to one spelling by limpia before they are compared or stored. Bundled files are looked for
 * beside the program first, then in the source tree. What goes wrong comes back as a Spanish
 * sentence, an empty text meaning success.
 */
#include "sequencer/ui/carpeta_trabajo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include "sequencer/util/folder.h"
#include "sequencer/util/safe_file.h"

namespace Sorvane {

namespace {

const QString kUltima = QStringLiteral("carpetas/ultima");
const QString kRecientes = QStringLiteral("carpetas/recientes");

// Works on the text of the path alone: "/obras/c5/." becomes "/obras/c5", but links are not
// resolved, so a folder reached through a link counts as another one. An empty text would turn
// into the current folder.
QString limpia(const QString& carpeta) { return QDir::cleanPath(QDir(carpeta).absolutePath()); }

// The first of `candidatas` that holds `muestra`.
QString primeraCon(const QStringList& candidatas, const QString& muestra) {
  for (const QString& c : candidatas)
    if (QFileInfo::exists(c + QLatin1Char('/') + muestra)) return QDir::cleanPath(c);
  return {};
}

}  // namespace

bool TienePlantilla(const QString& carpeta) {
  if (carpeta.isEmpty() || !QFileInfo(carpeta).isDir()) return false;
  // isFile has the last word: a folder of that name or a link that leads nowhere is no template.
  return QFileInfo(QString::fromStdString(Util::findFile(carpeta.toStdString(), "KAVOR.DAT").string())).isFile();
}

QString CarpetaInicial(const QString& actual, QSettings& ajustes) {
  if (TienePlantilla(actual)) return limpia(actual);
  const QString ultima = ajustes.value(kUltima).toString();
  // Tested again at each start, since the folder may have been deleted or lost its template after
  // it was remembered.
  if (TienePlantilla(ultima)) return limpia(ultima);
  return {};
}

QString RecordarCarpeta(QSettings& ajustes, const QString& carpeta) {
  const QString c = limpia(carpeta);
  QStringList recientes = ajustes.value(kRecientes).toStringList();
  // Taken out before it is put at the head, so a folder is listed once: with a, b, c stored,
  // opening c gives c, a, b.
  recientes.removeAll(c);
  recientes.prepend(c);
  while (recientes.size() > kMaxRecientes) recientes.removeLast();
  ajustes.setValue(kUltima, c);
  ajustes.setValue(kRecientes, recientes);
  // setValue only changes the values in memory; without this sync the status below would be read
  // before the write had been tried.
  ajustes.sync();
  switch (ajustes.status()) {
    case QSettings::NoError:
      return {};
    case QSettings::FormatError:
      return QStringLiteral("No se pueden guardar los ajustes en %1: el archivo no tiene el formato de unos ajustes. "
                            "La carpeta de trabajo no se recordará al volver a abrir Sorvane.")
          .arg(QDir::toNativeSeparators(ajustes.fileName()));
    case QSettings::AccessError:
      break;
  }
  return QStringLiteral("No se pueden guardar los ajustes en %1: no se puede escribir ahí. "
                        "La carpeta de trabajo no se recordará al volver a abrir Sorvane.")
      .arg(QDir::toNativeSeparators(ajustes.fileName()));
}

QStringList CarpetasRecientes(QSettings& ajustes) { return ajustes.value(kRecientes).toStringList(); }

// A non-null `dueno` deletes the settings with itself; with a null one the caller must delete
// them.
QSettings* AbrirAjustes(QObject* dueno) {
  return new QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("kavor2"),
                       QStringLiteral("Sorvane"), dueno);
}

QList<Plantilla> Plantillas() {
  return {{QStringLiteral("1vano"), QStringLiteral("1 vano")},
          {QStringLiteral("2vanos"), QStringLiteral("2 vanos")},
          {QStringLiteral("3vanos"), QStringLiteral("3 vanos")}};
}

QString CarpetaPlantillas(const QString& carpetaPrograma) {
  // The order is the priority: the install tree wins over the source tree. Only the one-span
  // template is probed, so CrearCarpetaTrabajo still checks the one chosen.
  return primeraCon({carpetaPrograma + QStringLiteral("/../share/kavor2/plantillas"),
                     QStringLiteral(KAVOR_SOURCE_DIR "/examples/sequencer")},
                    QStringLiteral("1vano/KAVOR.DAT"));
}

QString GuiaSorvane(const QString& carpetaPrograma) {
  const QString carpeta = primeraCon({carpetaPrograma + QStringLiteral("/../share/doc/kavor2"),
                                      QStringLiteral(KAVOR_SOURCE_DIR "/docs")},
                                     QStringLiteral("sorvane.md"));
  return carpeta.isEmpty() ? QString() : carpeta + QStringLiteral("/sorvane.md");
}

QString CrearCarpetaTrabajo(const QString& carpeta, const QString& carpetaPlantillas,
                            const QString& plantilla) {
  if (carpeta.trimmed().isEmpty()) return QStringLiteral("Falta el nombre de la carpeta de trabajo.");
  const QString origen = carpetaPlantillas + QLatin1Char('/') + plantilla + QStringLiteral("/KAVOR.DAT");
  // Checked before anything is created, so a wrong template name leaves no empty folder behind.
  if (carpetaPlantillas.isEmpty() || !QFileInfo(origen).isFile())
    return QStringLiteral("No se encuentra la plantilla «%1».").arg(plantilla);
  const QString destino = limpia(carpeta);
  if (QFileInfo(destino).exists() && !QFileInfo(destino).isDir())
    return QStringLiteral("«%1» es un archivo, no una carpeta.").arg(destino);
  // Catches a template in other letter case too, such as kavor.dat, beside which a plain copy
  // could leave a second one.
  if (TienePlantilla(destino))
    return QStringLiteral("La carpeta «%1» ya tiene una plantilla KAVOR.DAT: no se sustituye. "
                          "Ábrala o elija otra carpeta.")
        .arg(destino);
  if (!QDir().mkpath(destino)) return QStringLiteral("No se puede crear la carpeta «%1».").arg(destino);
  const QString archivo = destino + QStringLiteral("/KAVOR.DAT");
  // A new file that takes the name: a link left there is replaced, never written through.
  const Util::Status copia = Util::copyFile(QFile::encodeName(origen).toStdString(),
                                            QFile::encodeName(archivo).toStdString());
  if (!copia.ok)
    return QStringLiteral("No se puede copiar la plantilla en «%1»: %2").arg(destino, QString::fromStdString(copia.error));
  // The installed template is read-only for the user; the sweep rewrites its copy.
  QFile::setPermissions(archivo, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                     QFileDevice::ReadGroup | QFileDevice::ReadOther);
  return {};
}

}  // namespace Sorvane
