/*
 * Gives the widgets of a window their Spanish tooltips, with the object name as the only link
 * between a widget and its text. ponerAyudas walks the widgets below a window and asks
 * ayudaControl about each name; ayudaControl searches a fixed table and then falls back on a rule
 * for the section options. Names must therefore be set before ponerAyudas runs, and a widget
 * created or renamed afterwards is not picked up. A name that matches nothing leaves its widget
 * untouched, without any message.
 */
#include "sequencer/ui/ayudas.h"

#include <QWidget>

namespace Sorvane {

namespace {

// One row of the table: two names that share a text. The pointers refer to string literals, so a
// row owns nothing.
struct Ayuda {
  // Compared whole and with case, so "TxtB" and "Txtbb" are separate rows.
  const char* control;
  const char* etiqueta;  // the label of a field, or nullptr
  // Decoded as UTF-8, because the texts hold accents and signs such as m² and m⁴.
  const char* texto;
};

// Searched from the top, and the first match wins: a name repeated further down would never show
// its second text. The label names do not always follow the field's: TxtLuzAct goes with Label2
// and TxtCantoAct with Label1.
const Ayuda kAyudas[] = {
    // The sweep window: the ranges and the wait.
    {"TxtLuzIni", "LblLuzIni", "Luz Inicial: luz de los vanos en el primer paso del barrido, en m."},
    {"TxtLuzFin", "LblLuzFin",
     "Luz Final: luz en el último paso, en m. Si el rango no es un múltiplo del paso, el número de pasos se "
     "redondea al entero más próximo."},
    {"TxtPasoLuz", "LblPasoLuz", "Paso de Luz: aumento de la luz de un paso al siguiente, en m (mayor que 0)."},
    {"TxtHini", "LblHini", "H Inicial: canto del tablero en el primer paso de cada luz, en m."},
    {"TxtHfin", "LblHfin", "H Final: canto en el último paso de cada luz, en m."},
    {"TxtPasoH", "LblPasoH", "Paso de H: aumento del canto de un paso al siguiente, en m (mayor que 0)."},
    {"TxtDt", "LblDt",
     "Delta t (seg.): espera mínima tras cada arranque del motor kavor2, en s. El barrido espera además a "
     "que el motor termine; 0 va tan deprisa como el motor. Se lee de nuevo en cada arranque."},
    {"TxtLuzAct", "Label2", "Luz actual: luz del paso que se está calculando, en m."},
    {"TxtCantoAct", "Label1", "Canto actual: canto (vsup + vinf) del paso que se está calculando, en m."},
    // The cross-section.
    {"TxtB", "LblB", "B: ancho total del tablero en la fibra superior, en m (mayor que 0)."},
    {"TxtBcort", "LblBcort",
     "Bcort: ancho que se escribe en el registro del tipo de sección de kavor.dat, en m (mayor que 0 y no "
     "mayor que B); no cambia la geometría."},
    {"TxtBv", "LblBv", "Bv: vuelo de cada voladizo, en m (mayor que 0 y como mucho 4 m)."},
    {"TxtH", "LblH",
     "H: canto de la sección que calcula «Comprobar sección», en m (mayor que 0); el barrido usa los cantos "
     "de H Inicial a H Final."},
    {"Txthh", "Lblhh",
     "h: espesor de la losa superior, igual al del voladizo en su punta, en m (mayor que 0 y menor que el "
     "canto)."},
    {"Txtbb", "Lblbb", "b: ancho inferior del alma de la sección, en m (calculado)."},
    {"TxtA", "LblA", "A: área de la sección, en m² (calculada)."},
    {"Txtvsup", "Lblvsup", "vsup: distancia del centro de gravedad a la fibra superior, en m (calculada)."},
    {"Txtvinf", "Lblvinf", "vinf: distancia del centro de gravedad a la fibra inferior, en m (calculada)."},
    {"TxtI", "LblI", "I: momento de inercia de la sección respecto a su eje horizontal por el centro de gravedad, en m⁴ (calculado)."},
    {"ImgLosa", nullptr, "La sección del tablero con sus cotas: B, h, Bv, b, H, el centro de gravedad (C.G.), vsup y vinf."},
    // The sweep window's commands.
    {"CmdCalcSec", nullptr, "Comprobar sección: calcula b, A, vsup, vinf e I de la sección de canto H."},
    {"CmdSecuenciar", nullptr,
     "Secuenciar: ejecuta el barrido de todas las luces y cantos; deja los resultados en la carpeta "
     "Secuencia (Secuencia.txt o Lambda.txt, su copia .csv y los archivos de cada paso)."},
    {"CmdDetener", nullptr,
     "Detener: termina el barrido en curso; la plantilla vuelve a su sitio y las filas ya escritas se "
     "conservan."},
    {"CmdMenu", nullptr, "Menú: vuelve al menú de selección; los campos conservan lo escrito."},
    {"CmdGraficos", nullptr,
     "Gráficos: los gráficos, la tabla y la leyenda de columnas del último barrido (o de la tabla que ya "
     "está en Secuencia)."},
    {"PrgSecuencia", nullptr, "Pasos hechos del barrido y, tras los primeros, el tiempo que queda."},
    {"TxtResumen", nullptr, "Resumen del último barrido: dónde están los resultados y qué diseños cumplen."},
    // The menu.
    {"CmdLambda2", nullptr,
     "Lambda 2 vanos: barrido de dos vanos que anota el hiperestático de pretensado sobre el apoyo central "
     "(Lambda.txt)."},
    {"Cmd_1_Vano", nullptr, "1 Vano: barrido de diseño de un tablero de un vano (Secuencia.txt)."},
    {"Cmd_2_Vanos", nullptr, "2 Vanos: barrido de diseño de un tablero de dos vanos (Secuencia.txt)."},
    {"Cmd_3_Vanos", nullptr, "3 Vanos: barrido de diseño de un tablero de tres vanos (Secuencia.txt)."},
    {"Secciones", nullptr, "Tipos de sección del tablero; Sorvane calcula la losa maciza de inercia concentrada."},
    {"OptSeccion_0", nullptr, "Losa maciza de inercia concentrada: la sección que calcula Sorvane."},
};

constexpr const char* kSeccionNoDisponible = "Tipo de sección aún no disponible.";

}  // namespace

// The nullptr test is needed for more than the comparison: QLatin1String of a null pointer is an
// empty text, so without it a widget with no object name would match the first row that has no
// label and show the tooltip of ImgLosa.
QString ayudaControl(const QString& nombre) {
  for (const Ayuda& a : kAyudas)
    if (nombre == QLatin1String(a.control) || (a.etiqueta != nullptr && nombre == QLatin1String(a.etiqueta)))
      return QString::fromUtf8(a.texto);
  // Comes after the table so that a listed option keeps its own text: "OptSeccion_0" is found
  // above, while "OptSeccion_3" gets the general one.
  if (nombre.startsWith(QLatin1String("OptSeccion_"))) return QString::fromUtf8(kSeccionNoDisponible);
  return {};
}

void ponerAyudas(QWidget* ventana) {
  // The search is recursive, so widgets inside frames are reached too, but `ventana` itself is not
  // among them.
  for (QWidget* w : ventana->findChildren<QWidget*>()) {
    const QString ayuda = ayudaControl(w->objectName());
    // Skipping the empty result keeps a tooltip that was set elsewhere.
    if (!ayuda.isEmpty()) w->setToolTip(ayuda);
  }
}

}  // namespace Sorvane
