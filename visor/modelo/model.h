// The results model of one run of kavor2: what its report kavor.res and its side
// tables (GEOM.TXT, MOMENTAC.TXT, TRAZADO.TXT, HIPRET.TXT, PERDIDAS.TXT, FALLO.TXT)
// hold, read back into plain structures that the viewer, the PDF report, the JSON
// writer and kavor-resumen share. Standard library only.
//
// Conventions, those of the engine's report:
// - Units are the report's: m, T, T·m, T/m2; deflections in m (upward positive);
//   MOMENTAC.TXT and PERDIDAS.TXT keep their values multiplied by 10 (kN·m, kN) as the
//   file holds them.
// - Spans, control sections, hypotheses, supports and stages are numbered from 1, as
//   printed. The final situation is stage NETAPAS+1.
// - The report's tables along a span print every fifth control section: a `Row` holds
//   those values in order, value k (from 0) belonging to control section 5k+1
//   (`rowSection`). Rows with fewer values than 11 are the spans with fewer sections.
// - Every number keeps the text the file printed (`Number::text`), so that a writer
//   can give back the digits of the file instead of a re-rendered float; a field full
//   of asterisks (a value that did not fit) is kept as such, with no value.
// - A block the report does not hold in a stage (its option or the deck class skips
//   it, or the report ends before it) is left empty and its `present` flag false.
//
// Everything here is only ever added to: fields and structures are not renamed or
// removed, so that code written against the first version keeps building.
#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kavor::modelo {

// One numeric field of the report or of a table.
struct Number {
  std::string text;     // the field's characters without the blanks around them;
                        // empty when the field was absent; all '*' when it overflowed
  double value = std::nan("");  // the value the text denotes; NaN when none

  bool ok() const { return !std::isnan(value); }
  bool overflow() const { return !text.empty() && text.front() == '*'; }
};

// Values at control sections 1, 6, 11, ... of one span.
using Row = std::vector<Number>;
constexpr int rowSection(int k) { return 5 * k + 1; }

// ---------------------------------------------------------------- the deck

struct Span {
  int number = 0;
  Number LUZ;         // span length, m ("LUZ")
  int NTRAMOS = 0;    // number of segments ("NUM. DE TRAMOS DEL VANO")
};

// One row of the segment table ("VANO  TRAMO   X-INICIAL    X-FINAL  TIPO SECCION").
struct Segment {
  int span = 0, segment = 0;
  Number xStart, xEnd;  // local abscissae, m
  int type = 0;         // section type ("TIPO SECCION")
};

// One row of "PROCESO CONSTRUCTIVO": a simultaneous phase of a construction stage.
struct Phase {
  int stage = 0, phase = 0;
  Number XIFASE, XFFASE;  // global abscissae where the phase starts and ends, m
};

// One block of "CARACTERISTICAS MECANICAS DE LAS SECCIONES TIPO".
struct SectionType {
  int number = 0;
  Number AREA, INERCIA, VSUP, VINF, CANTO, RGIRO, REND;  // m2, m4, m, m (negative), m, m, -
};

// "CARACTERISTICAS DE LOS MATERIALES".
struct Materials {
  bool present = false;
  // concrete: characteristic and tensile strength (T/m2), modulus (T/m2), final
  // shrinkage, creep coefficient
  Number FCK, FCT, EMOD, RETRAC, FLUENC;
  Number FYK;  // passive steel yield stress, T/m2
  // prestressing steel: yield and tensile strength (T/m2), final relaxation, tensioning
  // factor (stress/FPMAX), area of one tendon as printed (cm2)
  Number FPY, FPMAX, RELAJ, FTESADO, tendonAreaCm2;
  Number GAMMAC, GAMMAP, GPFAV, GPDESF;  // partial factors
};

// "ACCIONES SOBRE LA ESTRUCTURA".
struct Actions {
  bool present = false;
  Number specificWeight;  // "PESO PROPIO (P.ESPECIFICO, T/m3)", always 2.5
  Number CMUERTA;         // dead load, T/m
  Number GRADT;           // thermal gradient, degrees
  Number COEFCOMB[3];     // combination coefficients; [1] is PSI1, [2] PSI2
  Number SOBREC;          // uniform live load, T/m2
  Number CARRO[3];        // axle loads, T
  Number CREPARTO;        // transverse distribution coefficient for bending
};

