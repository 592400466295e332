/*
 * Turns the text of a deck into a DeckModel and a model back into text. readDeck runs the record
 * readers in deck order over one FreeFormatReader, while RecordList notes each record's lines and
 * values as the reader reports them. The `...Read` flags mark how far the reading got, and
 * canonicalValues stops at the first one not set. writeCanonicalDeck reads its own values back
 * through readDeck, and annotateDeck uses the line numbers noted there to place the comments. The
 * remaining functions answer questions on geometry, section types, stages and units from a model
 * already filled; spans, sections and stages count from 1 in them.
 */
#include "engine/input/deck_model.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <map>

#include "engine/format/shortest_float.h"

namespace kavor {
namespace {

// Builds the model's list of records from what the reader tells of each.
class RecordList final : public RecordObserver {
 public:
  explicit RecordList(std::vector<DeckRecord>& records) : records_(records) {}
  void recordRead(const RecordTrace& t) override {
    DeckRecord r;
    // The cast carries the number over unchecked, so the reader's kinds and RecordKind must be
    // numbered alike.
    r.kind = static_cast<RecordKind>(t.kind);
    r.name = std::string(t.name);
    r.index1 = t.index1;
    r.index2 = t.index2;
    r.index3 = t.index3;
    r.firstLine = t.firstLine;
    r.lastLine = t.lastLine;
    r.complete = t.complete;
    // The texts set the count: `lines`, `states` and, when given, `fields` must hold at least as
    // many entries.
    const std::size_t n = t.texts.size();
    r.values.resize(n);
    for (std::size_t k = 0; k < n; ++k) {
      DeckValue& v = r.values[k];
      // Without field descriptions each value takes the record's own name and counts as not
      // integer.
      v.name = t.fields != nullptr ? (*t.fields)[k].name : std::string(t.name);
      v.text = t.texts[k];
      v.line = t.lines[k];
      v.integer = t.fields != nullptr && (*t.fields)[k].kind == Field::Kind::Integer;
      v.state = t.states[k];
    }
    records_.push_back(std::move(r));
  }

 private:
  std::vector<DeckRecord>& records_;
};

// What group g holds over span j before the block being read: its latest listing in
// the slots read so far (the engine's store keeps the layout of the slot that last
// listed the group).
SpanLayout earlierLayout(const void* context, int j, int g) {
  // `context` must be the DeckModel that readDeck hands over with this function. Slots and groups
  // are searched from the last backwards, so that the latest listing wins.
  const auto& slots = static_cast<const DeckModel*>(context)->slots;
  for (auto slot = slots.rbegin(); slot != slots.rend(); ++slot) {
    for (auto group = slot->groups.rbegin(); group != slot->groups.rend(); ++group) {
      // spans[0] belongs to span VANOINI: in a group over spans 2 to 4, span 3 is spans[1]. The
      // size test covers a group that holds fewer layouts than its range announces.
      if (group->number == g && j >= group->VANOINI && j <= group->VANOFIN &&
          static_cast<std::size_t>(j - group->VANOINI) < group->spans.size()) {
        return group->spans[static_cast<std::size_t>(j - group->VANOINI)];
      }
    }
  }
  return SpanLayout{};
}

// A real in the shortest text that the reader takes back as the same value (the reader
// rounds the decimal value to double, then to single precision).
std::string realText(float value) {
  // The short text is only a candidate: it is parsed as the reader would, and kept if the whole of
  // it is consumed and gives the same single.
  std::string text = fmt::shortestFloat(value);
  double back = 0.0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), back);
  if (ec == std::errc() && end == text.data() + text.size()) {
    const float single = static_cast<float>(back);
    // The sign is compared apart because -0 equals 0. A NaN equals nothing, so it goes on to the
    // text below.
    if (single == value && std::signbit(single) == std::signbit(value)) return text;
  }
  // The exact value of the single, written as a double: read back exactly.
  char buffer[64];
  // Widening a float to double loses nothing, and the shortest text of a double takes at most 24
  // characters, well within the buffer.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value));
  return std::string(buffer, result.ptr);
}

