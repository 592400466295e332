// The working folder of Sorvane: the folder taken at start (the current one with a
// template, else the remembered one, else the choice), the recent folders, the bundled
// templates found from the install tree or the source tree, a new working folder made
// from one, and the menu bar and the choice window that lead there. The settings go to a
// scratch configuration folder, never to the user's.
#include <memory>
#include <optional>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

#include "sequencer/ui/carpeta_trabajo.h"
#include "sequencer/ui/dialogos_carpeta.h"
#include "sequencer/ui/frm_1_vano.h"
#include "sequencer/ui/frm_principal.h"
#include "sequencer/ui/prueba_avisos.h"

using namespace Sorvane;

namespace {

QByteArray leer(const QString& archivo) {
  QFile f(archivo);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void escribir(const QString& archivo, const QByteArray& texto) {
  QDir().mkpath(QFileInfo(archivo).absolutePath());
  QFile f(archivo);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(texto);
}

const QString kPlantillasFuente = QStringLiteral(KAVOR_SOURCE_DIR "/examples/sequencer");

// Answers the folder questions as a test tells it to, and counts them.
class SelectorDePrueba : public SelectorCarpetas {
 public:
  QString elegirCarpeta(QWidget*, const QString&) override {
    ++preguntas;
    return carpeta;
  }
  std::optional<PeticionNuevaCarpeta> pedirNuevaCarpeta(QWidget*, const QString&) override {
    ++preguntas;
    return nueva;
  }
  QString carpeta;
  std::optional<PeticionNuevaCarpeta> nueva;
  int preguntas = 0;
};

}  // namespace

class CarpetaTrabajoTest : public QObject {
  Q_OBJECT

  QTemporaryDir configuracion_;
  std::unique_ptr<QTemporaryDir> tmp_;
  std::unique_ptr<AvisadorGrabador> avisador_;
  std::unique_ptr<SelectorDePrueba> selector_;
  std::unique_ptr<FrmPrincipal> principal_;

  QString en(const QString& nombre) const { return tmp_->filePath(nombre); }
  std::unique_ptr<QSettings> ajustes() const { return std::unique_ptr<QSettings>(AbrirAjustes(nullptr)); }
  FrmPrincipal& arrancar(const QString& actual) {
    principal_ = std::make_unique<FrmPrincipal>(*avisador_, selector_.get());
    principal_->iniciar(actual);
    principal_->showMaximized();
    return *principal_;
  }
  bool enEleccion() const {
    return principal_->ventanaEleccion()->isVisible() && !principal_->ventanaMenu()->isVisible() &&
           !principal_->ventanaBarrido()->isVisible();
  }
  bool enMenu() const { return principal_->ventanaMenu()->isVisible() && !principal_->ventanaEleccion()->isVisible(); }
  QAction* accion(const char* nombre) const {
    auto* a = principal_->findChild<QAction*>(QString::fromLatin1(nombre));
    if (!a) qWarning("no action %s", nombre);
    return a;
  }

 private slots:
  void initTestCase() {
    QVERIFY(configuracion_.isValid());
    qputenv("XDG_CONFIG_HOME", configuracion_.path().toLocal8Bit());
  }
  void init() {
    tmp_ = std::make_unique<QTemporaryDir>();
    avisador_ = std::make_unique<AvisadorGrabador>();
    selector_ = std::make_unique<SelectorDePrueba>();
    ajustes()->clear();
  }
  void cleanup() { principal_.reset(); }

  void losAjustesVanALaConfiguracionDePrueba() {
    QVERIFY(ajustes()->fileName().startsWith(configuracion_.path()));
    QVERIFY(ajustes()->fileName().endsWith(QStringLiteral("kavor2/Sorvane.conf")));
  }

  void carpetaInicial() {
    escribir(en("actual/kavor.dat"), "plantilla\n");  // any case is the template
    escribir(en("ultima/KAVOR.DAT"), "plantilla\n");
    QDir().mkpath(en("vacia"));
    auto a = ajustes();
    QCOMPARE(CarpetaInicial(en("vacia"), *a), QString());  // nothing remembered
    RecordarCarpeta(*a, en("ultima"));
    QCOMPARE(CarpetaInicial(en("actual"), *a), en("actual"));  // the current one wins
    QCOMPARE(CarpetaInicial(en("vacia"), *a), en("ultima"));
    QFile::remove(en("ultima/KAVOR.DAT"));  // remembered, but no longer a working folder
    QCOMPARE(CarpetaInicial(en("vacia"), *a), QString());
    QCOMPARE(CarpetaInicial(en("no-existe"), *a), QString());
  }

