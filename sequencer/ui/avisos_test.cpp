// The modal box of the sequencer: its title and text, and its one button in Spanish.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "sequencer/ui/avisos.h"

class AvisosTest : public QObject {
  Q_OBJECT

 private slots:
  void laCajaTieneUnBotonAceptar() {
    QString titulo, texto;
    QStringList botones;
    // The box is modal: read it and close it from the event loop it runs.
    QTimer::singleShot(0, [&] {
      auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      QVERIFY(caja != nullptr);
      titulo = caja->windowTitle();
      texto = caja->text();
      for (QAbstractButton* b : caja->buttons()) botones << b->text();
      caja->button(QMessageBox::Ok)->click();
    });
    Sorvane::AvisadorModal avisador;
    avisador.avisar(nullptr, Sorvane::tituloPrograma(), QStringLiteral("H no puede ser <= 0"));
    QCOMPARE(titulo, QStringLiteral("Sorvane"));
    QCOMPARE(texto, QStringLiteral("H no puede ser <= 0"));
    QCOMPARE(botones, QStringList{QStringLiteral("Aceptar")});
  }
};

QTEST_MAIN(AvisosTest)
#include "avisos_test.moc"
