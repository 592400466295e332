// The sweep against engines that misbehave (small stand-in programs) and against the
// real engine.
#include "sequencer/sweep/secuenciador.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string_view>

#include "sequencer/sweep/cerrojo_carpeta.h"
#include "sequencer/sweep/test_window.h"
#include "sequencer/tests/hoja_csv.h"
#include "sequencer/util/table_reader.h"
#include "sequencer/tests/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using Secuenciador::Campo;
using Secuenciador::Estado;

const std::string kCabecera =
    "LUZ   CANTO   Panc   VAINA(0=NO,-1=SI) VT  VC  ST  SC ELU  @0.6''  @25   Mu   MAXMOM  Pkini  Pkinf";

// Values of a result row, read back with the decimal comma.
std::vector<double> valores(const std::string& fila) {
  std::vector<double> v;
  std::istringstream in(fila);
  for (std::string s; in >> s;) {
    for (char& c : s)
      if (c == ',') c = '.';
    v.push_back(std::stod(s));
  }
  return v;
}

// The columns a spreadsheet shows for Secuencia.csv and Lambda.csv.
const std::vector<std::string> kColumnasCsv = {
    "Luz (m)", "Canto (m)", "Panc (kN)", "Vaina (0 no, -1 sí)",
    "Tracción en construcción (0 cumple, -1 no)", "Compresión en construcción (0 cumple, -1 no)",
    "Tracción en situación final (0 cumple, -1 no)", "Compresión en situación final (0 cumple, -1 no)",
    "ELU (0 cumple, -1 no)", "Cordones 0,6\"", "Barras Ø25", "Mu (kN·m)", "MAXMOM (kN·m)",
    "Pkini (kN)", "Pkinf (kN)"};
const std::vector<std::string> kColumnasCsvLambda = {"Luz (m)", "Canto (m)", "Lambda (m)"};

// The CSV opened as a spreadsheet would: UTF-8, CR LF, the heading `columnas`, and
// under it the rows of the text table, every value a number equal to the text table's.
void csvComoTabla(const fs::path& csv, const fs::path& txt, const std::vector<std::string>& columnas) {
  const std::string bruto = prueba::leer(csv);
  const prueba::Hoja hoja = prueba::leerHoja(bruto);
  EXPECT_TRUE(hoja.utf8);
  EXPECT_TRUE(hoja.soloCrLf);
  const std::vector<std::string> texto = prueba::lineas(txt);
  ASSERT_EQ(hoja.filas.size(), texto.size());
  ASSERT_EQ(hoja.filas[0].size(), columnas.size());
  for (std::size_t c = 0; c < columnas.size(); ++c) {
    EXPECT_EQ(hoja.filas[0][c].texto, columnas[c]);
    EXPECT_FALSE(hoja.filas[0][c].numero) << columnas[c];
  }
  for (std::size_t k = 1; k < texto.size(); ++k) {
    SCOPED_TRACE(texto[k]);
    std::istringstream in(texto[k]);
    std::vector<std::string> celdas;
    for (std::string x; in >> x;) celdas.push_back(x);
    ASSERT_EQ(hoja.filas[k].size(), celdas.size());
    const std::vector<double> v = valores(texto[k]);
    for (std::size_t c = 0; c < celdas.size(); ++c) {
      EXPECT_EQ(hoja.filas[k][c].texto, celdas[c]);
      ASSERT_TRUE(hoja.filas[k][c].numero) << "column " << c + 1 << " is text: " << celdas[c];
      EXPECT_EQ(*hoja.filas[k][c].numero, v[c]);
    }
  }
}

// The row of a result table (a heading line, then rows of `n` values that start with
// span and section) for one span and section, or nothing.
[[maybe_unused]] std::optional<std::vector<double>> filaDe(const std::string& nombre, const std::string& texto, int n,
                                          int vano, int seccion) {
  Util::TableReader tabla(nombre, texto);
  std::string cabecera;
  if (!tabla.readLine(cabecera)) return std::nullopt;
  for (std::vector<double> fila; tabla.readRecord(n, fila);)
    if (fila[0] == vano && fila[1] == seccion) return fila;
  return std::nullopt;
}

