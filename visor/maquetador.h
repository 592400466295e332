// Lays text, tables and charts out on A4 pages, top to bottom, with a running foot
// "Página N de M". The same layout runs twice: once without a painter to count the
// pages, once drawing them, so that every foot knows the total.
#pragma once

#include <string>
#include <vector>

#include <QFont>
#include <QPaintDevice>
#include <QPainter>
#include <QString>
#include <QStringList>

#include "graficos/grafico.h"

namespace visor {

struct Tabla {
  QStringList cabecera;
  std::vector<QStringList> filas;
  // Columns from this one on are numbers, right-aligned; the ones before are labels.
  int primeraNumerica = 0;
  // Columns after `primeraNumerica` that hold words, left-aligned all the same.
  std::vector<int> columnasTexto = {};
};

class Maquetador {
 public:
  // `dispositivo` gives the page size and the font metrics; `pintor` is null on the
  // counting pass. `totalPaginas` is 0 on that pass.
  Maquetador(QPaintDevice& dispositivo, QPainter* pintor, int totalPaginas, QString pie);

  void titulo(const QString& texto);     // a part of the report: starts a new page
  void apartado(const QString& texto);   // a heading inside a part
  void texto(const QString& texto);      // a paragraph, wrapped
  void dato(const QString& nombre, const QString& valor);  // "nombre ....... valor"
  void tabla(const Tabla& tabla);        // split across pages, the header repeated
  void grafico(const graficos::Grafico& grafico, double altoMm = 95.0);
  // The drawing of the deck (SVG) across the page, in what is left of it.
  void dibujoTablero(const std::string& svg);
  void espacio(double mm);
  void saltoPagina();
  void terminar();  // the foot of the last page

  int paginas() const { return pagina_; }
  double anchoMm() const;

 private:
  double mm(double v) const { return v * puntosMm_; }
  void asegurar(double alto);  // a new page unless `alto` fits below the cursor
  void pie();
  double altoLinea(const QFont& letra) const;

  QPaintDevice& dispositivo_;
  QPainter* pintor_;
  int total_;
  QString pie_;
  double puntosMm_;
  QRectF caja_;  // the writing area of a page
  double y_ = 0;
  int pagina_ = 1;
  QFont normal_, negrita_, tituloLetra_, pequena_;
};

}  // namespace visor