// The admissible stresses a stage's checks use (T/m2, tension positive, compression
// negative), worked out from FCK, FCT and CLASE as the engine does; short term applies
// to the "INS." stresses, long term to the "DIF." ones.
struct StressLimits {
  bool known = false;  // false when the materials are not in the report
  double tensionShort = 0, tensionLong = 0, compressionShort = 0, compressionLong = 0;
};

struct Deck {
  std::string title;  // the title line, UTF-8, without its trailing blanks
  // general data; 0 when the report does not give it
  int OPCION = 0, CLASE = 0, NVANOS = 0, NTIPOS = 0, NSCON = 0, NETAPAS = 0;
  bool reinforced = false;  // "PUENTE DE HORMIGON ARMADO" (CLASE 0)
  int TIPOPUENTE = 0;       // 1 road ("PUENTE DE CARRETERA"), 2 railway, 0 no line
  std::vector<Span> spans;
  std::vector<Segment> segments;
  std::vector<Phase> phases;
  std::vector<SectionType> sectionTypes;
  Materials materials;
  Actions actions;
  std::vector<int> ETVANO;  // stage completing each span, index span-1
                            // ("ETAPA EN LA QUE SE COMPLETA CADA VANO")

  // Local abscissa of control section s of span j, m; NaN when unknown.
  double abscissa(int span, int section) const;
  // Global abscissa (from the start of span 1) of the same section, m.
  double globalAbscissa(int span, int section) const;
};

// ---------------------------------------------------------------- one stage

// "DEFINICION GEOMETRICA DEL PRETENSADO": one listed tendon group.
struct TendonLayoutSpan {
  int span = 0;
  Number XINIC, EXORIG, EXMIN, EXFIN, XINF1, XMIN, XINF2, XFIN;  // m; levels from the top
};
struct TendonLayout {
  int listPosition = 0;  // "GRUPO DE TENDONES NUMERO"
  int group = 0;         // "NUMERACION GLOBAL"
  int ITESADO = 0;       // "IND.TESADO="
  std::vector<TendonLayoutSpan> spans;
};

// "FUERZA DE PRETENSADO": the layout of each group at every fifth section.
struct FrictionSpan {
  int span = 0;
  Row ABSCISA;  // local abscissa, m
  Row EXCENTR;  // eccentricity from the centroid, m, upward positive
  Row DFONDO;   // "D.FONDO": height of the tendon above the soffit, m
  Row FPRET;    // force ratio after friction
};
struct FrictionGroup {
  int group = 0;  // global number
  std::vector<FrictionSpan> spans;
};
struct Friction {
  bool present = false;
  Number MU, KROZ;
  std::vector<FrictionGroup> groups;
};

// "ENVOLVENTE DE ESFUERZOS DEL CARRO" and "... DE LA SOBRECARGA" (final situation).
struct EnvelopeSpan {
  int span = 0;
  Row MPOS, MNEG;  // T·m
  Row QPOS, QNEG;  // T
};
struct Envelope {
  bool present = false;
  std::vector<EnvelopeSpan> spans;
};

// "FUERZA DE PRETENSADO NECESARIA".
struct RequiredForceRow {
  int hypothesis = 0, span = 0, section = 0;
  Number PMINIMA, PERDDIF, PINST, PANCL;  // T
};
struct CrackWarning {  // "ATENCION: FISURACION PRODUCIDA POR EXCESO DE PRETENSADO"
  int hypothesis = 0, span = 0, section = 0;
};
struct RequiredForce {
  bool present = false;
  std::vector<RequiredForceRow> rows;
  std::vector<CrackWarning> warnings;
};

// "ESFUERZOS EN SERVICIO DEBIDO A ACCIONES EXTERIORES": one row per hypothesis and
// every fifth section.
struct ServiceRow {
  int hypothesis = 0;
  int section = 0;                              // 1, 6, 11, ... (not printed; by order)
  Number MOMMAX, MOMMIN, CORTMAX, CORTMIN;      // T·m, T
};
struct ServiceSpan {
  int span = 0;
  std::vector<ServiceRow> rows;
};
struct ServiceEfforts {
  bool present = false;
  std::vector<ServiceSpan> spans;
};