class Barrido : public ::testing::Test {
 protected:
  void SetUp() override {
    Secuenciador::FijarPancActual(0);
    usar(1);
    // The suite runs once with one engine run per processor and once with one at a time.
    if (const char* n = std::getenv("SORVANE_PRUEBA_TRABAJOS")) opciones.trabajos = std::atoi(n);
  }
  void usar(int vanos) {
    plantilla = prueba::plantilla(vanos);
    carpeta.write("KAVOR.DAT", plantilla);
    opciones.NumVanos = vanos;
    opciones.carpeta = carpeta.path();
  }
  Secuenciador::Resultado secuenciar(const char* motor) {
    opciones.motor = motor;
    return Secuenciador::Secuenciar(ventana, opciones);
  }
  fs::path secuencia(const std::string& nombre = "") const { return carpeta.path() / "Secuencia" / nombre; }
  std::vector<std::string> filas(const char* archivo = "Secuencia.txt") const {
    return prueba::lineas(secuencia(archivo));
  }
  // The template is as it was, and the folder is no sweep's.
  void plantillaIntacta() const {
    EXPECT_EQ(carpeta.read("KAVOR.DAT"), plantilla);
    EXPECT_FALSE(carpeta.exists("SORVANE.LCK"));
  }

  TempFolder carpeta;
  std::string plantilla;
  prueba::Ventana ventana;
  Secuenciador::Opciones opciones;
};

// Fault 2: an engine that fails is reported with its own message, and the report it
// left is not taken for a result.
TEST_F(Barrido, EngineThatFailsStopsWithItsMessageAndTheTemplateBack) {
  ventana.rango(1, 2);
  const auto r = secuenciar(STAND_IN_FAILS);
  EXPECT_EQ(r.estado, Estado::DetenidoPorError);
  ASSERT_EQ(ventana.avisos.size(), 1u);
  const auto& aviso = ventana.avisos[0];
  EXPECT_EQ(aviso.titulo, "ERROR!!");
  EXPECT_EQ(aviso.texto.rfind("Error inesperado en iteración 1, depurar\n", 0), 0u) << aviso.texto;
  EXPECT_NE(aviso.texto.find("KVR_1x1.DAT"), std::string::npos);
  EXPECT_NE(aviso.texto.find("estado 1"), std::string::npos);
  // The failed run's report is the step's report, and the box says where it is.
  EXPECT_NE(aviso.texto.find("su informe está en Secuencia/KVR_1x1.RES"), std::string::npos) << aviso.texto;
  EXPECT_EQ(prueba::leer(secuencia("KVR_1x1.RES")), "*************************************\n");
  EXPECT_NE(aviso.texto.find("se esperaba un número"), std::string::npos) << aviso.texto;
  EXPECT_FALSE(aviso.focoEnDt);
  plantillaIntacta();
  EXPECT_EQ(filas(), std::vector<std::string>{kCabecera});
  EXPECT_EQ(r.pasosHechos, 0);
}

// Fault 1: the wait ends at the bound past Δt; the engine is stopped and the engineer
// told to give it more time, with the focus on TxtDt. Events run throughout.
TEST_F(Barrido, EngineThatHangsIsStoppedAtTheBound) {
  ventana.rango(1, 1);
  opciones.esperaMaxima = 0.3;
  const auto inicio = std::chrono::steady_clock::now();
  const auto r = secuenciar(STAND_IN_HANGS);
  const double segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
  EXPECT_EQ(r.estado, Estado::DetenidoPorError);
  EXPECT_GE(segundos, 0.3);
  EXPECT_LT(segundos, 5.0);
  ASSERT_EQ(ventana.avisos.size(), 1u);
  EXPECT_EQ(ventana.avisos[0].titulo, "Error, Delta t pequeño!!!");
  EXPECT_EQ(ventana.avisos[0].texto.rfind("Debe aumentar el intervalo de tiempo del periodo para dar "
                                          "tiempo a KAVOR a generar el archivo kavor.res\n", 0), 0u);
  EXPECT_TRUE(ventana.avisos[0].focoEnDt);
  EXPECT_GT(ventana.eventos, 20);  // every few milliseconds during 0.3 s
  plantillaIntacta();
}