  void carpetasRecientes() {
    auto a = ajustes();
    for (int k = 1; k <= kMaxRecientes + 2; ++k) RecordarCarpeta(*a, en(QStringLiteral("c%1").arg(k)));
    RecordarCarpeta(*a, en("c5/."));  // the same folder, spelled otherwise, moves to the head
    const QStringList r = CarpetasRecientes(*a);
    QCOMPARE(r.size(), kMaxRecientes);
    QCOMPARE(r.first(), en("c5"));
    QCOMPARE(r.count(en("c5")), 1);
    QCOMPARE(r[1], en("c10"));
    QVERIFY(!r.contains(en("c2")));  // the oldest fell off
    QCOMPARE(a->value("carpetas/ultima").toString(), en("c5"));
  }

  void plantillasDelArbolInstaladoOElDeFuentes() {
    // An install tree: <prefix>/bin beside <prefix>/share/kavor2/plantillas.
    QDir().mkpath(en("prefijo/bin"));
    for (const Plantilla& p : Plantillas())
      escribir(en("prefijo/share/kavor2/plantillas/") + p.carpeta + "/KAVOR.DAT", p.nombre.toUtf8());
    QCOMPARE(CarpetaPlantillas(en("prefijo/bin")), en("prefijo/share/kavor2/plantillas"));
    // A build: the source tree's templates.
    QDir().mkpath(en("build/bin"));
    QCOMPARE(CarpetaPlantillas(en("build/bin")), QDir::cleanPath(kPlantillasFuente));
    QStringList nombres;
    for (const Plantilla& p : Plantillas()) {
      nombres << p.nombre;
      QVERIFY2(QFile::exists(kPlantillasFuente + "/" + p.carpeta + "/KAVOR.DAT"), qPrintable(p.carpeta));
    }
    QCOMPARE(nombres, (QStringList{"1 vano", "2 vanos", "3 vanos"}));
    QVERIFY(GuiaSorvane(en("build/bin")).endsWith(QStringLiteral("docs/sorvane.md")));
  }

  void nuevaCarpetaDeTrabajo() {
    // A new folder, two levels deep, gets a writable copy of the chosen template.
    const QString nueva = en("obras/puente");
    QCOMPARE(CrearCarpetaTrabajo(nueva, kPlantillasFuente, "3vanos"), QString());
    QCOMPARE(leer(nueva + "/KAVOR.DAT"), leer(kPlantillasFuente + "/3vanos/KAVOR.DAT"));
    QVERIFY(QFileInfo(nueva + "/KAVOR.DAT").isWritable());
    // A folder that already holds a template keeps it.
    escribir(en("propia/kavor.dat"), "mi plantilla\n");
    const QString error = CrearCarpetaTrabajo(en("propia"), kPlantillasFuente, "1vano");
    QVERIFY2(error.contains("ya tiene una plantilla"), qPrintable(error));
    QCOMPARE(leer(en("propia/kavor.dat")), QByteArray("mi plantilla\n"));
    QVERIFY(!QFile::exists(en("propia/KAVOR.DAT")) || leer(en("propia/KAVOR.DAT")) == "mi plantilla\n");
    // A dangling link named KAVOR.DAT is no template: a file takes its place, and the
    // name it points to is not made.
    QDir().mkpath(en("enlace"));
    QVERIFY(QFile::link(en("fuera.dat"), en("enlace/KAVOR.DAT")));
    QCOMPARE(CrearCarpetaTrabajo(en("enlace"), kPlantillasFuente, "1vano"), QString());
    QVERIFY(!QFileInfo(en("enlace/KAVOR.DAT")).isSymLink());
    QCOMPARE(leer(en("enlace/KAVOR.DAT")), leer(kPlantillasFuente + "/1vano/KAVOR.DAT"));
    QVERIFY(!QFileInfo::exists(en("fuera.dat")));
    // An existing empty folder is fine; a file, a missing template or no name is not.
    QDir().mkpath(en("vacia"));
    QCOMPARE(CrearCarpetaTrabajo(en("vacia"), kPlantillasFuente, "1vano"), QString());
    escribir(en("archivo"), "x");
    QVERIFY(CrearCarpetaTrabajo(en("archivo"), kPlantillasFuente, "1vano").contains("no una carpeta"));
    QVERIFY(CrearCarpetaTrabajo(en("otra"), kPlantillasFuente, "4vanos").contains("4vanos"));
    QVERIFY(CrearCarpetaTrabajo(en("otra"), QString(), "1vano").contains("1vano"));
    QVERIFY(CrearCarpetaTrabajo("  ", kPlantillasFuente, "1vano").contains("Falta"));
    QVERIFY(!QFileInfo::exists(en("otra")));
  }

