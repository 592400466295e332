/*
 * Reviews a deck that the deck model has read and reports what it finds, without running the
 * calculation. revisarMain checks the arguments, loads the file and has it read; it then prints
 * one report made of the optional listing, the errors and the warnings, and last writes the
 * annotated copy and the drawing if asked. The checks run from avisos, which first looks at which
 * parts of the deck were read. They share an Avisos collector, which ties a warning to a line of
 * the file and sorts the result. Files are read whole within a size limit, and the annotated copy
 * goes through a scratch file that is renamed into place.
 */
#include "visor/revisar/revision.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <map>
#include <random>

#include "engine/format/system_reason.h"
#include "engine/prestress/tendon_profile.h"
#include "graficos/unidades.h"

namespace revisar {
namespace {

using kavor::DeckModel;
using kavor::DeckReading;
using kavor::DeckRecord;
using kavor::RecordKind;

// The number of decimals is a ceiling: the messages show 100.5 as 100,5 and a depth of 1.0 as 1.
std::string num(double valor, int decimales = 3) { return Util::TextoDecimal(valor, decimales, true); }

// A line of the file as the listing shows it: control characters (a NUL, a lone CR, an
// escape) as \xNN, so that a damaged file cannot upset the terminal.
std::string lineaVisible(std::string_view linea) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char ch : linea) {
    // Without the unsigned cast, a byte from 0x80 up could be negative where char is signed: it
    // would pass the test below 0x20, and kHex would be indexed out of its range.
    const auto c = static_cast<unsigned char>(ch);
    // A tab stays as it is, and so do bytes from 0x80 up, so that accented UTF-8 text remains
    // readable. An escape, 0x1B, gives the digits 1 and B, hence \x1B.
    if ((c < 0x20 && c != '\t') || c == 0x7F) {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    } else {
      out += ch;
    }
  }
  return out;
}

// Finds the first record of a kind with exactly these indices. An index left out must be 0 in the
// record too, so a Phase has to be asked for with its stage and phase numbers. The pointer refers
// into m.records and lasts as long as the model is unchanged; it is null when there is no such
// record, which Avisos::en accepts.
const DeckRecord* buscar(const DeckModel& m, RecordKind kind, int a = 0, int b = 0, int c = 0) {
  for (const DeckRecord& r : m.records) {
    if (r.kind == kind && r.index1 == a && r.index2 == b && r.index3 == c) return &r;
  }
  return nullptr;
}

// A warning about field `campo` of a record (its line), or about the whole record.
class Avisos {
 public:
  explicit Avisos(const DeckModel& m) : m_(m) {}
  // Files a warning under the line that holds the field. It falls back to the record's first line
  // when campo is -1, lies beyond the values or has no line of its own. With a null record the
  // line stays 0 and the name empty; such a warning sorts first, and textoAviso leaves both parts
  // out.
  void en(const DeckRecord* r, int campo, std::string texto) {
    Aviso a;
    if (r != nullptr) {
      a.registro = r->name;
      a.linea = r->firstLine;
      if (campo >= 0 && static_cast<std::size_t>(campo) < r->values.size() && r->values[static_cast<std::size_t>(campo)].line > 0) {
        a.linea = r->values[static_cast<std::size_t>(campo)].line;
      }
    }
    a.texto = std::move(texto);
    lista_.push_back(std::move(a));
  }
  std::vector<Aviso> ordenados() {
    // The sort has to be stable: warnings on one line keep the order in which the checks ran, so
    // for one long span the report field comes before the depth ratio.
    std::stable_sort(lista_.begin(), lista_.end(), [](const Aviso& x, const Aviso& y) { return x.linea < y.linea; });
    return lista_;
  }
  const DeckModel& m_;

 private:
  std::vector<Aviso> lista_;
};

// The report prints a span length as F6.3: from 99.9995 m on it does not fit.
void luces(Avisos& av) {
  const DeckModel& m = av.m_;
  const DeckRecord* r = buscar(m, RecordKind::Spans);
  for (std::size_t i = 0; i < m.spans.size(); ++i) {
    const float luz = m.spans[i].LUZ;
    if (luz >= 99.9995f) {
      // The field number is the span's own index, so in a Spans record that runs over several
      // lines the warning falls on the line with this length.
      av.en(r, static_cast<int>(i),
            "LUZ(" + std::to_string(i + 1) + ") = " + num(luz) +
                " m pasa de 99,999 m: el informe la imprime como asteriscos (******); el cálculo usa el valor leído");
    }
  }
}

