// The parametric sweep: for every span length and deck depth of the ranges typed by the
// engineer, a step file from the template KAVOR.DAT, the engine run on it, the prestress
// force designed from its tables, a second run with that force, the ultimate check, and
// one row of Secuencia.txt (or, in lambda mode, one run and one row of Lambda.txt).
//
// The sweep knows no window. It reads the fields and shows its progress through
// `Ventana`, which the Qt window and the console front end each implement, so both
// produce the same result files from the same field texts.
#pragma once

#include <filesystem>
#include <string>

#include "sequencer/sections/section.h"
#include "sequencer/sweep/tabla_resultados.h"

namespace Secuenciador {

// The fields of the sweep window that the sweep reads.
enum class Campo {
  TxtLuzIni, TxtLuzFin, TxtPasoLuz,  // span range, m
  TxtHini, TxtHfin, TxtPasoH,        // depth range, m
  TxtDt,                             // how long an engine run may take, s (at least 60)
  TxtB, TxtBcort, TxtBv, Txthh,      // cross-section, m
};

// Control name ("TxtLuzIni", ...) and the text the field holds when the window opens.
const char* NombreCampo(Campo campo);
// The label of the field in the sweep window ("Luz Final"), as messages name it.
const char* EtiquetaCampo(Campo campo);
const char* TextoPorDefecto(Campo campo);

// The step that is about to run: k of total in sweep order (span index i outer, depth
// index j inner), with the texts for TxtLuzAct and TxtCantoAct (decimal comma).
struct PasoActual {
  int k = 0, total = 0;
  int i = 0, j = 0;
  std::string luz, canto;
};

// A message for the engineer: the title and text of the box, and whether the focus goes
// to TxtDt afterwards (a wait too short for the engine). Texts are UTF-8.
struct Aviso {
  std::string titulo;
  std::string texto;
  bool focoEnDt = false;
};

// What the sweep needs of a window.
// The title of the sweep's own messages: the program's name, on a message box; the
// console puts its own name before them instead.
inline constexpr const char* kTituloPrograma = "Sorvane";

class Ventana {
 public:
  virtual ~Ventana() = default;

  // The text the field holds now, as typed.
  virtual std::string texto(Campo campo) const = 0;
  // How a message names the field: by its label in the window; the console names the
  // option that sets it.
  virtual std::string nombreCampo(Campo campo) const { return EtiquetaCampo(campo); }
  // Whether a section field that fails its check is told with its value and the
  // range it must lie in (the console), or with the window's own message.
  virtual bool limitesEnMensajes() const { return false; }

  // A step starts: show its span and depth (TxtLuzAct, TxtCantoAct).
  virtual void mostrarPaso(const PasoActual& paso) = 0;
  // The section of the step's depth (Txtbb, TxtA, Txtvsup, Txtvinf, TxtI).
  virtual void mostrarSeccion(const Secciones::SectionTexts& textos) = 0;
  // Steps finished of all.
  virtual void mostrarProgreso(int hechos, int total) = 0;

  // The sweep stops, or cannot start: tell the engineer (a modal box in the window).
  virtual void avisar(const Aviso& aviso) = 0;
  // Something the engineer should know that stops nothing (the folder of an earlier
  // sweep removed, say): the console writes it on stderr, the window under its summary.
  virtual void anotar(const std::string& texto) = 0;
  // A question before a sweep starts (one of many steps): true to go on. The console
  // answers from its command line.
  virtual bool confirmar(const Aviso& pregunta) = 0;

  // True once the engineer asked to stop ("Detener", closing the window, a stop signal):
  // the engine runs in progress are ended at once, and the rows of the finished steps
  // kept with their step copies; nothing of the steps without a row stays.
  virtual bool detenerPedido() const = 0;

  // Runs the pending window events; called often (every few milliseconds) while the
  // engine runs.
  virtual void procesarEventos() = 0;
};

// How the sweep runs.
struct Opciones {
  // 1, 2 or 3, which the template must describe; 0: the template's own count. Lambda
  // mode is always 2.
  int NumVanos = 1;
  bool ModoLambda = false;  // one run per step, Lambda.txt
  std::filesystem::path carpeta;  // working folder (template, engine tables, Secuencia)
  // The engine program; empty: kavor2 or KAVOR2.EXE in the working folder (any case),
  // else beside this program, else on PATH.
  std::filesystem::path motor;
  // An engine run still going after the larger of Δt and this is stopped and reported.
  double esperaMaxima = 60.0;  // s
  // Engine runs side by side; 0: one per processor. With 1 every step is done before
  // the next one starts. The result files are the same for any number.
  int trabajos = 0;
  // For the tests: the sweep stops, as on the engineer's request, once this many rows
  // are written (0: never).
  int detenerTrasFila = 0;
};

enum class Estado {
  Completado,          // every step ran and has its row
  CampoNoValido,       // a field does not allow a sweep; nothing was deleted or run
  DetenidoPorError,    // a step failed (or the template/engine is unusable); rows kept
  DetenidoPorUsuario,  // stopped on request; rows of the finished steps kept
  Rechazado,           // another sweep holds the folder, a sweep of many steps was not
                       // confirmed, or the template's spans are not the sweep's; nothing
                       // was touched
};

struct Resultado {
  Estado estado = Estado::Completado;
  int pasosHechos = 0;  // steps with their row written
  int pasosTotal = 0;
  Aviso aviso;          // when the sweep did not complete: what the engineer was told
  std::string campo;    // CampoNoValido: the control name of the offending field
  // The folder Secuencia and the rows written to its table, also when the sweep
  // stopped early (empty when it never started).
  std::filesystem::path carpetaResultados;
  TablaResultados tabla;
};

// Anchorage force designed by the last design step, kN: 0 when the program starts and
// kept from sweep to sweep, since a step whose design finds no force keeps it.
float PancActual();
void FijarPancActual(float Panc);

// Runs the whole sweep. Every failure is told through ventana.avisar() and returned;
// nothing is thrown.
Resultado Secuenciar(Ventana& ventana, const Opciones& opciones);

}  // namespace Secuenciador
