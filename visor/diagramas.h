// The diagrams of a run, built from the results model as charts: for every stage slot
// the ones its report has (moments and shears per hypothesis, envelopes, moments per
// load case, reactions, tendon profiles in the deck's elevation, prestress force along
// the tendons, fibre stresses against their limits with the points over them, design
// efforts, deflections). The window, the PDF report and the exports draw these.
#pragma once

#include <memory>
#include <vector>

#include <QString>
#include <QStringList>

#include "graficos/grafico.h"
#include "visor/modelo/model.h"

namespace visor {

struct Diagrama {
  QString clave;  // "momentos", "tensiones-h2", … : the kind, the same in every stage
  graficos::Grafico grafico;
};

struct DiagramasEtapa {
  int etapa = 0;   // stage number; the final situation is NETAPAS+1
  QString nombre;  // "Etapa 1", "Situación final"
  std::vector<Diagrama> diagramas;
};

QString nombreEtapa(const kavor::modelo::Stage& etapa);

std::vector<Diagrama> diagramasDeEtapa(const kavor::modelo::Model& modelo, const kavor::modelo::Stage& etapa);
std::vector<DiagramasEtapa> diagramasDe(const kavor::modelo::Model& modelo);

// A run folder read for the viewer: the model, its reading messages as texts
// ("kavor.res:120: …") and the diagrams of every stage.
struct Resultados {
  bool legible = false;
  QString error;  // why there is no readable report
  QString titulo;
  QStringList avisos;
  std::shared_ptr<const kavor::modelo::Model> modelo;
  std::vector<DiagramasEtapa> etapas;
};
Resultados leerResultados(const QString& carpeta);

QString textoAviso(const kavor::modelo::Message& aviso);

}  // namespace visor