void tramos(Avisos& av) {
  const DeckModel& m = av.m_;
  for (std::size_t i = 0; i < m.spans.size(); ++i) {
    const kavor::SpanData& v = m.spans[i];
    // Written as !(LUZ > 0) so that a NaN is skipped as well. The empty test also protects the n -
    // 1 index further down.
    if (!v.segmentsRead || v.XTRAMO.empty() || !(v.LUZ > 0.0f)) continue;  // a bad length is an error already
    const int vano = static_cast<int>(i) + 1;
    const DeckRecord* r = buscar(m, RecordKind::SegmentEnds, vano);
    const std::size_t n = v.XTRAMO.size();
    for (std::size_t j = 1; j < n; ++j) {
      // Ends are distances from the start of the span and must strictly grow. With ends 10, 10 and
      // 20 the second segment has no length and is reported; the third is compared with the second
      // and passes.
      if (!(v.XTRAMO[j] > v.XTRAMO[j - 1])) {
        av.en(r, static_cast<int>(j),
              "el tramo " + std::to_string(j + 1) + " del vano " + std::to_string(vano) + " termina en " +
                  num(v.XTRAMO[j]) + " m, no más allá del anterior (" + num(v.XTRAMO[j - 1]) +
                  " m): ninguna sección de control toma su tipo");
      }
    }
    // The last end is compared with the span without a tolerance: an end of 19.999 m in a span of
    // 20 m is reported as short.
    const float fin = v.XTRAMO[n - 1];
    if (fin < v.LUZ) {
      av.en(r, static_cast<int>(n - 1),
            "el último tramo del vano " + std::to_string(vano) + " termina en " + num(fin) + " m, antes del final del vano (" +
                num(v.LUZ) + " m): las secciones de control que quedan fuera toman el tipo de la anterior");
    } else if (fin > v.LUZ) {
      av.en(r, static_cast<int>(n - 1),
            "el último tramo del vano " + std::to_string(vano) + " termina en " + num(fin) + " m, más allá del final del vano (" +
                num(v.LUZ) + " m)");
    }
  }
}

// A span that no stage completes; one that a later stage casts again (a phase that
// overlaps it over a length, not only at a joint).
void etapas(Avisos& av, const std::vector<int>& completa) {
  const DeckModel& m = av.m_;
  for (std::size_t i = 0; i < completa.size(); ++i) {
    const int vano = static_cast<int>(i) + 1;
    if (completa[i] == 0) {
      // No single phase is to blame for a span left open, so the warning goes to the record of
      // phase counts as a whole.
      av.en(buscar(m, RecordKind::PhaseCounts), -1,
            "ninguna etapa completa el vano " + std::to_string(vano) + " (de " + num(m.spanStart(vano), 2) + " a " +
                num(m.spanEnd(vano), 2) +
                " m): ninguna serie de fases alcanza todas sus secciones de control, y el cálculo lo trata como no construido");
      continue;
    }
    const double a = m.spanStart(vano), b = m.spanEnd(vano);
    // completa counts stages from 1 and m.stages from 0, so this index is already the stage after
    // the one that completed the span: for a span completed in stage 1 the search begins at index
    // 1, stage 2.
    for (std::size_t e = static_cast<std::size_t>(completa[i]); e < m.stages.size(); ++e) {
      const auto& fases = m.stages[e].phases;
      for (std::size_t f = 0; f < fases.size(); ++f) {
        // Common length of span and phase: the lesser end minus the greater start. A span from 0
        // to 20 m and a phase from 0 to 40 m share 20 m; with a phase from 24 to 40 m the result
        // is -4, no overlap.
        const double solape = std::min<double>(b, fases[f].XFFASE) - std::max<double>(a, fases[f].XIFASE);
        // One millimetre of slack, so that a phase that starts at the span's end is not taken for
        // a second casting because of rounding.
        if (solape > 1e-3) {
          av.en(buscar(m, RecordKind::Phase, static_cast<int>(e) + 1, static_cast<int>(f) + 1), 0,
                "la fase " + std::to_string(f + 1) + " de la etapa " + std::to_string(e + 1) + " (de " +
                    num(fases[f].XIFASE, 2) + " a " + num(fases[f].XFFASE, 2) + " m) vuelve a hormigonar el vano " +
                    std::to_string(vano) + ", completo ya en la etapa " + std::to_string(completa[i]) +
                    ": el cálculo no lo tiene en cuenta");
        }
      }
    }
  }
}

// The section type of every control section, as the engine lays them over the deck
// (beyond the last segment end of a span the previous section's type carries on).
std::vector<std::vector<int>> tiposDeSecciones(const DeckModel& m) {
  // The result is indexed from 0 by span and then by section: section s of span i + 1 is
  // tipos[i][s - 1].
  std::vector<std::vector<int>> tipos(m.spans.size());
  // Seed for the first section: the type of the deck's first segment, or 1 when the first span has
  // no segment types.
  int tipo = !m.spans.empty() && !m.spans[0].ITIPO.empty() ? m.spans[0].ITIPO[0] : 1;
  for (std::size_t i = 0; i < m.spans.size(); ++i) {
    for (int s = 1; s <= m.general.NSCON; ++s) {
      // The previous type goes in as the value to fall back on. As tipo is declared outside both
      // loops, it also carries over from the last section of a span to the first of the next.
      tipo = kavor::sectionTypeAt(m, static_cast<int>(i) + 1, kavor::controlSectionAbscissa(m, static_cast<int>(i) + 1, s), tipo);
      tipos[i].push_back(tipo);
    }
  }
  return tipos;
}

