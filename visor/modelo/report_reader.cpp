// Reading kavor.res. The report is a sequence of blocks, each opened by a heading
// line; the reader goes through the lines, recognises each heading and lets the block's
// reader take the lines that follow as far as they have the block's layout. Lines it
// does not know are passed over, so a damaged block costs that block only.
#include <algorithm>
#include <cstdint>
#include <functional>

#include "engine/store/limits.h"
#include "visor/modelo/exceedances.h"
#include "visor/modelo/reader.h"
#include "visor/modelo/text_fields.h"

namespace kavor::modelo {
namespace {

// A rule is a line made up of the single character `c` once outer blanks are trimmed, so "====="
// is a rule of '=' and one "-" is already a rule of '-'. A blank line is not a rule, which lets
// the readers skip rules and still stop at the blank line that closes a table.
bool isRule(std::string_view t, char c) {
  t = trim(t);
  return !t.empty() && t.find_first_not_of(c) == std::string_view::npos;
}

// The headings of the deck's blocks, which a run prints once, before its first stage.
bool deckBlockHeading(std::string_view t) {
  // The comparison is with the whole line, so a longer line that merely begins like one of these
  // titles is not taken for the heading.
  static const std::string_view headings[] = {
      "LUCES Y NUMERO DE TRAMOS DE LOS VANOS", "PROCESO CONSTRUCTIVO",
      "CARACTERISTICAS MECANICAS DE LAS SECCIONES TIPO", "CARACTERISTICAS DE LOS MATERIALES",
      "ACCIONES SOBRE LA ESTRUCTURA", "ETAPA EN LA QUE SE COMPLETA CADA VANO"};
  for (std::string_view h : headings)
    if (t == h) return true;
  return false;
}

// Lines that open a block of their own: a block read line by line by its labels
// stops at them.
bool opensBlock(std::string_view t) {
  // The error line is compared after trimming both ends because it may be indented, while the
  // other headings have to start in the first column.
  return deckBlockHeading(t) || t == "SITUACION FINAL DE LA ESTRUCTURA" || startsWith(t, "ETAPA CONSTRUCTIVA NUMERO") ||
         startsWith(trim(t), "*** ERROR");
}

// A report prints no more than the limits of the engine's model allow: a list longer
// than a run can print, or more stages, come from a damaged text or from more than one
// run, and what is past the limit is not read. So the model, and the time the viewer
// and the PDF take over it, stay within what the largest run gives.
constexpr int kRowValues = (MAXSECC + 4) / 5;               // every fifth section
// Upper bound for tables with one row per hypothesis, span and section. `check` allows four times
// as many, because a section can be listed for its top and bottom fibre, each in the short and in
// the long term.
constexpr int kSectionValues = MAXHIP * MAXVANOS * MAXSECC;  // one per hypothesis and section

// The lines of the deck's part of the report that a run prints once: the headings of
// its blocks, the segment table's, and the first line of the general data.
bool deckHeading(std::string_view t) {
  return deckBlockHeading(t) || t == "VANO  TRAMO   X-INICIAL    X-FINAL  TIPO SECCION" ||
         startsWith(t, "OPCION DE CALCULO");
}

// All the block readers share the cursor `i_`. Each is entered with `i_` on its heading, moves
// past the lines that fit its layout and leaves `i_` on the first line that does not, so that
// `run` can offer that line to `dispatch` again. A reader that consumed the line which made it
// stop would hide the next block's heading.
class ReportParser {
 public:
  // `lines_` holds views into `text`, so the text has to outlive the parser; the values that go
  // into the model must be copied out of it.
  ReportParser(std::string_view text, const std::string& file, Model& m)
      : lines_(splitLines(text)), m_(m), msg_(m.messages, file) {}

  void run();

 private:
  std::vector<std::string_view> lines_;
  size_t i_ = 0;
  Model& m_;
  Messages msg_;
  // The stage that receives the blocks being read, null until the first stage header. It points
  // into `m_.stages`, so that vector must not reallocate while reading; `run` reserves the room
  // for it.
  Stage* stage_ = nullptr;
  bool finalSeen_ = false;
  std::vector<std::string_view> deckHeadingsSeen_;
  std::vector<const void*> full_;  // lists that reached their limit
  // Index of the line that got the last message, starting at a value that no line index takes, so
  // that a message on the first line is not swallowed.
  size_t lastMessageLine_ = SIZE_MAX;
  // Title of the block being read, used in the messages about too many rows and about a report
  // that ends early. Each stage block's reader sets it, or `dispatch` does so where one reader
  // serves several blocks.
  std::string lastBlock_ = "cabecera";

  bool atEnd() const { return i_ >= lines_.size(); }
  // Past the end this gives an empty view, so looking ahead with `line(k + 1)` needs no bounds
  // check. Only the right end is trimmed: the leading blanks must stay because fields are cut by
  // column.
  std::string_view line(size_t k) const { return k < lines_.size() ? trimRight(lines_[k]) : std::string_view(); }
  std::string_view cur() const { return line(i_); }
  int lineNo(size_t k) const { return static_cast<int>(k) + 1; }
  void skipBlank() {
    while (!atEnd() && trim(lines_[i_]).empty()) ++i_;
  }
  // The next line that is not blank, without moving.
  size_t peekNonBlank() const {
    // Returns `lines_.size()` when only blank lines are left, which callers test before using the
    // index. Leaving `i_` alone matters when the line found does not belong to the block, since
    // the reader then breaks off without having consumed anything.
    size_t k = i_;
    while (k < lines_.size() && trim(lines_[k]).empty()) ++k;
    return k;
  }

  void note(size_t k, std::string text) {
    // One message per line is enough to find the place.
    if (k == lastMessageLine_) return;
    // Only the last noted line is remembered, which is enough because a row's fields are read one
    // after another. A row with five asterisk fields gives one message, and a complaint about its
    // number of values is dropped if one of its fields was already noted.
    lastMessageLine_ = k;
    msg_.add(lineNo(k), std::move(text));
  }

  // The number is returned even when it is bad or overflowed, so a row keeps its place for every
  // column; users of the value have to ask `ok()` first.
  Number num(std::string_view field, size_t k) {
    bool bad = false;
    Number n = parseNumber(field, &bad);
    if (bad) {
      note(k, "se esperaba un número y se encontró «" + std::string(trim(field)) + "»");
    } else if (n.overflow()) {
      note(k, "campo de asteriscos: el valor no cabía en su formato");
    }
    return n;
  }
  int integer(std::string_view field, size_t k) {
    int v = 0;
    if (!parseInt(field, v)) {
      // An integer too wide for its field is printed as asterisks, which is worth a message of its
      // own. A blank field also has no character other than '*', hence the second test, which
      // sends it to the general message.
      if (trim(field).find_first_not_of('*') == std::string_view::npos && !trim(field).empty())
        note(k, "campo de asteriscos: el valor no cabía en su formato");
      else
        note(k, "se esperaba un entero y se encontró «" + std::string(trim(field)) + "»");
      // An unreadable integer becomes 0, so a 0 in the model may mean a failed read as well as a
      // printed zero.
      return 0;
    }
    return v;
  }
  // A combination hypothesis: 1 to 6 in any run; another number is noted and read as 0,
  // which belongs to no hypothesis.
  int hypothesis(std::string_view field, size_t k) {
    const int v = integer(field, k);
    if (v >= 1 && v <= MAXHIP) return v;
    // An unreadable field has already been noted by `integer`; this message is for a number that
    // was read but is out of range, such as 7.
    if (isInt(field)) note(k, "hipótesis " + std::to_string(v) + ": un cálculo tiene las hipótesis 1 a 6");
    return 0;
  }
  // Adds `item` to a list while it holds fewer than `most`, what a run can print; the
  // first item past that is noted, and none is kept.
  template <typename T>
  void keep(std::vector<T>& list, T&& item, int most, size_t k) {
    // The item is dropped once the list is full, but the caller still moves past its line, so an
    // overlong table is consumed to its end and the next heading is found as usual.
    if (list.size() < static_cast<size_t>(most)) {
      list.push_back(std::move(item));
      return;
    }
    // Full lists are recognised by their address, so that a table with thousands of surplus rows
    // gives one message instead of one for each row.
    if (std::find(full_.begin(), full_.end(), static_cast<const void*>(&list)) != full_.end()) return;
    full_.push_back(&list);
    note(k, "más filas de las que imprime un cálculo (" + std::to_string(most) + ") en el bloque «" + lastBlock_ +
                "»: las demás no se leen");
  }
  bool isInt(std::string_view field) const {
    int v;
    return parseInt(field, v);
  }

