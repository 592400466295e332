// The records of kavor.dat: their names, their fields in order and the checks made
// as each is read, into plain values. The engine reads its deck through these
// functions and copies the values into its store; the deck model reads a whole file
// through the same ones, so that both give the same message for the same fault.
//
// Every check that keeps a count or an index inside the tables of the store, or a
// value the analysis divides by positive, is made here, as soon as its record is read.
// A reader that keeps its errors (FreeFormatReader::keepErrors) reads on past an error
// where the structure of the file allows it; one on a count, or on a value that decides
// which records follow, is thrown in any case.
#pragma once

#include <string>
#include <vector>

#include "engine/format/free_reader.h"
#include "engine/prestress/tendon_profile.h"
#include "engine/store/limits.h"

namespace kavor {

// The kinds of record, in the order of the file, with the numbers that tell records of
// one kind apart (RecordTrace::index1..3): the span for the segment records; the stage
// and the phase for a phase; the section type; the stage slot for the tendon records,
// then the group's position in the slot's list and, for a layout, the span.
enum class RecordKind {
  None = 0,
  Title,
  General,
  Spans,
  SegmentCount,
  SegmentTypes,
  SegmentEnds,
  PhaseCounts,
  Phase,
  SectionType,
  Concrete,
  PassiveSteel,
  PrestressingSteel,
  Friction,
  Actions,
  Combination,
  GroupCount,
  GroupHeader,
  GroupLayout,
  AdoptedForces,
};

// Record 2.
struct GeneralData {
  int OPCION = 0, CLASE = 0, TIPOPUENTE = 0, NVANOS = 0, NTIPOS = 0, NSCON = 0, NETAPAS = 0;
  bool operator==(const GeneralData&) const = default;
};

// Records 3 and 4 of one span: its length and its segments, each with its section type
// and its end (local abscissa). With one section type the file has no segment records
// and the span is one segment of type 1 ending at its length (`segmentsRead` false).
struct SpanData {
  float LUZ = 0.0f;
  int NTRAMOS = 0;
  std::vector<int> ITIPO;      // per segment, 1-based in the names, 0-based here
  std::vector<float> XTRAMO;   // per segment
  bool segmentsRead = false;
  bool operator==(const SpanData&) const = default;
};

// Records 5 and 6: the phases of one construction stage (global abscissae).
struct PhaseData {
  float XIFASE = 0.0f, XFFASE = 0.0f;
  bool operator==(const PhaseData&) const = default;
};
struct StageData {
  int NFASES = 0;
  std::vector<PhaseData> phases;
  bool operator==(const StageData&) const = default;
};

// Record 7 of one section type.
struct SectionTypeData {
  float AREA = 0.0f, INERCIA = 0.0f, VSUP = 0.0f, VINF = 0.0f, ANCHO = 0.0f, VALOR6 = 0.0f;
  bool operator==(const SectionTypeData&) const = default;
};

// Records 8 to 11. AREATENDON is the area of one tendon as typed, cm2.
struct MaterialsData {
  float EMOD = 0.0f, FCK = 0.0f, FCT = 0.0f, RETRAC = 0.0f, FLUENC = 0.0f, GAMMAC = 0.0f;
  float FYK = 0.0f, GAMMAS = 0.0f;
  float FPY = 0.0f, FPMAX = 0.0f, GAMMAP = 0.0f, RELAJ = 0.0f, FTESADO = 0.0f, AREATENDON = 0.0f;
  float MU = 0.0f, KROZ = 0.0f, GPFAV = 0.0f, GPDESF = 0.0f;
  bool operator==(const MaterialsData&) const = default;
};

// Records 12 and 13.
struct ActionsData {
  float CMUERTA = 0.0f, GRADT = 0.0f, SOBREC = 0.0f;
  float CARRO[3] = {0.0f, 0.0f, 0.0f};
  float CREPARTO = 0.0f;
  float COEFCOMB[3] = {0.0f, 0.0f, 0.0f};
  bool operator==(const ActionsData&) const = default;
};

// One tendon group listed in a stage slot's block: its header (global number, first
// and last span, tensioning indicator) and one layout per covered span,
// spans[j - VANOINI] for span j.
struct TendonGroupData {
  int number = 0, VANOINI = 0, VANOFIN = 0, ITESADO = 0;
  std::vector<SpanLayout> spans;
  bool operator==(const TendonGroupData&) const = default;
};

// The layout that group `group` holds over span `span` before a record gives it new
// values: a record ended early by a slash leaves the fields it does not reach as they
// were, and a group listed again in a later stage slot keeps its earlier layout.
using EarlierLayout = SpanLayout (*)(const void* context, int span, int group);

// Records 1 to 7, in order. The section-type records need NTIPOS only.
std::string readTitleRecord(FreeFormatReader& dat);
void readGeneralRecord(FreeFormatReader& dat, GeneralData& general);
void readSpanRecords(FreeFormatReader& dat, const GeneralData& general, std::vector<SpanData>& spans);
void readProcessRecords(FreeFormatReader& dat, const GeneralData& general, std::vector<StageData>& stages);
void readSectionTypeRecords(FreeFormatReader& dat, const GeneralData& general,
                            std::vector<SectionTypeData>& types);

// Records 8 to 11, then 12 and 13.
void readMaterialRecords(FreeFormatReader& dat, MaterialsData& materials);
void readActionRecords(FreeFormatReader& dat, ActionsData& actions);

// The tendon block of stage slot `slot` (records T1, T2, T3). `earlier` gives the
// layout a group holds before this block (with `context`); a group listed twice in the
// block sees its first listing.
void readTendonBlock(FreeFormatReader& dat, int slot, int NVANOS, EarlierLayout earlier,
                     const void* context, std::vector<TendonGroupData>& groups);

// Option 4: the adopted anchorage force of every group of the slot's list (`groups`,
// their global numbers in list order), with the number of tendons each one gives
// (NTEND) for the force of one tendon `oneTendonForce` = FTESADO·ATENDON·FPMAX.
void readAdoptedForceRecord(FreeFormatReader& dat, int slot, const std::vector<int>& groups,
                            float oneTendonForce, std::vector<float>& PANC, std::vector<int>& NTEND);

// The force of one tendon, as the engine stores it: ATENDON = AREATENDON/10000 (m2).
float oneTendonForce(const MaterialsData& materials);

// Tendons for an anchorage force: the whole number of tendon forces it holds plus one,
// so an exact multiple still gets one more tendon. False when the quotient is not a
// finite number that an int can hold (no tendon force, or no finite required force).
bool tendonCount(float force, float oneTendonForce, int& count);

}  // namespace kavor