  void dialogoNuevaCarpeta() {
    DlgNuevaCarpeta dialogo(en("propuesta"));
    auto* plantilla = dialogo.findChild<QComboBox*>("CboPlantilla");
    auto* carpeta = dialogo.findChild<QLineEdit*>("TxtCarpeta");
    auto* botones = dialogo.findChild<QDialogButtonBox*>("Botones");
    QVERIFY(plantilla && carpeta && botones);
    QCOMPARE(plantilla->count(), 3);
    QCOMPARE(plantilla->itemText(1), QString("2 vanos"));
    QCOMPARE(dialogo.peticion().carpeta, en("propuesta"));
    QCOMPARE(dialogo.peticion().plantilla, QString("1vano"));
    plantilla->setCurrentIndex(2);
    carpeta->setText(" " + en("tres") + " ");
    QCOMPARE(dialogo.peticion().carpeta, en("tres"));
    QCOMPARE(dialogo.peticion().plantilla, QString("3vanos"));
    QCOMPARE(botones->button(QDialogButtonBox::Ok)->text(), QString("Aceptar"));
    QCOMPARE(botones->button(QDialogButtonBox::Cancel)->text(), QString("Cancelar"));
  }

  void barraDeMenus() {
    arrancar(en("."));
    QStringList menus;
    for (QAction* a : principal_->barraMenus()->actions()) menus << a->text().remove('&');
    QCOMPARE(menus, (QStringList{"Archivo", "Resultados", "Ayuda"}));
    QStringList archivo;
    for (QAction* a : principal_->findChild<QMenu*>("MnuArchivo")->actions())
      if (!a->isSeparator()) archivo << a->text().remove('&');
    QCOMPARE(archivo, (QStringList{"Abrir carpeta de trabajo…", "Nueva carpeta de trabajo…",
                                   "Carpetas recientes", "Salir"}));
    QVERIFY(QTest::qWaitForWindowExposed(principal_.get()));

    accion("AccAcercaDe")->trigger();
    QCOMPARE(avisador_->avisos.size(), 1);
    QCOMPARE(avisador_->avisos[0].titulo, QString("Acerca de Sorvane"));
    QVERIFY(avisador_->avisos[0].texto.startsWith("Sorvane " KAVOR_VERSION "\n"));

    accion("AccGuia")->trigger();
    auto* guia = principal_->findChild<QTextBrowser*>("TxtGuia");
    QVERIFY(guia);
    QVERIFY(guia->toPlainText().contains("Sorvane"));
    QCOMPARE(avisador_->avisos.size(), 1);
  }

  // No template here and nothing remembered: the choice instead of the menu; a new
  // working folder from a template opens it, and the next start goes straight there.
  void sinCarpetaSeEligeYSeRecuerda() {
    QDir().mkpath(en("vacia"));
    arrancar(en("vacia"));
    QVERIFY(QTest::qWaitForWindowExposed(principal_.get()));
    QVERIFY(enEleccion());
    QCOMPARE(principal_->carpeta(), QString());
    QCOMPARE(principal_->ventanaEleccion()->windowTitle(), QString("Carpeta de trabajo"));
    QCOMPARE(principal_->findChild<QLabel*>("LblCarpeta")->text(), QString("Sin carpeta de trabajo"));

    selector_->nueva = PeticionNuevaCarpeta{en("barrido"), "2vanos"};
    auto* nueva = principal_->ventanaEleccion()->findChild<QPushButton*>("CmdNuevaCarpeta");
    QVERIFY(nueva);
    QTest::mouseClick(nueva, Qt::LeftButton);
    QCOMPARE(selector_->preguntas, 1);
    QVERIFY2(avisador_->avisos.isEmpty(), avisador_->avisos.isEmpty() ? "" : qPrintable(avisador_->avisos[0].texto));
    QCOMPARE(leer(en("barrido/KAVOR.DAT")), leer(kPlantillasFuente + "/2vanos/KAVOR.DAT"));
    QCOMPARE(principal_->carpeta(), en("barrido"));
    QCOMPARE(QString::fromStdString(principal_->barrido()->carpeta().string()), en("barrido"));
    QVERIFY(enMenu());
    QVERIFY(principal_->findChild<QLabel*>("LblCarpeta")->text().contains(en("barrido")));
    const QList<QAction*> recientes = principal_->findChild<QMenu*>("MnuRecientes")->actions();
    QCOMPARE(recientes.size(), 1);
    QCOMPARE(recientes[0]->text(), en("barrido"));

    // Started again from the empty folder: the remembered one.
    arrancar(en("vacia"));
    QVERIFY(QTest::qWaitForWindowExposed(principal_.get()));
    QVERIFY(enMenu());
    QCOMPARE(principal_->carpeta(), en("barrido"));
  }

