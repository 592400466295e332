/*
 * Passes bytes already in memory to the engine's whole-file writer, turning the Qt name and data
 * into standard types; `error` is set only on failure.
 */
#include "visor/archivo_salida.h"

#include <string>
#include <string_view>

#include <QFile>

#include "engine/format/whole_file.h"

namespace visor {

bool escribirEntero(const QString& archivo, const QByteArray& datos, QString& error) {
  std::string motivo;
  if (kavor::writeWholeFile(QFile::encodeName(archivo).toStdString(),
                                            std::string_view(datos.constData(), std::size_t(datos.size())), motivo))
    return true;
  error = QString::fromStdString(motivo);
  return false;
}

}  // namespace visor
