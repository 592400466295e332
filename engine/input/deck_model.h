// The deck model: a whole kavor.dat read into its structure without computing
// anything, through the same record descriptions and the same reader as the engine, so
// that every message is the one the engine would stop with. It keeps the records in
// their order, with their lines and the text of every value as typed, and writes a
// model back as a canonical deck.
//
// The reading goes on past an error wherever the structure of the file allows it (a
// bad value in a field that decides no structure, a value out of its range) and keeps
// every such error; an error on a count, a span number or the end of the file stops it,
// as the rest of the file cannot be read.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/format/free_reader.h"
#include "engine/input/deck_records.h"

namespace kavor {

// One field of a record as the file holds it.
struct DeckValue {
  std::string name;   // as the messages give it: "LUZ(2)", "XINIC", "PANC(3)"
  std::string text;   // as typed; a repeat count "3*0.5" gives "0.5"; empty when unread
  int line = 0;       // the line of the value, 0 when the record gave it none
  bool integer = false;
  RecordTrace::State state = RecordTrace::State::Unread;  // Refused: a bad value, reported
};

// One record, in the order of the file.
struct DeckRecord {
  RecordKind kind = RecordKind::None;
  std::string name;   // as the messages give it: "tramos del vano 2"
  // The numbers that tell records of one kind apart (see RecordKind): span, stage and
  // phase, section type, or stage slot, position in the slot's list and span.
  int index1 = 0, index2 = 0, index3 = 0;
  int firstLine = 0;  // the line of its first value
  int lastLine = 0;   // its last line (the rest of that line is ignored)
  bool complete = true;  // false for the record where the reading stopped
  std::vector<DeckValue> values;
};

// The tendon block of one stage slot and, in option 4, its adopted forces.
struct StageSlotData {
  std::vector<TendonGroupData> groups;  // in the order of the slot's list
  bool forcesRead = false;              // option 4: the slot's force record was read
  std::vector<float> PANC;              // per listed group, T
  std::vector<int> NTEND;               // the tendons each force gives
  bool operator==(const StageSlotData&) const = default;
};

struct DeckModel {
  std::string fileName;
  std::string title;  // the first 80 characters of the first line, padded with blanks
  GeneralData general;
  std::vector<SpanData> spans;              // NVANOS spans
  std::vector<StageData> stages;            // NETAPAS stages
  std::vector<SectionTypeData> sectionTypes;  // NTIPOS types
  MaterialsData materials;
  ActionsData actions;
  std::vector<StageSlotData> slots;  // stage slots 1..NETAPAS+1 (the last: the final situation)

  // How far the reading got: each flag says that the part is whole (its values may
  // still hold errors that were reported and read past). A refused value is left 0; an
  // index out of its range (ITIPO) is kept as read, so check it before using it.
  bool titleRead = false, generalRead = false, spansRead = false, processRead = false,
       sectionTypesRead = false, materialsRead = false, actionsRead = false;

  std::vector<DeckRecord> records;  // every record read, in the order of the file

  // The same deck for the engine: every value and every flag equal (the file's name,
  // its records, lines and texts aside).
  bool sameValues(const DeckModel& other) const;

  // The global abscissa of the start and of the end of span i (1-based), summed in
  // single precision as the engine does (XORIG, XFINV).
  float spanStart(int i) const;
  float spanEnd(int i) const;
  // Whether the engine reads materials and actions (not in option 1) and tendon
  // blocks (a prestressed deck, CLASE not 0).
  bool readsMaterials() const { return general.OPCION != 1; }
  bool readsTendons() const { return readsMaterials() && general.CLASE != 0; }
};

struct DeckReading {
  DeckModel model;
  // Every error in the order found, each in the words the engine would stop with. When
  // `stopped`, the last one made the rest of the file unreadable.
  std::vector<InputProblem> errors;
  bool stopped = false;
  // The reader's own warnings (a comma between digits read as a separator).
  std::vector<std::string> warnings;
  int lastLineRead = 0;  // the last line the reading consumed
  int lineCount = 0;     // the lines of the file
};

// Reads `content` as the file `fileName` (the name is used in messages only).
DeckReading readDeck(const std::string& fileName, std::string content);

// The canonical deck of a model: one record a line, the values in their shortest form
// that reads back as the same value, and after them a comment naming the record and its
// fields ("! ...": what follows the last value of a record on its line is not read).
// The title line is padded to its 80 columns before its comment. The engine's outputs
// for it are those of the deck the model was read from. Writes the parts the model holds
// whole (the flags above), in the engine's order.
std::string writeCanonicalDeck(const DeckModel& model);

// The deck as typed with a comment naming the record and its fields at the end of the
// last line of every record read (the title padded to 80 columns first), and no other
// change: the engine reads the same values from it, line for line.
std::string annotateDeck(const DeckReading& reading, std::string_view content);

// The comment that names a record's fields, "! record: FIELD FIELD ...". Two indices
// are written "(2, 1)" so that no comma stands between digits.
std::string recordComment(const DeckRecord& record);

// The unit of a field of a record kind ("m", "T/m2", "cm2", ...), empty for counts,
// indices and factors without unit.
std::string_view fieldUnit(RecordKind kind, std::size_t field);

// The stage that completes each span (ETVANO, spans 1..NVANOS at [i - 1]; 0 when no
// stage does), worked out from the phases as the engine does: a span is complete once
// every control section lies in a phase, at the latest of their stages, and is not
// looked at again. Needs the spans and the process read.
std::vector<int> completionStages(const DeckModel& model);

// The local abscissa of control section s (1-based) of span i, as the engine computes it.
float controlSectionAbscissa(const DeckModel& model, int i, int s);

// The section type at local abscissa x of span i, as the engine gives it to a control
// section: the segment that ends at or after x (a joint goes to the segment that ends
// there); beyond the last end, `previous`.
int sectionTypeAt(const DeckModel& model, int i, float x, int previous);

// The lines of a file as the reader splits them (without their line ends).
std::vector<std::string_view> deckLines(std::string_view content);

}  // namespace kavor
