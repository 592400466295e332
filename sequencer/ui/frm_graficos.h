// The charts window of a sweep: the sweep charts (panc, cordones, mapa and margen, or
// lambda) one per tab, the result table with a tooltip on every column name, and
// beside them the legend of the columns. The value under the pointer shows under the
// charts, and "Exportar…" writes the chart in view as PNG, SVG or PDF.
#pragma once

#include <QString>
#include <QWidget>

#include "sequencer/sweep/tabla_resultados.h"

class QLabel;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTextBrowser;

namespace Sorvane {

class Avisador;

class FrmGraficos : public QWidget {
  Q_OBJECT

 public:
  explicit FrmGraficos(Avisador& avisador, QWidget* padre = nullptr);

  // Shows the charts of `tabla`, whose rows came from `origen` (for the caption).
  void mostrarTabla(const Secuenciador::TablaResultados& tabla, const QString& origen);

  // Writes the chart of the current tab (not the table) to `archivo`, in the format of
  // its extension. False, with a message, when it cannot.
  bool exportarActual(const QString& archivo, QString* error = nullptr) const;

 public slots:
  // "Exportar…": asks for a file and writes the chart in view.
  void exportar();

 private:
  void ponerLeyenda(bool lambda);
  void ponerTabla(const Secuenciador::TablaResultados& tabla);

  Avisador& avisador_;
  QTabWidget* pestanas_ = nullptr;
  QTableWidget* tabla_ = nullptr;
  QTextBrowser* leyenda_ = nullptr;
  QLabel* valor_ = nullptr;
  QPushButton* cmdExportar_ = nullptr;
};

}  // namespace Sorvane
