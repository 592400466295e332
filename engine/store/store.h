// The model store: every table that the steps of a run share. It is created
// zero-filled at the start of a run and lives to its end; each step reads what the
// previous steps left in it. Names are those of the report headings.
//
// The tables whose first index is the span hold their values in one area at the end of
// the store, laid out one after another by the extents of the deck once the run knows
// them (see table.h): a short deck's values fill the first pages of the area and the
// rest of it is never touched. The other tables, small, lie before it.
//
// Reals are single precision; a value is rounded to float whenever it is stored here.
#pragma once

#include <cstddef>
#include <tuple>
#include <utility>
#include <type_traits>

#include "engine/store/limits.h"
#include "engine/store/table.h"

namespace kavor {

template <int N> using RealT1 = Table1<float, N>;
template <int N1, int N2> using RealT2 = Table2<float, N1, N2>;
template <int N1, int N2, int N3> using RealT3 = Table3<float, N1, N2, N3>;
// (span, section, third index) tables of the sections the report shows alone.
template <int N3> using ShownRealT3 = ShownSectionTable3<float, N3>;
template <int N> using IntT1 = Table1<int, N>;
template <int N1, int N2> using IntT2 = Table2<int, N1, N2>;
// (span, row) tables whose rows per span are not the control sections.
template <int N2> using RealSpanT2 = SpanTable2<float, N2>;
template <int N2> using IntSpanT2 = SpanTable2<int, N2>;

// General data, spans and segments, section types, construction process, materials
// and actions: what kavor.dat describes.
struct InputTables {
  // DatosGenerales
  // First 80 bytes of the first line, padded with blanks. A plain array keeps the whole
  // store free of anything but zeros at start (see the engine's run).
  char TITULO[80] = {};
  int OPCION = 0, CLASE = 0, TIPOPUENTE = 0, NVANOS = 0, NTIPOS = 0, NSCON = 0, NETAPAS = 0;

  // Vano and its Tramo list
  RealT1<MAXVANOS> LUZ, XORIG, XFINV;
  IntT1<MAXVANOS> NTRAMOS, NSECC, ETVANO;
  IntSpanT2<MAXTRAMOS> ITIPO;
  RealSpanT2<MAXTRAMOS> XTRAMO;

  // SeccionTipo
  RealT1<MAXTIPOS> AREA, INERCIA, VSUP, VINF, ANCHO, VALOR6, RGIRO, REND, EI;

  // EtapaConstructiva and its Fase list (slot NETAPAS+1 is the final situation)
  IntT1<MAXSLOTS> NFASES;
  RealT2<MAXSLOTS, MAXFASES> XIFASE, XFFASE;

  // Materiales
  float EMOD = 0, FCK = 0, FCT = 0, RETRAC = 0, FLUENC = 0, GAMMAC = 0;
  float FYK = 0, GAMMAS = 0;
  float FPY = 0, FPMAX = 0, GAMMAP = 0, RELAJ = 0, FTESADO = 0;
  float AREATENDON = 0;  // area of one tendon as read, cm2 (echoed as such)
  float ATENDON = 0;     // the same in m2
  float MU = 0, KROZ = 0, GPFAV = 0, GPDESF = 0;

  // Acciones
  float CMUERTA = 0, GRADT = 0, SOBREC = 0, CREPARTO = 0;
  RealT1<3> CARRO;
  RealT1<3> COEFCOMB;
};

// Control sections of the discretised deck.
struct SectionTables {
  RealT2<MAXVANOS, MAXSECC> EISC, ASC, ISC, VSUPSC, VINFSC, RGSC;
  IntT2<MAXVANOS, MAXSECC> ETSEC;
};

// Load tables and the results per load case (the increment of the current stage).
struct LoadCaseTables {
  IntSpanT2<MAXCASOS> ICARGA, NCARGAS;
  RealSpanT2<MAXTRAMOSCARGA> XCA, XCB;
  RealT3<MAXVANOS, MAXTRAMOSCARGA, MAXCASOS> QCARGA;
  RealSpanT2<MAXCASOS> TGRADK;
  // Point loads of the vehicle positions: axles per span and case, local abscissae.
  IntSpanT2<MAXCASOS> NPUNT;
  RealT1<3> XPUNT;

