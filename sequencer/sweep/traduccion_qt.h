// Qt's own texts (the command-line parser's usage and errors, the buttons of message
// boxes) in Spanish: the toolkit's Spanish translation is installed in the application
// at start. Without the translation files the texts stay in the toolkit's language.
#pragma once

class QCoreApplication;

namespace Secuenciador {

// True when the translation was found and installed.
bool InstalarTraduccionQt(QCoreApplication& aplicacion);

}  // namespace Secuenciador
