/*
 * Draws a fixed menu from two constant tables, one for the section options and one for the command
 * buttons, and emits comando with the numbers of the button pressed. The chosen section is not
 * part of the signal. The widgets are placed by hand in twips, with no layout, so a change of size
 * or position has to be made in the tables and in the colocar calls together.
 */
#include "sequencer/ui/frm_menu.h"

#include <QGroupBox>

#include "sequencer/ui/ayudas.h"
#include "sequencer/ui/boton_comando.h"
#include "sequencer/ui/opcion_grafica.h"
#include "sequencer/ui/section_pictures.h"
#include "sequencer/ui/twips.h"

namespace Sorvane {

namespace {

struct Opcion {
  const char* rotulo;
  int x, y;  // twips, inside the frame
};

// The position in this table is the option's number and ends its object name, as in OptSeccion_0,
// so reordering the rows renumbers the options and changes which one is enabled.
constexpr Opcion kOpciones[kTiposSeccion] = {
    {"Maciza inercia concentrada", 360, 360},    {"Maciza inercia distribuida", 2880, 360},
    {"Aligerada inercia concentrada", 5400, 360}, {"Aligerada inercia distribuida", 360, 1320},
    {"Sección en cajón", 2880, 1320},            {"Sección en pi", 5400, 1320},
    {"Sección en T", 2880, 2280},
};

struct Comando {
  const char* nombre;
  const char* rotulo;
  int x;  // twips; every command is at y = 3480, 1215 × 495
  int numVanos;
  bool lambda;
};

constexpr Comando kComandos[] = {
    {"CmdLambda2", "Lambda 2 vanos", 2640, 2, true},
    {"Cmd_1_Vano", "1 Vano", 4800, 1, false},
    {"Cmd_2_Vanos", "2 Vanos", 6120, 2, false},
    {"Cmd_3_Vanos", "3 Vanos", 7440, 3, false},
};

}  // namespace

FrmMenu::FrmMenu(QWidget* padre) : QWidget(padre) {
  setObjectName(QStringLiteral("FrmMenu"));
  setWindowTitle(QStringLiteral("Menú de selección"));

  auto* secciones = new QGroupBox(QStringLiteral("Secciones Tipo"), this);
  secciones->setObjectName(QStringLiteral("Secciones"));
  // The frame must hold the options: the rightmost ends at 5400 + 2415 = 7815 of 8175 and the
  // lowest at 2280 + 855 = 3135 of 3255. The frame ends at 120 + 3255 = 3375, above the buttons at
  // 3480.
  colocar(secciones, 480, 120, 8175, 3255);
  for (int k = 0; k < kTiposSeccion; ++k) {
    auto* opcion = new OpcionGrafica(QString::fromUtf8(kOpciones[k].rotulo), k, secciones);
    opcion->setObjectName(QStringLiteral("OptSeccion_%1").arg(k));
    colocar(opcion, kOpciones[k].x, kOpciones[k].y, 2415, 855);
    // The sequencer computes one section: the solid slab of option 0.
    opcion->setChecked(k == 0);
    opcion->setEnabled(k == 0);
  }

  for (const Comando& c : kComandos) {
    auto* boton = new BotonComando(QString::fromUtf8(c.rotulo), this);
    boton->setObjectName(QString::fromLatin1(c.nombre));
    colocar(boton, c.x, 3480, 1215, 495);
    // Each button keeps its own copy of its command, so "Lambda 2 vanos" emits (2, true) and "3
    // Vanos" emits (3, false).
    connect(boton, &QPushButton::clicked, this,
            [this, c] { emit comando(c.numVanos, c.lambda); });
  }
  ponerAyudas(this);
}

}  // namespace Sorvane
