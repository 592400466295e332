#include "visor/calculo_propio.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "sequencer/sweep/servicios_sistema.h"
#include "visor/modelo/reader.h"

namespace visor {
namespace {

// A deck that the engine has not finished in this time is left as it is (the largest
// decks take a fraction of a second).
constexpr int kEsperaMs = 60000;

bool leerTodo(const QString& ruta, QByteArray& contenido) {
  QFile f(ruta);
  if (!f.open(QIODevice::ReadOnly)) return false;
  contenido = f.readAll();
  return f.error() == QFileDevice::NoError;
}

// kavor.dat of the folder, its name in any case.
QString datosDe(const QString& carpeta) {
  const QDir dir(carpeta);
  for (const QString& nombre : dir.entryList(QDir::Files | QDir::Readable))
    if (nombre.compare(QStringLiteral("kavor.dat"), Qt::CaseInsensitive) == 0) return dir.filePath(nombre);
  return QString();
}

bool no(QString* motivo, const QString& texto) {
  if (motivo != nullptr) *motivo = texto;
  return false;
}

}  // namespace

bool completarSecciones(kavor::modelo::Model& modelo, QString* motivo) {
  if (modelo.sections.present) return true;
  if (!modelo.reportRead || modelo.deck.OPCION < 2 || modelo.deck.OPCION > 4)
    return no(motivo, QStringLiteral("el informe no tiene resultados por secciones"));
  const QString datos = datosDe(QString::fromStdString(modelo.folder));
  if (datos.isEmpty()) return no(motivo, QStringLiteral("la carpeta no tiene kavor.dat"));
  QByteArray dat, informe;
  if (!leerTodo(datos, dat)) return no(motivo, QStringLiteral("no se puede leer %1").arg(datos));
  if (!leerTodo(QString::fromStdString(modelo.reportPath), informe))
    return no(motivo, QStringLiteral("no se puede leer el informe"));

  QTemporaryDir privada(QDir::tempPath() + QStringLiteral("/kavor-visor-XXXXXX"));
  if (!privada.isValid()) return no(motivo, QStringLiteral("no se puede crear una carpeta temporal"));
  QFile copia(privada.filePath(QStringLiteral("kavor.dat")));
  if (!copia.open(QIODevice::WriteOnly) || copia.write(dat) != dat.size() || !copia.flush()) {
    return no(motivo, QStringLiteral("no se puede copiar kavor.dat a la carpeta temporal"));
  }
  copia.close();
  // The engine beside the viewer (or on PATH), as the sequencer finds it; the private
  // folder holds no program of its own.
  const auto motor = Secuenciador::BuscarMotor(privada.path().toStdString());
  if (!motor) return no(motivo, QStringLiteral("no se encuentra kavor2 junto al visor ni en el PATH"));

  QProcess calculo;
  calculo.setWorkingDirectory(privada.path());
  calculo.setProcessChannelMode(QProcess::MergedChannels);
  calculo.start(QString::fromStdString(motor->string()), {QStringLiteral("--completo")});
  if (!calculo.waitForStarted()) return no(motivo, QStringLiteral("no se puede iniciar kavor2"));
  if (!calculo.waitForFinished(kEsperaMs)) {
    calculo.kill();
    calculo.waitForFinished();
    return no(motivo, QStringLiteral("kavor2 no ha terminado"));
  }
  if (calculo.exitStatus() != QProcess::NormalExit)
    return no(motivo, QStringLiteral("kavor2 ha terminado de forma anormal"));

  QByteArray propio, secciones;
  if (!leerTodo(privada.filePath(QStringLiteral("kavor.res")), propio) || propio != informe)
    return no(motivo, QStringLiteral("el cálculo propio no da el mismo kavor.res que la carpeta"));
  if (!leerTodo(privada.filePath(QStringLiteral("SECCIONES.TXT")), secciones))
    return no(motivo, QStringLiteral("el cálculo propio no ha escrito SECCIONES.TXT"));
  // Problems of a file the user never sees are not the folder's: they only say why the
  // values are not taken.
  kavor::modelo::Model lectura;
  kavor::modelo::readSecciones(std::string_view(secciones.constData(), static_cast<std::size_t>(secciones.size())),
                               "SECCIONES.TXT", lectura);
  if (!lectura.sections.present || !lectura.messages.empty())
    return no(motivo, QStringLiteral("el SECCIONES.TXT del cálculo propio no se puede leer"));
  const bool antiguo = modelo.sections.stale;
  modelo.sections = std::move(lectura.sections);
  modelo.sections.stale = antiguo;
  modelo.sections.privateRun = true;
  modelo.sections.path = modelo.reportPath;
  return true;
}

}  // namespace visor