class Lines {
 public:
  // Builds a vector explicitly so that the call goes to the overload below and not to itself.
  void add(std::initializer_list<std::string> values) { add(std::vector<std::string>(values)); }
  // One call makes one line, with single spaces between values; an empty list still makes an empty
  // line.
  void add(const std::vector<std::string>& values) {
    for (std::size_t k = 0; k < values.size(); ++k) {
      if (k > 0) text_ += ' ';
      text_ += values[k];
    }
    text_ += '\n';
  }
  // Open to change, so that the title can be appended as it is, without the separators of `add`.
  std::string& text() { return text_; }

 private:
  std::string text_;
};

std::string intText(int v) { return std::to_string(v); }

void addReals(Lines& out, const std::vector<float>& values) {
  std::vector<std::string> texts;
  texts.reserve(values.size());
  for (float v : values) texts.push_back(realText(v));
  out.add(texts);
}

std::string fieldNameInComment(std::string_view name) {
  // "ITIPO(2,1)" -> "ITIPO(2, 1)": a comma between digits on a record's line is taken
  // for a decimal comma.
  std::string out;
  for (std::size_t i = 0; i < name.size(); ++i) {
    out += name[i];
    if (name[i] == ',' && i + 1 < name.size() && name[i + 1] != ' ') out += ' ';
  }
  return out;
}

bool commaBetweenDigits(std::string_view line) {
  // Begins at the second character and ends before the last, so both neighbours exist. The casts
  // are needed because isdigit is undefined for negative chars.
  for (std::size_t i = 1; i + 1 < line.size(); ++i) {
    if (line[i] == ',' && std::isdigit(static_cast<unsigned char>(line[i - 1])) &&
        std::isdigit(static_cast<unsigned char>(line[i + 1]))) {
      return true;
    }
  }
  return false;
}

}  // namespace

// Adds the lengths before span i, in single precision and in deck order: with 10, 20 and 30, span
// 3 starts at 30. An i below 2 gives 0, and one past the last span gives the whole length.
float DeckModel::spanStart(int i) const {
  float x = 0.0f;
  for (int k = 1; k < i && k <= static_cast<int>(spans.size()); ++k) x = x + spans[static_cast<std::size_t>(k - 1)].LUZ;
  return x;
}

float DeckModel::spanEnd(int i) const {
  // An i outside the deck has no length to add: the result is 0 below the first span and the total
  // length past the last.
  if (i < 1 || i > static_cast<int>(spans.size())) return spanStart(i);
  return spanStart(i) + spans[static_cast<std::size_t>(i - 1)].LUZ;
}

// Compares what was read, not how it was written: `records` and `fileName` are left out, so decks
// with other line breaks or comments can be equal. A value added to the model needs its place
// here.
bool DeckModel::sameValues(const DeckModel& o) const {
  return title == o.title && general == o.general && spans == o.spans && stages == o.stages &&
         sectionTypes == o.sectionTypes && materials == o.materials && actions == o.actions && slots == o.slots &&
         titleRead == o.titleRead && generalRead == o.generalRead && spansRead == o.spansRead &&
         processRead == o.processRead && sectionTypesRead == o.sectionTypesRead &&
         materialsRead == o.materialsRead && actionsRead == o.actionsRead;
}

// Measured from the start of the span, not of the bridge: with a length of 20 and NSCON 5, section
// 2 is at 5. Needs a valid span i and NSCON above 1, as the intervals divide.
float controlSectionAbscissa(const DeckModel& m, int i, int s) {
  const float length = m.spans[static_cast<std::size_t>(i - 1)].LUZ;
  const float intervals = static_cast<float>(m.general.NSCON - 1);
  return static_cast<float>(s - 1) * length / intervals;
}

// Each segment holds its far end but not its near one: with ends 4 and 10 and types 1 and 2, x = 4
// gives 1 and x = 4.5 gives 2. Past the last end, at 11, or with no segments, the caller's
// `previous` stands.
int sectionTypeAt(const DeckModel& m, int i, float x, int previous) {
  const SpanData& span = m.spans[static_cast<std::size_t>(i - 1)];
  // The shorter list rules, so that a span with unequal lists is not read past either end.
  const std::size_t n = std::min(span.XTRAMO.size(), span.ITIPO.size());
  if (n == 0) return previous;
  if (x <= span.XTRAMO[0]) return span.ITIPO[0];
  for (std::size_t j = 1; j < n; ++j) {
    if (span.XTRAMO[j - 1] < x && x <= span.XTRAMO[j]) return span.ITIPO[j];
  }
  return previous;
}

