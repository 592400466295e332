/*
 * Reads the records of a deck in the order of the file. Each function lists a record's fields with
 * the variables they fill, tags the record and hands the list to the reader, then checks the
 * values. The counts read first (spans, types, stages, phases, groups) size the vectors and fix
 * how many records follow, so the general data has to be read before the parts that take it. A bad
 * count goes to `fail`, which must not return, because the code after it trusts the count; other
 * bad values go to `error`, after which the reading can go on.
 */
#include "engine/input/deck_records.h"

#include <cmath>

#include "engine/format/shortest_float.h"

namespace kavor {
namespace {

std::string indexed(const char* name, int i) {
  return std::string(name) + "(" + std::to_string(i) + ")";
}

// No space follows the comma, so a message reads "ITIPO(2,2)".
std::string indexed(const char* name, int i, int j) {
  return std::string(name) + "(" + std::to_string(i) + "," + std::to_string(j) + ")";
}

std::string rangeText(const std::string& name, int value, int lo, int hi) {
  return name + " ha de estar entre " + std::to_string(lo) + " y " + std::to_string(hi) +
         ", se encontró " + std::to_string(value);
}

// A count or an index that decides which records follow: out of its range, the rest
// of the file cannot be read.
void checkCount(FreeFormatReader& dat, std::string_view record, const std::string& name, int value,
                int lo, int hi) {
  // There is no `refused` test here, unlike the two checks below: the callers use this only for
  // fields read with `countField`, where a value that cannot be read already stops the reading.
  if (value < lo || value > hi) dat.fail(record, rangeText(name, value, lo, hi));
}

// An index that decides no structure: the reading can go on past it.
void checkIndex(FreeFormatReader& dat, std::string_view record, const std::string& name, const int& value,
                int lo, int hi) {
  // A value the reader refused has its message already, and a range message on top would report
  // one fault twice. The reader knows the field by its address, so `value` has to stay a reference
  // to the variable given to `readRecord`; a copy would never be found.
  if (dat.refused(&value)) return;
  if (value < lo || value > hi) dat.error(record, rangeText(name, value, lo, hi));
}

void checkPositive(FreeFormatReader& dat, std::string_view record, const std::string& name,
                   const float& value) {
  if (dat.refused(&value)) return;
  // Written as a negation so that a NaN is reported as well: `value <= 0.0f` would let it pass.
  if (!(value > 0.0f)) {
    dat.error(record, name + " ha de ser positivo, se encontró " + fmt::shortestFloat(value));
  }
}

std::string slotName(int t) { return "etapa " + std::to_string(t); }

// The tag goes to the next record read, so it is set just before each read. The three numbers tell
// records of one kind apart, for example stage and phase, or slot, position in the list and span;
// unused ones stay 0.
void tag(FreeFormatReader& dat, RecordKind kind, int a = 0, int b = 0, int c = 0) {
  dat.tagNext(static_cast<int>(kind), a, b, c);
}

}  // namespace

std::string readTitleRecord(FreeFormatReader& dat) {
  tag(dat, RecordKind::Title);
  return dat.readTitle("título", 80);
}

void readGeneralRecord(FreeFormatReader& dat, GeneralData& g) {
  const char* record = "datos generales";
  tag(dat, RecordKind::General);
  // `countField` marks the values that decide which records follow. CLASE is one of them although
  // its range is not checked below: it says whether the deck has tendon blocks.
  dat.readRecord(record, {countField("OPCION", g.OPCION), countField("CLASE", g.CLASE),
                          intField("TIPOPUENTE", g.TIPOPUENTE), countField("NVANOS", g.NVANOS),
                          countField("NTIPOS", g.NTIPOS), intField("NSCON", g.NSCON),
                          countField("NETAPAS", g.NETAPAS)});
  // The steps of a run disagree on what any other option would mean: refuse it.
  checkCount(dat, record, "OPCION", g.OPCION, 1, 4);
  checkCount(dat, record, "NVANOS", g.NVANOS, 1, MAXVANOS);
  checkCount(dat, record, "NTIPOS", g.NTIPOS, 1, MAXTIPOS);
  // An even NSCON within the range gets the message about odd numbers; one out of the range gets
  // the range message alone. Neither stops the reading, since NSCON sizes no record.
  if (!dat.refused(&g.NSCON)) {
    if (g.NSCON < 3 || g.NSCON > MAXSECC) {
      dat.error(record, rangeText("NSCON", g.NSCON, 3, MAXSECC));
    } else if (g.NSCON % 2 == 0) {
      dat.error(record, "NSCON ha de ser impar, se encontró " + std::to_string(g.NSCON));
    }
  }
  checkCount(dat, record, "NETAPAS", g.NETAPAS, 1, MAXETAPAS);
}

void readSpanRecords(FreeFormatReader& dat, const GeneralData& general, std::vector<SpanData>& spans) {
  const int n = general.NVANOS;
  // Sized before the field list is built: the fields refer to the LUZ of each element, and a later
  // reallocation would leave them dangling.
  spans.assign(static_cast<std::size_t>(n), SpanData{});
  {
    std::vector<Field> fields;
    for (int i = 1; i <= n; ++i) fields.push_back(realField(indexed("LUZ", i), spans[i - 1].LUZ));
    tag(dat, RecordKind::Spans);
    dat.readRecord("luces de los vanos", fields);
    for (int i = 1; i <= n; ++i) checkPositive(dat, "luces de los vanos", indexed("LUZ", i), spans[i - 1].LUZ);
  }
  // With a single section type the file has no segment records. Each span becomes one segment of
  // type 1 that ends at the span's own length: LUZ 20.5 gives ITIPO {1} and XTRAMO {20.5}.
  if (general.NTIPOS == 1) {
    for (SpanData& span : spans) {
      span.NTRAMOS = 1;
      span.ITIPO.assign(1, 1);
      span.XTRAMO.assign(1, span.LUZ);
    }
    return;
  }
  for (int i = 1; i <= n; ++i) {
    SpanData& span = spans[i - 1];
    span.segmentsRead = true;
    const std::string rec = "tramos del vano " + std::to_string(i);
    tag(dat, RecordKind::SegmentCount, i);
    dat.readRecord(rec, {countField(indexed("NTRAMOS", i), span.NTRAMOS)});
    // Must come before the cast below, where a negative count would turn into a huge size.
    checkCount(dat, rec, indexed("NTRAMOS", i), span.NTRAMOS, 1, MAXTRAMOS);
    const auto count = static_cast<std::size_t>(span.NTRAMOS);
    span.ITIPO.assign(count, 0);
    span.XTRAMO.assign(count, 0.0f);
    std::vector<Field> types;
    for (int j = 1; j <= span.NTRAMOS; ++j) types.push_back(intField(indexed("ITIPO", i, j), span.ITIPO[j - 1]));
    const std::string recTypes = "secciones tipo de los tramos del vano " + std::to_string(i);
    tag(dat, RecordKind::SegmentTypes, i);
    dat.readRecord(recTypes, types);
    for (int j = 1; j <= span.NTRAMOS; ++j) {
      // An index out of its range is reported but stays in ITIPO as read: with two types, "1 3"
      // leaves a 3 there. Code that indexes by ITIPO has to check it first.
      checkIndex(dat, recTypes, indexed("ITIPO", i, j), span.ITIPO[j - 1], 1, general.NTIPOS);
    }
    std::vector<Field> ends;
    for (int j = 1; j <= span.NTRAMOS; ++j) ends.push_back(realField(indexed("XTRAMO", i, j), span.XTRAMO[j - 1]));
    tag(dat, RecordKind::SegmentEnds, i);
    dat.readRecord("extremos de los tramos del vano " + std::to_string(i), ends);
  }
}

void readProcessRecords(FreeFormatReader& dat, const GeneralData& general, std::vector<StageData>& stages) {
  stages.assign(static_cast<std::size_t>(general.NETAPAS), StageData{});
  {
    const char* record = "fases por etapa";
    tag(dat, RecordKind::PhaseCounts);
    std::vector<Field> fields;
    for (int e = 1; e <= general.NETAPAS; ++e) fields.push_back(countField(indexed("NFASES", e), stages[e - 1].NFASES));
    dat.readRecord(record, fields);
    // All the counts are checked before any phase is read. For two stages, "1 2" means three phase
    // records: one for stage 1, then two for stage 2.
    for (int e = 1; e <= general.NETAPAS; ++e) {
      checkCount(dat, record, indexed("NFASES", e), stages[e - 1].NFASES, 1, MAXFASES);
    }
  }
  for (int e = 1; e <= general.NETAPAS; ++e) {
    StageData& stage = stages[e - 1];
    stage.phases.assign(static_cast<std::size_t>(stage.NFASES), PhaseData{});
    for (int f = 1; f <= stage.NFASES; ++f) {
      PhaseData& phase = stage.phases[f - 1];
      tag(dat, RecordKind::Phase, e, f);
      dat.readRecord("fase " + std::to_string(f) + " de la etapa " + std::to_string(e),
                     {realField(indexed("XIFASE", e, f), phase.XIFASE),
                      realField(indexed("XFFASE", e, f), phase.XFFASE)});
    }
  }
}

void readSectionTypeRecords(FreeFormatReader& dat, const GeneralData& general,
                            std::vector<SectionTypeData>& types) {
  types.assign(static_cast<std::size_t>(general.NTIPOS), SectionTypeData{});
  for (int t = 1; t <= general.NTIPOS; ++t) {
    SectionTypeData& s = types[t - 1];
    const std::string rec = "sección tipo " + std::to_string(t);
    tag(dat, RecordKind::SectionType, t);
    dat.readRecord(rec, {realField(indexed("AREA", t), s.AREA), realField(indexed("INERCIA", t), s.INERCIA),
                         realField(indexed("VSUP", t), s.VSUP), realField(indexed("VINF", t), s.VINF),
                         realField(indexed("ANCHO", t), s.ANCHO), realField(indexed("VALOR6", t), s.VALOR6)});
    checkPositive(dat, rec, indexed("AREA", t), s.AREA);
    checkPositive(dat, rec, indexed("INERCIA", t), s.INERCIA);
    const float depth = s.VSUP - s.VINF;
    // If either fibre was refused, the depth would be worked out from a value that was never read.
    // The `continue` skips the rest of the loop body, so a check that does not depend on the depth
    // belongs above it.
    if (dat.refused(&s.VSUP) || dat.refused(&s.VINF)) continue;
    // Two finite fibres can still overflow when subtracted (3e38 and -3e38 give infinity), hence
    // the second test. A usual section, 0.4 and -0.4, gives 0.8.
    if (!(depth > 0.0f) || !std::isfinite(depth)) {
      dat.error(rec, "el canto VSUP - VINF ha de ser positivo, se encontró VSUP " + fmt::shortestFloat(s.VSUP) +
                         " y VINF " + fmt::shortestFloat(s.VINF));
    }
  }
}

void readMaterialRecords(FreeFormatReader& dat, MaterialsData& m) {
  tag(dat, RecordKind::Concrete);
  dat.readRecord("hormigón", {realField("EMOD", m.EMOD), realField("FCK", m.FCK), realField("FCT", m.FCT),
                              realField("RETRAC", m.RETRAC), realField("FLUENC", m.FLUENC),
                              realField("GAMMAC", m.GAMMAC)});
  // Checked before the next record is read, so that the messages keep the order of the file.
  checkPositive(dat, "hormigón", "EMOD", m.EMOD);
  tag(dat, RecordKind::PassiveSteel);
  dat.readRecord("acero pasivo", {realField("FYK", m.FYK), realField("GAMMAS", m.GAMMAS)});
  tag(dat, RecordKind::PrestressingSteel);
  dat.readRecord("acero de pretensado",
                 {realField("FPY", m.FPY), realField("FPMAX", m.FPMAX), realField("GAMMAP", m.GAMMAP),
                  realField("RELAJ", m.RELAJ), realField("FTESADO", m.FTESADO),
                  realField("AREATENDON", m.AREATENDON)});
  tag(dat, RecordKind::Friction);
  dat.readRecord("rozamiento y coeficientes del pretensado en servicio",
                 {realField("MU", m.MU), realField("KROZ", m.KROZ), realField("GPFAV", m.GPFAV),
                  realField("GPDESF", m.GPDESF)});
}

void readActionRecords(FreeFormatReader& dat, ActionsData& a) {
  tag(dat, RecordKind::Actions);
  dat.readRecord("acciones", {realField("CMUERTA", a.CMUERTA), realField("GRADT", a.GRADT),
                              realField("SOBREC", a.SOBREC), realField("CARRO(1)", a.CARRO[0]),
                              realField("CARRO(2)", a.CARRO[1]), realField("CARRO(3)", a.CARRO[2]),
                              realField("CREPARTO", a.CREPARTO)});
  tag(dat, RecordKind::Combination);
  dat.readRecord("coeficientes de combinación",
                 {realField("COEFCOMB(1)", a.COEFCOMB[0]), realField("COEFCOMB(2)", a.COEFCOMB[1]),
                  realField("COEFCOMB(3)", a.COEFCOMB[2])});
}

// `earlier` gives the layout a group held over a span before this block; it may be null, and
// `context` is only passed on to it. `groups` is emptied first and then filled in the order of the
// list.
void readTendonBlock(FreeFormatReader& dat, int slot, int NVANOS, EarlierLayout earlier, const void* context,
                     std::vector<TendonGroupData>& groups) {
  groups.clear();
  const std::string record = "número de grupos de tendones (" + slotName(slot) + ")";
  int count = 0;
  tag(dat, RecordKind::GroupCount, slot);
  dat.readRecord(record, {countField("NGRUP", count)});
  // Zero is a valid count: the slot then has no group records and `groups` stays empty.
  checkCount(dat, record, "NGRUP", count, 0, MAXGRUPOS);
  groups.reserve(static_cast<std::size_t>(count));
  for (int k = 1; k <= count; ++k) {
    const std::string header = "cabecera del grupo de tendones (" + slotName(slot) + ", grupo " +
                               std::to_string(k) + " de la lista)";
    TendonGroupData group;
    tag(dat, RecordKind::GroupHeader, slot, k);
    dat.readRecord(header, {intField("número de grupo", group.number), countField("VANOINI", group.VANOINI),
                            countField("VANOFIN", group.VANOFIN), intField("ITESADO", group.ITESADO)});
    // The group number decides no record, so a number such as 25 is reported and the group is
    // still read. The two span numbers below fix how many layout records follow, so a bad one
    // stops the reading.
    checkIndex(dat, header, "el número de grupo", group.number, 1, MAXGRUPOS);
    checkCount(dat, header, "VANOINI", group.VANOINI, 1, NVANOS);
    checkCount(dat, header, "VANOFIN", group.VANOFIN, 1, NVANOS);
    if (group.VANOFIN < group.VANOINI) {
      dat.fail(header, "VANOFIN no puede ser menor que VANOINI, se encontró VANOINI " +
                           std::to_string(group.VANOINI) + " y VANOFIN " + std::to_string(group.VANOFIN));
    }
    const int g = group.number;
    for (int j = group.VANOINI; j <= group.VANOFIN; ++j) {
      // What the group holds over the span before this record: its latest listing in
      // this block, else what it held before the block.
      SpanLayout l{};
      bool found = false;
      // Searched from the back, so that when a group is listed twice in the block its latest
      // listing wins. Layouts are stored from VANOINI on: for a group over spans 2 to 4, span 3 is
      // `spans[1]`.
      for (auto it = groups.rbegin(); it != groups.rend() && !found; ++it) {
        if (it->number == g && j >= it->VANOINI && j <= it->VANOFIN) {
          l = it->spans[static_cast<std::size_t>(j - it->VANOINI)];
          found = true;
        }
      }
      // The layout is filled in before the read because a slash can end a record early and leave
      // fields untouched: "0.0 -0.45 /" sets XINIC and EXORIG and keeps the other six. The range
      // test on `g` is needed since a bad number is read past above.
      if (!found && earlier != nullptr && g >= 1 && g <= MAXGRUPOS) l = earlier(context, j, g);
      const std::string rec = "trazado del grupo " + std::to_string(g) + ", vano " + std::to_string(j) + " (" +
                              slotName(slot) + ")";
      tag(dat, RecordKind::GroupLayout, slot, k, j);
      dat.readRecord(rec, {realField("XINIC", l.XINIC), realField("EXORIG", l.EXORIG),
                           realField("XINF1", l.XINF1), realField("EXMIN", l.EXMIN), realField("XMIN", l.XMIN),
                           realField("XINF2", l.XINF2), realField("EXFIN", l.EXFIN), realField("XFIN", l.XFIN)});
      if (const char* why = degenerateLayout(l)) dat.error(rec, why);
      // Stored even after an error, so that `spans` keeps one entry per span and the index used in
      // the search above stays right.
      group.spans.push_back(l);
    }
    groups.push_back(std::move(group));
  }
}

void readAdoptedForceRecord(FreeFormatReader& dat, int slot, const std::vector<int>& groups,
                            float oneTendonForce, std::vector<float>& PANC, std::vector<int>& NTEND) {
  const std::string record = "fuerzas de anclaje adoptadas de la etapa " + std::to_string(slot);
  // One force per listed group, in the order of the list. The vectors get their full size before
  // the fields refer to their elements. With no groups the record is still tagged and read, with
  // no fields.
  PANC.assign(groups.size(), 0.0f);
  NTEND.assign(groups.size(), 0);
  std::vector<Field> fields;
  fields.reserve(groups.size());
  for (std::size_t k = 0; k < groups.size(); ++k) {
    // Named by group number, not by position: group 25 alone in the list gives "PANC(25)".
    fields.push_back(realField(indexed("PANC", groups[k]), PANC[k]));
  }
  tag(dat, RecordKind::AdoptedForces, slot);
  dat.readRecord(record, fields);
  for (std::size_t k = 0; k < groups.size(); ++k) {
    // A refused force (reported already) is left 0, and counted as such.
    if (!tendonCount(PANC[k], oneTendonForce, NTEND[k]) && !dat.refused(&PANC[k])) {
      dat.error(record, indexed("PANC", groups[k]) +
                            " no da un número finito de tendones (revise FTESADO, AREATENDON y FPMAX)");
    }
  }
}

// With AREATENDON 1.4, FTESADO 0.75 and FPMAX 190000 this gives 0.75 * 0.00014 * 190000 = 19.95.
float oneTendonForce(const MaterialsData& m) {
  const float ATENDON = m.AREATENDON / 10000.0f;
  return m.FTESADO * ATENDON * m.FPMAX;
}

// The quotient is truncated and one is added: 1900 / 19.95 = 95.2 gives 96, an exact 2 gives 3,
// and 0 gives 1. On false `count` is left as it was.
bool tendonCount(float force, float oneTendonForce, int& count) {
  const float quotient = force / oneTendonForce;
  // A zero tendon force gives an infinity or a NaN, caught here. The limit of 2.0e9 lies below the
  // largest 32-bit int, so neither the cast nor the added one can overflow.
  if (!std::isfinite(quotient) || std::fabs(quotient) >= 2.0e9f) return false;
  count = static_cast<int>(quotient) + 1;
  return true;
}

}  // namespace kavor
