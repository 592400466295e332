// Widgets that show a chart or a cell map, tell the value under the pointer and export
// what they show (context menu "Exportar…", or `exportar`).
#pragma once

#include <QChartView>
#include <QWidget>

#include "graficos/exportar.h"
#include "graficos/lectura.h"

class QGraphicsEllipseItem;

namespace graficos {

class Rotulo;

// Asks for a file to export to (PNG, SVG or PDF), adding the extension of the chosen
// filter when the name has none; empty when cancelled.
QString pedirArchivoExportacion(QWidget* padre, const QString& nombreSugerido);

class VistaGrafico : public QChartView {
  Q_OBJECT
 public:
  explicit VistaGrafico(QWidget* padre = nullptr);
  explicit VistaGrafico(const Grafico& grafico, QWidget* padre = nullptr);

  void setGrafico(const Grafico& grafico);
  const Grafico& grafico() const { return grafico_; }

  // The reading under a widget position (every series at the abscissa there), as
  // `valorBajoPuntero` tells it; empty when no point lies within reach.
  QString valorEn(QPoint posicion) const;
  Lectura lecturaEn(QPoint posicion) const;
  QString valorActual() const { return valorActual_; }

  bool exportar(const QString& archivo, QString* error = nullptr) const;

 signals:
  void valorBajoPuntero(const QString& texto);

 protected:
  void mouseMoveEvent(QMouseEvent* evento) override;
  void leaveEvent(QEvent* evento) override;
  void contextMenuEvent(QContextMenuEvent* evento) override;

 private:
  void mostrarLectura(const Lectura& lectura, QPoint posicion);

  Grafico grafico_;
  QString valorActual_;
  std::vector<QGraphicsEllipseItem*> marcas_;
  Rotulo* rotulo_ = nullptr;
};

class VistaMapa : public QWidget {
  Q_OBJECT
 public:
  explicit VistaMapa(QWidget* padre = nullptr);
  explicit VistaMapa(const MapaCeldas& mapa, QWidget* padre = nullptr);

  void setMapa(const MapaCeldas& mapa);
  const MapaCeldas& mapa() const { return mapa_; }
  QString valorEn(QPoint posicion) const;
  QString valorActual() const { return valorActual_; }
  bool exportar(const QString& archivo, QString* error = nullptr) const;

 signals:
  void valorBajoPuntero(const QString& texto);

 protected:
  void paintEvent(QPaintEvent* evento) override;
  void mouseMoveEvent(QMouseEvent* evento) override;
  void contextMenuEvent(QContextMenuEvent* evento) override;

 private:
  MapaCeldas mapa_;
  QString valorActual_;
};

}  // namespace graficos
