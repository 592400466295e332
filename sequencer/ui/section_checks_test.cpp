// The accepted ranges of the section fields, case by case: each row leaves one field
// with the default section in the others (B 12, Bcort 8, Bv 3, H 1.2, h 0.2).
#include <utility>

#include <QTest>

#include "sequencer/ui/section_checks.h"

using Sorvane::CamposSeccion;
using Sorvane::comprobarCampo;

class SectionChecksTest : public QObject {
  Q_OBJECT

 private slots:
  void rangos_data() {
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("mensaje");  // empty: accepted
    QTest::addColumn<bool>("devolverFoco");

    const QString b = "B no puede ser <= 0", bcort = "Bcort no puede ser <= 0 ni mayor que B",
                  bv = "Bv no puede ser <= 0 y la he limitado a 4m", h = "H no puede ser <= 0",
                  hh = "h no puede ser <= 0 y ha de ser < H";
    QTest::newRow("B 12") << "TxtB" << "12" << "" << false;
    QTest::newRow("B 0") << "TxtB" << "0" << b << false;
    QTest::newRow("B -1") << "TxtB" << "-1" << b << false;
    QTest::newRow("B 0,001") << "TxtB" << "0,001" << "" << false;
    QTest::newRow("Bcort 0.2") << "TxtBcort" << "0.2" << "" << true;
    QTest::newRow("Bcort = B") << "TxtBcort" << "12" << "" << true;
    QTest::newRow("Bcort 13") << "TxtBcort" << "13" << bcort << true;
    QTest::newRow("Bcort 0") << "TxtBcort" << "0" << bcort << true;
    QTest::newRow("Bv 3.5") << "TxtBv" << "3.5" << "" << true;
    QTest::newRow("Bv 4") << "TxtBv" << "4" << "" << true;
    QTest::newRow("Bv 4.5") << "TxtBv" << "4.5" << bv << true;
    QTest::newRow("Bv 0") << "TxtBv" << "0" << bv << true;
    QTest::newRow("H .5") << "TxtH" << ".5" << "" << true;
    QTest::newRow("H 0") << "TxtH" << "0" << h << true;
    QTest::newRow("h 0,2") << "Txthh" << "0,2" << "" << true;
    QTest::newRow("h = H") << "Txthh" << "1.2" << hh << true;
    QTest::newRow("h 1,3") << "Txthh" << "1,3" << hh << true;
    QTest::newRow("h 0") << "Txthh" << "0" << hh << true;
    QTest::newRow("range field") << "TxtLuzIni" << "-5" << "" << true;
  }

  void rangos() {
    QFETCH(QString, campo);
    QFETCH(QString, texto);
    QFETCH(QString, mensaje);
    QFETCH(bool, devolverFoco);
    CamposSeccion campos{"12", "8", "3", "1.2", "0.2"};
    if (campo == "TxtB") campos.B = texto;
    if (campo == "TxtBcort") campos.Bcort = texto;
    if (campo == "TxtBv") campos.Bv = texto;
    if (campo == "TxtH") campos.H = texto;
    if (campo == "Txthh") campos.hh = texto;
    const auto fallo = comprobarCampo(campo, campos);
    QCOMPARE(fallo.has_value(), !mensaje.isEmpty());
    if (fallo) {
      QCOMPARE(fallo->mensaje, mensaje);
      QCOMPARE(fallo->devolverFoco, devolverFoco);
    }
  }

  // A text that holds no number fails its own field's check, with the reason first.
  void textoQueNoEsNumero() {
    const std::pair<const char*, QString CamposSeccion::*> campos[] = {
        {"TxtB", &CamposSeccion::B},   {"TxtBcort", &CamposSeccion::Bcort},
        {"TxtBv", &CamposSeccion::Bv}, {"TxtH", &CamposSeccion::H},
        {"Txthh", &CamposSeccion::hh}};
    for (const auto& [campo, texto] : campos) {
      for (const QString malo : {"", "abc", "1,2,3"}) {
        CamposSeccion tecleados{"12", "8", "3", "1.2", "0.2"};
        tecleados.*texto = malo;
        const auto fallo = comprobarCampo(campo, tecleados);
        QVERIFY2(fallo, campo);
        QVERIFY2(fallo->mensaje.startsWith("«" + malo + "» no es un número.\n"),
                 qPrintable(fallo->mensaje));
      }
    }
  }

  // The bound taken from B or H is checked against the value typed there now; when that
  // field holds no number, its own check tells, and this one judges what it can.
  void cotaDeOtroCampo() {
    QVERIFY(comprobarCampo("TxtBcort", {"20", "13", "3", "1.2", "0.2"}) == std::nullopt);
    QVERIFY(comprobarCampo("Txthh", {"12", "8", "3", "2", "1.3"}) == std::nullopt);
    QVERIFY(comprobarCampo("TxtBcort", {"abc", "13", "3", "1.2", "0.2"}) == std::nullopt);
    QVERIFY(comprobarCampo("TxtBcort", {"abc", "-1", "3", "1.2", "0.2"}).has_value());
    QVERIFY(comprobarCampo("Txthh", {"12", "8", "3", "", "5"}) == std::nullopt);
  }
};

QTEST_GUILESS_MAIN(SectionChecksTest)
#include "section_checks_test.moc"
