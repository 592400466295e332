/*
 * Turns a chart or a cell map into the bytes of a PNG, SVG or PDF, and writes them to disk when
 * asked. The public overloads wrap the matching dibujar() in a closure, so the encoder knows only
 * a painter and a target rectangle. The format follows from the extension of the file name.
 * Encoding runs wholly in memory before the disk is touched, so a failure there leaves an existing
 * file as it was.
 */
#include "graficos/exportar.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <QBuffer>
#include <QChart>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QImage>
#include <QPageSize>
#include <QPdfWriter>
#include <QSvgGenerator>

#include "engine/format/whole_file.h"

namespace graficos {

namespace {

using Pintura = std::function<void(QPainter&, const QRectF&)>;

// The caller may pass a null `error`, and then learns of the failure only from the false result.
QString mensaje(const QString& texto, QString* error) {
  if (error) *error = texto;
  return texto;
}

// The file's bytes in the format `formato`; false with a Spanish message about
// `archivo` when they cannot be made.
bool codificar(const Pintura& pintar, Formato formato, QSize tamano, const QString& titulo, const QString& archivo,
               QByteArray& bytes, QString* error) {
  // PNG and SVG paint in these pixel coordinates, while the PDF branch takes its rectangle from
  // the page.
  const QRectF todo(QPointF(0, 0), QSizeF(tamano));
  bytes.clear();
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // Always returns false, so it can end an `||` chain: the message is set only when the left side
  // has failed.
  auto noSePuede = [&] {
    mensaje(QStringLiteral("no se puede escribir %1").arg(archivo), error);
    return false;
  };
  switch (formato) {
    case Formato::Png: {
      // A new QImage holds undefined pixels, so it is filled before painting, and with white
      // rather than transparent.
      QImage imagen(tamano, QImage::Format_ARGB32_Premultiplied);
      imagen.fill(Qt::white);
      {
        // The painter has its own block so that it has let go of the image before save() reads it.
        QPainter p(&imagen);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        pintar(p, todo);
      }
      return imagen.save(&buffer, "PNG") || noSePuede();
    }
    case Formato::Svg: {
      QSvgGenerator svg;
      svg.setOutputDevice(&buffer);
      svg.setSize(tamano);
      svg.setViewBox(todo);
      svg.setTitle(titulo);
      QPainter p;
      if (!p.begin(&svg)) return noSePuede();
      pintar(p, todo);
      // The generator completes the document when painting ends, so the bytes can be judged only
      // after this call.
      p.end();
      return !bytes.isEmpty() || noSePuede();
    }
    case Formato::Pdf: {
      // One page the chart's size (a pixel taken as 3/4 of a point, as on a 96 dpi
      // screen), without margins.
      QPdfWriter pdf(&buffer);
      pdf.setPageSize(QPageSize(QSizeF(tamano) * 0.75, QPageSize::Point, QString(), QPageSize::ExactMatch));
      pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
      pdf.setResolution(300);
      pdf.setTitle(titulo);
      pdf.setCreator(QStringLiteral("kavor " KAVOR_VERSION));
      QPainter p;
      if (!p.begin(&pdf)) return noSePuede();
      // The target is the page in device units: 1000 pixels become 750 points, which at 300 dpi
      // are 3125 units. The closure scales its layout up to that.
      pintar(p, QRectF(0, 0, pdf.width(), pdf.height()));
      p.end();
      return !bytes.isEmpty() || noSePuede();
    }
    case Formato::Desconocido:
      break;
  }
  mensaje(QStringLiteral("%1: formato desconocido (se admiten .png, .svg y .pdf)").arg(archivo), error);
  return false;
}

// The file is made anew beside the name and renamed into place: a link at the name the
// user chose is replaced, never written through, and a file there stays whole until the
// new one is.
bool escribir(const Pintura& pintar, const QString& archivo, QSize tamano, const QString& titulo,
              QString* error) {
  QByteArray bytes;
  if (!codificar(pintar, formatoDeArchivo(archivo), tamano, titulo, archivo, bytes, error)) return false;
  std::string motivo;
  if (kavor::writeWholeFile(QFile::encodeName(archivo).toStdString(),
                            std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), motivo))
    return true;
  mensaje(QString::fromStdString(motivo), error);
  return false;
}

}  // namespace

// Lays the chart out in a temporary scene at `logico` pixels and renders that scene into
// `destino`. Fonts and margins therefore depend on `logico` alone, not on the resolution of the
// target.
void dibujar(const Grafico& grafico, QPainter& pintor, const QRectF& destino, QSize logico) {
  QGraphicsScene escena;
  QChart* chart = construirChart(grafico);  // owned by the scene
  escena.addItem(chart);
  const QRectF fuente(QPointF(0, 0), QSizeF(logico));
  chart->setGeometry(fuente);
  escena.setSceneRect(fuente);
  // The chart lays out its axes and series on posted events.
  QCoreApplication::sendPostedEvents();
  // The drawing fills `destino` exactly, and is stretched if the proportions differ from those of
  // `logico`.
  escena.render(&pintor, destino, fuente, Qt::IgnoreAspectRatio);
}

void dibujar(const MapaCeldas& mapa, QPainter& pintor, const QRectF& destino, QSize logico) {
  pintor.save();
  // Translation comes before scaling, so the offset stays in the caller's units. Both sides of
  // `logico` must be nonzero, since they divide here.
  pintor.translate(destino.topLeft());
  pintor.scale(destino.width() / logico.width(), destino.height() / logico.height());
  QFont letra = pintor.font();
  // The size is in logical pixels, so the text grows with the scale just set.
  letra.setPixelSize(13);
  pintor.setFont(letra);
  dibujarMapa(mapa, pintor, QRectF(QPointF(0, 0), QSizeF(logico)));
  pintor.restore();
}

// Only what follows the last dot counts: "a.svg.PNG" is a PNG, and a name without a dot is
// Desconocido.
Formato formatoDeArchivo(const QString& archivo) {
  const QString ext = QFileInfo(archivo).suffix().toLower();
  if (ext == QLatin1String("png")) return Formato::Png;
  if (ext == QLatin1String("svg")) return Formato::Svg;
  if (ext == QLatin1String("pdf")) return Formato::Pdf;
  return Formato::Desconocido;
}

// `tamano` is both the layout size and the output size, so a PNG is drawn at scale 1.
bool exportar(const Grafico& grafico, const QString& archivo, QSize tamano, QString* error) {
  return escribir([&](QPainter& p, const QRectF& r) { dibujar(grafico, p, r, tamano); }, archivo, tamano,
                  grafico.titulo, error);
}

bool exportar(const MapaCeldas& mapa, const QString& archivo, QSize tamano, QString* error) {
  return escribir([&](QPainter& p, const QRectF& r) { dibujar(mapa, p, r, tamano); }, archivo, tamano,
                  mapa.titulo, error);
}

// Here `archivo` gives only the extension and the name shown in messages; no file is opened.
bool codificar(const Grafico& grafico, const QString& archivo, QByteArray& bytes, QSize tamano, QString* error) {
  return codificar([&](QPainter& p, const QRectF& r) { dibujar(grafico, p, r, tamano); },
                   formatoDeArchivo(archivo), tamano, grafico.titulo, archivo, bytes, error);
}

bool codificar(const MapaCeldas& mapa, const QString& archivo, QByteArray& bytes, QSize tamano, QString* error) {
  return codificar([&](QPainter& p, const QRectF& r) { dibujar(mapa, p, r, tamano); }, formatoDeArchivo(archivo),
                   tamano, mapa.titulo, archivo, bytes, error);
}

}  // namespace graficos