  RealT3<MAXVANOS, MAXSECC, MAXCASOS> MOMK, CORK;
  RealSpanT2<MAXCASOS> REACI, REACD, MHIPI, MHIPD;
  RealT3<MAXVANOS, MAXSECC, MAXCASOS> MTOT, VTOT;
  RealT2<MAXAPOYOS, MAXCASOS> RTOT;

  // Flexibility system of the interior-support moments, in band form, and its
  // right-hand side (overwritten with the factors and the solution).
  RealT2<MAXREDUND, 2> FLEX;
  RealT1<MAXREDUND> DROT;

  // Cursors
  int IETAPA = 0, IFASE = 0, KCASO = 0;
};

// Cantilevers of the spans under construction and the end rotations of the spans.
struct StagedTables {
  // Per stage slot: a cantilever is locked in by the stage that casts it, and the slot
  // of every stage reads the cantilevers of its own stage.
  RealT3<MAXVANOS, MAXSECC, MAXSLOTS> MCANT, VCANT;
  RealT2<MAXSLOTS, MAXVANOS> MVOLI, VVOLI, MVOLD, VVOLD;
  RealT1<MAXVANOS> ROTI, ROTD;
};

// Live-load envelopes of the final situation.
struct LiveLoadTables {
  RealT2<MAXVANOS, MAXSECC> MSCPOS, MSCNEG, VSCPOS, VSCNEG;
  RealT1<MAXAPOYOS> RSCPOS, RSCNEG;
  RealT2<MAXVANOS, MAXSECC> MCARROMAX, MCARROMIN, VCARROMAX, VCARROMIN;
  RealT1<MAXAPOYOS> RCARROMAX, RCARROMIN;
};

// Combinations of actions, deflections and design efforts.
struct CombinationTables {
  int NHIP = 0;
  IntT2<MAXHIP, 7> HIPCASO;  // load cases of each hypothesis, in order of addition
  IntT1<MAXHIP> NCASOSHIP;   // number of load cases listed in HIPCASO(h, .)
  RealT3<MAXVANOS, MAXSECC, MAXHIP> MCOMB, VCOMB;
  RealT2<MAXAPOYOS, MAXHIP> RCOMB;
  // The largest service moments at every section (the stress checks take them); the
  // smallest ones and the shears, which serve the report alone, at the sections shown.
  RealT3<MAXVANOS, MAXSECC, MAXHIP> MSMAX;
  ShownRealT3<MAXHIP> MSMIN, VSMAX, VSMIN;

  RealT2<MAXVANOS, MAXSECC> FLEH1, FLEH2, FLEP0, FLEPD;