  // Number of values in a row that prints every fifth control section: with NSCON = 21 it is (21 +
  // 4) / 5 = 5, for sections 1, 6, 11, 16 and 21. It is 0 while NSCON has not been read, and the
  // check of the row's length is then left out.
  int rowValues() const { return m_.deck.NSCON > 0 ? (m_.deck.NSCON + 4) / 5 : 0; }
  Row row(size_t k, size_t start, int width) {
    Row r;
    // Values are cut by column and not at blanks, because a wide value fills its field and touches
    // its neighbour. Whatever number of values there is gets kept; a wrong count is only noted, so
    // code that indexes a row must look at its size.
    for (std::string_view f : cutRepeated(line(k), start, width)) r.push_back(num(f, k));
    const int expected = rowValues();
    if (expected > 0 && static_cast<int>(r.size()) != expected)
      note(k, "se esperaban " + std::to_string(expected) + " valores y hay " + std::to_string(r.size()));
    return r;
  }
  // A row of the given label: reads it when the line starts with it.
  bool labelledRow(std::string_view label, size_t start, int width, Row& out) {
    // The untrimmed line is compared, so labels ending in a blank, such as "M POS ", match as
    // written. When the label is absent neither `out` nor the cursor changes: the missing row
    // stays empty and the next label is tried on the same line.
    if (atEnd() || !startsWith(lines_[i_], label)) return false;
    out = row(i_, start, width);
    ++i_;
    return true;
  }
  // A line "LABEL value" whose value runs to the end of the line.
  bool labelled(std::string_view t, std::string_view label, Number& out, size_t k) {
    // `t` comes trimmed on the right, so for a label that ends in blanks a line without any value
    // does not match and the field stays unset. The trailing blanks in the label tables therefore
    // have a meaning and should not be tidied away.
    if (!startsWith(t, label)) return false;
    out = num(t.substr(label.size()), k);
    return true;
  }

  // Gives a block its stage. A block that turns up before any stage header gets a stage created
  // for it, so its values are kept and the problem is reported. The blocks that follow go into
  // this same stage until a header opens another.
  Stage& needStage(std::string_view block) {
    if (stage_ == nullptr) {
      note(i_, "bloque «" + std::string(block) + "» fuera de una etapa");
      m_.stages.emplace_back();
      stage_ = &m_.stages.back();
      stage_->firstLine = lineNo(i_);
    }
    return *stage_;
  }

