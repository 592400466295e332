#include "visor/tablero/tablero_de_datos.h"

#include <algorithm>

#include "engine/input/deck_model.h"

namespace kavor::tablero {
namespace {

// Whether the file held a whole record of this kind with these numbers.
bool leido(const DeckModel& m, RecordKind tipo, int indice1 = 0) {
  return std::any_of(m.records.begin(), m.records.end(), [&](const DeckRecord& r) {
    return r.kind == tipo && r.complete && (indice1 == 0 || r.index1 == indice1);
  });
}

}  // namespace

Tablero tableroDe(const DeckReading& lectura) {
  const DeckModel& m = lectura.model;
  Tablero t;
  if (m.titleRead) {
    t.titulo = m.title;
    t.titulo.erase(t.titulo.find_last_not_of(' ') + 1);
  }
  if (!m.generalRead) {
    if (lectura.stopped && !lectura.errors.empty()) t.error = lectura.errors.back().message;
    return t;
  }
  const GeneralData& g = m.general;
  t.opcion = g.OPCION;
  t.clase = g.CLASE;
  t.netapas = g.NETAPAS;

  // The spans once their lengths are read; the segments of those spans whose records
  // are whole (with one section type, every span is one segment of type 1).
  if (m.spansRead || leido(m, RecordKind::Spans)) {
    for (std::size_t i = 0; i < m.spans.size(); ++i) {
      const SpanData& s = m.spans[i];
      Vano v;
      v.luz = s.LUZ;
      if (g.NTIPOS == 1) {
        v.tramos = {{1, s.LUZ}};
      } else if (s.segmentsRead || (m.spansRead && !s.ITIPO.empty())) {
        for (std::size_t j = 0; j < s.ITIPO.size() && j < s.XTRAMO.size(); ++j) v.tramos.push_back({s.ITIPO[j], s.XTRAMO[j]});
      } else {
        v.tramosLeidos = false;
      }
      t.vanos.push_back(v);
    }
  }
  // The stages whose phases are all read.
  for (std::size_t e = 0; e < m.stages.size(); ++e) {
    const StageData& s = m.stages[e];
    const int etapa = int(e) + 1;
    bool enteras = m.processRead;
    if (!enteras) {
      int fases = 0;
      for (const DeckRecord& r : m.records) fases += r.kind == RecordKind::Phase && r.complete && r.index1 == etapa;
      enteras = fases > 0 && fases == s.NFASES;
    }
    if (!enteras) break;
    Etapa et;
    for (const PhaseData& f : s.phases) et.fases.push_back({f.XIFASE, f.XFFASE});
    t.etapas.push_back(et);
  }
  if (m.spansRead && m.processRead) t.etapaQueCompleta = completionStages(m);
  // Every section type, those not yet read marked so.
  for (std::size_t k = 0; k < m.sectionTypes.size(); ++k) {
    const SectionTypeData& s = m.sectionTypes[k];
    SeccionTipo st{s.AREA, s.INERCIA, s.VSUP, s.VINF, s.ANCHO};
    st.leida = m.sectionTypesRead || leido(m, RecordKind::SectionType, int(k) + 1);
    t.tipos.push_back(st);
  }
  // The tendon blocks of the stage slots read; the final situation follows the stages.
  if (m.readsTendons() && int(t.etapas.size()) == g.NETAPAS) {
    for (std::size_t k = 0; k < m.slots.size(); ++k) {
      const StageSlotData& s = m.slots[k];
      if (k >= t.etapas.size()) t.etapas.emplace_back();
      Etapa& et = t.etapas[k];
      et.tendonesLeidos = true;
      for (const TendonGroupData& gr : s.groups)
        et.grupos.push_back({gr.number, gr.VANOINI, gr.VANOFIN, gr.ITESADO, gr.spans});
      if (s.forcesRead) et.fuerzas = s.PANC;
      // The reading stops in the last block it begins, when it stops there at all.
      et.tendonesEnteros = !(lectura.stopped && k + 1 == m.slots.size());
    }
  }
  t.erroresLeidos = int(lectura.errors.size());
  if (lectura.stopped && !lectura.errors.empty()) {
    t.error = lectura.errors.back().message;
    --t.erroresLeidos;
  }
  return t;
}

std::string dibujoDeDatos(const std::string& nombre, const std::string& contenido) {
  return dibujarTablero(tableroDe(readDeck(nombre, contenido)));
}

}  // namespace kavor::tablero