  void abrirCarpetaYRecientesDesdeLaEleccion() {
    escribir(en("una/KAVOR.DAT"), "plantilla\n");
    escribir(en("otra/KAVOR.DAT"), "plantilla\n");
    RecordarCarpeta(*ajustes(), en("una"));
    RecordarCarpeta(*ajustes(), en("otra"));
    QFile::remove(en("otra/KAVOR.DAT"));  // remembered last, but no longer a working folder
    QDir().mkpath(en("vacia"));
    arrancar(en("vacia"));
    QVERIFY(QTest::qWaitForWindowExposed(principal_.get()));
    QVERIFY(enEleccion());
    // Only the recent folders that still hold a template are offered.
    auto* lista = principal_->ventanaEleccion()->findChild<QListWidget*>("LstRecientes");
    QVERIFY(lista);
    QCOMPARE(lista->count(), 1);
    QCOMPARE(lista->item(0)->text(), en("una"));

    // A folder without a template is refused with a box, and the choice stays.
    selector_->carpeta = en("vacia");
    QTest::mouseClick(principal_->ventanaEleccion()->findChild<QPushButton*>("CmdAbrirCarpeta"), Qt::LeftButton);
    QCOMPARE(avisador_->avisos.size(), 1);
    QCOMPARE(avisador_->avisos[0].titulo, QString("Sorvane"));
    QVERIFY(avisador_->avisos[0].texto.contains("no tiene la plantilla KAVOR.DAT"));
    QVERIFY(enEleccion());
    avisador_->avisos.clear();

    emit lista->itemActivated(lista->item(0));
    QCOMPARE(principal_->carpeta(), en("una"));
    QVERIFY(enMenu());

    // From the menu bar, the dialog's folder is opened.
    escribir(en("tercera/KAVOR.DAT"), "plantilla\n");
    selector_->carpeta = en("tercera");
    accion("AccAbrirCarpeta")->trigger();
    QCOMPARE(principal_->carpeta(), en("tercera"));
    QCOMPARE(CarpetasRecientes(*ajustes()).first(), en("tercera"));
    // Cancelled: nothing changes.
    selector_->carpeta.clear();
    accion("AccAbrirCarpeta")->trigger();
    QCOMPARE(principal_->carpeta(), en("tercera"));
    QVERIFY(avisador_->avisos.isEmpty());
  }

  // Settings that cannot be written (here a file where their folder should be) are
  // told in the status bar; the folder opens all the same and nothing else is touched.
  void ajustesQueNoSePuedenGuardarSeDicen() {
    escribir(en("obra/KAVOR.DAT"), "plantilla\n");
    const QString carpetaAjustes = configuracion_.filePath("kavor2");
    QVERIFY(QDir(carpetaAjustes).removeRecursively());
    escribir(carpetaAjustes, "del ingeniero\n");
    arrancar(en("obra"));
    QVERIFY(QTest::qWaitForWindowExposed(principal_.get()));
    const QString mensaje = principal_->statusBar()->currentMessage();
    const QByteArray dejado = leer(carpetaAjustes);
    QFile::remove(carpetaAjustes);  // the next tests' settings
    QCOMPARE(dejado, QByteArray("del ingeniero\n"));
    QVERIFY2(mensaje.contains(QStringLiteral("No se pueden guardar los ajustes en ")) &&
                 mensaje.contains(QStringLiteral("kavor2/Sorvane.conf")),
             qPrintable(mensaje));
    QCOMPARE(principal_->carpeta(), en("obra"));
    QVERIFY(enMenu());
    QVERIFY(avisador_->avisos.isEmpty());
  }

  void laCarpetaActualConPlantillaGana() {
    escribir(en("recordada/KAVOR.DAT"), "plantilla\n");
    RecordarCarpeta(*ajustes(), en("recordada"));
    escribir(en("aqui/KAVOR.DAT"), "plantilla\n");
    arrancar(en("aqui"));
    QVERIFY(QTest::qWaitForWindowExposed(principal_.get()));
    QVERIFY(enMenu());
    QCOMPARE(principal_->carpeta(), en("aqui"));
    QCOMPARE(ajustes()->value("carpetas/ultima").toString(), en("aqui"));
    QVERIFY(avisador_->avisos.isEmpty());
  }
};

QTEST_MAIN(CarpetaTrabajoTest)
#include "carpeta_trabajo_test.moc"