// Type numbers count from 1. A number outside the types read gives null, and the callers then
// leave that section out instead of indexing past the vector.
const kavor::SectionTypeData* tipoValido(const DeckModel& m, int t) {
  if (t < 1 || t > static_cast<int>(m.sectionTypes.size())) return nullptr;
  return &m.sectionTypes[static_cast<std::size_t>(t - 1)];
}

// Slab decks are usually between 1/40 and 1/15 of their span deep.
void esbeltez(Avisos& av, const std::vector<std::vector<int>>& tipos) {
  const DeckModel& m = av.m_;
  const DeckRecord* r = buscar(m, RecordKind::Spans);
  for (std::size_t i = 0; i < m.spans.size(); ++i) {
    float canto = 0.0f;
    for (int t : tipos[i]) {
      // The greatest depth in the span is the one that counts, measured from VINF to VSUP: 0.8 -
      // (-0.8) = 1.6 m.
      if (const auto* s = tipoValido(m, t)) canto = std::max(canto, s->VSUP - s->VINF);
    }
    const float luz = m.spans[i].LUZ;
    // The depth stays 0 when no section has a valid type; leaving here also keeps the division
    // below from a zero divisor.
    if (!(canto > 0.0f) || !(luz > 0.0f)) continue;
    const double relacion = luz / canto;
    // The ratio is span over depth, so a small value means a thick deck: 20 / 1.6 = 12.5 is below
    // 15 and is printed as 1/12,5. Exactly 15 or 40 passes.
    if (relacion < 15.0 || relacion > 40.0) {
      av.en(r, static_cast<int>(i),
            "el vano " + std::to_string(i + 1) + " tiene un canto de " + num(canto) + " m para " + num(luz) +
                " m de luz (1/" + num(relacion, 1) + "): lo usual en losas es de 1/40 a 1/15 de la luz" +
                (relacion < 15.0 ? " (este es muy grueso)" : " (este es muy esbelto)"));
    }
  }
}

// Every built span of a stage slot: completed in that stage or earlier; in the final
// situation, every span.
bool construido(const std::vector<int>& completa, int vano, int etapa, bool final) {
  // Spans outside the deck count as not built, so a group's span range can be tested before it is
  // known to fit.
  if (vano < 1 || vano > static_cast<int>(completa.size())) return false;
  const int e = completa[static_cast<std::size_t>(vano - 1)];
  // A span with e = 0 is completed by no stage and counts as built in the final situation alone.
  return final || (e > 0 && e <= etapa);
}

// Looks at each tendon group twice: whether any of its spans stands when it is stressed, and
// whether its profile stays inside the section. The second check needs tipos built for the same
// spans and the same NSCON.
void tendones(Avisos& av, const std::vector<int>& completa, const std::vector<std::vector<int>>& tipos) {
  const DeckModel& m = av.m_;
  for (std::size_t t = 0; t < m.slots.size(); ++t) {
    const int etapa = static_cast<int>(t) + 1;
    // The slots run over the stages in order, and the one numbered NETAPAS + 1 is the final
    // situation.
    const bool final = etapa == m.general.NETAPAS + 1;
    const auto& grupos = m.slots[t].groups;
    for (std::size_t k = 0; k < grupos.size(); ++k) {
      const kavor::TendonGroupData& g = grupos[k];
      bool alguno = false;
      // One built span is enough. A group over spans 1 and 2 stressed in stage 1 raises no warning
      // when stage 1 completes span 1 and reaches just part of span 2.
      for (int j = g.VANOINI; j <= g.VANOFIN; ++j) alguno = alguno || construido(completa, j, etapa, final);
      if (!alguno && !completa.empty()) {
        av.en(buscar(m, RecordKind::GroupHeader, etapa, static_cast<int>(k) + 1), -1,
              "el grupo " + std::to_string(g.number) + " cubre los vanos " + std::to_string(g.VANOINI) + " a " +
                  std::to_string(g.VANOFIN) + ", y ninguno está construido en la etapa " + std::to_string(etapa) +
                  ": se tesa sobre un tablero que aún no existe");
      }
      for (int j = g.VANOINI; j <= g.VANOFIN; ++j) {
        // g.spans starts at the group's first span, not at span 1: in a group over spans 2 to 3,
        // span 3 has index 1.
        const std::size_t idx = static_cast<std::size_t>(j - g.VANOINI);
        // VANOINI and VANOFIN come from the file, so both the layout list and the deck's spans are
        // checked before they are indexed.
        if (idx >= g.spans.size() || j < 1 || j > static_cast<int>(m.spans.size())) continue;
        const kavor::SpanLayout& l = g.spans[idx];
        // This test has to come before the profile is built from the layout.
        if (kavor::degenerateLayout(l) != nullptr) continue;  // an error already
        const float luz = m.spans[static_cast<std::size_t>(j - 1)].LUZ;
        const kavor::TendonProfile perfil(l, luz);
        // The worst control section: how far the tendon lies outside the depth.
        double peor = 1e-4, xPeor = 0.0, nivelPeor = 0.0, cantoPeor = 0.0;
        bool fuera = false;
        for (int s = 1; s <= m.general.NSCON; ++s) {
          const float x = kavor::controlSectionAbscissa(m, j, s);
          // Outside XINIC to XFIN there is no tendon to judge, as in a layout that stops at a
          // construction joint 4 m into its span.
          if (x < l.XINIC || x > l.XFIN) continue;
          float nivel = 0.0f, pendiente = 0.0f;
          if (!perfil.at(x, nivel, pendiente)) continue;
          const auto* sec = tipoValido(m, tipos[static_cast<std::size_t>(j - 1)][static_cast<std::size_t>(s - 1)]);
          if (sec == nullptr) continue;
          const double canto = sec->VSUP - sec->VINF;
          // With the top fibre at 0 and the soffit at -canto, a positive result is the distance
          // outside. In a section 1 m deep, a level of -1.2 gives max(-1.2, 0.2) = 0.2 below the
          // soffit, 0.1 gives 0.1 above the top, and -0.5 gives -0.5, inside.
          const double exceso = std::max<double>(nivel, -canto - nivel);  // above the top, below the soffit
          // As peor starts at 1e-4, a tendon within 0.1 mm of a face is let through. The strict
          // comparison keeps the first of several equally bad sections.
          if (exceso > peor) {
            peor = exceso;
            xPeor = x;
            nivelPeor = nivel;
            cantoPeor = canto;
            fuera = true;
          }
        }
        if (fuera) {
          // One warning for the group in this span, with the figures of its worst section, rather
          // than one for each section outside.
          av.en(buscar(m, RecordKind::GroupLayout, etapa, static_cast<int>(k) + 1, j), -1,
                "el grupo " + std::to_string(g.number) + " sale de la sección en el vano " + std::to_string(j) + ": a " +
                    num(xPeor, 2) + " m su nivel es " + num(nivelPeor) + " m y la sección va de 0 a " + num(-cantoPeor) +
                    " m (los niveles se miden desde la fibra superior, hacia arriba positivos)");
        }
      }
    }
  }
}

