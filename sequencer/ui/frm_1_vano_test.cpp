// The sweep window without a sweep: its controls where the layout puts them, the checks
// made on leaving a section field (box text and title, where the focus ends up), and
// "Comprobar sección".
#include <memory>

#include <QLabel>
#include <QRegularExpression>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "sequencer/ui/estilo.h"
#include "sequencer/ui/frm_1_vano.h"
#include "sequencer/ui/frm_menu.h"
#include "sequencer/ui/frm_principal.h"
#include "sequencer/ui/img_losa.h"
#include "sequencer/ui/prueba_avisos.h"

using namespace Sorvane;

namespace {

QRect twips(int x, int y, int w, int h) { return QRect(x / 15, y / 15, w / 15, h / 15); }

}  // namespace

class Frm1VanoTest : public QObject {
  Q_OBJECT

  std::unique_ptr<AvisadorGrabador> avisador_;
  AvisadorModal modal_;
  std::unique_ptr<FrmPrincipal> principal_;
  Frm_1_Vano* ventana_ = nullptr;

  QLineEdit* campo(const QString& nombre) const {
    auto* c = ventana_->findChild<QLineEdit*>(nombre);
    if (!c) qFatal("no field %s", qPrintable(nombre));
    return c;
  }
  // The program with the toolkit's modal box in place of the recorder, on the sweep
  // window.
  void abrirConCajaModal() {
    principal_.reset();
    principal_ = std::make_unique<FrmPrincipal>(modal_);
    principal_->showMaximized();
    principal_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(principal_.get()));
    QTest::mouseClick(principal_->findChild<QPushButton*>("Cmd_1_Vano"), Qt::LeftButton);
    ventana_ = principal_->barrido();
  }
  QString foco() const {
    QWidget* f = QApplication::focusWidget();
    return f ? f->objectName() : QString();
  }

 private slots:
  void init() {
    avisador_ = std::make_unique<AvisadorGrabador>();
    principal_ = std::make_unique<FrmPrincipal>(*avisador_);
    principal_->showMaximized();
    principal_->activateWindow();  // where no window manager gives it the focus
    QVERIFY(QTest::qWaitForWindowActive(principal_.get()));
    QTest::mouseClick(principal_->findChild<QPushButton*>("Cmd_1_Vano"), Qt::LeftButton);
    ventana_ = principal_->barrido();
    QVERIFY(ventana_->isVisible());
  }
  void cleanup() { principal_.reset(); }

  // Every field and command of both windows has a tooltip; a field's starts with its
  // label and gives its unit, and its label shows the same.
  void ayudas() {
    const QList<QLineEdit*> campos = ventana_->findChildren<QLineEdit*>();
    QCOMPARE(campos.size(), 19);
    for (QLineEdit* c : campos) {
      QVERIFY2(!c->toolTip().isEmpty(), qPrintable(c->objectName()));
      const QString nombreEtiqueta = c->objectName() == "TxtLuzAct"     ? QString("Label2")
                                     : c->objectName() == "TxtCantoAct" ? QString("Label1")
                                                                        : "Lbl" + c->objectName().mid(3);
      auto* etiqueta = ventana_->findChild<QLabel*>(nombreEtiqueta);
      QVERIFY2(etiqueta, qPrintable(nombreEtiqueta));
      QVERIFY2(c->toolTip().startsWith(etiqueta->text().simplified() + ": "), qPrintable(c->toolTip()));
      QCOMPARE(etiqueta->toolTip(), c->toolTip());
      QVERIFY2(QRegularExpression(" en (m|s|m²|m⁴)[ .,)]").match(c->toolTip()).hasMatch(), qPrintable(c->toolTip()));
    }
    QCOMPARE(ventana_->findChild<QLineEdit*>("TxtLuzFin")->toolTip().left(29), QString("Luz Final: luz en el último p"));
    for (QWidget* w : {static_cast<QWidget*>(ventana_), static_cast<QWidget*>(principal_->menu())})
      for (QPushButton* b : w->findChildren<QPushButton*>())
        QVERIFY2(b->toolTip().startsWith(b->text() + ": "), qPrintable(b->objectName() + " " + b->toolTip()));
    for (QWidget* o : principal_->menu()->findChildren<QWidget*>(QRegularExpression("^OptSeccion_")))
      QVERIFY2(!o->toolTip().isEmpty(), qPrintable(o->objectName()));
  }

  // Every field with its label: names, texts and places in twips as laid out.
  void controles_data() {
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QRect>("lugar");
    QTest::addColumn<QString>("etiqueta");
    QTest::addColumn<QString>("rotulo");
    QTest::addColumn<QRect>("lugarEtiqueta");
    QTest::addColumn<bool>("resultado");
    const auto fila = [](const char* c, const char* t, int x, int y, int w, const char* e,
                         const char* r, int ex, int ey, int eh, bool res) {
      QTest::newRow(c) << c << QString::fromUtf8(t) << twips(x, y, w, 285) << e
                       << QString::fromUtf8(r) << twips(ex, ey, 495, eh) << res;
    };
    fila("TxtLuzIni", "20", 120, 960, 495, "LblLuzIni", "Luz Inicial", 120, 480, 495, false);
    fila("TxtLuzFin", "30", 840, 960, 495, "LblLuzFin", "Luz Final", 840, 480, 495, false);
    fila("TxtPasoLuz", "1", 1560, 960, 495, "LblPasoLuz", "Paso de Luz", 1560, 480, 495, false);
    fila("TxtHini", "0.8", 120, 1800, 495, "LblHini", "H Inicial", 120, 1320, 495, false);
    fila("TxtHfin", "1.5", 840, 1800, 495, "LblHfin", "H  Final", 840, 1320, 495, false);
    fila("TxtPasoH", "0.05", 1560, 1800, 495, "LblPasoH", "Paso de H", 1560, 1320, 495, false);
    fila("TxtDt", "0,5", 840, 3480, 495, "LblDt", "Delta t (seg.)", 840, 3000, 495, false);
    fila("TxtLuzAct", "", 480, 4560, 495, "Label2", "Luz actual", 480, 4080, 495, true);
    fila("TxtCantoAct", "", 1200, 4560, 495, "Label1", "Canto actual", 1200, 4080, 495, true);
    fila("TxtB", "12", 2400, 4320, 495, "LblB", "B", 2400, 4080, 255, false);
    fila("TxtBcort", "8", 3000, 4320, 495, "LblBcort", "Bcort", 3000, 4080, 255, false);
    fila("TxtBv", "3", 3600, 4320, 495, "LblBv", "Bv", 3600, 4080, 255, false);
    fila("TxtH", "1.2", 4200, 4320, 495, "LblH", "H", 4200, 4080, 255, false);
    fila("Txthh", "0.2", 4800, 4320, 495, "Lblhh", "h", 4800, 4080, 255, false);
    fila("Txtbb", "5.207", 5400, 4320, 495, "Lblbb", "b", 5400, 4080, 255, true);
    fila("TxtA", "8.513", 6000, 4320, 735, "LblA", "A", 6000, 4080, 255, true);
    fila("Txtvsup", "0.498", 6840, 4320, 495, "Lblvsup", "vsup", 6840, 4080, 255, true);
    fila("Txtvinf", "0.702", 7440, 4320, 495, "Lblvinf", "vinf", 7440, 4080, 255, true);
    fila("TxtI", "1.08865", 8040, 4320, 855, "LblI", "I", 8040, 4080, 255, true);
  }

  void controles() {
    QFETCH(QString, campo);
    QFETCH(QString, texto);
    QFETCH(QRect, lugar);
    QFETCH(QString, etiqueta);
    QFETCH(QString, rotulo);
    QFETCH(QRect, lugarEtiqueta);
    QFETCH(bool, resultado);
    QLineEdit* c = this->campo(campo);
    QCOMPARE(c->text(), texto);
    QCOMPARE(c->geometry(), lugar);
    QCOMPARE(c->isReadOnly(), resultado);
    QCOMPARE(c->focusPolicy() == Qt::NoFocus, resultado);
    auto* e = ventana_->findChild<QLabel*>(etiqueta);
    QVERIFY(e);
    QCOMPARE(e->text(), rotulo);
    QCOMPARE(e->geometry(), lugarEtiqueta);
  }

  void botonesYDibujo() {
    const struct {
      const char* nombre;
      const char* rotulo;
      QRect lugar;
    } botones[] = {{"CmdSecuenciar", "Secuenciar", twips(2400, 5040, 1215, 495)},
                   {"CmdMenu", "Menú", twips(3720, 5040, 1215, 495)},
                   {"CmdCalcSec", "Comprobar sección", twips(7680, 4680, 1215, 495)}};
    for (const auto& b : botones) {
      auto* boton = ventana_->findChild<QPushButton*>(b.nombre);
      QVERIFY2(boton, b.nombre);
      QCOMPARE(boton->text(), QString::fromUtf8(b.rotulo));
      QCOMPARE(boton->geometry(), b.lugar);
      QVERIFY(boton->isEnabled());
    }
    auto* detener = ventana_->findChild<QPushButton*>("CmdDetener");
    QVERIFY(detener && !detener->isEnabled());  // no sweep runs
    auto* losa = ventana_->findChild<ImgLosa*>("ImgLosa");
    QVERIFY(losa);
    QCOMPARE(losa->geometry(), twips(2400, 240, 6855, 3735));
  }

  // The editable section fields but B on the highlight-text colour, the computed section
  // on the button face, the others as the system has them.
  void colores() {
    const QPalette sistema = ventana_->palette();
    for (const char* c : {"TxtBcort", "TxtBv", "TxtH", "Txthh"})
      QCOMPARE(campo(c)->palette().color(QPalette::Base), sistema.color(QPalette::HighlightedText));
    for (const char* c : {"Txtbb", "TxtA", "Txtvsup", "Txtvinf", "TxtI"})
      QCOMPARE(campo(c)->palette().color(QPalette::Base), sistema.color(QPalette::Button));
    for (const char* c : {"TxtB", "TxtLuzIni", "TxtDt", "TxtLuzAct"})
      QCOMPARE(campo(c)->palette().color(QPalette::Base), sistema.color(QPalette::Base));
  }

  void alSalirDelCampo_data() {
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("mensaje");  // empty: no box
    QTest::addColumn<QString>("focoFinal");
    QTest::newRow("B 0") << "TxtB" << "0" << "B no puede ser <= 0" << "TxtBcort";
    QTest::newRow("B 12") << "TxtB" << "12" << "" << "TxtBcort";
    QTest::newRow("Bcort 13") << "TxtBcort" << "13" << "Bcort no puede ser <= 0 ni mayor que B"
                              << "TxtBcort";
    QTest::newRow("Bcort 0.2") << "TxtBcort" << "0.2" << "" << "TxtBv";
    QTest::newRow("Bv 4.5") << "TxtBv" << "4.5" << "Bv no puede ser <= 0 y la he limitado a 4m"
                            << "TxtBv";
    QTest::newRow("Bv 3.5") << "TxtBv" << "3.5" << "" << "TxtH";
    QTest::newRow("H 0") << "TxtH" << "0" << "H no puede ser <= 0" << "TxtH";
    QTest::newRow("H -1,5") << "TxtH" << "-1,5" << "H no puede ser <= 0" << "TxtH";
    QTest::newRow("h = H") << "Txthh" << "1.2" << "h no puede ser <= 0 y ha de ser < H" << "Txthh";
    QTest::newRow("h 0,25") << "Txthh" << "0,25" << "" << "CmdCalcSec";
    QTest::newRow("Bv abc") << "TxtBv" << "abc"
                            << "«abc» no es un número.\nBv no puede ser <= 0 y la he limitado a 4m"
                            << "TxtBv";
  }

  // Leaving with the tab key: the focus first moves on, then the box, then the focus
  // comes back (but for B). The value stays as typed.
  void alSalirDelCampo() {
    QFETCH(QString, campo);
    QFETCH(QString, texto);
    QFETCH(QString, mensaje);
    QFETCH(QString, focoFinal);
    QLineEdit* c = this->campo(campo);
    c->setFocus();
    QTRY_COMPARE(foco(), campo);
    c->setText(texto);
    QTest::keyClick(c, Qt::Key_Tab);
    QTest::qWait(20);
    if (mensaje.isEmpty()) {
      QCOMPARE(avisador_->avisos.size(), 0);
    } else {
      QCOMPARE(avisador_->avisos.size(), 1);
      QCOMPARE(avisador_->avisos[0].titulo, QString("Sorvane"));
      QCOMPARE(avisador_->avisos[0].texto, mensaje);
      QVERIFY(avisador_->avisos[0].focoAlAbrir != campo);  // the move was not refused
    }
    QTRY_COMPARE(foco(), focoFinal);
    QCOMPARE(c->text(), texto);
  }

  // Leaving by a click elsewhere is the same. Two failing fields do not throw the focus
  // back and forth: the one the focus is sent back from is not being left.
  void alSalirConElRaton() {
    campo("TxtBcort")->setText("13");
    campo("TxtBv")->setText("5");
    campo("TxtBcort")->setFocus();
    QTRY_COMPARE(foco(), QString("TxtBcort"));
    QTest::mouseClick(campo("TxtBv"), Qt::LeftButton);
    QTRY_COMPARE(foco(), QString("TxtBcort"));
    QTest::qWait(50);
    QCOMPARE(avisador_->avisos.size(), 1);
    QCOMPARE(avisador_->avisos[0].texto, QString("Bcort no puede ser <= 0 ni mayor que B"));
    QCOMPARE(foco(), QString("TxtBcort"));

    // A result field takes no focus, so a click on it leaves nothing.
    campo("TxtBcort")->setText("8");
    QTest::mouseClick(campo("TxtA"), Qt::LeftButton);
    QTest::qWait(20);
    QCOMPARE(avisador_->avisos.size(), 1);
    QCOMPARE(foco(), QString("TxtBcort"));
  }

  // The box of a field left by clicking a command comes before the command runs, and
  // does not stop it.
  void comandoTrasCampoMalo() {
    campo("TxtBv")->setFocus();
    QTRY_COMPARE(foco(), QString("TxtBv"));
    campo("TxtBv")->setText("4.5");
    QTest::mouseClick(ventana_->findChild<QPushButton*>("CmdCalcSec"), Qt::LeftButton);
    QTest::qWait(20);
    QCOMPARE(avisador_->avisos.size(), 1);
    QCOMPARE(avisador_->avisos[0].texto, QString("Bv no puede ser <= 0 y la he limitado a 4m"));
    QCOMPARE(foco(), QString("TxtBv"));
    // B 12, Bv 4.5: the section of Bv 4.5 exists and is shown.
    QVERIFY(campo("Txtbb")->text() != "5.207");
  }

  // The same with the toolkit's modal box, closed with its OK button: the box takes the
  // focus while it is open, and when it closes the focus ends where the check says, with
  // no second box for the field the focus came back from.
  void conLaCajaModal_data() {
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("focoFinal");
    QTest::newRow("Bcort 13") << "TxtBcort" << "13" << "TxtBcort";
    QTest::newRow("B 0") << "TxtB" << "0" << "TxtBcort";
  }

  void conLaCajaModal() {
    QFETCH(QString, campo);
    QFETCH(QString, texto);
    QFETCH(QString, focoFinal);
    abrirConCajaModal();
    QStringList cajas;
    QTimer usuario;
    connect(&usuario, &QTimer::timeout, this, [&] {
      auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!caja || !caja->isVisible()) return;
      cajas << caja->windowTitle() + ": " + caja->text();
      QTest::mouseClick(caja->button(QMessageBox::Ok), Qt::LeftButton);
    });
    usuario.start(10);
    QLineEdit* c = this->campo(campo);
    c->setFocus();
    QTRY_COMPARE(foco(), campo);
    c->setText(texto);
    QTest::keyClick(c, Qt::Key_Tab);
    QTRY_COMPARE(cajas.size(), 1);
    QTRY_COMPARE(foco(), focoFinal);
    QTest::qWait(100);
    QCOMPARE(cajas.size(), 1);
    QVERIFY2(cajas[0].startsWith("Sorvane: " + campo.mid(3)), qPrintable(cajas[0]));
    QCOMPARE(foco(), focoFinal);
  }

  // A command clicked straight from a failing field, with the toolkit's box: the box of
  // the field opens once the button is let go, not while it is held down (a box opened
  // then takes the click away from the button), and the command runs after it.
  void comandoConLaCajaModal_data() {
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("boton");
    QTest::newRow("Bv 4.5, Comprobar sección") << "TxtBv" << "4.5" << "CmdCalcSec";
    QTest::newRow("B 0, Menú") << "TxtB" << "0" << "CmdMenu";
  }

  void comandoConLaCajaModal() {
    QFETCH(QString, campo);
    QFETCH(QString, texto);
    QFETCH(QString, boton);
    abrirConCajaModal();
    QStringList cajas;
    bool botonPulsado = false;
    QTimer usuario;
    connect(&usuario, &QTimer::timeout, this, [&] {
      auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!caja || !caja->isVisible()) return;
      cajas << QString(botonPulsado ? "held: " : "") + caja->text();
      caja->button(QMessageBox::Ok)->click();
    });
    usuario.start(10);
    QLineEdit* c = this->campo(campo);
    c->setFocus();
    QTRY_COMPARE(foco(), campo);
    c->setText(texto);

    auto* comando = ventana_->findChild<QPushButton*>(boton);
    botonPulsado = true;
    QTest::mousePress(comando, Qt::LeftButton);
    QTest::qWait(150);  // the engineer's finger on the button
    botonPulsado = false;
    QTest::mouseRelease(comando, Qt::LeftButton);
    QTRY_COMPARE(cajas.size(), 1);
    QVERIFY2(!cajas[0].startsWith("held: "), qPrintable(cajas[0]));
    if (boton == "CmdCalcSec") {
      // b of B 12, Bv 4.5, h 0.2, H 1.2: 12 − 2·(4.5 + 0.775/tan 65°) = 2.277.
      QTRY_COMPARE(this->campo("Txtbb")->text(), QString("2,277"));
      QTRY_COMPARE(foco(), campo);
    } else {
      QTRY_VERIFY(!principal_->ventanaBarrido()->isVisible());
      QVERIFY(principal_->ventanaMenu()->isVisible());
    }
    QTest::qWait(50);
    QCOMPARE(cajas.size(), 1);
  }

  void comprobarSeccion_data() {
    QTest::addColumn<QString>("H");
    QTest::addColumn<QStringList>("resultados");  // b, A, vsup, vinf, I
    QTest::newRow("defaults") << "1.2"
                              << QStringList{"5,207", "8,513093", "0,498", "0,702", "1,088654"};
    QTest::newRow("H 1,5") << "1,5"
                           << QStringList{"4,927", "10,033308", "0,627", "0,873", "2,032279"};
  }

  void comprobarSeccion() {
    QFETCH(QString, H);
    QFETCH(QStringList, resultados);
    campo("TxtH")->setText(H);
    QTest::mouseClick(ventana_->findChild<QPushButton*>("CmdCalcSec"), Qt::LeftButton);
    QTest::qWait(10);
    QCOMPARE(avisador_->avisos.size(), 0);
    const char* campos[] = {"Txtbb", "TxtA", "Txtvsup", "Txtvinf", "TxtI"};
    for (int k = 0; k < 5; ++k) QCOMPARE(campo(campos[k])->text(), resultados[k]);
  }

  // A dimension that is no number, or a section that does not exist, is told and the
  // results are left as they were.
  void comprobarSeccionImposible_data() {
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("empiezaPor");
    QTest::newRow("H abc") << "TxtH" << "abc" << "H: «abc» no es un número";
    QTest::newRow("Bcort empty") << "TxtBcort" << "" << "Bcort: «» no es un número";
    QTest::newRow("no body under the cantilevers") << "TxtH" << "0.3" << "La sección no existe";
    QTest::newRow("no bottom width") << "TxtB" << "6" << "La sección no existe";
  }

  void comprobarSeccionImposible() {
    QFETCH(QString, campo);
    QFETCH(QString, texto);
    QFETCH(QString, empiezaPor);
    this->campo(campo)->setText(texto);
    QMetaObject::invokeMethod(ventana_, "comprobarSeccion");
    QCOMPARE(avisador_->avisos.size(), 1);
    QCOMPARE(avisador_->avisos[0].titulo, QString("Sorvane"));
    QVERIFY2(avisador_->avisos[0].texto.startsWith(empiezaPor), qPrintable(avisador_->avisos[0].texto));
    QCOMPARE(this->campo("Txtbb")->text(), QString("5.207"));
  }
};

int main(int argc, char** argv) {
  QApplication aplicacion(argc, argv);
  aplicarEstilo(aplicacion);
  Frm1VanoTest prueba;
  return QTest::qExec(&prueba, argc, argv);
}
#include "frm_1_vano_test.moc"