// Gives for each span the stage whose phase covers its last open control section, or 0 if some
// section is never covered. With sections at 0, 5 and 10, a phase 0 to 6 in stage 1 and one 6 to
// 12 in stage 2, the result is 2.
std::vector<int> completionStages(const DeckModel& m) {
  const int nv = static_cast<int>(m.spans.size());
  const int n = m.general.NSCON;
  std::vector<int> complete(static_cast<std::size_t>(nv), 0);
  if (n < 3 || n > MAXSECC) return complete;  // a count out of its range is an error already
  std::vector<std::vector<int>> stageOf(static_cast<std::size_t>(nv), std::vector<int>(static_cast<std::size_t>(n), 0));
  for (int e = 1; e <= static_cast<int>(m.stages.size()); ++e) {
    for (const PhaseData& phase : m.stages[static_cast<std::size_t>(e - 1)].phases) {
      for (int i = 1; i <= nv; ++i) {
        auto& span = complete[static_cast<std::size_t>(i - 1)];
        if (span != 0) continue;  // a complete span keeps its stages
        auto& sections = stageOf[static_cast<std::size_t>(i - 1)];
        const double origin = m.spanStart(i), length = m.spans[static_cast<std::size_t>(i - 1)].LUZ;
        for (int s = 1; s <= n; ++s) {
          // The global abscissa in one expression, rounded to single precision once.
          const auto X = static_cast<float>(origin + static_cast<double>(s - 1) * length / static_cast<double>(n - 1));
          // Both ends count, so a section where two phases meet belongs to both, and the later
          // stage overwrites the earlier while the span is incomplete.
          if (phase.XIFASE <= X && X <= phase.XFFASE) sections[static_cast<std::size_t>(s - 1)] = e;
        }
        if (std::find(sections.begin(), sections.end(), 0) == sections.end()) {
          // This is the current stage e: it has just filled the last gap, and stages are walked in
          // rising order.
          span = *std::max_element(sections.begin(), sections.end());
        }
      }
    }
  }
  return complete;
}

// The views point into `content`, which must outlive them. lineFrom takes `pos` as the start and
// moves it to the next line, which is what ends the loop.
std::vector<std::string_view> deckLines(std::string_view content) {
  std::vector<std::string_view> lines;
  const bool crLineEnds = endsLinesWithCr(content);
  for (std::size_t pos = 0; pos < content.size();) lines.push_back(lineFrom(content, pos, pos, crLineEnds));
  return lines;
}

DeckReading readDeck(const std::string& fileName, std::string content) {
  DeckReading reading;
  DeckModel& m = reading.model;
  m.fileName = fileName;
  // Counted before `content` is moved into the reader.
  reading.lineCount = static_cast<int>(deckLines(content).size());
  FreeFormatReader dat(fileName, std::move(content));
  dat.keepErrors(&reading.errors);
  dat.setWarningSink([&reading](const std::string& warning) { reading.warnings.push_back(warning); });
  RecordList list(m.records);
  dat.setObserver(&list);
  // Each flag is set only after its records are read, so an InputError leaves the flags of that
  // step and later ones false, while the values stored so far stay in the model. The general
  // record must come first after the title: it decides the counts and which blocks follow.
  try {
    m.title = readTitleRecord(dat);
    m.titleRead = true;
    readGeneralRecord(dat, m.general);
    m.generalRead = true;
    readSpanRecords(dat, m.general, m.spans);
    m.spansRead = true;
    readProcessRecords(dat, m.general, m.stages);
    m.processRead = true;
    readSectionTypeRecords(dat, m.general, m.sectionTypes);
    m.sectionTypesRead = true;
    if (m.readsMaterials()) {
      readMaterialRecords(dat, m.materials);
      m.materialsRead = true;
      readActionRecords(dat, m.actions);
      m.actionsRead = true;
      if (m.readsTendons()) {
        // One slot more than there are stages: NETAPAS 2 reads slots 1, 2 and 3.
        for (int slot = 1; slot <= m.general.NETAPAS + 1; ++slot) {
          // Read in place, so that a block where the reading stops keeps the groups
          // read whole before the error.
          m.slots.emplace_back();
          readTendonBlock(dat, slot, m.general.NVANOS, earlierLayout, &m, m.slots.back().groups);
          if (m.general.OPCION == 4) {
            StageSlotData& s = m.slots.back();
            std::vector<int> numbers;
            // Group numbers go in the order in which this slot listed them.
            for (const TendonGroupData& g : s.groups) numbers.push_back(g.number);
            readAdoptedForceRecord(dat, slot, numbers, oneTendonForce(m.materials), s.PANC, s.NTEND);
            s.forcesRead = true;
          }
        }
      }
    }
  } catch (const InputError& e) {
    // The error is put down to the last record reported, or to no name if the reading stopped
    // before any.
    const std::string record = m.records.empty() ? std::string() : m.records.back().name;
    reading.errors.push_back(InputProblem{dat.lineNumber(), record, e.what()});
    reading.stopped = true;
  }
  reading.lastLineRead = dat.lineNumber();
  return reading;
}