// A row of the table of usual values. campo serves twice, as the position of the value in the
// record and as the index into the array of valorMaterial, so a new row has to agree with both.
struct Usual {
  RecordKind registro;
  int campo;
  const char* nombre;
  double desde, hasta;
  const char* unidad;
  bool pretensado;  // only looked at in a prestressed deck
  bool magnitud;    // compares the absolute value (shrinkage is given with either sign)
};

// Usual values in slab decks (T/m2 with 1 T/m2 = 9,81 kPa): concrete 25 to 60 MPa,
// B 500 steel, prestressing strand of 1770 to 1860 MPa.
constexpr Usual kUsuales[] = {
    {RecordKind::Concrete, 0, "EMOD", 2.0e6, 4.5e6, "T/m2", false, false},
    {RecordKind::Concrete, 1, "FCK", 2500, 6000, "T/m2", false, false},
    {RecordKind::Concrete, 2, "FCT", 150, 600, "T/m2", false, false},
    {RecordKind::Concrete, 3, "RETRAC", 0.0001, 0.0006, "", false, true},
    {RecordKind::Concrete, 4, "FLUENC", 1.0, 4.0, "", false, false},
    {RecordKind::Concrete, 5, "GAMMAC", 1.3, 1.7, "", false, false},
    {RecordKind::PassiveSteel, 0, "FYK", 40000, 61000, "T/m2", false, false},
    {RecordKind::PassiveSteel, 1, "GAMMAS", 1.0, 1.25, "", false, false},
    {RecordKind::PrestressingSteel, 0, "FPY", 140000, 185000, "T/m2", true, false},
    {RecordKind::PrestressingSteel, 1, "FPMAX", 160000, 200000, "T/m2", true, false},
    {RecordKind::PrestressingSteel, 2, "GAMMAP", 1.0, 1.25, "", true, false},
    {RecordKind::PrestressingSteel, 3, "RELAJ", 0.01, 0.08, "", true, false},
    {RecordKind::PrestressingSteel, 4, "FTESADO", 0.6, 0.8, "", true, false},
    {RecordKind::PrestressingSteel, 5, "AREATENDON", 0.5, 30.0, "cm2", true, false},
    {RecordKind::Friction, 0, "MU", 0.05, 0.3, "", true, false},
    {RecordKind::Friction, 1, "KROZ", 0.0005, 0.01, "", true, false},
    {RecordKind::Friction, 2, "GPFAV", 0.8, 1.0, "", true, false},
    {RecordKind::Friction, 3, "GPDESF", 1.0, 1.2, "", true, false},
};

