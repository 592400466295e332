#include "sequencer/sweep/traduccion_qt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace Secuenciador {

bool InstalarTraduccionQt(QCoreApplication& aplicacion) {
  // Spanish whatever the locale of the session: every text of the programs is Spanish.
  auto* traductor = new QTranslator(&aplicacion);
  if (!traductor->load(QLocale(QLocale::Spanish, QLocale::Spain), QStringLiteral("qtbase"),
                       QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete traductor;
    return false;
  }
  return QCoreApplication::installTranslator(traductor);
}

}  // namespace Secuenciador
