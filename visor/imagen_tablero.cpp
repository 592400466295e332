/*
 * Renders a deck drawing held as SVG text through QSvgRenderer: into a new image, onto a caller's
 * painter, or out to a file. Each call parses the text afresh, so nothing is cached between calls.
 * Saving from the console goes through the same file routine, after making sure a Qt application
 * exists.
 */
#include "visor/imagen_tablero.h"

#include <memory>

#include <QBuffer>
#include <QGuiApplication>
#include <QPainter>
#include <QSvgRenderer>

#include "visor/archivo_salida.h"

namespace visor {

QSizeF tamanoTablero(const std::string& svg) { return QSvgRenderer(QByteArray::fromStdString(svg)).defaultSize(); }

QImage imagenTablero(const std::string& svg, double escala) {
  QSvgRenderer dibujo(QByteArray::fromStdString(svg));
  const QSize tam = (QSizeF(dibujo.defaultSize()) * escala).toSize();
  // An empty size, from unreadable SVG or a scale that rounds to 0, becomes one white pixel, since
  // a null image cannot be painted on.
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
  // The largest size of the same proportions that fits: a 200 × 100 drawing in a 400 × 400 target
  // becomes 400 × 200, centred with 100 free above and below.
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
    // The PNG is encoded in memory first, so a failed encoding returns before the target file is
    // touched.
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
  return escribirEntero(archivo, datos, error);
}

namespace {

// Qt's note that the session has no runtime folder is no warning of the program's.
QtMessageHandler manejadorAnterior = nullptr;
void sinNotasDeSesion(QtMsgType tipo, const QMessageLogContext& contexto, const QString& texto) {
  if (tipo == QtWarningMsg && texto.startsWith(QLatin1String("QStandardPaths:"))) return;
  manejadorAnterior(tipo, contexto, texto);
}

}  // namespace

bool guardarTableroDesdeConsola(const std::string& svg, const std::string& archivo, std::string& error) {
  std::unique_ptr<QGuiApplication> aplicacion;
  if (QCoreApplication::instance() == nullptr) {
    // A platform already chosen in the environment is kept; offscreen needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // QGuiApplication keeps references to argc and argv, so they must outlive it.
    static int argc = 1;
    static char nombre[] = "kavor-revisar";
    static char* argv[] = {nombre, nullptr};
    manejadorAnterior = qInstallMessageHandler(sinNotasDeSesion);
    aplicacion = std::make_unique<QGuiApplication>(argc, argv);
  }
  QString motivo;
  const bool hecho = guardarTablero(svg, QString::fromStdString(archivo), motivo);
  error = motivo.toStdString();
  return hecho;
}

}  // namespace visor