// Maps a table row to the value the model holds. The arrays follow the order of the fields in
// their records, and campo is not checked against their length, so a row must stay within the
// array of its record.
float valorMaterial(const kavor::MaterialsData& mt, RecordKind registro, int campo) {
  const float concrete[] = {mt.EMOD, mt.FCK, mt.FCT, mt.RETRAC, mt.FLUENC, mt.GAMMAC};
  const float passive[] = {mt.FYK, mt.GAMMAS};
  const float prestress[] = {mt.FPY, mt.FPMAX, mt.GAMMAP, mt.RELAJ, mt.FTESADO, mt.AREATENDON};
  const float friction[] = {mt.MU, mt.KROZ, mt.GPFAV, mt.GPDESF};
  const auto k = static_cast<std::size_t>(campo);
  switch (registro) {
    case RecordKind::Concrete: return concrete[k];
    case RecordKind::PassiveSteel: return passive[k];
    case RecordKind::PrestressingSteel: return prestress[k];
    // Friction is the remaining kind in kUsuales; a row for a further kind of record needs a case
    // of its own, or it would take a friction value.
    default: return friction[k];
  }
}

void materiales(Avisos& av) {
  const DeckModel& m = av.m_;
  for (const Usual& u : kUsuales) {
    // CLASE 0 marks a deck without prestress; its prestressing values may well be zeros and say
    // nothing.
    if (u.pretensado && m.general.CLASE == 0) continue;
    const DeckRecord* r = buscar(m, u.registro);
    // A value is judged when it was read from the file. One that was refused or left out would
    // have the warning quote a number the user did not type.
    if (r == nullptr || static_cast<std::size_t>(u.campo) >= r->values.size() ||
        r->values[static_cast<std::size_t>(u.campo)].state != kavor::RecordTrace::State::Read) {
      continue;
    }
    const double v = valorMaterial(m.materials, u.registro, u.campo);
    // A shrinkage of -0.00025 is compared as 0.00025 and lies between 0.0001 and 0.0006; the
    // message still prints the value with its sign, and the limits with ±.
    const double comparado = u.magnitud ? std::fabs(v) : v;
    if (comparado >= u.desde && comparado <= u.hasta) continue;
    const std::string unidad = *u.unidad != '\0' ? std::string(" ") + u.unidad : std::string();
    av.en(r, u.campo,
          std::string(u.nombre) + " = " + num(v, 6) + unidad + " está lejos de lo usual (de " +
              (u.magnitud ? "±" : "") + num(u.desde, 6) + " a " + (u.magnitud ? "±" : "") + num(u.hasta, 6) + unidad +
              ")");
  }
}

}  // namespace

// Each check runs when the parts of the deck it relies on were read, so an error in one part does
// not silence the checks on the others. Their order here decides the order of warnings that share
// a line.
std::vector<Aviso> avisos(const DeckReading& lectura) {
  const DeckModel& m = lectura.model;
  Avisos av(m);
  if (m.spansRead) {
    luces(av);
    tramos(av);
  }
  // Stays empty unless both spans and process were read; tendones below asks for the same two.
  std::vector<int> completa;
  if (m.spansRead && m.processRead) {
    completa = kavor::completionStages(m);
    etapas(av, completa);
  }
  // The control sections, where they are in range (a count out of it is an error).
  if (m.spansRead && m.sectionTypesRead && m.general.NSCON >= 3 && m.general.NSCON <= kavor::MAXSECC) {
    const auto tipos = tiposDeSecciones(m);
    esbeltez(av, tipos);
    if (m.processRead) tendones(av, completa, tipos);
  }
  if (m.materialsRead) materiales(av);
  return av.ordenados();
}

std::string textoAviso(const DeckReading& lectura, const Aviso& aviso) {
  std::string t = lectura.model.fileName;
  if (aviso.linea > 0) t += ", línea " + std::to_string(aviso.linea);
  if (!aviso.registro.empty()) t += ", registro \"" + aviso.registro + "\"";
  return t + ": " + aviso.texto;
}