// Fault 2: tables and reports of an earlier run are deleted before every run, so an
// engine that leaves nothing, or no table, stops the sweep instead of being credited
// with them.
TEST_F(Barrido, StaleResultsAreNeverTakenForFreshOnes) {
  struct Caso {
    const char* motor;
    const char* falta;
    bool informe;  // the engine wrote a report, which is the step's copy
  } casos[] = {{STAND_IN_SILENT, "kavor.res", false}, {STAND_IN_NO_TABLES, "MOMENTAC.TXT", true}};
  ventana.rango(1, 1);
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.motor);
    ventana.avisos.clear();
    for (const char* viejo : {"KAVOR.RES", "kavor.res", "GEOM.TXT", "MOMENTAC.TXT", "TRAZADO.TXT",
                              "HIPRET.TXT", "PERDIDAS.TXT", "FALLO.TXT"})
      carpeta.write(viejo, " 0\n 0\n 0\n 0\n");
    const auto r = secuenciar(c.motor);
    EXPECT_EQ(r.estado, Estado::DetenidoPorError);
    ASSERT_EQ(ventana.avisos.size(), 1u);
    EXPECT_EQ(ventana.avisos[0].titulo, "ERROR!!");
    EXPECT_NE(ventana.avisos[0].texto.find(std::string("no dejó ") + c.falta), std::string::npos)
        << ventana.avisos[0].texto;
    EXPECT_EQ(fs::exists(secuencia("KVR_1x1.RES")), c.informe);
    plantillaIntacta();
  }
}

#ifdef STAND_IN_FIRST_RUN_ONLY
// Fault 2 on the second run of a design step: the first run's FALLO.TXT and
// PERDIDAS.TXT are still there when it starts, and must not pass for its verdicts.
TEST_F(Barrido, SecondRunMustLeaveItsOwnVerdicts) {
  ventana.rango(1, 1);
  const auto r = secuenciar(STAND_IN_FIRST_RUN_ONLY);
  EXPECT_EQ(r.estado, Estado::DetenidoPorError);
  ASSERT_EQ(ventana.avisos.size(), 1u);
  EXPECT_NE(ventana.avisos[0].texto.find("no dejó FALLO.TXT"), std::string::npos) << ventana.avisos[0].texto;
  EXPECT_EQ(filas().size(), 1u);
  plantillaIntacta();
}
#endif

// A sweep of more than 5000 steps asks first, with the count and the disk its copies
// take; one answer "no" and nothing is touched; 5000 steps do not ask.
TEST_F(Barrido, SweepOfManyStepsAsksFirst) {
  fs::create_directories(secuencia());
  carpeta.write("Secuencia/Secuencia.txt", "filas anteriores\n");
  ventana.rango(1, 1);
  ventana.campos[Campo::TxtLuzFin] = "30";
  ventana.campos[Campo::TxtPasoLuz] = "0,01";  // 1001 spans
  ventana.campos[Campo::TxtHfin] = "0,85";
  ventana.campos[Campo::TxtPasoH] = "0,01";  // 6 depths: 6006 steps
  ventana.respuesta = false;
  const auto r = secuenciar(STAND_IN_SILENT);
  EXPECT_EQ(r.estado, Estado::Rechazado);
  ASSERT_EQ(ventana.preguntas.size(), 1u);
  EXPECT_NE(ventana.preguntas[0].texto.find("6006 pasos, más de 5000"), std::string::npos) << ventana.preguntas[0].texto;
  EXPECT_NE(ventana.preguntas[0].texto.find("unos 601 MB"), std::string::npos) << ventana.preguntas[0].texto;
  EXPECT_TRUE(ventana.avisos.empty());
  EXPECT_TRUE(ventana.pasos.empty());
  EXPECT_EQ(carpeta.read("Secuencia/Secuencia.txt"), "filas anteriores\n");
  EXPECT_FALSE(carpeta.exists("KAVOR.BAK"));

  ventana.preguntas.clear();
  ventana.campos[Campo::TxtHfin] = "0,84";  // 5 depths: 5005 steps
  ventana.campos[Campo::TxtLuzFin] = "29,99";  // 1000 spans: 5000 steps
  secuenciar(STAND_IN_SILENT);
  EXPECT_TRUE(ventana.preguntas.empty());
  EXPECT_EQ(ventana.pasos.size(), 1u);  // it ran (the silent engine stops it at once)
}

// A folder held by another sweep is refused at once: the held folder keeps its
// template and its results, and the engineer is told why.
TEST_F(Barrido, FolderHeldByAnotherSweepIsRefusedWithNothingTouched) {
  fs::create_directories(secuencia());
  carpeta.write("Secuencia/Secuencia.txt", "filas del otro barrido\n");
  carpeta.write("KAVOR.DAT", "la plantilla del otro barrido\n");
  Secuenciador::CerrojoCarpeta otro;
  ASSERT_EQ(otro.tomar(carpeta.path()), Secuenciador::CerrojoCarpeta::Toma::Tomado);
  ventana.rango(1, 1);
  const auto r = secuenciar(STAND_IN_SILENT);
  EXPECT_EQ(r.estado, Estado::Rechazado);
  ASSERT_EQ(ventana.avisos.size(), 1u);
  EXPECT_NE(ventana.avisos[0].texto.find("Otro barrido está en marcha"), std::string::npos);
  EXPECT_TRUE(ventana.pasos.empty());
  EXPECT_EQ(carpeta.read("KAVOR.DAT"), "la plantilla del otro barrido\n");
  EXPECT_EQ(carpeta.read("Secuencia/Secuencia.txt"), "filas del otro barrido\n");
  EXPECT_FALSE(carpeta.exists("KAVOR.BAK"));
  otro.soltar();
  carpeta.write("KAVOR.DAT", plantilla);
  EXPECT_EQ(secuenciar(STAND_IN_SILENT).estado, Estado::DetenidoPorError);  // free again: it runs
  EXPECT_TRUE(carpeta.exists("KAVOR.BAK"));
  plantillaIntacta();
}

