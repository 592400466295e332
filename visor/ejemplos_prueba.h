// The bundled example decks run by kavor2 in temporary folders, for the viewer's tests:
// every examples/<deck>/kavor.dat (the sweep templates under examples/sequencer are no
// decks). Needs KAVOR2_PATH and KAVOR_SOURCE_DIR.
#pragma once

#include <memory>
#include <vector>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace visor::prueba {

struct Ejemplo {
  QString nombre;
  QString carpeta;
};

class Ejemplos {
 public:
  Ejemplos() {
    const QDir raiz(QStringLiteral(KAVOR_SOURCE_DIR "/examples"));
    for (const QString& nombre : raiz.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
      const QString dat = raiz.filePath(nombre + QStringLiteral("/kavor.dat"));
      if (!QFile::exists(dat)) continue;
      const QString carpeta = dir_.filePath(nombre);
      QDir().mkpath(carpeta);
      QFile::copy(dat, carpeta + QStringLiteral("/kavor.dat"));
      QProcess motor;
      motor.setWorkingDirectory(carpeta);
      motor.start(QStringLiteral(KAVOR2_PATH), {});
      motor.waitForFinished(60000);
      ejemplos_.push_back({nombre, carpeta});
    }
  }
  const std::vector<Ejemplo>& todos() const { return ejemplos_; }
  QString carpeta(const QString& nombre) const {
    for (const Ejemplo& e : ejemplos_)
      if (e.nombre == nombre) return e.carpeta;
    return QString();
  }

 private:
  QTemporaryDir dir_;
  std::vector<Ejemplo> ejemplos_;
};

// Pixels of strong colour: the series of a chart, not its black text, grey grid or
// white ground.
inline int pixelesDeColor(const QImage& imagen) {
  int n = 0;
  for (int y = 0; y < imagen.height(); ++y)
    for (int x = 0; x < imagen.width(); ++x) {
      const QColor c = imagen.pixelColor(x, y);
      if (c.hsvSaturation() > 90 && c.value() > 60) ++n;
    }
  return n;
}

}  // namespace visor::prueba