// contenido must be the very text that lectura was read from: the line numbers in the records are
// matched with the lines split from it here.
std::string listado(const DeckReading& lectura, std::string_view contenido) {
  const DeckModel& m = lectura.model;
  const std::vector<std::string_view> lineas = kavor::deckLines(contenido);
  // The fields whose value each line holds, and the records that end on each line.
  std::map<int, std::vector<std::pair<const DeckRecord*, std::size_t>>> campos;
  std::map<int, std::vector<const DeckRecord*>> terminan;
  std::map<int, const DeckRecord*> dentro;
  for (const DeckRecord& r : m.records) {
    for (std::size_t k = 0; k < r.values.size(); ++k) {
      if (r.values[k].line > 0) campos[r.values[k].line].push_back({&r, k});
    }
    terminan[r.lastLine].push_back(&r);
    // emplace does not replace an entry, so a line that two records share stays with the first of
    // them.
    for (int l = r.firstLine; l <= r.lastLine; ++l) dentro.emplace(l, &r);
  }
  std::string out;
  for (int n = 1; n <= static_cast<int>(lineas.size()); ++n) {
    out += "línea " + std::to_string(n) + ": «" + lineaVisible(lineas[static_cast<std::size_t>(n - 1)]) + "»\n";
    const DeckRecord* actual = nullptr;
    const auto c = campos.find(n);
    if (c != campos.end()) {
      for (const auto& [r, k] : c->second) {
        // The heading is printed again when the record changes within a line, so the values of two
        // records on one line do not run together.
        if (r != actual) {
          actual = r;
          // A record split as "1 1" and "2 2" over two lines gets its heading under both, the
          // second marked (sigue).
          out += "  registro \"" + r->name + "\"" + (r->firstLine < n ? " (sigue)" : "") + "\n";
        }
        const kavor::DeckValue& v = r->values[k];
        if (r->kind == RecordKind::Title) {
          // The title comes from the model, without its trailing blanks. For a title of blanks
          // alone find_last_not_of gives npos, npos + 1 wraps to 0 and the text is empty.
          out += "    título = «" + lineaVisible(m.title.substr(0, m.title.find_last_not_of(' ') + 1)) + "» (80 columnas)\n";
          continue;
        }
        std::string unidad(kavor::fieldUnit(r->kind, k));
        // The value is shown as typed, not as converted, so that a refused one can be recognised
        // in the file.
        out += "    " + v.name + " = " + lineaVisible(v.text) + (unidad.empty() ? "" : " " + unidad);
        if (v.state == kavor::RecordTrace::State::Refused) out += "   (no es un valor válido: véase el error)";
        out += "\n";
      }
    }
    const auto t = terminan.find(n);
    if (t != terminan.end()) {
      for (const DeckRecord* r : t->second) {
        if (r->values.empty()) out += "  registro \"" + r->name + "\": vacío, sin valores\n";
        for (const kavor::DeckValue& v : r->values) {
          // Missing fields are named under the record's last line, once it is certain that no
          // later line supplies them. In an incomplete record they are not listed, because the
          // reading stopped there.
          if (v.state == kavor::RecordTrace::State::Unread && r->complete) {
            out += "    " + v.name + ": sin valor en el archivo (queda como estaba)\n";
          }
        }
        if (!r->complete) out += "  (la lectura se detiene en este registro)\n";
      }
    }
    // Reached by a line that neither holds a value nor ends a record. A blank line inside a record
    // names that record, one before lastLineRead was passed over, and the rest lie beyond what is
    // read.
    if (c == campos.end() && t == terminan.end()) {
      if (dentro.count(n) != 0) {
        out += "  sin valores (dentro del registro \"" + dentro[n]->name + "\")\n";
      } else if (n <= lectura.lastLineRead) {
        out += "  sin valores: se pasa por alto\n";
      } else {
        out += "  el cálculo no lee esta línea\n";
      }
    }
  }
  return out;
}

namespace {

constexpr const char* kUso =
    "Uso: kavor-revisar [--listado] [--anotar SALIDA] [--dibujo ARCHIVO] [ARCHIVO]\n";

// The limits quoted here (99,999 m, 1/15 to 1/40) are plain text: a change to the checks above has
// to be made here as well.
constexpr const char* kAyuda =
    "Revisa un archivo de datos de kavor2 (por omisión kavor.dat, en la carpeta actual)\n"
    "sin calcular nada: lista todos sus errores de una vez, con el archivo, la línea, el\n"
    "registro y el campo, lo que se esperaba y lo que se encontró, con las mismas palabras\n"
    "con que kavor2 se detendría en el primero; sigue leyendo tras cada error mientras la\n"
    "estructura del archivo lo permite, y dice dónde se detiene cuando no. Avisa además de\n"
    "lo que no detiene el cálculo pero rara vez es lo que se quiso escribir: luces de más\n"
    "de 99,999 m, tramos que no acaban en el final de su vano, vanos que ninguna etapa\n"
    "completa o que se hormigonan dos veces, grupos de tendones sobre vanos aún no\n"
    "construidos o fuera de la sección, cantos fuera de 1/15 a 1/40 de la luz y materiales\n"
    "lejos de sus valores usuales.\n"
    "\n"
    "Opciones:\n"
    "  --listado         escribe cada línea del archivo con su registro y cada campo\n"
    "                    como NOMBRE = valor unidad\n"
    "  --anotar SALIDA   escribe en SALIDA el archivo tal como está, con un comentario al\n"
    "                    final de cada registro que nombra sus campos (tras un !, en el\n"
    "                    resto de la línea, que kavor2 no lee); nunca escribe sobre el\n"
    "                    archivo revisado\n"
    "  --dibujo ARCHIVO  dibuja el tablero en ARCHIVO (.svg o .png)\n"
    "  --help            muestra esta ayuda y termina\n"
    "  --version         muestra la versión y termina\n"
    "\n"
    "Estado de salida: 0 si el archivo no tiene errores (puede tener avisos), 1 si los\n"
    "tiene o si no se puede leer o escribir un archivo, 2 si los argumentos no son\n"
    "válidos o se rechaza la orden (no se escribe nada).\n";

constexpr std::size_t kTamanoMaximo = 64u << 20;  // far beyond any deck: 64 MB

// The whole file, refused unless it is a regular file (a FIFO or a device would block
// or never end).
bool leerArchivo(const std::string& ruta, std::string& contenido, std::string& error, struct stat& info) {
  // O_NONBLOCK matters before the type is known: opening a FIFO that has no writer would otherwise
  // wait here, and the check below would not be reached.
  const int fd = ::open(ruta.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = "no se puede abrir " + ruta + ": " + kavor::systemReason(errno);
    return false;
  }
  // Asks about the open descriptor and not the path, so the answer holds for the very file that is
  // read afterwards.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    error = ruta + ": no es un archivo normal";
    ::close(fd);
    return false;
  }
  if (static_cast<unsigned long long>(info.st_size) > kTamanoMaximo) {
    error = ruta + ": es demasiado grande para un archivo de datos (más de 64 MB)";
    ::close(fd);
    return false;
  }
  // The extra byte lets the end show itself without growing the buffer: a file of 300 bytes fills
  // 300 of 301, and the next read asks for 1 and gets 0. It also keeps the first request above
  // zero for an empty file.
  contenido.assign(static_cast<std::size_t>(info.st_size) + 1, '\0');
  std::size_t usados = 0;
  for (;;) {
    // Reached when the file holds more than fstat said, for instance because it is growing. The
    // buffer doubles until it has passed the limit.
    if (usados == contenido.size()) {
      if (contenido.size() > kTamanoMaximo) {
        error = ruta + ": es demasiado grande para un archivo de datos (más de 64 MB)";
        ::close(fd);
        return false;
      }
      contenido.resize(2 * contenido.size());
    }
    const ssize_t n = ::read(fd, contenido.data() + usados, contenido.size() - usados);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = "no se puede leer " + ruta + ": " + kavor::systemReason(errno);
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    usados += static_cast<std::size_t>(n);
  }
  ::close(fd);
  contenido.resize(usados);
  return true;
}