// Fault 4: templates whose layout the step files cannot follow stop the sweep before
// anything is deleted, backed up or run.
TEST_F(Barrido, TemplateThatDoesNotFitTheLayoutStopsBeforeTheFirstStep) {
  struct Caso {
    const char* que;
    int vanosPlantilla, vanosBarrido;
    std::function<void(std::vector<std::string>&)> cambio;
    const char* mensaje;
  };
  const Caso casos[] = {
      {"one line short", 1, 1, [](auto& l) { l.pop_back(); }, "necesita al menos 20"},
      {"two-span template, one-span sweep", 2, 1, [](auto&) {}, "es de 2 vanos (cuarto valor de la línea 3) y el barrido pedido es de 1 vano"},
      {"one-span template, two-span sweep", 1, 2,
       [](auto& l) { l.insert(l.end(), 2, l.back()); }, "es de 1 vano (cuarto valor de la línea 3) y el barrido pedido es de 2 vanos"},
      {"option after a blank", 1, 1, [](auto& l) { l[2] = " " + l[2]; }, "opción de cálculo 3"},
      {"two-digit first value", 1, 1, [](auto& l) { l[2] = "13 2 1 1 1 51 1"; }, "opción de cálculo 3"},
      {"option 2", 1, 1, [](auto& l) { l[2][0] = '2'; }, "opción de cálculo 3"},
      {"general data on line 2", 1, 1, [](auto& l) { std::swap(l[1], l[2]); }, "opción de cálculo 3"},
      {"two stages", 1, 1, [](auto& l) { l[2] = "3 2 1 1 1 51 2"; }, "una sola etapa"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    std::vector<std::string> l;
    std::istringstream in(prueba::plantilla(c.vanosPlantilla));
    for (std::string s; std::getline(in, s);) l.push_back(s);
    c.cambio(l);
    std::string texto;
    for (const auto& s : l) texto += s + "\n";
    carpeta.write("KAVOR.DAT", texto);
    fs::create_directories(secuencia());
    carpeta.write("Secuencia/anterior.txt", "filas de un barrido anterior\n");
    ventana.avisos.clear();
    opciones.NumVanos = c.vanosBarrido;
    ventana.rango(1, 1);
    const auto r = secuenciar(STAND_IN_SILENT);
    // A template of other spans is refused, as a folder held by another sweep is; one
    // laid out otherwise is an error in the data.
    const bool otrosVanos = std::string_view(c.mensaje).find("cuarto valor") != std::string_view::npos;
    EXPECT_EQ(r.estado, otrosVanos ? Estado::Rechazado : Estado::DetenidoPorError);
    ASSERT_EQ(ventana.avisos.size(), 1u);
    EXPECT_NE(ventana.avisos[0].texto.find(c.mensaje), std::string::npos) << ventana.avisos[0].texto;
    EXPECT_TRUE(fs::exists(secuencia("anterior.txt")));
    EXPECT_FALSE(carpeta.exists("KAVOR.BAK"));
    EXPECT_EQ(carpeta.read("KAVOR.DAT"), texto);
    EXPECT_TRUE(ventana.pasos.empty());
  }
}

// Fields that do not allow a sweep are named before anything is touched: numbers,
// ranges, the checks of the section fields, h below the smallest depth, and a section
// that exists at every depth. The default section has b = B - 2·(Bv + (H - h - 0,05·Bv)/tan 65°)
// > 0 up to H = 0,35 + 3·2,1445 = 6,78 m, so from 0,8 by 0,1 the first depth without one
// is 6,8; at 0,3 m the central body under the cantilever roots (h + 0,15) has no height.
TEST_F(Barrido, FieldThatDoesNotAllowASweepIsNamedAndNothingIsTouched) {
  struct Caso {
    Campo campo;
    const char* texto;
    const char* nombrado;
    const char* mensaje = "";
  } casos[] = {
      {Campo::TxtLuzIni, "abc", "TxtLuzIni"}, {Campo::TxtLuzFin, "", "TxtLuzFin"},
      {Campo::TxtPasoLuz, "0", "TxtPasoLuz"}, {Campo::TxtPasoH, "-0,05", "TxtPasoH"},
      {Campo::TxtLuzFin, "19,5", "TxtLuzFin"}, {Campo::TxtHfin, "0.7", "TxtHfin"},
      {Campo::TxtDt, "1,2,3", "TxtDt"},        {Campo::TxtDt, "-1", "TxtDt"},
      {Campo::TxtB, "doce", "TxtB"},            {Campo::Txthh, " ", "Txthh"},
      {Campo::TxtLuzIni, "-5", "TxtLuzIni", "la luz ha de ser mayor que 0"},
      {Campo::TxtLuzIni, "0", "TxtLuzIni", "la luz ha de ser mayor que 0"},
      {Campo::TxtHini, "-0,1", "TxtHini", "el canto ha de ser mayor que 0"},
      {Campo::TxtB, "0", "TxtB", "B no puede ser <= 0"},
      {Campo::TxtBcort, "14", "TxtBcort", "Bcort no puede ser <= 0 ni mayor que B"},
      {Campo::TxtBcort, "0", "TxtBcort", "Bcort no puede ser <= 0 ni mayor que B"},
      {Campo::TxtBv, "4,5", "TxtBv", "Bv no puede ser <= 0 y la he limitado a 4m"},
      {Campo::Txthh, "0", "Txthh", "h no puede ser <= 0"},
      {Campo::Txthh, "0,8", "Txthh", "h ha de ser menor que el canto más pequeño del barrido (H Inicial = 0,8)"},
      {Campo::TxtHfin, "8", "TxtHfin", "la sección de canto 6,8 no existe: el ancho inferior b"},
      {Campo::TxtHini, "0,3", "TxtHini", "la sección de canto 0,3 no existe"},
  };
  fs::create_directories(secuencia());
  carpeta.write("Secuencia/anterior.txt", "x\n");
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombrado + std::string(" = ") + c.texto);
    prueba::Ventana v;
    v.rango(2, 2);
    v.campos[c.campo] = c.texto;
    const auto r = Secuenciador::Secuenciar(v, opciones);
    EXPECT_EQ(r.estado, Estado::CampoNoValido);
    EXPECT_EQ(r.campo, c.nombrado);
    ASSERT_EQ(v.avisos.size(), 1u);
    // The message names the field by its label in the window, never by its control.
    const std::string etiqueta = Secuenciador::EtiquetaCampo(c.campo);
    EXPECT_EQ(v.avisos[0].texto.rfind(etiqueta + ": ", 0), 0u) << v.avisos[0].texto;
    EXPECT_EQ(v.avisos[0].texto.find("Txt"), std::string::npos) << v.avisos[0].texto;
    EXPECT_NE(v.avisos[0].texto.find(c.mensaje), std::string::npos) << v.avisos[0].texto;
  }
  EXPECT_TRUE(fs::exists(secuencia("anterior.txt")));
  EXPECT_FALSE(carpeta.exists("KAVOR.BAK"));
}