  ShownRealT3<MAXHIP> MDPOSH, MDNEGH, QDPOSH, QDNEGH;
  RealT2<MAXVANOS, MAXSECC> MDPOS, MDNEG, QDPOS, QDNEG;
};

// Tendon groups (GrupoTendones, global numbers 1..20) and the stage lists.
struct TendonTables {
  int NGRUP = 0;
  IntT2<MAXSLOTS, MAXGRUPOS> LGRUP;
  IntT1<MAXGRUPOS> VANOINI, VANOFIN, ITESADO, ISECINI, ISECFIN;
  // Layout per span and group: the eight values of the tendon record.
  RealSpanT2<MAXGRUPOS> XINIC, EXORIG, XINF1, EXMIN, XMIN, XINF2, EXFIN, XFIN;
  // The tables of the control sections per group hold each group in a slot of its own
  // while a step may read it (see table.h, GroupSlots).
  RealT3<MAXVANOS, MAXSECC, MAXGRUPOS> EXCEN, PENDT;
  // Friction
  RealT3<MAXVANOS, MAXSECC, MAXGRUPOS> FPRET;
  // Adopted force, tendons and tendon area
  RealT1<MAXGRUPOS> PANC, ATEND;
  IntT1<MAXGRUPOS> NTEND;
  // Hyperstatic effects per unit anchorage force: the moments at the control sections;
  // the shear, which the support moments alone cause, is one value a span.
  RealT3<MAXVANOS, MAXSECC, MAXGRUPOS> MHU0, MHUD;
  RealSpanT2<MAXGRUPOS> VHU0, VHUD;
  RealT2<MAXAPOYOS, MAXGRUPOS> RHU0;
  // Required force per hypothesis
  RealT1<MAXHIP> PANCH;
  IntT1<MAXHIP> JPANCH, SPANCH;
  float EP = 0;  // modulus of the prestressing steel
};

// Prestress results: losses, stresses, elongation, hyperstatic totals.
struct PrestressResultTables {
  RealT3<MAXVANOS, MAXSECC, MAXGRUPOS> PFIN, PTES;
  RealT1<MAXGRUPOS> ALARG;
  // Fibre stresses of the prestress (top, bottom; initial, final) of two stage slots:
  // the one at work and the one before it, the only earlier one it reads. Slot t lies
  // at stressSlot(t), where slot t - 2 lay.
  RealT3<MAXVANOS, MAXSECC, 2> SPSUP, SPINF, SPDSUP, SPDINF;
  // Under the largest service moments at every section, the smallest at those shown.
  RealT3<MAXVANOS, MAXSECC, MAXHIP> STSMAX, STIMAX, STSMAXD, STIMAXD;
  ShownRealT3<MAXHIP> STSMIN, STIMIN, STSMIND, STIMIND;
  RealT2<MAXVANOS, MAXSECC> MHT0, VHT0, MHTD, VHTD;
  RealT1<MAXAPOYOS> RHP;
  int GRUPOPERDIDAS = 0;  // group last written to PERDIDAS.TXT (0: none yet)
};

// The tables of the spans, in the order the store lays them out in its area: those of
// the input, the sections, the load cases, the stages, the envelopes, the combinations,
// the tendons and the prestress results. The tables of the tendon groups lie together,
// slot by slot (see below).
inline constexpr auto kSpanTables = std::make_tuple(
    &InputTables::ITIPO, &InputTables::XTRAMO,
    &SectionTables::EISC, &SectionTables::ASC, &SectionTables::ISC, &SectionTables::VSUPSC,
    &SectionTables::VINFSC, &SectionTables::RGSC, &SectionTables::ETSEC,
    &LoadCaseTables::ICARGA, &LoadCaseTables::NCARGAS, &LoadCaseTables::XCA,
    &LoadCaseTables::XCB, &LoadCaseTables::QCARGA, &LoadCaseTables::TGRADK,
    &LoadCaseTables::NPUNT, &LoadCaseTables::MOMK, &LoadCaseTables::CORK,
    &LoadCaseTables::REACI, &LoadCaseTables::REACD, &LoadCaseTables::MHIPI,
    &LoadCaseTables::MHIPD, &LoadCaseTables::MTOT, &LoadCaseTables::VTOT,
    &StagedTables::MCANT, &StagedTables::VCANT,
    &LiveLoadTables::MSCPOS, &LiveLoadTables::MSCNEG, &LiveLoadTables::VSCPOS,
    &LiveLoadTables::VSCNEG, &LiveLoadTables::MCARROMAX, &LiveLoadTables::MCARROMIN,
    &LiveLoadTables::VCARROMAX, &LiveLoadTables::VCARROMIN,
    &CombinationTables::MCOMB, &CombinationTables::VCOMB, &CombinationTables::MSMAX,
    &CombinationTables::MSMIN, &CombinationTables::VSMAX, &CombinationTables::VSMIN,
    &CombinationTables::FLEH1, &CombinationTables::FLEH2, &CombinationTables::FLEP0,
    &CombinationTables::FLEPD, &CombinationTables::MDPOSH, &CombinationTables::MDNEGH,
    &CombinationTables::QDPOSH, &CombinationTables::QDNEGH, &CombinationTables::MDPOS,
    &CombinationTables::MDNEG, &CombinationTables::QDPOS, &CombinationTables::QDNEG,
    &TendonTables::XINIC, &TendonTables::EXORIG, &TendonTables::XINF1, &TendonTables::EXMIN,
    &TendonTables::XMIN, &TendonTables::XINF2, &TendonTables::EXFIN, &TendonTables::XFIN,
    &TendonTables::VHU0, &TendonTables::VHUD, &TendonTables::MHU0, &TendonTables::MHUD,
    &TendonTables::EXCEN, &TendonTables::PENDT, &TendonTables::FPRET,
    &PrestressResultTables::PFIN, &PrestressResultTables::PTES,
    &PrestressResultTables::SPSUP, &PrestressResultTables::SPINF,
    &PrestressResultTables::SPDSUP, &PrestressResultTables::SPDINF,
    &PrestressResultTables::STSMAX, &PrestressResultTables::STIMAX,
    &PrestressResultTables::STSMIN, &PrestressResultTables::STIMIN,
    &PrestressResultTables::STSMAXD, &PrestressResultTables::STIMAXD,
    &PrestressResultTables::STSMIND, &PrestressResultTables::STIMIND,
    &PrestressResultTables::MHT0, &PrestressResultTables::VHT0,
    &PrestressResultTables::MHTD, &PrestressResultTables::VHTD);

// The type of the table a pointer to a member of the store names.
template <typename M> struct TableOfMember;
template <typename Table, typename Part> struct TableOfMember<Table Part::*> {
  using type = Table;
};

using SpanTableList = decltype(kSpanTables);
inline constexpr std::size_t kSpanTableCount = std::tuple_size_v<SpanTableList>;
template <std::size_t I>
using SpanTableAt =
    typename TableOfMember<std::remove_cv_t<std::tuple_element_t<I, SpanTableList>>>::type;

// Tables of one shape (value type, rows, third index) form a family. The families of
// the tendon groups are laid out together, slot by slot (see GroupSlots): the values of
// slot 1 of every table of the family, then those of slot 2, and so on. A run fills the
// first few slots (the groups of a stage slot and group 1), and every step on a group
// goes through its values in most tables of the family: they then share pages rather
// than take a page or two in every table. The other tables lie on their own: a deck
// uses every load case, and a stage slot or hypothesis in most tables of its family or
// in none, so their values fill whole pages or none.
template <typename Table>
constexpr bool laidOutByGroup(DeckExtents) {
  return Table::extent3 == MAXGRUPOS;
}

// Tables of the family of a table, in the whole list and before the I-th table.
template <typename Table>
constexpr int familyMembers() {
  return []<std::size_t... J>(std::index_sequence<J...>) {
    return (0 + ... + static_cast<int>(std::is_same_v<SpanTableAt<J>, Table>));
  }(std::make_index_sequence<kSpanTableCount>{});
}
template <std::size_t I>
constexpr int familyMembersBefore() {
  return []<std::size_t... J>(std::index_sequence<J...>) {
    return (0 + ... + static_cast<int>(std::is_same_v<SpanTableAt<J>, SpanTableAt<I>>));
  }(std::make_index_sequence<I>{});
}

// A block of the area holds a table on its own or a family laid out by group: its
// tables, and the place of the I-th table of the list in its block.
template <typename Table>
constexpr int tablesInBlock(DeckExtents e) {
  return laidOutByGroup<Table>(e) ? familyMembers<Table>() : 1;
}
template <std::size_t I>
constexpr int placeInBlock(DeckExtents e) {
  return laidOutByGroup<SpanTableAt<I>>(e) ? familyMembersBefore<I>() : 0;
}
// The first table of the family of the I-th table of the list.
template <std::size_t I>
constexpr std::size_t familyFirst() {
  std::size_t first = I;
  [&first]<std::size_t... J>(std::index_sequence<J...>) {
    ((std::is_same_v<SpanTableAt<J>, SpanTableAt<I>> && J < first ? (first = J) : 0), ...);
  }(std::make_index_sequence<I>{});
  return first;
}

// Bytes of the block that a table of this type starts under the extents e: the values
// of its tables, rounded up to 16 bytes, so that every block starts on a 16-byte
// boundary.
template <typename Table>
constexpr std::size_t blockBytes(DeckExtents e) {
  const std::size_t bytes = static_cast<std::size_t>(tablesInBlock<Table>(e)) *
                            Table::valuesFor(e) * sizeof(typename Table::value_type);
  return (bytes + 15) / 16 * 16;
}

// Bytes the tables of the spans take under the extents e, block after block.
constexpr std::size_t spanTableAreaBytes(DeckExtents e) {
  return [e]<std::size_t... I>(std::index_sequence<I...>) {
    return (std::size_t{0} + ... +
            (placeInBlock<I>(e) == 0 ? blockBytes<SpanTableAt<I>>(e) : std::size_t{0}));
  }(std::make_index_sequence<kSpanTableCount>{});
}

// A run that writes SECCIONES.TXT (kavor2 --completo) forms at every control section
// what the report needs at every fifth one only, and keeps here, at every section, the
// values whose store tables hold the sections the report shows alone (see table.h).
// Indices as in those tables: (span, section, hypothesis), from 1. Other runs never
// touch these values (zero pages of the static store, never taken from the system).
struct EverySectionTables {
  struct Table {
    float values[MAXHIP][MAXVANOS][MAXSECC];
    float& operator()(int j, int n, int h) { return values[h - 1][j - 1][n - 1]; }
    float operator()(int j, int n, int h) const { return values[h - 1][j - 1][n - 1]; }
  };
  Table MSMIN, VSMAX, VSMIN;
  Table STSMIN, STIMIN, STSMIND, STIMIND;
  Table MDPOSH, MDNEGH, QDPOSH, QDNEGH;
};

struct Store : InputTables,
               SectionTables,
               LoadCaseTables,
               StagedTables,
               LiveLoadTables,
               CombinationTables,
               TendonTables,
               PrestressResultTables {
  // The area holds the tables of the spans of any deck within the limits of the model.
  static constexpr std::size_t kAreaBytes = spanTableAreaBytes(kModelLimits);

  // A store made while the program runs (a later run's, a test's) has its tables of the
  // spans laid out by the limits of the model. The one in static storage, made before
  // the program starts, has them nowhere (and stays all zero, in pages the system gives
  // as they are first touched) until its run fixes the extents of its deck.
  constexpr Store() {
    if (!std::is_constant_evaluated()) layOut(kModelLimits);
  }
  // The tables of the spans are views of the store's area: a copy would share it.
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  // Lays the tables of the spans out by the extents of the deck, block after block
  // from the start of the area in the order of the list (a block where the list first
  // names one of its tables), each as large as the extents make it: a run touches only
  // the pages its values fill. Values laid out before are not carried over; a run fixes
  // the extents once, before it writes any table of the spans.
  void layOut(DeckExtents e) {
    checkDeckExtents(e);
    deckExtentsInForce = e;
    groupSlots = GroupSlots{};
    layOutBlocks(e, std::make_index_sequence<kSpanTableCount>{});
  }
  // Set for a run that writes SECCIONES.TXT: the steps form their values at every
  // control section, those of the shown-only tables into `all` as well.
  bool COMPLETO = false;
  EverySectionTables all{};

  const std::byte* areaBegin() const { return area_; }
  const std::byte* areaEnd() const { return area_ + kAreaBytes; }

 private:
  template <std::size_t... I>
  void layOutBlocks(DeckExtents e, std::index_sequence<I...>) {
    std::size_t at = 0;
    std::size_t blockStart[kSpanTableCount] = {};  // by the first table of the block
    (layOutTable<I>(e, at, blockStart), ...);
  }
  // The I-th table of the list: the m-th table of a block has the m-th values of every
  // third index of the block.
  template <std::size_t I>
  void layOutTable(DeckExtents e, std::size_t& at, std::size_t* blockStart) {
    using Table = SpanTableAt<I>;
    using T = typename Table::value_type;
    const int place = placeInBlock<I>(e);
    if (place == 0) {
      blockStart[I] = at;
      at += blockBytes<Table>(e);
    }
    const int perThirdIndex = static_cast<int>(Table::valuesPerThirdIndex(e));
    T* block = reinterpret_cast<T*>(area_ + blockStart[place == 0 ? I : familyFirst<I>()]);
    (this->*std::get<I>(kSpanTables))
        .layOut(block + place * perThirdIndex, e, tablesInBlock<Table>(e) * perThirdIndex);
  }

  alignas(64) std::byte area_[kAreaBytes]{};
};

// Where the fibre stresses of the prestress of stage slot t lie (SPSUP ...).
inline int stressSlot(int t) { return (t - 1) % 2 + 1; }

// Abscissae of the control sections of span i, local to the span, as stored (single
// precision): (s-1)·LUZ(i)/(NSECC(i)-1), with the span's length and count read once.
struct SpanAbscissae {
  float length, intervals;
  float operator()(int s) const { return static_cast<float>(s - 1) * length / intervals; }
};

inline SpanAbscissae spanAbscissae(const Store& st, int i) {
  return {st.LUZ(i), static_cast<float>(st.NSECC(i) - 1)};
}

// Abscissa of control section s of span i.
inline float sectionAbscissa(const Store& st, int i, int s) { return spanAbscissae(st, i)(s); }

}  // namespace kavor