std::string carpetaDe(const std::string& ruta) {
  const std::size_t barra = ruta.find_last_of('/');
  // "a.dat" gives ".", "sub/a.dat" gives "sub", and "/a.dat" gives "/" instead of an empty name.
  if (barra == std::string::npos) return ".";
  return barra == 0 ? "/" : ruta.substr(0, barra);
}

// Writes `texto` as `ruta`: into a new file beside it (O_EXCL, O_NOFOLLOW: never
// through a link, never over a file already there), then renamed over it. The file is
// whole or not there; an earlier one is left as it was on failure.
bool escribirArchivo(const std::string& ruta, std::string_view texto, std::string& error) {
  // The scratch file goes into the folder of the target because rename works within one file
  // system.
  const std::string carpeta = carpetaDe(ruta);
  std::random_device azar;
  std::string temporal;
  int fd = -1;
  for (int intento = 0; intento < 20 && fd < 0; ++intento) {
    temporal = carpeta + "/.kavor-revisar-" + std::to_string(azar() % 1000000000u) + ".tmp";
    fd = ::open(temporal.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    // Another name is worth trying just when this one is taken; an error such as a missing folder
    // would repeat, so it ends the loop.
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    error = "no se puede crear un archivo en " + carpeta + ": " + kavor::systemReason(errno);
    return false;
  }
  const auto fallo = [&](const std::string& que) {
    // errno is saved first, since close and unlink may change it before the message is made.
    const int e = errno;
    ::close(fd);
    ::unlink(temporal.c_str());
    error = que + ": " + kavor::systemReason(e);
    return false;
  };
  std::size_t hecho = 0;
  while (hecho < texto.size()) {
    const ssize_t n = ::write(fd, texto.data() + hecho, texto.size() - hecho);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fallo("no se puede escribir " + ruta);
    // write may take fewer bytes than asked, so the loop goes on from where it stopped.
    hecho += static_cast<std::size_t>(n);
  }
  // The data is forced to disk before the rename, so that the final name does not come to stand
  // for contents not yet stored.
  if (::fsync(fd) != 0) return fallo("no se puede escribir " + ruta);
  // A late write error can surface at close. fallo would close the descriptor a second time, so
  // the clean-up is spelled out here.
  if (::close(fd) != 0) {
    const int e = errno;
    ::unlink(temporal.c_str());
    error = "no se puede escribir " + ruta + ": " + kavor::systemReason(e);
    return false;
  }
  if (::rename(temporal.c_str(), ruta.c_str()) != 0) {
    const int e = errno;
    ::unlink(temporal.c_str());
    error = "no se puede escribir " + ruta + ": " + kavor::systemReason(e);
    return false;
  }
  return true;
}

}  // namespace

