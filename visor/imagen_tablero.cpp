#include "visor/imagen_tablero.h"

#include <QBuffer>
#include <QPainter>
#include <QSaveFile>
#include <QSvgRenderer>

namespace visor {

QImage imagenTablero(const std::string& svg, double escala) {
  QSvgRenderer dibujo(QByteArray::fromStdString(svg));
  const QSize tam = (QSizeF(dibujo.defaultSize()) * escala).toSize();
  QImage imagen(tam.isEmpty() ? QSize(1, 1) : tam, QImage::Format_ARGB32_Premultiplied);
  imagen.fill(Qt::white);
  QPainter pintor(&imagen);
  pintor.setRenderHint(QPainter::Antialiasing);
  pintor.setRenderHint(QPainter::TextAntialiasing);
  dibujo.render(&pintor);
  return imagen;
}

void pintarTablero(QPainter& pintor, const std::string& svg, const QRectF& destino) {
  QSvgRenderer dibujo(QByteArray::fromStdString(svg));
  QSizeF tam = dibujo.defaultSize();
  if (tam.isEmpty()) return;
  tam.scale(destino.size(), Qt::KeepAspectRatio);
  const QRectF rect(destino.center() - QPointF(tam.width() / 2, tam.height() / 2), tam);
  dibujo.render(&pintor, rect);
}

bool guardarTablero(const std::string& svg, const QString& archivo, QString& error) {
  const QString nombre = archivo.toLower();
  QByteArray datos;
  if (nombre.endsWith(QLatin1String(".svg"))) {
    datos = QByteArray::fromStdString(svg);
  } else if (nombre.endsWith(QLatin1String(".png"))) {
    QBuffer buffer(&datos);
    buffer.open(QIODevice::WriteOnly);
    if (!imagenTablero(svg).save(&buffer, "PNG")) {
      error = QStringLiteral("no se pudo formar la imagen PNG");
      return false;
    }
  } else {
    error = QStringLiteral("%1: el dibujo se guarda como .svg o .png").arg(archivo);
    return false;
  }
  // Written beside the file and renamed over it: a link in its place is replaced, not
  // written through, and a failed write leaves the old file.
  QSaveFile salida(archivo);
  if (!salida.open(QIODevice::WriteOnly) || salida.write(datos) != datos.size() || !salida.commit()) {
    error = QStringLiteral("%1: %2").arg(archivo, salida.errorString());
    return false;
  }
  return true;
}

}  // namespace visor