#ifdef REAL_ENGINE

// Fault 5: a missing Secuencia folder is made; every finished row is on disk when the
// sweep stops, by the engineer's request or by an error in the third step.
TEST_F(Barrido, StoppedSweepKeepsEveryFinishedRow) {
  ventana.rango(2, 2);
  ventana.trasPaso = [](prueba::Ventana& v, int hechos) {
    if (hechos == 2) v.detener = true;
  };
  auto r = secuenciar(REAL_ENGINE);
  EXPECT_EQ(r.estado, Estado::DetenidoPorUsuario);
  EXPECT_EQ(r.pasosHechos, 2);
  EXPECT_EQ(filas().size(), 3u);
  EXPECT_TRUE(ventana.avisos.empty());
  plantillaIntacta();

  // A field changed between two steps is read by the next step when the steps run one
  // after another (side by side, later steps may have read it already).
  prueba::Ventana otra;
  otra.rango(2, 2);
  otra.trasPaso = [](prueba::Ventana& v, int hechos) {
    if (hechos == 2) v.campos[Campo::TxtB] = "x";
  };
  opciones.trabajos = 1;
  r = Secuenciador::Secuenciar(otra, opciones);
  EXPECT_EQ(r.estado, Estado::DetenidoPorError);
  ASSERT_EQ(otra.avisos.size(), 1u);
  EXPECT_EQ(otra.avisos[0].texto.rfind("Error inesperado en iteración 3, depurar\nB: ", 0), 0u)
      << otra.avisos[0].texto;
  EXPECT_EQ(filas().size(), 3u);
  plantillaIntacta();
}

