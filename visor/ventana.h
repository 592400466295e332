// The viewer's main window. It opens on "Datos del tablero", the drawing of the deck
// from the folder's kavor.dat; "Resultados" holds the run's diagrams, stage by stage: a
// list names the diagrams the stage's report has, the chart shows the chosen one, with
// the value under the pointer in the status bar. Any diagram exports to PNG, SVG or
// PDF, the drawing to SVG or PNG.
#pragma once

#include <string>
#include <vector>

#include <QMainWindow>
#include <QString>

#include "visor/diagramas.h"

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

  // What the window holds, for the tests and the screenshot.
  const std::vector<DiagramasEtapa>& etapas() const { return etapas_; }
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

  std::vector<DiagramasEtapa> etapas_;
  QStringList avisos_;
  QString carpeta_;
  std::string svg_;  // the drawing of the deck
  QTabWidget* pestanas_;
  QLabel* dibujo_;
  QComboBox* selectorEtapa_;
  QListWidget* lista_;
  graficos::VistaGrafico* vista_;
  QLabel* valor_;
  QLabel* estado_;
};

}  // namespace visor