// "ESFUERZOS HIPERESTATICOS DE PRETENSADO INICIALES" / "... DIFERIDOS".
struct HyperstaticSpan {
  int span = 0;
  Row MOMHIP;   // T·m
  Row CORTHIP;  // T
};
struct Hyperstatic {
  bool present = false;
  std::vector<HyperstaticSpan> initial, deferred;
};

// "FUERZA DE PRETENSADO EN ANCLAJES NECESARIA EN CADA HIPOTESIS ...".
struct RequiredAnchorageRow {
  int hypothesis = 0, span = 0, section = 0;
  Number PMINIMO;  // T
};

// A tendon group's block of the adopted prestress ("FUERZA EN ANCLAJES ADOPTADA").
struct AdoptedForceRow {
  int span = 0, section = 0;
  Number DISTORIGEN;    // abscissa within the span, m
  Number FPRETINICIAL;  // force after friction, T
  Number FPRETFINAL;    // force after time-dependent losses, T
  Number FNEUTRAL;      // force with the elastic shortening of the concrete, T
};
struct AdoptedGroup {
  int group = 0;
  Number PANC;           // adopted anchorage force, T
  int NTEND = 0;         // "SE REQUIEREN n TENDONES"
  Number tendonAreaMm2;  // area of one tendon, mm2
  Number initialStress;  // "TENSION INICIAL", kp/mm2
  Number elongationMm;   // "ALARGAMIENTO DURANTE EL TESADO", mm
  std::vector<AdoptedForceRow> rows;
};

// "ESFUERZOS EN SERVICIO INCLUYENDO HIPERESTATICOS DE PRETENSADO".
struct HyperServiceRows {
  int hypothesis = 0;
  Row MMX, MMN;  // "M.MX.", "M.MN.", T·m
  Row QMX, QMN;  // "Q.MX.", "Q.MN.", T
};
struct HyperServiceSpan {
  int span = 0;
  std::vector<HyperServiceRows> hypotheses;
};

// "REACCIONES EN LOS APOYOS".
struct ReactionRow {
  int hypothesis = 0, support = 0;
  Number loads;      // "REACCION CARGAS", T
  Number prestress;  // "RHIP. PRETENSADO", T
  Number total;      // "REACCION TOTAL", T
};

// "TENSIONES A CORTO Y LARGO PLAZO" of one hypothesis, T/m2, tension positive.
struct StressSpan {
  int span = 0;
  Row SUPINS, INFINS;  // top / bottom fibre, short term ("SIG SUP.INS.", "SIG INF.INS.")
  Row SUPDIF, INFDIF;  // top / bottom fibre, long term ("SIG SUP.DIF.", "SIG INF.DIF.")
};
struct StressHypothesis {
  int hypothesis = 0;
  std::vector<StressSpan> maxima;  // "TENSIONES DEBIDAS A MOMENTOS MAXIMOS"
  std::vector<StressSpan> minima;  // "TENSIONES DEBIDAS A MOMENTOS MINIMOS"
};

enum class Fibre { top, bottom };
enum class Term { shortTerm, longTerm };

// A row of "SE HA SUPERADO LA TENSION MAXIMA DE ... EN LOS SIGUIENTES PUNTOS".
// The report prints neither the fibre nor the term; they are known when only one of
// the four checked stresses of the section can be the one listed (by the printed
// stress tables and by the limits), and left empty otherwise.
struct Exceedance {
  int hypothesis = 0, span = 0, section = 0;
  bool tension = true;  // tension list ("traccion") or compression list
  Number stress;        // "TENSION", T/m2
  std::optional<Fibre> fibre;
  std::optional<Term> term;
  std::optional<double> limit;  // the limit passed, T/m2, when the term is known
};
struct StressCheck {
  bool present = false;  // the list's heading was read
  bool none = false;     // "NINGUNO"
  std::vector<Exceedance> rows;
};