namespace {

// The value lines of the canonical deck, one record a line, without comments.
std::string canonicalValues(const DeckModel& m) {
  Lines out;
  if (!m.titleRead) return out.text();
  std::string title = m.title;
  // Pads or cuts the title to exactly 80 columns.
  title.resize(80, ' ');
  // A CR just before the line end would be taken for part of a CR LF line end.
  out.text() += title + (title.back() == '\r' ? " \n" : "\n");
  if (!m.generalRead) return out.text();
  const GeneralData& g = m.general;
  out.add({intText(g.OPCION), intText(g.CLASE), intText(g.TIPOPUENTE), intText(g.NVANOS), intText(g.NTIPOS),
           intText(g.NSCON), intText(g.NETAPAS)});
  if (!m.spansRead) return out.text();
  {
    std::vector<float> luz;
    for (const SpanData& s : m.spans) luz.push_back(s.LUZ);
    addReals(out, luz);
  }
  // With a single section type the segment records are left out; otherwise each span takes three
  // lines: the count, the types and the segment ends.
  if (g.NTIPOS != 1) {
    for (const SpanData& s : m.spans) {
      out.add({intText(s.NTRAMOS)});
      std::vector<std::string> types;
      for (int t : s.ITIPO) types.push_back(intText(t));
      out.add(types);
      addReals(out, s.XTRAMO);
    }
  }
  if (!m.processRead) return out.text();
  {
    std::vector<std::string> counts;
    for (const StageData& e : m.stages) counts.push_back(intText(e.NFASES));
    // All the phase counts share one line and the phases follow one a line: stages of 2 and 1
    // phases give "2 1" and then three lines.
    out.add(counts);
    for (const StageData& e : m.stages)
      for (const PhaseData& f : e.phases) addReals(out, {f.XIFASE, f.XFFASE});
  }
  if (!m.sectionTypesRead) return out.text();
  for (const SectionTypeData& t : m.sectionTypes) addReals(out, {t.AREA, t.INERCIA, t.VSUP, t.VINF, t.ANCHO, t.VALOR6});
  if (!m.readsMaterials() || !m.materialsRead) return out.text();
  const MaterialsData& mt = m.materials;
  addReals(out, {mt.EMOD, mt.FCK, mt.FCT, mt.RETRAC, mt.FLUENC, mt.GAMMAC});
  addReals(out, {mt.FYK, mt.GAMMAS});
  addReals(out, {mt.FPY, mt.FPMAX, mt.GAMMAP, mt.RELAJ, mt.FTESADO, mt.AREATENDON});
  addReals(out, {mt.MU, mt.KROZ, mt.GPFAV, mt.GPDESF});
  if (!m.actionsRead) return out.text();
  const ActionsData& a = m.actions;
  addReals(out, {a.CMUERTA, a.GRADT, a.SOBREC, a.CARRO[0], a.CARRO[1], a.CARRO[2], a.CREPARTO});
  addReals(out, {a.COEFCOMB[0], a.COEFCOMB[1], a.COEFCOMB[2]});
  if (!m.readsTendons()) return out.text();
  for (const StageSlotData& slot : m.slots) {
    // The count comes from the groups held, so it agrees with the lines below even for a slot
    // where the reading stopped.
    out.add({intText(static_cast<int>(slot.groups.size()))});
    for (const TendonGroupData& group : slot.groups) {
      out.add({intText(group.number), intText(group.VANOINI), intText(group.VANOFIN), intText(group.ITESADO)});
      for (const SpanLayout& l : group.spans) {
        addReals(out, {l.XINIC, l.EXORIG, l.XINF1, l.EXMIN, l.XMIN, l.XINF2, l.EXFIN, l.XFIN});
      }
    }
    if (g.OPCION == 4 && slot.forcesRead) addReals(out, slot.PANC);
  }
  return out.text();
}

}  // namespace