  bool anotherRun(std::string_view t);
  bool dispatch(std::string_view t);
  void generalData(std::string_view t);
  void spans();
  void segments();
  void process();
  void sectionTypes();
  void materials();
  void actions();
  void completionStages();
  void stageHeader(bool final, std::string_view t);
  void layout();
  void friction();
  void envelope(Envelope& e);
  void requiredForce();
  void service();
  void hyperstatic(std::vector<HyperstaticSpan>& out);
  void requiredAnchorage();
  void adoptedGroup();
  void hyperService();
  void reactions();
  void stresses();
  void stressSpans(std::vector<StressSpan>& out);
  void check();
  void deflections();
  void design();
  void pivot();
  void errorTail();
  void finish();
};

void ReportParser::run() {
  // A report opens with its title framed by two lines of asterisks and the general
  // data right after; a file without "OPCION DE CALCULO" near its start is no report.
  size_t optionLine = SIZE_MAX;
  // The line is looked for only in the first 20, so a large file of another kind is refused after
  // a short look and leaves `reportRead` untouched.
  for (size_t k = 0; k < lines_.size() && k < 20; ++k)
    if (startsWith(lines_[k], "OPCION DE CALCULO")) {
      optionLine = k;
      break;
    }
  if (optionLine == SIZE_MAX) {
    msg_.add(lines_.empty() ? 0 : 1, "no es un informe de kavor2: falta la línea «OPCION DE CALCULO»");
    return;
  }
  m_.reportRead = true;
  // Both `stage_` and the addresses in `full_` point into this vector. `anotherRun` refuses a
  // header once MAXSLOTS stages exist, so adding stages stays within the reserved capacity and
  // those pointers remain valid.
  m_.stages.reserve(MAXSLOTS);  // the lists of a stage keep their place while read
  if (isRule(line(0), '*') && lines_.size() > 2) {
    m_.deck.title = std::string(trimRight(lines_[2]));
  } else {
    note(0, "falta el título enmarcado en asteriscos");
  }
  // Reading starts at the general data, so the framed title is not offered to `dispatch`, whatever
  // words it contains.
  i_ = optionLine;
  while (!atEnd()) {
    const std::string_view t = cur();
    if (t.empty()) {
      ++i_;
      continue;
    }
    if (anotherRun(t)) break;
    const size_t before = i_;
    // A line that `dispatch` does not know is stepped over here. The comparison with `before`
    // makes the loop advance even if a reader returns without moving, so the loop is bound to end.
    if (!dispatch(t) || i_ == before) ++i_;
  }
  finish();
}

// A heading that a run prints only once, met again, or a stage past the last a run can
// have: the text goes on with another report (two saved one after the other, a copy
// appended) or is damaged. What was read stands; the rest is not read, so that it
// neither mixes another run's values into this one nor costs time without end.
bool ReportParser::anotherRun(std::string_view t) {
  std::string why;
  if (deckHeading(t)) {
    // The deck is printed before the stages, so one of its headings counts as a repetition either
    // when it was already seen or when any stage is open, even if this particular heading was
    // missing from the first report.
    const bool again = std::find(deckHeadingsSeen_.begin(), deckHeadingsSeen_.end(), t) != deckHeadingsSeen_.end();
    if (again || stage_ != nullptr)
      why = "«" + std::string(startsWith(t, "OPCION DE CALCULO") ? "OPCION DE CALCULO" : t) + "» otra vez";
    else
      deckHeadingsSeen_.push_back(t);
  } else if (startsWith(t, "ETAPA CONSTRUCTIVA NUMERO") || t == "SITUACION FINAL DE LA ESTRUCTURA") {
    if (finalSeen_)
      why = "«" + std::string(t) + "» después de la situación final";
    else if (m_.stages.size() >= static_cast<size_t>(MAXSLOTS))
      why = "«" + std::string(t) + "»: más etapas de las que tiene un cálculo (9 y la situación final)";
  }
  if (why.empty()) return false;
  // Only the reading stops here: `run` still calls `finish`, so the part that was read gets its
  // limits and its check for completeness.
  msg_.add(lineNo(i_), why + "; el informe de este cálculo termina aquí y lo que sigue no se lee");
  return true;
}

// Chooses the reader by the heading. Headings are mostly compared whole, because several begin
// alike: "FUERZA DE PRETENSADO" opens the friction block, while the same words followed by
// "NECESARIA" or "EN ANCLAJES NECESARIA" open two others. The result is false when the line was
// not consumed, and `run` then steps over it.
bool ReportParser::dispatch(std::string_view t) {
  if (t == "LUCES Y NUMERO DE TRAMOS DE LOS VANOS") {
    spans();
  } else if (t == "VANO  TRAMO   X-INICIAL    X-FINAL  TIPO SECCION") {
    segments();
  } else if (t == "PROCESO CONSTRUCTIVO") {
    process();
  } else if (t == "CARACTERISTICAS MECANICAS DE LAS SECCIONES TIPO") {
    sectionTypes();
  } else if (t == "CARACTERISTICAS DE LOS MATERIALES") {
    materials();
  } else if (t == "ACCIONES SOBRE LA ESTRUCTURA") {
    actions();
  } else if (t == "ETAPA EN LA QUE SE COMPLETA CADA VANO") {
    completionStages();
  } else if (startsWith(t, "ETAPA CONSTRUCTIVA NUMERO")) {
    stageHeader(false, t);
  } else if (t == "SITUACION FINAL DE LA ESTRUCTURA") {
    stageHeader(true, t);
  } else if (t == "DEFINICION GEOMETRICA DEL PRETENSADO") {
    layout();
  } else if (t == "FUERZA DE PRETENSADO") {
    friction();
  } else if (t == "ENVOLVENTE DE ESFUERZOS DEL CARRO") {
    lastBlock_ = t;
    envelope(needStage(t).vehicle);
  } else if (t == "ENVOLVENTE DE ESFUERZOS DE LA SOBRECARGA") {
    lastBlock_ = t;
    envelope(needStage(t).uniformLoad);
  } else if (t == "FUERZA DE PRETENSADO NECESARIA") {
    requiredForce();
  } else if (t == "ESFUERZOS EN SERVICIO DEBIDO A ACCIONES EXTERIORES") {
    service();
  } else if (t == "ESFUERZOS HIPERESTATICOS DE PRETENSADO INICIALES") {
    lastBlock_ = t;
    Stage& s = needStage(t);
    s.hyperstatic.present = true;
    hyperstatic(s.hyperstatic.initial);
  } else if (t == "ESFUERZOS HIPERESTATICOS DE PRETENSADO DIFERIDOS") {
    lastBlock_ = t;
    Stage& s = needStage(t);
    s.hyperstatic.present = true;
    hyperstatic(s.hyperstatic.deferred);
  } else if (t == "FUERZA DE PRETENSADO EN ANCLAJES NECESARIA") {
    // A line holding just "1" counts as the start of the adopted forces, and only inside a stage.
    // It marks the block as present even if no group follows.
    requiredAnchorage();
  } else if (t == "1" && stage_ != nullptr) {
    stage_->adoptedPresent = true;
    lastBlock_ = "FUERZA EN ANCLAJES ADOPTADA";
    // Nothing else on this line is read; the groups that follow are recognised by their own
    // headings, one call of `adoptedGroup` for each.
    ++i_;
  } else if (startsWith(t, "GRUPO DE TENDONES NUMERO") &&
             startsWith(line(i_ + 1), "FUERZA EN ANCLAJES ADOPTADA")) {
    // Tendon groups are headed by the same words in the layout and friction blocks, so the line
    // below has to confirm that this is an adopted force.
    adoptedGroup();
  } else if (t == "ESFUERZOS EN SERVICIO INCLUYENDO  HIPERESTATICOS  DE") {
    hyperService();
  } else if (t == "REACCIONES EN LOS APOYOS") {
    reactions();
  } else if (t == "TENSIONES A CORTO Y LARGO PLAZO") {
    stresses();
  } else if (t == "SE HA SUPERADO LA TENSION MAXIMA DE") {
    check();
  } else if (t == "DEFORMADA DE LA ESTRUCTURA") {
    deflections();
  } else if (t == "ESFUERZOS DE CALCULO PARA COMPROBACION Y") {
    design();
  } else if (t.find("STIFFNESS MATRIX") != std::string_view::npos ||
             t.find("MATRIZ DE RIGIDEZ") != std::string_view::npos) {
    pivot();
  } else if (startsWith(trim(t), "*** ERROR")) {
    errorTail();
  } else if (stage_ == nullptr) {
    // The general data have no heading of their own, so lines not recognised are tried as general
    // data only until the first stage. Returning false lets `run` move on, since `generalData`
    // does not touch the cursor.
    generalData(t);
    return false;
  } else {
    return false;
  }
  return true;
}

void ReportParser::generalData(std::string_view t) {
  Deck& d = m_.deck;
  auto intAfter = [&](std::string_view label, int& out) {
    if (!startsWith(t, label)) return false;
    out = integer(t.substr(label.size()), i_);
    return true;
  };
  if (intAfter("OPCION DE CALCULO", d.OPCION)) return;
  if (intAfter("PRETENSADO EN CLASE", d.CLASE)) return;
  if (t == "PUENTE DE HORMIGON ARMADO") {
    // A reinforced deck has no prestress class. CLASE 0 is what `finish` tests to leave out the
    // details of stress exceedances and the special case of option 2.
    d.reinforced = true;
    d.CLASE = 0;
    return;
  }
  if (intAfter("NUMERO DE VANOS", d.NVANOS)) return;
  if (intAfter("NUMERO DE SECCIONES TIPO", d.NTIPOS)) return;
  if (intAfter("NUM. SECCIONES DE CONTROL", d.NSCON)) return;
  if (intAfter("NUM. ETAPAS CONSTRUCTIVAS", d.NETAPAS)) return;
  if (t == "PUENTE DE CARRETERA") d.TIPOPUENTE = 1;
  if (t == "PUENTE DE FERROCARRIL") d.TIPOPUENTE = 2;
}

void ReportParser::spans() {
  ++i_;
  if (isRule(cur(), '-')) ++i_;
  while (!atEnd() && startsWith(cur(), "VANO ")) {
    // The widths are those of the printed line. The length takes the six columns after the first
    // 15, enough for "25.000" but not for "100.000", which comes out as asterisks; `finish` makes
    // up for that.
    const auto f = cutFields(cur(), 0, {4, 1, 2, 4, 3, 1, 6, 4, 23, 1, 5});
    Span s;
    s.number = integer(f[2], i_);
    s.LUZ = num(f[6], i_);
    s.NTRAMOS = integer(f[10], i_);
    keep(m_.deck.spans, std::move(s), MAXVANOS, i_);
    ++i_;
  }
}

void ReportParser::segments() {
  ++i_;
  if (isRule(cur(), '=')) ++i_;
  while (!atEnd()) {
    const std::string_view t = cur();
    if (isRule(t, '-')) {
      ++i_;
      continue;
    }
    // The fields are cut before the line is known to be a row, and the two leading integers
    // decide. The first line without them ends the table and is left for `run`.
    const auto f = cutFields(t, 0, {2, 8, 10, 2, 10, 2, 6});
    if (t.empty() || !isInt(f[0]) || !isInt(f[1])) break;
    Segment s;
    s.span = integer(f[0], i_);
    s.segment = integer(f[1], i_);
    s.xStart = num(f[2], i_);
    s.xEnd = num(f[4], i_);
    s.type = integer(f[6], i_);
    keep(m_.deck.segments, std::move(s), MAXVANOS * MAXTRAMOS, i_);
    ++i_;
  }
}

void ReportParser::process() {
  ++i_;
  // Blank lines and asterisk rules before the column header are passed over; any other line stops
  // the search, so a block without its table does not run on into the next one.
  while (!atEnd() && !startsWith(cur(), "ETAPA  FASE") && i_ < lines_.size() &&
         (trim(cur()).empty() || isRule(cur(), '*')))
    ++i_;
  if (startsWith(cur(), "ETAPA  FASE")) ++i_;
  if (isRule(cur(), '-')) ++i_;
  skipBlank();
  while (!atEnd()) {
    const std::string_view t = cur();
    const auto f = cutFields(t, 0, {5, 5, 5, 5, 8, 3, 8});
    if (t.empty() || !isInt(f[0]) || !isInt(f[2])) break;
    Phase p;
    p.stage = integer(f[0], i_);
    p.phase = integer(f[2], i_);
    p.XIFASE = num(f[4], i_);
    p.XFFASE = num(f[6], i_);
    keep(m_.deck.phases, std::move(p), MAXSLOTS * MAXFASES, i_);
    ++i_;
  }
}

void ReportParser::sectionTypes() {
  ++i_;
  lastBlock_ = "CARACTERISTICAS MECANICAS DE LAS SECCIONES TIPO";
  if (isRule(cur(), '*')) ++i_;
  while (true) {
    i_ = peekNonBlank();
    if (atEnd() || !startsWith(cur(), "SECCION TIPO NUMERO:")) break;
    SectionType st;
    st.number = integer(from(cur(), 20), i_);
    ++i_;
    if (isRule(cur(), '=')) ++i_;
    struct Item {
      const char* label;
      Number SectionType::*field;
    };
    static const Item items[] = {{"AREA:", &SectionType::AREA},       {"INERCIA:", &SectionType::INERCIA},
                                 {"V.SUP:", &SectionType::VSUP},      {"V.INF:", &SectionType::VINF},
                                 {"CANTO:", &SectionType::CANTO},     {"RADIO GIRO:", &SectionType::RGIRO},
                                 {"RENDIMIENTO:", &SectionType::REND}};
    // The properties are expected in this printed order, and the first one missing ends the list.
    // The type is still kept with the fields read so far, and the rest stay unset; `finish` uses
    // this when it asks whether the last type has its REND, the last property printed.
    for (const Item& it : items) {
      if (atEnd() || !startsWith(cur(), it.label)) break;
      st.*(it.field) = num(from(cur(), 15), i_);
      ++i_;
    }
    keep(m_.deck.sectionTypes, std::move(st), MAXTIPOS, i_);
  }
}

void ReportParser::materials() {
  Materials& mt = m_.deck.materials;
  mt.present = true;
  ++i_;
  struct Item {
    const char* label;
    Number Materials::*field;
  };
  static const Item items[] = {
      {"RESISTENCIA CARACTERISTICA (T/m2)   ", &Materials::FCK},
      {"RESISTENCIA A TRACCION     (T/m2)   ", &Materials::FCT},
      {"MODULO DE DEFORMACION      (T/m2)   ", &Materials::EMOD},
      {"RETRACCION FINAL                    ", &Materials::RETRAC},
      {"COEFICIENTE DE FLUENCIA             ", &Materials::FLUENC},
      {"LIMITE ELASTICO (T/m2)   ", &Materials::FYK},
      {"LIMITE ELASTICO CONVENCIONAL (T/m2)   ", &Materials::FPY},
      {"TENSION DE ROTURA            (T/m2)   ", &Materials::FPMAX},
      {"RELAJACION UNITARIA FINAL             ", &Materials::RELAJ},
      {"FACTOR DE TESADO    (TENSION/FPMAX)   ", &Materials::FTESADO},
      {"AREA DE CADA TENDON           (cm2)   ", &Materials::tendonAreaCm2},
      {"COEF. MINORACION HORMIGON EN ROTURA      ", &Materials::GAMMAC},
      {"COEF. MINORACION ACERO EN ROTURA         ", &Materials::GAMMAP},
      {"COEF. PRETENSADO FAVORABLE EN SERVICIO   ", &Materials::GPFAV},
      {"COEF. PRETENSADO DESFAVORABLE EN SERVICIO", &Materials::GPDESF},
  };
  // Lines are matched by label in any order and unknown ones, such as subheadings, are passed
  // over. The loop therefore needs `opensBlock` to know where to end, and it breaks without
  // consuming that heading.
  for (; !atEnd(); ++i_) {
    const std::string_view t = cur();
    if (opensBlock(t)) break;
    for (const Item& it : items)
      if (labelled(t, it.label, mt.*(it.field), i_)) break;
  }
}

void ReportParser::actions() {
  Actions& a = m_.deck.actions;
  a.present = true;
  ++i_;
  struct Item {
    const char* label;
    Number* field;
  };
  const Item items[] = {
      {"PESO PROPIO (P.ESPECIFICO, T/m3) ", &a.specificWeight},
      {"CARGAS MUERTAS (T/ml)            ", &a.CMUERTA},
      {"GRADIENTE TERMICO (Tsup-Tinf)    ", &a.GRADT},
      {"SOBRECARGA (T/m2)                ", &a.SOBREC},
      {"PRIMERA CARGA PUNTUAL CARRO (T.) ", &a.CARRO[0]},
      {"SEGUNDA CARGA PUNTUAL CARRO (T.) ", &a.CARRO[1]},
      {"TERCERA CARGA PUNTUAL CARRO (T.) ", &a.CARRO[2]},
      {"COEF. REPARTO TRANSVERSAL FLEXION", &a.CREPARTO},
  };
  for (; !atEnd(); ++i_) {
    const std::string_view t = cur();
    if (opensBlock(t)) break;
    if (startsWith(t, "COEFICIENTES DE COMBINACI")) {
      // The Ó of the label is one byte in the engine's code page and two in UTF-8.
      size_t p = std::string_view("COEFICIENTES DE COMBINACI").size();
      // The text was converted to UTF-8, so the accented letter takes two bytes and shifts the
      // columns after it. The label's first part has 25 bytes: `p` goes from 25 over the lead byte
      // to 26, over the continuation byte to 27 and over the N to 28. With a one-byte letter it
      // would end at 27. Either way the three coefficients start 6 bytes further on.
      if (p < t.size()) {
        ++p;
        while (p < t.size() && (static_cast<unsigned char>(t[p]) & 0xC0) == 0x80) ++p;
        ++p;  // the N
      }
      const auto f = cutFields(t, p + 6, {8, 8, 8});
      for (int k = 0; k < 3; ++k) a.COEFCOMB[k] = num(f[static_cast<size_t>(k)], i_);
      continue;
    }
    for (const Item& it : items)
      if (labelled(t, it.label, *it.field, i_)) break;
  }
}

void ReportParser::completionStages() {
  ++i_;
  if (isRule(cur(), '*')) ++i_;
  skipBlank();
  // ETVANO is filled by position: the n-th row gives the stage of span n, and the span number
  // printed in the row serves only to recognise it as a row.
  m_.deck.ETVANO.clear();
  while (!atEnd() && startsWith(cur(), "VANO")) {
    const auto f = cutFields(cur(), 0, {4, 5, 8, 5, 5});
    if (!isInt(f[1])) break;
    keep(m_.deck.ETVANO, integer(f[4], i_), MAXVANOS, i_);
    ++i_;
  }
}

void ReportParser::stageHeader(bool final, std::string_view t) {
  Stage s;
  s.final = final;
  s.firstLine = lineNo(i_);
  if (final) {
    // The final situation prints no number, so it takes the one after the last construction stage:
    // 4 for a deck with NETAPAS = 3. If NETAPAS was not read, the stages found so far are counted
    // instead, before this one is added.
    s.number = m_.deck.NETAPAS > 0 ? m_.deck.NETAPAS + 1 : static_cast<int>(m_.stages.size()) + 1;
    finalSeen_ = true;
    lastBlock_ = "SITUACION FINAL DE LA ESTRUCTURA";
  } else {
    s.number = integer(from(t, 25), i_);
    lastBlock_ = std::string(t);
  }
  m_.stages.push_back(std::move(s));
  // The pointer has to be taken after the move into the vector, since the blocks that follow write
  // through it.
  stage_ = &m_.stages.back();
  ++i_;
}

void ReportParser::layout() {
  Stage& s = needStage("DEFINICION GEOMETRICA DEL PRETENSADO");
  lastBlock_ = "DEFINICION GEOMETRICA DEL PRETENSADO";
  s.layoutPresent = true;
  ++i_;
  if (isRule(cur(), '=')) ++i_;
  while (true) {
    const size_t k = peekNonBlank();
    // "NUMERACION GLOBAL" tells a layout group from the groups of the friction and adopted-force
    // blocks, which begin with the same words.
    if (k >= lines_.size() || !startsWith(line(k), "GRUPO DE TENDONES NUMERO") ||
        line(k).find("NUMERACION GLOBAL") == std::string_view::npos)
      break;
    i_ = k;
    const auto f = cutFields(cur(), 0, {24, 3, 19, 3, 12, 3});
    TendonLayout g;
    g.listPosition = integer(f[1], i_);
    g.group = integer(f[3], i_);
    g.ITESADO = integer(f[5], i_);
    ++i_;
    while (!atEnd() && (isRule(cur(), '=') || isRule(cur(), '-') || startsWith(cur(), "VANO  XINIC."))) ++i_;
    skipBlank();
    while (!atEnd()) {
      const auto r = cutFields(cur(), 0, {2, 8, 11, 13, 10, 12, 10, 12, 10});
      if (cur().empty() || !isInt(r[0])) break;
      TendonLayoutSpan sp;
      sp.span = integer(r[0], i_);
      // The order of these pointers is the order of the printed columns: field 0 is the span, and
      // field q + 1 goes to the q-th pointer.
      Number* v[] = {&sp.XINIC, &sp.EXORIG, &sp.EXMIN, &sp.EXFIN, &sp.XINF1, &sp.XMIN, &sp.XINF2, &sp.XFIN};
      for (size_t q = 0; q < 8; ++q) *v[q] = num(r[q + 1], i_);
      keep(g.spans, std::move(sp), MAXVANOS, i_);
      ++i_;
    }
    keep(s.layout, std::move(g), MAXGRUPOS, i_);
  }
}

void ReportParser::friction() {
  Stage& s = needStage("FUERZA DE PRETENSADO");
  lastBlock_ = "FUERZA DE PRETENSADO";
  s.friction.present = true;
  ++i_;
  if (isRule(cur(), '=')) ++i_;
  if (labelled(cur(), "COEFICIENTE DE ROZAMIENTO EN CURVA (MU)=", s.friction.MU, i_)) ++i_;
  if (labelled(cur(), "COEFICIENTE DE ROZAMIENTO PARASITO  (K)=", s.friction.KROZ, i_)) ++i_;
  // The block is a flat sequence in which a span belongs to the last group named above it. A group
  // line must have a rule of dashes below and a span line a rule of '='. The heading of an adopted
  // force, with text below it, therefore ends the loop instead of being read as one more friction
  // group.
  while (true) {
    size_t k = peekNonBlank();
    const std::string_view t = line(k);
    if (k >= lines_.size()) break;
    if (startsWith(t, "GRUPO DE TENDONES NUMERO") && isRule(line(k + 1), '-')) {
      i_ = k;
      FrictionGroup g;
      g.group = integer(from(t, 24), i_);
      i_ += 2;
      keep(s.friction.groups, std::move(g), MAXGRUPOS, i_);
      continue;
    }
    if (startsWith(t, "VANO") && isRule(line(k + 1), '=') && !s.friction.groups.empty()) {
      i_ = k;
      FrictionSpan sp;
      sp.span = integer(from(t, 4), i_);
      ++i_;
      while (!atEnd() && (isRule(cur(), '=') || isRule(cur(), '-') || startsWith(cur(), "             1")))
        ++i_;
      skipBlank();
      labelledRow("ABSCISA ", 9, 8, sp.ABSCISA);
      labelledRow("EXCENTR.", 9, 8, sp.EXCENTR);
      labelledRow("D.FONDO ", 9, 8, sp.DFONDO);
      labelledRow("F.PRET. ", 9, 8, sp.FPRET);
      keep(s.friction.groups.back().spans, std::move(sp), MAXVANOS, i_);
      continue;
    }
    break;
  }
}

void ReportParser::envelope(Envelope& e) {
  e.present = true;
  ++i_;
  if (isRule(cur(), '=')) ++i_;
  while (true) {
    const size_t k = peekNonBlank();
    if (k >= lines_.size() || !startsWith(line(k), "VANO") || !isRule(line(k + 1), '=')) break;
    i_ = k;
    EnvelopeSpan sp;
    sp.span = integer(cutFields(cur(), 4, {2})[0], i_);
    i_ += 2;
    skipBlank();
    labelledRow("M POS ", 6, 8, sp.MPOS);
    labelledRow("M NEG ", 6, 8, sp.MNEG);
    labelledRow("Q POS ", 6, 8, sp.QPOS);
    labelledRow("Q NEG ", 6, 8, sp.QNEG);
    keep(e.spans, std::move(sp), MAXVANOS, i_);
  }
}

void ReportParser::requiredForce() {
  Stage& s = needStage("FUERZA DE PRETENSADO NECESARIA");
  lastBlock_ = "FUERZA DE PRETENSADO NECESARIA";
  RequiredForce& rf = s.requiredForce;
  rf.present = true;
  ++i_;
  while (!atEnd() && (isRule(cur(), '=') || startsWith(cur(), "HIPOT."))) ++i_;
  while (!atEnd()) {
    const std::string_view t = cur();
    if (isRule(t, '-')) {
      ++i_;
      continue;
    }
    if (trim(t).empty()) {
      // A blank line ends the table unless the next text is a cracking warning, because warnings
      // are set apart by blank lines in the middle of the rows.
      const size_t k = peekNonBlank();
      if (k < lines_.size() && startsWith(line(k), " ATENCION")) {
        i_ = k;
        continue;
      }
      break;
    }
    if (startsWith(t, " ATENCION")) {
      ++i_;
      const auto f = cutFields(cur(), 0, {10, 3, 6, 3, 9, 3});
      // A warning takes two lines, and its numbers are in the second. If the second is something
      // else it is not consumed, and the next turn of the loop reads it as an ordinary line of the
      // table.
      if (startsWith(cur(), " HIPOTESIS")) {
        keep(rf.warnings, CrackWarning{hypothesis(f[1], i_), integer(f[3], i_), integer(f[5], i_)}, kSectionValues, i_);
        ++i_;
      }
      continue;
    }
    const auto f = cutFields(t, 0, {4, 6, 10, 2, 13, 13, 13, 13});
    if (!isInt(f[0]) || !isInt(f[1]) || !isInt(f[2])) break;
    RequiredForceRow r;
    r.hypothesis = hypothesis(f[0], i_);
    r.span = integer(f[1], i_);
    r.section = integer(f[2], i_);
    r.PMINIMA = num(f[4], i_);
    r.PERDDIF = num(f[5], i_);
    r.PINST = num(f[6], i_);
    r.PANCL = num(f[7], i_);
    keep(rf.rows, std::move(r), kSectionValues, i_);
    ++i_;
  }
}

void ReportParser::service() {
  Stage& s = needStage("ESFUERZOS EN SERVICIO DEBIDO A ACCIONES EXTERIORES");
  lastBlock_ = "ESFUERZOS EN SERVICIO DEBIDO A ACCIONES EXTERIORES";
  s.service.present = true;
  ++i_;
  while (true) {
    const size_t k = peekNonBlank();
    if (k >= lines_.size()) break;
    const std::string_view t = line(k);
    // The rest of the title and its rules are passed over here. The column header breaks the loop
    // at this point because it is expected below a "VANO NUMERO" line, where the inner loop skips
    // it.
    if (startsWith(t, "EN LAS DIVERSAS") || startsWith(t, "HIPOTESIS ") || isRule(t, '=')) {
      if (startsWith(t, "HIPOTESIS   MOM.MAX")) break;
      i_ = k + 1;
      continue;
    }
    if (!startsWith(t, "VANO NUMERO")) break;
    i_ = k;
    ServiceSpan sp;
    sp.span = integer(from(t, 11), i_);
    ++i_;
    while (!atEnd() && (isRule(cur(), '=') || isRule(cur(), '-') || startsWith(cur(), "HIPOTESIS   MOM.MAX"))) ++i_;
    int previous = -1, k5 = 0;
    while (!atEnd()) {
      const auto f = cutFields(cur(), 0, {5, 2, 12, 12, 1, 12, 12});
      if (cur().empty() || !isInt(f[0])) break;
      ServiceRow r;
      r.hypothesis = hypothesis(f[0], i_);
      // The rows do not print their section, so it comes from their order within a hypothesis.
      // Five rows of hypothesis 1 get `k5` = 0 to 4, that is sections 1, 6, 11, 16 and 21, and the
      // first row of hypothesis 2 starts again at section 1. The count must therefore take in
      // every row as it is read.
      k5 = r.hypothesis == previous ? k5 + 1 : 0;
      previous = r.hypothesis;
      r.section = rowSection(k5);
      r.MOMMAX = num(f[2], i_);
      r.MOMMIN = num(f[3], i_);
      r.CORTMAX = num(f[5], i_);
      r.CORTMIN = num(f[6], i_);
      keep(sp.rows, std::move(r), MAXHIP * kRowValues, i_);
      ++i_;
    }
    keep(s.service.spans, std::move(sp), MAXVANOS, i_);
  }
}

void ReportParser::hyperstatic(std::vector<HyperstaticSpan>& out) {
  ++i_;
  if (isRule(cur(), '=')) ++i_;
  while (true) {
    const size_t k = peekNonBlank();
    if (k >= lines_.size() || !startsWith(line(k), "VANO ") || !isRule(line(k + 1), '=')) break;
    i_ = k;
    HyperstaticSpan sp;
    sp.span = integer(cutFields(cur(), 5, {3})[0], i_);
    i_ += 2;
    labelledRow("MOM. HIP", 8, 8, sp.MOMHIP);
    labelledRow("CORT.HIP", 8, 8, sp.CORTHIP);
    keep(out, std::move(sp), MAXVANOS, i_);
  }
}

void ReportParser::requiredAnchorage() {
  Stage& s = needStage("FUERZA DE PRETENSADO EN ANCLAJES NECESARIA");
  lastBlock_ = "FUERZA DE PRETENSADO EN ANCLAJES NECESARIA";
  s.requiredAnchoragePresent = true;
  ++i_;
  while (!atEnd() && (startsWith(cur(), "EN CADA HIPOTESIS") || trim(cur()).empty() ||
                      startsWith(cur(), "HIPOTESIS  VANO")))
    ++i_;
  while (true) {
    const size_t k = peekNonBlank();
    if (k >= lines_.size()) break;
    const std::string_view t = line(k);
    const auto f = cutFields(t, 0, {2, 3, 6, 3, 5, 3, 3, 9});
    // The section's field begins at column 19 (2 + 3 + 6 + 3 + 5), so a line shorter than 20
    // characters cannot be a row. Blank lines between rows do not end this table.
    if (t.size() < 20 || !isInt(f[1]) || !isInt(f[3]) || !isInt(f[5])) break;
    i_ = k;
    RequiredAnchorageRow r;
    r.hypothesis = hypothesis(f[1], i_);
    r.span = integer(f[3], i_);
    r.section = integer(f[5], i_);
    r.PMINIMO = num(f[7], i_);
    keep(s.requiredAnchorage, std::move(r), kSectionValues, i_);
    ++i_;
  }
}

void ReportParser::adoptedGroup() {
  Stage& s = needStage("FUERZA EN ANCLAJES ADOPTADA");
  lastBlock_ = "FUERZA EN ANCLAJES ADOPTADA";
  AdoptedGroup g;
  g.group = integer(from(cur(), 24), i_);
  ++i_;
  // Each of these lines is optional and is consumed only when its words match, so one that is
  // missing leaves its value unset without disturbing the next. In the demo deck they give 911.834
  // T and 46 tendons of 140 mm2.
  if (labelled(cur(), "FUERZA EN ANCLAJES ADOPTADA", g.PANC, i_)) ++i_;
  if (startsWith(cur(), "SE REQUIEREN ")) {
    const auto f = cutFields(cur(), 0, {13, 3, 13, 8});
    g.NTEND = integer(f[1], i_);
    g.tendonAreaMm2 = num(f[3], i_);
    ++i_;
  }
  if (startsWith(cur(), "TENSION INICIAL ")) {
    g.initialStress = num(cutFields(cur(), 0, {16, 11})[1], i_);
    ++i_;
  }
  if (startsWith(cur(), "ALARGAMIENTO DURANTE EL TESADO")) {
    g.elongationMm = num(cutFields(cur(), 0, {30, 8})[1], i_);
    ++i_;
  }
  while (!atEnd() && (trim(cur()).empty() || startsWith(cur(), "VANO  SECCION") || isRule(cur(), '-'))) {
    // A blank line is passed over only if the line below still belongs to the table: a row, the
    // column header or a rule. Otherwise the group has ended, and the row loop, finding the cursor
    // on that blank line, stops at once.
    if (trim(cur()).empty() && !isInt(cutFields(line(i_ + 1), 0, {3})[0]) &&
        !startsWith(line(i_ + 1), "VANO  SECCION") && !isRule(line(i_ + 1), '-'))
      break;
    ++i_;
  }
  while (!atEnd()) {
    const auto f = cutFields(cur(), 0, {3, 8, 1, 12, 1, 12, 1, 12, 1, 12});
    if (cur().empty() || !isInt(f[0]) || !isInt(f[1])) break;
    AdoptedForceRow r;
    r.span = integer(f[0], i_);
    r.section = integer(f[1], i_);
    r.DISTORIGEN = num(f[3], i_);
    r.FPRETINICIAL = num(f[5], i_);
    r.FPRETFINAL = num(f[7], i_);
    r.FNEUTRAL = num(f[9], i_);
    keep(g.rows, std::move(r), MAXVANOS * MAXSECC, i_);
    ++i_;
  }
  keep(s.adopted, std::move(g), MAXGRUPOS, i_);
}

void ReportParser::hyperService() {
  Stage& s = needStage("ESFUERZOS EN SERVICIO INCLUYENDO HIPERESTATICOS");
  lastBlock_ = "ESFUERZOS EN SERVICIO INCLUYENDO  HIPERESTATICOS  DE";
  s.hyperServicePresent = true;
  ++i_;
  while (!atEnd() && (startsWith(cur(), "PRETENSADO EN LAS") || isRule(cur(), '=') ||
                      startsWith(cur(), "HIPOTESIS ") || trim(cur()).empty()))
    ++i_;
  while (!atEnd() && startsWith(cur(), "VANO ") && isRule(line(i_ + 1), '=')) {
    HyperServiceSpan sp;
    sp.span = integer(cutFields(cur(), 5, {2})[0], i_);
    i_ += 2;
    // A line of this block starts with H, the hypothesis in the next two columns and the label
    // from column 4. The loop is entered only on an "M.MX." line, which the first `take` consumes,
    // so each turn advances; the other three labels may be missing and then leave their rows
    // empty.
    while (!atEnd() && startsWith(cur(), "H") && startsWith(from(cur(), 4), "M.MX.")) {
      HyperServiceRows h;
      h.hypothesis = hypothesis(cutFields(cur(), 1, {2})[0], i_);
      auto take = [&](std::string_view label, Row& out) {
        if (!atEnd() && cur().size() > 4 && startsWith(cur(), "H") && startsWith(from(cur(), 4), label)) {
          out = row(i_, 10, 8);
          ++i_;
        }
      };
      take("M.MX.", h.MMX);
      take("M.MN.", h.MMN);
      take("Q.MX.", h.QMX);
      take("Q.MN.", h.QMN);
      keep(sp.hypotheses, std::move(h), MAXHIP, i_);
      skipBlank();
    }
    keep(s.hyperService, std::move(sp), MAXVANOS, i_);
    skipBlank();
  }
}

void ReportParser::reactions() {
  Stage& s = needStage("REACCIONES EN LOS APOYOS");
  lastBlock_ = "REACCIONES EN LOS APOYOS";
  s.reactionsPresent = true;
  ++i_;
  while (!atEnd() && (isRule(cur(), '*') || isRule(cur(), '=') || startsWith(cur(), "HIPOTESIS   APOYO"))) ++i_;
  while (!atEnd()) {
    const auto f = cutFields(cur(), 0, {5, 5, 5, 7, 13, 7, 13, 7, 13});
    if (cur().empty() || !isInt(f[0]) || !isInt(f[2])) break;
    ReactionRow r;
    r.hypothesis = hypothesis(f[0], i_);
    r.support = integer(f[2], i_);
    r.loads = num(f[4], i_);
    r.prestress = num(f[6], i_);
    r.total = num(f[8], i_);
    keep(s.reactions, std::move(r), MAXHIP * MAXAPOYOS, i_);
    ++i_;
  }
}

void ReportParser::stressSpans(std::vector<StressSpan>& out) {
  while (true) {
    const size_t k = peekNonBlank();
    if (k >= lines_.size() || !startsWith(line(k), "VANO") || !isRule(line(k + 1), '-')) break;
    i_ = k;
    StressSpan sp;
    sp.span = integer(cutFields(cur(), 4, {3})[0], i_);
    i_ += 2;
    labelledRow("SIG SUP.INS. ", 13, 8, sp.SUPINS);
    labelledRow("SIG INF.INS. ", 13, 8, sp.INFINS);
    labelledRow("SIG SUP.DIF. ", 13, 8, sp.SUPDIF);
    labelledRow("SIG INF.DIF. ", 13, 8, sp.INFDIF);
    keep(out, std::move(sp), MAXVANOS, i_);
  }
}

void ReportParser::stresses() {
  Stage& s = needStage("TENSIONES A CORTO Y LARGO PLAZO");
  lastBlock_ = "TENSIONES A CORTO Y LARGO PLAZO";
  s.stressesPresent = true;
  // The block is kept only after its spans have been read, when `i_` is already far below, so the
  // heading's line is remembered for a message about too many hypotheses.
  const size_t start = i_;
  ++i_;
  StressHypothesis h;
  if (startsWith(cur(), "HIPOTESIS DE CARGA NUMERO")) {
    h.hypothesis = hypothesis(cutFields(cur(), 25, {6})[0], i_);
    ++i_;
  }
  if (isRule(cur(), '=')) ++i_;
  while (true) {
    const size_t k = peekNonBlank();
    if (k >= lines_.size()) break;
    const std::string_view t = line(k);
    const bool maxima = t == "TENSIONES DEBIDAS A MOMENTOS MAXIMOS";
    if (!maxima && t != "TENSIONES DEBIDAS A MOMENTOS MINIMOS") break;
    i_ = k + 1;
    if (isRule(cur(), '*')) ++i_;
    // Maxima and minima have the same layout, and the line above decides which list is filled.
    // Either part may be absent.
    stressSpans(maxima ? h.maxima : h.minima);
  }
  keep(s.stresses, std::move(h), MAXHIP, start);
}

void ReportParser::check() {
  Stage& s = needStage("SE HA SUPERADO LA TENSION MAXIMA DE");
  ++i_;
  const bool tension = startsWith(cur(), "TRACCION");
  // The heading is the same for both checks and breaks off before saying which, so the second line
  // decides. With neither word there no check is marked as present, and `run` goes on from this
  // line.
  if (!tension && !startsWith(cur(), "COMPRESION")) return;
  lastBlock_ = tension ? "SE HA SUPERADO LA TENSION MAXIMA DE TRACCION"
                       : "SE HA SUPERADO LA TENSION MAXIMA DE COMPRESION";
  StressCheck& c = tension ? s.tensionCheck : s.compressionCheck;
  c.present = true;
  ++i_;
  skipBlank();
  // "NINGUNO" is the printed statement that no point exceeds the limit. It is kept apart from an
  // empty list, which may also come from a text cut short after the heading.
  if (cur() == "NINGUNO") {
    c.none = true;
    ++i_;
    return;
  }
  while (!atEnd() && startsWith(cur(), "HIPOTESIS DE CARGA")) {
    const auto f = cutFields(cur(), 0, {18, 3, 2, 4, 3, 7, 3, 7, 10});
    // The row prints neither the fibre nor the term of the stress. They are worked out in
    // `finish`, once the stress tables and the limits of the stage are known.
    Exceedance e;
    e.tension = tension;
    e.hypothesis = hypothesis(f[1], i_);
    e.span = integer(f[4], i_);
    e.section = integer(f[6], i_);
    e.stress = num(f[8], i_);
    keep(c.rows, std::move(e), 4 * kSectionValues, i_);
    ++i_;
  }
}

void ReportParser::deflections() {
  Stage& s = needStage("DEFORMADA DE LA ESTRUCTURA");
  lastBlock_ = "DEFORMADA DE LA ESTRUCTURA";
  s.deflections.present = true;
  ++i_;
  while (!atEnd() && (isRule(cur(), '=') || startsWith(cur(), "VANO SECCION"))) ++i_;
  while (!atEnd()) {
    if (isRule(cur(), '_')) {
      ++i_;
      continue;
    }
    const auto f = cutFields(cur(), 0, {3, 6, 4, 10, 3, 10, 3, 10, 3, 10, 3, 10, 3, 10});
    if (cur().empty() || !isInt(f[0]) || !isInt(f[1])) break;
    DeflectionRow r;
    r.span = integer(f[0], i_);
    r.section = integer(f[1], i_);
    Number* v[] = {&r.PESOPROPIO, &r.PPCM, &r.PRETINICIAL, &r.PPPR, &r.PPCMPR, &r.DIFERIDA};
    // Values and separators alternate, so the six values are the odd fields 3, 5, 7, 9, 11 and 13.
    for (size_t q = 0; q < 6; ++q) *v[q] = num(f[3 + 2 * q], i_);
    keep(s.deflections.rows, std::move(r), MAXVANOS * MAXSECC, i_);
    ++i_;
  }
}

void ReportParser::design() {
  Stage& s = needStage("ESFUERZOS DE CALCULO PARA COMPROBACION Y");
  lastBlock_ = "ESFUERZOS DE CALCULO PARA COMPROBACION Y DIMENSIONAMIENTO";
  s.design.present = true;
  ++i_;
  while (!atEnd() && (startsWith(cur(), "DIMENSIONAMIENTO") || isRule(cur(), '='))) ++i_;
  while (true) {
    const size_t k = peekNonBlank();
    if (k >= lines_.size() || !startsWith(line(k), "VANO") || !startsWith(line(k + 1), "Md POS")) break;
    i_ = k;
    DesignSpan sp;
    sp.span = integer(cutFields(cur(), 4, {2})[0], i_);
    ++i_;
    // The values start right after the six characters of the label, with no blank guaranteed: "Md
    // NEG-1324.49" holds the eight-character value "-1324.49". Splitting at blanks would lose it.
    labelledRow("Md POS", 6, 8, sp.MdPOS);
    labelledRow("Md NEG", 6, 8, sp.MdNEG);
    labelledRow("Qd POS", 6, 8, sp.QdPOS);
    labelledRow("Qd NEG", 6, 8, sp.QdNEG);
    keep(s.design.spans, std::move(sp), MAXVANOS, i_);
  }
}

void ReportParser::pivot() {
  PivotMessage p;
  ++i_;
  const std::string_view dof = cur();
  if (const size_t e = dof.find('='); e != std::string_view::npos) {
    p.dof = integer(dof.substr(e + 1), i_);
    ++i_;
  }
  const std::string_view diag = cur();
  if (const size_t e = diag.find('='); e != std::string_view::npos) {
    p.diagonal = num(diag.substr(e + 1), i_);
    ++i_;
  }
  // The lines of the message are consumed in any case, but the result is kept only if a stage is
  // open, since there is nowhere else to put it.
  if (stage_ != nullptr) keep(stage_->pivots, std::move(p), MAXFASES * MAXCASOS * MAXREDUND, i_);
}

void ReportParser::errorTail() {
  const size_t at = i_;
  ++i_;
  std::string text;
  // The cause of the error is taken from the next line with text. If the report ends at the error
  // line, whatever follows its colon is used, or the whole line when it has none.
  const size_t k = peekNonBlank();
  if (k < lines_.size()) {
    text = std::string(trim(line(k)));
    i_ = k + 1;
  } else {
    const std::string_view t = trim(line(at));
    const size_t colon = t.find(':');
    text = colon == std::string_view::npos ? std::string(t) : std::string(trim(t.substr(colon + 1)));
  }
  // A recorded error also keeps `finish` from reporting the report as incomplete, since the error
  // already explains why it ends early.
  m_.runError = text;
  msg_.add(lineNo(at), "el cálculo se detuvo con un error: " + text);
}

// Limits of a stage, as the engine's checks take them.
StressLimits limitsOf(const Deck& d, bool final) {
  StressLimits l;
  const Materials& mt = d.materials;
  // Without both strengths no limit can be worked out, and the function returns before setting
  // `known`; users must test it before they compare stresses.
  if (!mt.present || !mt.FCK.ok() || !mt.FCT.ok()) return l;
  l.known = true;
  const float fck = static_cast<float>(mt.FCK.value), fct = static_cast<float>(mt.FCT.value);
  if (!final) {
    // During construction no tension is allowed in the short term and up to fct in the long term.
    // In the final situation both terms share one limit: 0 for class 1, fct otherwise.
    l.tensionShort = 0.0;
    l.tensionLong = fct;
  } else if (d.CLASE == 1) {
    l.tensionShort = l.tensionLong = 0.0;
  } else {
    l.tensionShort = l.tensionLong = fct;
  }
  l.compressionLong = -0.6 * static_cast<double>(fck);
  // The float factor is 0.65/0.84 rounded, the reduction of strength at transfer. With FCK = 4000
  // the long-term limit is -0.6 × 4000 = -2400 and the short-term one during construction about
  // -1857.14. Compression is negative, so a stress exceeds the limit when it is below it.
  l.compressionShort = final ? l.compressionLong
                             : -0.6 * static_cast<double>(0.77380955f) * static_cast<double>(fck);
  return l;
}

// Runs once after the last line read, because its steps join blocks that lie apart: span lengths
// from the segments, limits from the materials, fibres and terms from the stress tables. The
// limits must be set before `inferExceedanceDetails`, which works from them. The last step decides
// whether the report reached its end.
void ReportParser::finish() {
  // A span of 100 m or more prints its length as asterisks; the end of its last
  // segment, printed with more room, stands for it until a table gives it.
  for (Span& sp : m_.deck.spans) {
    if (sp.LUZ.ok()) continue;
    for (const Segment& sg : m_.deck.segments)
      if (sg.span == sp.number && sg.segment == sp.NTRAMOS) sp.LUZ = sg.xEnd;
  }
  const Deck& d = m_.deck;
  for (Stage& s : m_.stages) {
    s.limits = limitsOf(d, s.final);
    if (d.CLASE != 0) inferExceedanceDetails(s);
  }
  if (m_.runError) return;
  const int lastLine = static_cast<int>(lines_.size());
  auto incomplete = [&](const std::string& what) {
    msg_.add(lastLine, "el informe termina antes del final del cálculo (" + what + "; último bloque leído: «" +
                           lastBlock_ + "»)");
  };
  // Option 1 ends with the section types, so no stage is expected. NTIPOS > 0 together with the
  // count also ensures that `back()` has an element to return.
  if (d.OPCION == 1) {
    if (d.NTIPOS > 0 && static_cast<int>(d.sectionTypes.size()) >= d.NTIPOS &&
        d.sectionTypes.back().REND.ok()) {
      m_.complete = true;
    } else {
      incomplete("faltan secciones tipo");
    }
    return;
  }
  const Stage* last = m_.stages.empty() ? nullptr : &m_.stages.back();
  if (last == nullptr || !last->final) {
    incomplete("falta la situación final");
    return;
  }
  const int values = rowValues();
  auto fullRow = [&](const Row& r) { return values == 0 || static_cast<int>(r.size()) == values; };
  // For a prestressed deck option 2 ends with the table of required anchorage forces. With a zero
  // thermal gradient three hypotheses are enough; otherwise, or when the gradient was not read,
  // six rows are asked for. The last force must be readable too, which catches a row cut in half.
  if (d.CLASE != 0 && d.OPCION == 2) {
    const int nhip = d.actions.GRADT.ok() && d.actions.GRADT.value == 0.0 ? 3 : 6;
    if (static_cast<int>(last->requiredAnchorage.size()) >= nhip && last->requiredAnchorage.back().PMINIMO.ok())
      m_.complete = true;
    else
      incomplete("tabla de fuerza necesaria en anclajes incompleta");
    return;
  }
  // The other runs end with the design forces, whose last printed row is Qd NEG of the last span,
  // so that row being whole shows that nothing was cut off. With NSCON = 21 it must have 5 values;
  // with NSCON unknown any number but zero will do. The test for an empty list comes before the
  // uses of `back()`, because NVANOS may be 0.
  if (last->design.present && static_cast<int>(last->design.spans.size()) >= d.NVANOS &&
      !last->design.spans.empty() && fullRow(last->design.spans.back().QdNEG) &&
      !last->design.spans.back().QdNEG.empty()) {
    m_.complete = true;
  } else {
    incomplete("esfuerzos de cálculo de la situación final incompletos");
  }
}

}  // namespace

void readReport(std::string_view text, const std::string& fileName, Model& model) {
  // The parser keeps views into this string, so it must be a named variable that lives until `run`
  // returns; passing the converted text directly as a temporary would leave the parser's lines
  // dangling in any later use.
  const std::string utf8 = cp1252ToUtf8(text);
  ReportParser(utf8, fileName, model).run();
}

}  // namespace kavor::modelo
