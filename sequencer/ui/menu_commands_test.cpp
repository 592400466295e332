// The frame window and the menu: what each menu command leaves (number of spans, lambda
// mode, the caption of the sweep window), the way back with "Menú", and the windows kept
// rather than made again.
#include <memory>

#include <QGroupBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

#include "sequencer/ui/estilo.h"
#include "sequencer/ui/frm_1_vano.h"
#include "sequencer/ui/frm_menu.h"
#include "sequencer/ui/frm_principal.h"
#include "sequencer/ui/opcion_grafica.h"
#include "sequencer/ui/prueba_avisos.h"

using namespace Sorvane;

// Drives the frame by clicking the buttons of its inner windows, then reads back which window
// shows, the span count and mode held by the frame, and the caption. A click in the menu leads to
// the sweep window, and "CmdMenu" there leads back. init builds a new notifier and frame for each
// test and each data row, so no state passes from one to the next. The tests never call iniciar,
// so they run with no working folder opened.
class MenuCommandsTest : public QObject {
  Q_OBJECT

  std::unique_ptr<AvisadorGrabador> avisador_;
  // Declared after avisador_ so that it is destroyed first: the frame holds a reference to the
  // notifier, not a copy.
  std::unique_ptr<FrmPrincipal> principal_;

  // Finds the button by object name at any depth under `ventana`. A button that is missing or
  // hidden fails the test with its name, so a command can't be pressed from a window that isn't
  // showing. A failed check returns from this helper only, and the caller goes on to its next
  // line.
  void pulsar(QWidget* ventana, const char* boton) {
    auto* b = ventana->findChild<QPushButton*>(boton);
    QVERIFY2(b, boton);
    QVERIFY2(b->isVisible(), boton);
    QTest::mouseClick(b, Qt::LeftButton);
  }
  // Both windows are tested because they must take turns: with both showing, or neither, enMenu
  // and enBarrido are both false.
  bool enMenu() const {
    return principal_->ventanaMenu()->isVisible() && !principal_->ventanaBarrido()->isVisible();
  }
  bool enBarrido() const {
    return principal_->ventanaBarrido()->isVisible() && !principal_->ventanaMenu()->isVisible();
  }

 private slots:
  void init() {
    // The notifier comes first because the frame's constructor takes it by reference.
    avisador_ = std::make_unique<AvisadorGrabador>();
    principal_ = std::make_unique<FrmPrincipal>(*avisador_);
    principal_->showMaximized();
    // isVisible is true only once the ancestors are shown too, so the checks on the inner windows
    // need the frame on screen first.
    QVERIFY(QTest::qWaitForWindowExposed(principal_.get()));
  }
  void cleanup() {
    // Applies to every test here: a command that raised a notice on the way fails even if its
    // other checks passed.
    QVERIFY(avisador_->avisos.isEmpty());
    principal_.reset();
  }

  void alAbrir() {
    QCOMPARE(principal_->windowTitle(), QString("Programa Secuenciador de archivos KAVOR"));
    QVERIFY(principal_->windowState() & Qt::WindowMaximized);
    auto* area = principal_->findChild<QMdiArea*>();
    QVERIFY(area);
    QCOMPARE(area->background().color(), principal_->palette().color(QPalette::Dark));
    QVERIFY(enMenu());
    QCOMPARE(principal_->ventanaMenu()->windowTitle(), QString("Menú de selección"));
    QVERIFY(principal_->ventanaMenu()->isMaximized());

    // Places in twips, 15 to a pixel; the options are placed inside their frame.
    const auto twips = [](int x, int y, int w, int h) { return QRect(x / 15, y / 15, w / 15, h / 15); };
    auto* secciones = principal_->menu()->findChild<QGroupBox*>("Secciones");
    QVERIFY(secciones);
    QCOMPARE(secciones->title(), QString("Secciones Tipo"));
    QCOMPARE(secciones->geometry(), twips(480, 120, 8175, 3255));

    // Only the solid slab with concentrated inertia can be chosen, and it is.
    const struct {
      const char* rotulo;
      int x, y;
    } opciones[] = {{"Maciza inercia concentrada", 360, 360},
                    {"Maciza inercia distribuida", 2880, 360},
                    {"Aligerada inercia concentrada", 5400, 360},
                    {"Aligerada inercia distribuida", 360, 1320},
                    {"Sección en cajón", 2880, 1320},
                    {"Sección en pi", 5400, 1320},
                    {"Sección en T", 2880, 2280}};
    // k is both the place in the table and the number in the object name, so the rows must stay in
    // the order of the OptSeccion_ numbers.
    for (int k = 0; k < 7; ++k) {
      auto* opcion = secciones->findChild<OpcionGrafica*>(QString("OptSeccion_%1").arg(k));
      QVERIFY(opcion);
      QCOMPARE(opcion->text(), QString::fromUtf8(opciones[k].rotulo));
      QCOMPARE(opcion->geometry(), twips(opciones[k].x, opciones[k].y, 2415, 855));
      QCOMPARE(opcion->isEnabled(), k == 0);
      QCOMPARE(opcion->isChecked(), k == 0);
    }

    const struct {
      const char* nombre;
      const char* rotulo;
      int x;
    } comandos[] = {{"CmdLambda2", "Lambda 2 vanos", 2640},
                    {"Cmd_1_Vano", "1 Vano", 4800},
                    {"Cmd_2_Vanos", "2 Vanos", 6120},
                    {"Cmd_3_Vanos", "3 Vanos", 7440}};
    for (const auto& c : comandos) {
      auto* b = principal_->menu()->findChild<QPushButton*>(c.nombre);
      QVERIFY2(b, c.nombre);
      QCOMPARE(b->text(), QString::fromUtf8(c.rotulo));
      // The four share their top and size, 81 by 33 pixels at y 232. "1 Vano" starts at 320 and "2
      // Vanos" at 408, which leaves 7 pixels between them.
      QCOMPARE(b->geometry(), twips(c.x, 3480, 1215, 495));
    }
  }