std::string writeCanonicalDeck(const DeckModel& model) {
  // The records' names and fields come from reading the values back: the same
  // descriptions that the engine reads with.
  const std::string values = canonicalValues(model);
  return annotateDeck(readDeck(model.fileName, values), values);
}

std::string recordComment(const DeckRecord& record) {
  if (record.kind == RecordKind::Title) return "! " + record.name;
  std::string comment = "! " + record.name + ":";
  // Said outright, so that the comment does not end at its colon.
  if (record.values.empty()) return comment + " ningún valor";
  for (const DeckValue& v : record.values) comment += " " + fieldNameInComment(v.name);
  return comment;
}

std::string annotateDeck(const DeckReading& reading, std::string_view content) {
  // The comment of every line that ends a record read whole. A record that stopped the
  // reading is left alone (a message may quote its line), as is a line that the reader
  // quotes in a warning (a comma between digits); the empty record at the very end of
  // a file may have no line of its own.
  std::map<int, const DeckRecord*> commentAt;
  for (const DeckRecord& r : reading.model.records) {
    if (!r.complete || r.lastLine <= 0) continue;
    // The map points into `reading`, and emplace keeps the first record when two end on the same
    // line.
    commentAt.emplace(r.lastLine, &r);
  }
  std::string out;
  out.reserve(content.size() + content.size() / 2);
  std::size_t pos = 0;
  int line = 0;
  // Found once for the whole text, as in deckLines; `line` must follow the reader's numbering,
  // since the map is keyed by it.
  const bool crLineEnds = endsLinesWithCr(content);
  while (pos < content.size()) {
    ++line;
    std::size_t next = 0;
    std::string text(lineFrom(content, pos, next, crLineEnds));
    // Taken before the padding and the comment make `text` longer than the line in `content`.
    const std::size_t textEnd = pos + text.size();  // the line end follows, as it was
    const auto found = commentAt.find(line);
    if (found != commentAt.end() && (found->second->kind == RecordKind::Title || !commaBetweenDigits(text))) {
      // Pushes the comment past column 80, out of the title: a title of 3 characters gets 77
      // spaces first.
      if (found->second->kind == RecordKind::Title && text.size() < 80) text.resize(80, ' ');
      const bool blank = std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t'; });
      text += (text.empty() || blank ? "" : "  ") + recordComment(*found->second);
    }
    out += text;
    out += content.substr(textEnd, next - textEnd);
    pos = next;
  }
  return out;
}

// `field` counts from 0 in the order in which canonicalValues writes the record: in Actions, field
// 1 is GRADT, in "grados". An empty text stands for no unit and for a field past the table; the
// tables are static, so the views stay valid.
std::string_view fieldUnit(RecordKind kind, std::size_t field) {
  static constexpr std::string_view sectionUnits[] = {"m2", "m4", "m", "m", "m", "m"};
  static constexpr std::string_view concreteUnits[] = {"T/m2", "T/m2", "T/m2", "", "", ""};
  static constexpr std::string_view passiveUnits[] = {"T/m2", ""};
  static constexpr std::string_view prestressUnits[] = {"T/m2", "T/m2", "", "", "", "cm2"};
  static constexpr std::string_view actionUnits[] = {"T/m", "grados", "T/m2", "T", "T", "T", ""};
  const auto pick = [field](const auto& units) -> std::string_view {
    return field < std::size(units) ? units[field] : std::string_view();
  };
  switch (kind) {
    case RecordKind::Spans:
    case RecordKind::SegmentEnds:
    case RecordKind::Phase:
    case RecordKind::GroupLayout: return "m";
    case RecordKind::SectionType: return pick(sectionUnits);
    case RecordKind::Concrete: return pick(concreteUnits);
    case RecordKind::PassiveSteel: return pick(passiveUnits);
    case RecordKind::PrestressingSteel: return pick(prestressUnits);
    case RecordKind::Actions: return pick(actionUnits);
    case RecordKind::AdoptedForces: return "T";
    default: return "";
  }
}

}  // namespace kavor