// Arguments are settled before a file is opened, and the refusal to write over the input comes
// before the review, so status 2 leaves no file written. After the report, a failure to write
// raises the status to 1.
int revisarMain(const std::vector<std::string>& args, const Salidas& salidas, const Dibujante& dibujante) {
  const auto usoMal = [&](const std::string& que) {
    salidas.errores("kavor-revisar: " + que + "\n" + kUso + "(kavor-revisar --help muestra la ayuda)\n");
    return 2;
  };
  // Taken as the sole argument: next to others, --help falls through to the loop and is refused as
  // an unknown option.
  if (args.size() == 1 && args[0] == "--help") {
    salidas.salida(std::string(kUso) + "\n" + kAyuda);
    return 0;
  }
  if (args.size() == 1 && args[0] == "--version") {
    salidas.salida("kavor-revisar " KAVOR_VERSION "\n");
    return 0;
  }
  bool conListado = false;
  std::string anotar, dibujo, archivo;
  bool hayArchivo = false, finOpciones = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (!finOpciones && a == "--") {
      finOpciones = true;
    } else if (!finOpciones && a == "--listado") {
      conListado = true;
    } else if (!finOpciones && (a == "--anotar" || a == "--dibujo")) {
      // The next argument is the name even if it starts with a dash. An empty one is refused
      // because an empty string stands for "option not given" below.
      if (i + 1 >= args.size() || args[i + 1].empty()) return usoMal(a + " espera el nombre de un archivo");
      std::string& destino = a == "--anotar" ? anotar : dibujo;
      if (!destino.empty()) return usoMal(a + " se ha dado dos veces");
      destino = args[++i];
    } else if (!finOpciones && a.size() > 1 && a[0] == '-') {
      return usoMal("opción no válida: " + a);
    } else if (hayArchivo) {
      return usoMal("sobra el argumento " + a + " (se revisa un archivo cada vez)");
    } else {
      archivo = a;
      hayArchivo = true;
    }
  }
  if (!hayArchivo) archivo = "kavor.dat";
  if (!dibujo.empty() && !dibujante) {
    return usoMal("--dibujo no está disponible en esta compilación de kavor-revisar");
  }
  // The drawing's kind goes by its ending: a wrong one is a usage error, found before the
  // review, so that nothing is read or written.
  if (!dibujo.empty()) {
    auto terminaEn = [&dibujo](std::string_view fin) {
      if (dibujo.size() < fin.size()) return false;
      for (std::size_t k = 0; k < fin.size(); ++k) {
        const char c = dibujo[dibujo.size() - fin.size() + k];
        // Folds ASCII capitals, so PLANO.SVG is accepted like plano.svg.
        if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != fin[k]) return false;
      }
      return true;
    };
    if (!terminaEn(".svg") && !terminaEn(".png")) {
      return usoMal("--dibujo " + dibujo + ": el dibujo se guarda como .svg o .png");
    }
  }

  std::string contenido, error;
  struct stat entrada {};
  if (!leerArchivo(archivo, contenido, error, entrada)) {
    salidas.errores("kavor-revisar: " + error + "\n");
    return 1;
  }
  if (!anotar.empty()) {
    // Never the file under review, by any name or link.
    struct stat destino {};
    // stat follows links, and device and inode together identify a file, so symbolic and hard
    // links to the input are caught as well. When stat fails, as for a name not yet in use, there
    // is nothing to compare.
    if (::stat(anotar.c_str(), &destino) == 0 && destino.st_dev == entrada.st_dev && destino.st_ino == entrada.st_ino) {
      salidas.errores("kavor-revisar: " + anotar + " es el propio archivo revisado: no se escribe sobre él\n");
      return 2;
    }
  }

  const kavor::DeckReading lectura = kavor::readDeck(archivo, contenido);

  // The report is put together whole and sent in one call, before a file is written.
  std::string informe;
  if (conListado) informe += listado(lectura, contenido) + "\n";
  for (const kavor::InputProblem& e : lectura.errors) informe += "error: " + e.message + "\n";
  if (lectura.stopped) {
    informe += archivo + ": este error impide leer el resto del archivo: la revisión se detiene en la línea " +
               std::to_string(lectura.lastLineRead) + " de " + std::to_string(lectura.lineCount) + "\n";
  }
  for (const std::string& w : lectura.warnings) informe += "aviso: " + w + "\n";
  const std::vector<Aviso> lista = avisos(lectura);
  for (const Aviso& a : lista) informe += "aviso: " + textoAviso(lectura, a) + "\n";
  // Warnings come from the reader and from avisos; the closing line counts both.
  const std::size_t nErrores = lectura.errors.size(), nAvisos = lista.size() + lectura.warnings.size();
  informe += archivo + ": " + (nErrores == 0 ? std::string("sin errores") : std::to_string(nErrores) + (nErrores == 1 ? " error" : " errores")) +
             ", " + (nAvisos == 0 ? std::string("sin avisos") : std::to_string(nAvisos) + (nAvisos == 1 ? " aviso" : " avisos")) + "\n";
  salidas.salida(informe);

  // Warnings leave the status at 0.
  int estado = nErrores == 0 ? 0 : 1;
  if (!anotar.empty()) {
    // The copy is written for a deck with errors too, and a failure here does not keep the drawing
    // from being tried.
    if (!escribirArchivo(anotar, kavor::annotateDeck(lectura, contenido), error)) {
      salidas.errores("kavor-revisar: " + error + "\n");
      estado = 1;
    }
  }
  if (!dibujo.empty()) {
    if (!dibujante(lectura, dibujo, error)) {
      salidas.errores("kavor-revisar: " + error + "\n");
      estado = 1;
    }
  }
  return estado;
}

}  // namespace revisar