// "DEFORMADA DE LA ESTRUCTURA": rows of the spans completed by the stage, m.
struct DeflectionRow {
  int span = 0, section = 0;
  Number PESOPROPIO;  // "PESO PROPIO"
  Number PPCM;        // "P.P+C.MUERTA"
  Number PRETINICIAL; // "PRET.INICIAL"
  Number PPPR;        // "P.P+PR.INIC."
  Number PPCMPR;      // "P.P+C.M+PR.INIC."
  Number DIFERIDA;    // "FLECHA DIFERIDA"
};
struct Deflections {
  bool present = false;
  std::vector<DeflectionRow> rows;
};

// "ESFUERZOS DE CALCULO PARA COMPROBACION Y DIMENSIONAMIENTO DE LA SECCION EN ROTURA".
struct DesignSpan {
  int span = 0;
  Row MdPOS, MdNEG;  // T·m
  Row QdPOS, QdNEG;  // T
};
struct DesignEfforts {
  bool present = false;
  std::vector<DesignSpan> spans;
};

// "***NON POSITIVE STIFFNESS MATRIX**".
struct PivotMessage {
  int dof = 0;
  Number diagonal;
};

// Everything the report prints for one stage slot, in report order.
struct Stage {
  int number = 0;            // 1..NETAPAS; NETAPAS+1 for the final situation
  bool final = false;        // "SITUACION FINAL DE LA ESTRUCTURA"
  int firstLine = 0;         // line of kavor.res where the stage header starts
  bool layoutPresent = false;
  std::vector<TendonLayout> layout;
  Friction friction;
  Envelope vehicle;          // final situation only
  Envelope uniformLoad;      // final situation only
  RequiredForce requiredForce;
  ServiceEfforts service;
  Hyperstatic hyperstatic;
  bool requiredAnchoragePresent = false;
  std::vector<RequiredAnchorageRow> requiredAnchorage;
  bool adoptedPresent = false;  // the line "1" that opens the adopted prestress
  std::vector<AdoptedGroup> adopted;
  bool hyperServicePresent = false;
  std::vector<HyperServiceSpan> hyperService;
  bool reactionsPresent = false;
  std::vector<ReactionRow> reactions;
  bool stressesPresent = false;
  std::vector<StressHypothesis> stresses;
  StressCheck tensionCheck, compressionCheck;
  Deflections deflections;
  DesignEfforts design;
  std::vector<PivotMessage> pivots;
  StressLimits limits;
  // Verdicts of FALLO.TXT for this stage (0 none over, -1 some over), when the table
  // holds them.
  std::optional<int> falloTension, falloCompression;
};

// ---------------------------------------------------------------- the tables

struct GeomRow {  // GEOM.TXT
  int span = 0, section = 0;
  Number AREA, INERCIA, VSUP, VINF;  // m2, m4, m, m (VINF printed positive)
};
struct MomentacRow {  // MOMENTAC.TXT, T·m x 10
  int span = 0, section = 0;
  Number PP, CM, T, SCpos, SCneg, CarroPos, CarroNeg;  // "PP","CM","T","SC+","SC-","Carro+","Carro-"
};
struct Momentac {
  Number PSI1, PSI2;
  int NVANOS = 0;
  std::vector<Number> LUZ;
  int NSECC = 0;
  std::vector<MomentacRow> rows;
};
struct TrazadoRow {  // TRAZADO.TXT: eccentricity of group 1, one block per hypothesis
  int block = 0;     // 1..NHIP
  int span = 0, section = 0;
  Number TRAZADO;    // m
};
struct HipretRow {  // HIPRET.TXT
  int span = 0, section = 0;
  Number MOMHIPINI;  // initial hyperstatic moment of group 1 per unit force
};
struct PerdidasRow {  // PERDIDAS.TXT, forces in T x 10
  int span = 0, section = 0;
  Number ABCISA, PANC, PINI, PINF;
};

// A side table: `expected` when the run's option writes it, `present` when it was
// found and read (rows kept as far as they could be read).
struct TableState {
  bool expected = false;
  bool present = false;
  std::string path;  // the file read
};

struct Tables {
  TableState geomState, momentacState, trazadoState, hipretState, perdidasState, falloState;
  std::vector<GeomRow> geom;
  Momentac momentac;
  std::vector<TrazadoRow> trazado;
  std::vector<HipretRow> hipret;
  std::vector<PerdidasRow> perdidas;
  std::vector<int> fallo;  // the lines of FALLO.TXT, 0 or -1
};