// Fault 1: with Δt = 0 the sweep waits for a slow engine to end, and reads its results,
// not half of them: the rows equal those of the engine run without delay.
TEST_F(Barrido, SlowEngineIsAwaitedEvenWithNoWait) {
  ventana.rango(1, 2);
  ASSERT_EQ(secuenciar(REAL_ENGINE).estado, Estado::Completado);
  const std::string directo = prueba::leer(secuencia("Secuencia.txt"));
  Secuenciador::FijarPancActual(0);
  const auto r = secuenciar(STAND_IN_LATE);
  ASSERT_EQ(r.estado, Estado::Completado) << r.aviso.texto;
  EXPECT_EQ(prueba::leer(secuencia("Secuencia.txt")), directo);
}

// Δt no longer holds a sweep back: the next run starts as soon as an engine has ended.
// Counted in the window's event slices of about 5 ms: a wait of Δt = 5 s after each of
// the eight runs would add some eight thousand, while a loaded machine moves the count
// of an undelayed sweep by a few hundred at most.
TEST_F(Barrido, DeltaTNoLongerHoldsASweepBack) {
  int eventos[2] = {0, 0};
  const char* dt[2] = {"0", "5"};
  for (int k = 0; k < 2; ++k) {
    prueba::Ventana v;
    v.rango(2, 2);
    v.campos[Campo::TxtDt] = dt[k];
    opciones.motor = REAL_ENGINE;
    opciones.trabajos = 1;
    Secuenciador::FijarPancActual(0);
    ASSERT_EQ(Secuenciador::Secuenciar(v, opciones).estado, Estado::Completado);
    eventos[k] = v.eventos;
  }
  EXPECT_LT(eventos[1], eventos[0] + 2000) << eventos[0] << " with Δt = 0";
}

// Short sweeps with the real engine: the files of Secuencia, the template unchanged,
// and the last row against the tables its step left in the working folder.
class BarridoReal : public Barrido, public ::testing::WithParamInterface<int> {};