  // Qt Test pairs this with comandos by name and runs that once per row. Two rows give 2 spans, so
  // only the mode and the caption tell them apart.
  void comandos_data() {
    QTest::addColumn<QString>("boton");
    QTest::addColumn<int>("numVanos");
    QTest::addColumn<bool>("lambda");
    QTest::addColumn<QString>("titulo");
    QTest::newRow("1 Vano") << "Cmd_1_Vano" << 1 << false << "1 Vano";
    QTest::newRow("2 Vanos") << "Cmd_2_Vanos" << 2 << false << "2 Vanos";
    QTest::newRow("3 Vanos") << "Cmd_3_Vanos" << 3 << false << "3 Vanos";
    QTest::newRow("Lambda 2 vanos") << "CmdLambda2" << 2 << true << "Lambda 2 vanos";
  }

  // Each command from a freshly opened program.
  void comandos() {
    // Each name and type must match a column added in comandos_data.
    QFETCH(QString, boton);
    QFETCH(int, numVanos);
    QFETCH(bool, lambda);
    QFETCH(QString, titulo);
    pulsar(principal_->menu(), qPrintable(boton));
    QVERIFY(enBarrido());
    QVERIFY(principal_->ventanaBarrido()->isMaximized());
    QCOMPARE(principal_->estado().NumVanos, numVanos);
    QCOMPARE(principal_->estado().ModoLambda, lambda);
    QCOMPARE(principal_->ventanaBarrido()->windowTitle(), titulo);
    // The caption is read from the inner widget as well as from its subwindow, so the two must
    // agree.
    QCOMPARE(principal_->barrido()->windowTitle(), titulo);
  }

  // The caption always names the mode in force, also after another command (it used to
  // keep "2 Vanos" after "Menú" and "1 Vano"); lambda mode lasts until a design command.
  void secuenciasDeComandos() {
    pulsar(principal_->menu(), "Cmd_2_Vanos");
    pulsar(principal_->barrido(), "CmdMenu");
    QVERIFY(enMenu());
    pulsar(principal_->menu(), "Cmd_1_Vano");
    QVERIFY(enBarrido());
    QCOMPARE(principal_->ventanaBarrido()->windowTitle(), QString("1 Vano"));
    QCOMPARE(principal_->estado().NumVanos, 1);

    pulsar(principal_->barrido(), "CmdMenu");
    // Starts from 1 span, so the 2 expected next has to come from this command.
    pulsar(principal_->menu(), "CmdLambda2");
    QCOMPARE(principal_->estado().NumVanos, 2);
    QVERIFY(principal_->estado().ModoLambda);
    QCOMPARE(principal_->ventanaBarrido()->windowTitle(), QString("Lambda 2 vanos"));
    pulsar(principal_->barrido(), "CmdMenu");
    QVERIFY(principal_->estado().ModoLambda);  // going back changes nothing
    // Leaves lambda mode with 2 spans, so this one command has to change both values, to 3 and
    // false.
    pulsar(principal_->menu(), "Cmd_3_Vanos");
    QCOMPARE(principal_->estado().NumVanos, 3);
    QVERIFY(!principal_->estado().ModoLambda);
    QCOMPARE(principal_->ventanaBarrido()->windowTitle(), QString("3 Vanos"));
  }

  // Going to the menu and back keeps the same window and what was typed in it.
  void ventanasConservadas() {
    pulsar(principal_->menu(), "Cmd_1_Vano");
    Frm_1_Vano* barrido = principal_->barrido();
    auto* luz = barrido->findChild<QLineEdit*>("TxtLuzFin");
    luz->setText("24,5");
    pulsar(barrido, "CmdMenu");
    pulsar(principal_->menu(), "Cmd_2_Vanos");
    // Comparing pointers proves it is the same object, not an equal one. It comes before luz is
    // read, because the field belongs to that window.
    QCOMPARE(principal_->barrido(), barrido);
    QCOMPARE(principal_->ventanaBarrido()->widget(), barrido);
    QCOMPARE(luz->text(), QString("24,5"));
    // The counts cover what the pointers can't show: a second window made and left hidden beside
    // the first.
    QCOMPARE(principal_->findChildren<Frm_1_Vano*>().size(), 1);
    QCOMPARE(principal_->findChildren<FrmMenu*>().size(), 1);
  }
};

// The style is applied before any window is made, as in the program itself. The exit status is not
// zero when a test fails.
int main(int argc, char** argv) {
  QApplication aplicacion(argc, argv);
  aplicarEstilo(aplicacion);
  MenuCommandsTest prueba;
  return QTest::qExec(&prueba, argc, argv);
}
#include "menu_commands_test.moc"