// ---------------------------------------------------------------- every section

// SECCIONES.TXT, which `kavor2 --completo` writes beside the specified files: the
// results of every stage slot at every control section of every span, where the report
// prints every fifth section only. A header line of column names, then one line per
// stage slot, span and control section, in that order; blank-separated values; "-"
// where a quantity does not exist in that stage slot (docs/secciones.md lists every
// column, its unit and its sign).
//
// How a diagram gets its points: a diagram along the deck takes every control section
// from here when `Model::sections.present` (`along`, one point per section of every
// span in order, those holding "-" left out), and otherwise the report's rows, every
// fifth section (`rowSection`), and says on the chart that it is drawn at the report's
// sections. The value at a section the report prints, rounded to the report's format,
// gives the report's digits: both come from the same single-precision number.
//
// Each value is the engine's single-precision number exactly (the file carries enough
// digits to give it back); NaN where the file holds "-".
struct SectionLine {
  int stage = 0, span = 0, section = 0;  // ETAPA, VANO, SECCION
};
struct SectionPoint {
  int span = 0, section = 0;
  double x = 0;       // global abscissa, m (column X)
  float value = 0;    // the column's value at the section
};
struct SectionResults {
  bool present = false;  // read and usable: the lines below hold the run's values
  bool stale = false;    // the folder's file is older than its kavor.res (not read)
  std::string path;      // the file read; for a private run of the engine, the folder's
                         // kavor.res it matched
  bool privateRun = false;  // made by the viewer's own run of the engine, not the folder's
  std::vector<std::string> columns;  // the header's names, in file order
  std::vector<SectionLine> lines;    // in file order
  std::vector<float> values;         // lines.size() x columns.size(), line after line

  // The index of a column, or -1 when the file has none of that name.
  int column(std::string_view name) const;
  // The value of line `line` in column `column` (indices as above).
  float at(std::size_t line, int column) const { return values[line * columns.size() + column]; }
  // The value of a column at one section of one stage slot; NaN when none.
  float value(int stage, int span, int section, std::string_view column) const;
  // The column along the deck in one stage slot: every control section of every span in
  // order, with its global abscissa; sections holding "-" left out. Empty when the file
  // has no such column or no line of the stage.
  std::vector<SectionPoint> along(int stage, std::string_view column) const;
  // The same for one span only.
  std::vector<SectionPoint> alongSpan(int stage, int span, std::string_view column) const;
  // The stage slots the file holds lines for, in order.
  std::vector<int> stages() const;
};

// ---------------------------------------------------------------- the run

// A problem met while reading: the file and its line (1-based; 0 when it concerns
// the whole file), and what was expected and found, in Spanish.
struct Message {
  std::string file;
  int line = 0;
  std::string text;
};

// A file of the folder that was read, with the device and inode it had when read: a
// writer tells by them that a name it is given (another spelling, a link, a path
// through "..") reaches one of the inputs.
struct InputFile {
  std::string path;
  std::uint64_t device = 0, inode = 0;
};

struct Model {
  std::string folder;      // the run folder
  std::string reportPath;  // the kavor.res read; empty when none
  bool reportRead = false; // a report was found and recognised as one
  bool complete = false;   // the report runs to the end of the last stage slot
  std::optional<std::string> runError;  // the message of an engine error tail
  Deck deck;
  std::vector<Stage> stages;  // in run order
  Tables tables;
  std::vector<Message> messages;
  std::vector<InputFile> inputs;  // the report and the tables read
  // The results at every control section (SECCIONES.TXT), when there are any.
  SectionResults sections;

  // The stage of the given number, or null.
  const Stage* stage(int number) const;
};

// The largest deflection of the run by magnitude: any column of any stage's deflection
// table, with where it is; `column` names the column in Spanish ("peso propio", …).
struct LargestDeflection {
  const Stage* stage = nullptr;
  const DeflectionRow* row = nullptr;
  const Number* value = nullptr;
  const char* column = "";
};
std::optional<LargestDeflection> largestDeflection(const Model& model);

}  // namespace kavor::modelo