TEST_P(BarridoReal, DesignSweepEndToEnd) {
  const int vanos = GetParam();
  usar(vanos);
  ventana.rango(2, 3);
  const auto r = secuenciar(REAL_ENGINE);
  ASSERT_EQ(r.estado, Estado::Completado) << r.aviso.titulo << "\n" << r.aviso.texto;
  EXPECT_EQ(r.pasosHechos, 6);
  plantillaIntacta();

  const auto f = filas();
  ASSERT_EQ(f.size(), 7u);
  EXPECT_EQ(f[0], kCabecera);
  EXPECT_FALSE(fs::exists(secuencia("Lambda.txt")));
  const double luces[] = {20, 20, 20, 21, 21, 21}, cantos[] = {0.8, 0.9, 1.0, 0.8, 0.9, 1.0};
  for (int k = 1; k <= 6; ++k) {
    SCOPED_TRACE(f[k]);
    const std::vector<double> v = valores(f[k]);
    ASSERT_EQ(v.size(), 15u);
    EXPECT_EQ(f[k].find('.'), std::string::npos);  // decimal commas only
    EXPECT_EQ(v[0], luces[k - 1]);
    EXPECT_NEAR(v[1], cantos[k - 1], 1e-4);  // vsup + vinf of GEOM.TXT, 4 decimals
    EXPECT_GT(v[2], 0);                      // a prestressed deck needs a force
    for (int c : {3, 4, 5, 6, 7, 8}) EXPECT_TRUE(v[c] == 0 || v[c] == -1) << "column " << c + 1;
    // One 0.6" strand at the tensioning stress 0.75·1860 MPa carries 1.4 cm2 · 1395 MPa
    // = 195.3 kN: the strands are the force over that, rounded up.
    EXPECT_EQ(v[9], std::ceil(v[2] / 195.3));
    const int i = k <= 3 ? 1 : 2, j = (k - 1) % 3 + 1;
    const std::string paso = "KVR_" + std::to_string(i) + "x" + std::to_string(j);
    EXPECT_TRUE(fs::exists(secuencia(paso + ".DAT")));
    EXPECT_TRUE(fs::exists(secuencia(paso + ".RES")));
    // The second-pass step file: option 4 and Panc in T, 2 decimals, after each block.
    const auto dat = prueba::lineas(secuencia(paso + ".DAT"));
    ASSERT_EQ(dat.size(), static_cast<std::size_t>(20 + 2 * vanos));
    EXPECT_EQ(dat[2][0], '4');
    EXPECT_NEAR(std::stod(dat[16 + vanos]), v[2] / 10, 0.005 + 1e-9);
    EXPECT_EQ(dat[16 + vanos], dat.back());
  }
  int archivos = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(secuencia())) ++archivos;
  EXPECT_EQ(archivos, 14);  // 6 steps × (.DAT, .RES), Secuencia.txt and Secuencia.csv
  csvComoTabla(secuencia("Secuencia.csv"), secuencia("Secuencia.txt"), kColumnasCsv);
  // The rows held for the summary are those written.
  ASSERT_EQ(r.tabla.filas.size(), 6u);
  EXPECT_FALSE(r.tabla.lambda);
  EXPECT_TRUE(fs::equivalent(r.carpetaResultados, secuencia()));
  // The table read back from disk is the one held.
  const Secuenciador::LecturaTabla leida = Secuenciador::LeerTablaDeCarpeta(secuencia());
  ASSERT_TRUE(leida.ok) << leida.error;
  EXPECT_FALSE(leida.tabla.lambda);
  EXPECT_EQ(leida.tabla.filas, r.tabla.filas);
  for (int k = 1; k <= 6; ++k) {
    const std::vector<double> v = valores(f[k]);
    for (std::size_t c = 0; c < 15; ++c) EXPECT_EQ(r.tabla.filas[k - 1][c], static_cast<float>(v[c]));
  }

  // The working folder holds the tables of the last step's second run.
  const std::vector<double> ultima = valores(f[6]);
  std::vector<double> fallo;
  std::istringstream in(carpeta.read("FALLO.TXT"));
  for (double x; fallo.size() < 4 && in >> x;) fallo.push_back(x);
  EXPECT_EQ(fallo, (std::vector<double>{ultima[4], ultima[5], ultima[6], ultima[7]}));
  // Pkini and Pkinf are a row of PERDIDAS.TXT, whose force is the designed one.
  Util::TableReader perdidas("PERDIDAS.TXT", carpeta.read("PERDIDAS.TXT"));
  std::string cabecera;
  ASSERT_TRUE(perdidas.readLine(cabecera));
  std::vector<double> fila;
  bool hallada = false;
  while (!hallada && perdidas.readRecord(6, fila)) {
    const auto igual = [](double a, double b) { return std::abs(a - b) <= 1e-6 * std::abs(b) + 1e-6; };
    hallada = igual(fila[4], ultima[13]) && igual(fila[5], ultima[14]);
    // PANC, kN as a whole number: the force of the step file, Panc/10 in T to 2 decimals.
    if (hallada) {
      EXPECT_NEAR(fila[3], std::round(ultima[2] / 10 * 100) / 100 * 10, 1.0);
    }
  }
  EXPECT_TRUE(hallada) << "no row of PERDIDAS.TXT holds Pkini " << ultima[13] << ", Pkinf " << ultima[14];
  // The report of the last run is the step's copy.
  EXPECT_EQ(carpeta.read("kavor.res"), prueba::leer(secuencia("KVR_2x3.RES")));
}

INSTANTIATE_TEST_SUITE_P(Vanos, BarridoReal, ::testing::Values(1, 2, 3),
                         [](const auto& p) { return std::to_string(p.param) + "vanos"; });

// Column CANTO is vsup + vinf of GEOM.TXT summed in double: with a depth of 0.82 m the
// engine writes vsup 0.3370 and vinf 0.4830, whose sum in single precision is 0.8200001.
TEST_F(Barrido, DepthIsTheDoubleSumOfTheEngineSectionValues) {
  usar(2);
  ventana.rango(1, 1);
  ventana.campos[Campo::TxtHini] = ventana.campos[Campo::TxtHfin] = "0,82";
  const auto r = secuenciar(REAL_ENGINE);
  ASSERT_EQ(r.estado, Estado::Completado) << r.aviso.titulo << "\n" << r.aviso.texto;
  const auto f = filas();
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[1].substr(0, 8), "20 0,82 ") << f[1];

  // The section values of the intermediate support (one section type: every row alike),
  // and the single sum the column must not show.
  const auto fila = filaDe("GEOM.TXT", carpeta.read("GEOM.TXT"), 6, 1, 51);
  ASSERT_TRUE(fila);
  EXPECT_EQ(static_cast<float>((*fila)[4] + (*fila)[5]), 0.82f);
  EXPECT_NE(static_cast<float>((*fila)[4]) + static_cast<float>((*fila)[5]), 0.82f);
}

