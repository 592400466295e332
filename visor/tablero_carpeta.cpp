#include "visor/tablero_carpeta.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "visor/tablero/tablero_de_datos.h"

namespace visor {

std::string dibujoTableroDeCarpeta(const QString& carpeta, QString* motivo) {
  const QDir dir(carpeta);
  // kavor.dat in any case, the newest when several are.
  const QFileInfoList datos = dir.entryInfoList({QStringLiteral("kavor.dat")}, QDir::Files, QDir::Time);
  if (datos.isEmpty()) {
    if (motivo) *motivo = QStringLiteral("La carpeta %1 no tiene kavor.dat: no hay datos del tablero que dibujar.").arg(carpeta);
    return {};
  }
  QFile archivo(datos.front().filePath());
  // A deck is a few kilobytes; a file far larger is not one.
  constexpr qint64 kMaximo = 64 * 1024 * 1024;
  if (archivo.size() > kMaximo || !archivo.open(QIODevice::ReadOnly)) {
    if (motivo)
      *motivo = QStringLiteral("%1: no se puede leer (%2)").arg(archivo.fileName(),
                                                               archivo.size() > kMaximo ? QStringLiteral("demasiado grande")
                                                                                        : archivo.errorString());
    return {};
  }
  const QByteArray contenido = archivo.readAll();
  return kavor::tablero::dibujoDeDatos(datos.front().fileName().toStdString(), contenido.toStdString());
}

}  // namespace visor
