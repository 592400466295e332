// The viewer's main window. It opens on "Datos del tablero", the drawing of the deck
// from the folder's kavor.dat (exported as SVG or PNG); "Resultados" holds the run's
// diagrams, stage by stage. A list names the diagrams the stage's report has; the chart
// shows the chosen one, with the reading of every curve under the pointer in the status
// bar; any diagram exports to PNG, SVG or PDF. The menu "Ver" chooses the units and the
// side bending moments are drawn on (kept between sessions); a stress diagram can show
// one fibre and term at a time.
#pragma once

#include <string>
#include <vector>

#include <QMainWindow>
#include <QString>

#include "visor/convenciones.h"
#include "visor/diagramas.h"

class QAction;
class QComboBox;
class QLabel;
class QListWidget;
class QTabWidget;

namespace graficos {
class VistaGrafico;
}

namespace visor {

class Ventana : public QMainWindow {
  Q_OBJECT
 public:
  explicit Ventana(QWidget* padre = nullptr);

  // Reads the folder and shows its first stage; false (with the reason in the status
  // bar and in `error`) when it holds no readable report.
  bool abrir(const QString& carpeta, QString* error = nullptr);

  // What the window holds, for the tests and the screenshot: the diagrams in the
  // report's units, as read; the chart shows them under `convenciones()`.
  const std::vector<DiagramasEtapa>& etapas() const { return etapas_; }
  const Convenciones& convenciones() const { return convenciones_; }
  void setConvenciones(const Convenciones& convenciones);  // redraws and keeps the choice
  QAction* accionMomentosTraccion() const { return momentosTraccion_; }
  QAction* accionUnidadesSi() const { return unidadesSi_; }
  QComboBox* selectorCurvas() const { return selectorCurvas_; }
  QComboBox* selectorEtapa() const { return selectorEtapa_; }
  QListWidget* lista() const { return lista_; }
  graficos::VistaGrafico* vista() const { return vista_; }
  QStringList avisos() const { return avisos_; }
  QTabWidget* pestanas() const { return pestanas_; }  // 0 the drawing, 1 the results
  QLabel* dibujo() const { return dibujo_; }
  const std::string& dibujoSvg() const { return svg_; }

  // Both show the results.
  void mostrarEtapa(int indice);
  void mostrarDiagrama(int indice);
  // The folder dialog, when the program starts without a folder.
  void pedirCarpetaInicial() { pedirCarpeta(); }

 private:
  void pedirCarpeta();
  void exportarActual();
  void verAvisos();

  void elegirConvenciones();

  std::vector<DiagramasEtapa> etapas_;
  QStringList avisos_;
  QString carpeta_;
  std::string svg_;  // the drawing of the deck
  QTabWidget* pestanas_;
  QLabel* dibujo_;
  Convenciones convenciones_;
  QString grupo_;  // the set of curves chosen ("Inf. largo"); empty: all
  QAction* momentosTraccion_;
  QAction* unidadesT_;
  QAction* unidadesSi_;
  QComboBox* selectorCurvas_;
  QComboBox* selectorEtapa_;
  QListWidget* lista_;
  graficos::VistaGrafico* vista_;
  QLabel* valor_;
  QLabel* estado_;
};

}  // namespace visor