// Two spans whose first run leaves a tiny force that ends below zero after its losses
// (a tensile limit just under the one at which the deck needs no prestress, and ten
// times the usual shrinkage): PERDIDAS.TXT then gives no loss ratios, and the design
// goes on with the start ratios instead of stopping on a negative anchorage force.
TEST_F(Barrido, TinyFirstForceGivesNoLossRatios) {
  usar(2);
  const std::string concrete = "3.5E6 4000.0 350.0 -0.00025 ";
  plantilla.replace(plantilla.find(concrete), concrete.size(), "3.5E6 4000.0 1087 -0.0025 ");
  carpeta.write("KAVOR.DAT", plantilla);
  ventana.rango(1, 1);
  const auto r = secuenciar(REAL_ENGINE);
  ASSERT_EQ(r.estado, Estado::Completado) << r.aviso.titulo << "\n" << r.aviso.texto;
  const auto f = filas();
  ASSERT_EQ(f.size(), 2u);
  const std::vector<double> v = valores(f[1]);
  ASSERT_EQ(v.size(), 15u);
  EXPECT_GT(v[2], 0);

  // The step's first run, again: its force ends below zero at the intermediate support.
  auto dat = prueba::lineas(secuencia("KVR_1x1.DAT"));
  ASSERT_EQ(dat.size(), 24u);
  dat[2][0] = '3';
  dat.erase(dat.begin() + 23);  // the adopted forces of the second run
  dat.erase(dat.begin() + 18);
  TempFolder primera;
  std::string texto;
  for (const std::string& l : dat) texto += l + "\n";
  primera.write("kavor.dat", texto);
  const std::string orden = "cd '" + primera.path().string() + "' && '" REAL_ENGINE "' >/dev/null 2>&1";
  ASSERT_EQ(std::system(orden.c_str()), 0);
  const auto fila = filaDe("PERDIDAS.TXT", primera.read("PERDIDAS.TXT"), 6, 1, 51);
  ASSERT_TRUE(fila);
  EXPECT_GT((*fila)[3], 0);
  EXPECT_LT((*fila)[3], 100);  // PANC, kN: a tiny force
  EXPECT_LT((*fila)[5], 0);    // PINF
}

TEST_F(Barrido, LambdaSweepEndToEnd) {
  usar(2);
  opciones.ModoLambda = true;
  opciones.NumVanos = 1;  // lambda mode is two spans whatever the menu said before
  ventana.rango(2, 2);
  const auto r = secuenciar(REAL_ENGINE);
  ASSERT_EQ(r.estado, Estado::Completado) << r.aviso.texto;
  plantillaIntacta();
  EXPECT_FALSE(fs::exists(secuencia("Secuencia.txt")));
  EXPECT_FALSE(fs::exists(secuencia("Secuencia.csv")));
  csvComoTabla(secuencia("Lambda.csv"), secuencia("Lambda.txt"), kColumnasCsvLambda);
  const auto f = filas("Lambda.txt");
  ASSERT_EQ(f.size(), 5u);
  EXPECT_EQ(f[0], "LUZ   CANTO   LAMBDA");
  for (int k = 1; k <= 4; ++k) {
    const std::vector<double> v = valores(f[k]);
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[0], k <= 2 ? 20 : 21);
    EXPECT_NEAR(v[1], k % 2 ? 0.8 : 0.9, 1e-9);
  }
  // One run per step: the step files keep the template's option 3.
  EXPECT_EQ(prueba::lineas(secuencia("KVR_2x2.DAT")).size(), 22u);
  EXPECT_EQ(prueba::lineas(secuencia("KVR_2x2.DAT"))[2][0], '3');
  // The last row's value is HIPRET.TXT's at span 1's last control section (51).
  const auto fila = filaDe("HIPRET.TXT", carpeta.read("HIPRET.TXT"), 3, 1, 51);
  ASSERT_TRUE(fila);
  EXPECT_NEAR(valores(f[4])[2], (*fila)[2], 1e-6 * std::abs((*fila)[2]) + 1e-7);
  // The tendon rises over the intermediate support: prestress lifts the deck off it,
  // and the support's reaction brings a sagging hyperstatic moment.
  EXPECT_GT(valores(f[4])[2], 0);
}

#endif  // REAL_ENGINE

}  // namespace
