#include "visor/archivo_salida.h"

#include <string>
#include <string_view>

#include <QFile>

#include "visor/tablero/archivo_entero.h"

namespace visor {

bool escribirEntero(const QString& archivo, const QByteArray& datos, QString& error) {
  std::string motivo;
  if (kavor::tablero::escribirArchivoEntero(QFile::encodeName(archivo).toStdString(),
                                            std::string_view(datos.constData(), std::size_t(datos.size())), motivo))
    return true;
  error = QString::fromStdString(motivo);
  return false;
}

}  // namespace visor
