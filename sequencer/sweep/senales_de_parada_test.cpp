#include "sequencer/sweep/senales_de_parada.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <signal.h>

namespace {

// The handler only notes the signal; the first one is what recibida() reports and what
// `senal` carries, once, when the event loop runs.
TEST(SenalesDeParada, TheFirstSignalIsNotedAndToldOnce) {
  int argc = 1;
  char nombre[] = "prueba";
  char* argv[] = {nombre, nullptr};
  QCoreApplication app(argc, argv);
  for (int s : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(s);
    Secuenciador::SenalesDeParada senales;
    std::vector<int> emitidas;
    QObject::connect(&senales, &Secuenciador::SenalesDeParada::senal, [&](int n) { emitidas.push_back(n); });
    EXPECT_EQ(senales.recibida(), 0);
    ASSERT_EQ(::raise(s), 0);  // the process goes on: the handler ran
    QCoreApplication::processEvents();
    EXPECT_EQ(senales.recibida(), s);
    EXPECT_EQ(emitidas, std::vector<int>{s});
    EXPECT_EQ(Secuenciador::SenalesDeParada::estadoDeSalida(s), 128 + s);
  }
}

}  // namespace
