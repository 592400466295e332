// SECCIONES.TXT: the values of every stage slot at every control section.
//
// Every stage slot keeps, per span and section, the values of the quantities it has:
// the hypotheses it forms and the groups it lists. The file, written at the end of the
// run, takes the columns the deck has: the hypotheses it combines, as many groups as
// the longest list of a stage slot, and the blocks its class and option work out. A
// value that does not exist in a slot (a hypothesis the slot does not form, a section
// not built yet, a span not completed, a group the slot does not list or that does not
// reach the section) is kept as a NaN of its own and goes out as "-".
#include "engine/results/all_sections_table.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/format/fixed_format.h"
#include "engine/format/fixed_format_inl.h"
#include "engine/format/report_rows.h"
#include "engine/format/round_trip.h"
#include "engine/results/deflection_table.h"
#include "engine/results/prestress_results.h"
#include "engine/store/group_coverage.h"

namespace kavor {
namespace {

// A value that does not exist: a NaN of its own, told by its bits from a NaN that the
// computation gives (which goes out as "nan").
constexpr std::uint32_t kNoneBits = 0x7fc5a5a5u;
const float kNone = std::bit_cast<float>(kNoneBits);
bool isNone(float v) { return std::bit_cast<std::uint32_t>(v) == kNoneBits; }

// The quantities of a hypothesis, in the order of their columns: the name before and
// after the hypothesis' number ("M" "MIN" gives M1MIN). The first four exist in every
// deck, the others in a prestressed deck under options 3 and 4 only.
constexpr int kPerHypothesis = 16, kEveryDeck = 4;
constexpr const char* kHypothesisNames[kPerHypothesis][2] = {
    {"M", ""},      {"M", "MIN"},   {"V", ""},      {"V", "MIN"},   {"MH", ""},     {"MH", "MIN"},
    {"VH", ""},     {"VH", "MIN"},  {"SSI", ""},    {"SII", ""},    {"SSD", ""},    {"SID", ""},
    {"SSI", "MIN"}, {"SII", "MIN"}, {"SSD", "MIN"}, {"SID", "MIN"}};
constexpr int kCases = 7;
constexpr const char* kCaseNames[kCases] = {"PP", "CM", "T", "SC+", "SC-", "CARRO+", "CARRO-"};
// The blocks of a stage after the hypotheses, each of four values but the deflections.
constexpr const char* kHyperstaticNames[] = {"MHI", "VHI", "MHD", "VHD"};
constexpr const char* kDesignNames[] = {"MDPOS", "MDNEG", "QDPOS", "QDNEG"};
constexpr const char* kLimitNames[] = {"LTI", "LTD", "LCI", "LCD"};
constexpr const char* kDeflectionNames[] = {"FPP", "FPPCM", "FPI", "FPPPI", "FPPCMPI", "FDIF"};
constexpr int kDeflections = 6;
// A group of the stage's list: its global number, eccentricity, forces.
constexpr int kPerGroup = 5;
constexpr const char* kGroupNames[kPerGroup] = {"G", "E", "PI", "PF", "PE"};

// Places within a slot's line of values.
constexpr int kCaseAt = 2;  // after X and XL: M then V of each case
constexpr int kHypothesesAt = kCaseAt + 2 * kCases;
int hyperstaticAt(int H) { return kHypothesesAt + kPerHypothesis * H; }
int designAt(int H) { return hyperstaticAt(H) + 4; }
int limitAt(int H) { return designAt(H) + 4; }
int deflectionAt(int H) { return limitAt(H) + 4; }
int groupsAt(int H) { return deflectionAt(H) + kDeflections; }
int hypothesisAt(int q, int h, int H) { return kHypothesesAt + q * H + (h - 1); }

// Which blocks the deck has: the prestress results (a prestressed deck under options 3
// and 4), the final steps (deflections and design efforts: every deck but a prestressed
// one under option 2), the groups (every prestressed deck).
struct Blocks {
  bool results, finalSteps, groups;
  explicit Blocks(const Store& st)
      : results(runsPrestressResults(st)),
        finalSteps(st.CLASE == 0 || runsPrestressResults(st)),
        groups(st.CLASE != 0) {}
};

// The digits of a positive integer at p; the end of them.
char* putCount(char* p, int n) {
  char digits[12];
  char* end = digits + sizeof digits;
  char* start = fmt::detail::digitsOf(end, static_cast<unsigned>(n));
  const auto count = static_cast<std::size_t>(end - start);
  std::memcpy(p, start, count);
  return p + count;
}

}  // namespace

void AllSectionsTable::keepStage(const Store& st) {
  const int t = st.IETAPA;
  const Blocks blocks(st);
  Slot slot;
  slot.stage = t;
  slot.hypotheses = reportedHypotheses(st);
  slot.groups = blocks.groups ? st.NGRUP : 0;
  slot.width = groupsAt(slot.hypotheses) + kPerGroup * slot.groups;
  slot.first = values_.size();
  int sections = 0;
  for (int j = 1; j <= st.NVANOS; ++j) sections += st.NSECC(j);
  if (values_.empty()) {
    // Room for every slot at the widest a slot can be (every hypothesis, every group),
    // so that the values never move: the room past what the slots fill is never
    // touched, and costs no memory.
    const int widest = groupsAt(MAXHIP) + kPerGroup * MAXGRUPOS;
    values_.reserve(static_cast<std::size_t>(sections) * static_cast<std::size_t>(widest) *
                    static_cast<std::size_t>(st.NETAPAS + 1));
  }
  values_.resize(slot.first + static_cast<std::size_t>(sections) * static_cast<std::size_t>(slot.width), kNone);
  const int H = slot.hypotheses;
  StressLimits limits;
  if (blocks.results) limits = stressLimits(st);
  float* v = values_.data() + slot.first;
  for (int j = 1; j <= st.NVANOS; ++j) {
    const SpanAbscissae xAt = spanAbscissae(st, j);
    const bool completed = st.ETVANO(j) <= t;
    for (int n = 1; n <= st.NSECC(j); ++n, v += slot.width) {
      const float x = xAt(n);
      v[0] = st.XORIG(j) + x;
      v[1] = x;
      for (int c = 1; c <= kCases; ++c) {
        v[kCaseAt + c - 1] = st.MTOT(j, n, c);
        v[kCaseAt + kCases + c - 1] = st.VTOT(j, n, c);
      }
      const bool built = sectionBuilt(st, j, n, t);
      for (int h = 1; h <= H; ++h) {
        const float M = st.MSMAX(j, n, h), Mmin = st.all.MSMIN(j, n, h);
        const float V = st.all.VSMAX(j, n, h), Vmin = st.all.VSMIN(j, n, h);
        v[hypothesisAt(0, h, H)] = M;
        v[hypothesisAt(1, h, H)] = Mmin;
        v[hypothesisAt(2, h, H)] = V;
        v[hypothesisAt(3, h, H)] = Vmin;
        if (!blocks.results) continue;
        v[hypothesisAt(4, h, H)] = M + st.MHT0(j, n);
        v[hypothesisAt(5, h, H)] = Mmin + st.MHT0(j, n);
        v[hypothesisAt(6, h, H)] = V + st.VHT0(j, n);
        v[hypothesisAt(7, h, H)] = Vmin + st.VHT0(j, n);
        if (!built) continue;
        const float stresses[8] = {st.STSMAX(j, n, h),      st.STIMAX(j, n, h),     st.STSMAXD(j, n, h),
                                   st.STIMAXD(j, n, h),     st.all.STSMIN(j, n, h), st.all.STIMIN(j, n, h),
                                   st.all.STSMIND(j, n, h), st.all.STIMIND(j, n, h)};
        for (int k = 0; k < 8; ++k) v[hypothesisAt(8 + k, h, H)] = stresses[k];
      }
      if (blocks.results) {
        const float hyperstatic[4] = {st.MHT0(j, n), st.VHT0(j, n), st.MHTD(j, n), st.VHTD(j, n)};
        std::copy(hyperstatic, hyperstatic + 4, v + hyperstaticAt(H));
        const double limit[4] = {limits.tensionShort, limits.tensionLong, limits.compressionShort,
                                 limits.compressionLong};
        for (int k = 0; k < 4; ++k) v[limitAt(H) + k] = static_cast<float>(limit[k]);
      }
      if (blocks.finalSteps) {
        const float design[4] = {st.MDPOS(j, n), st.MDNEG(j, n), st.QDPOS(j, n), st.QDNEG(j, n)};
        std::copy(design, design + 4, v + designAt(H));
        if (completed) {
          const DeflectionColumns d = deflectionColumns(st, j, n);
          std::copy(d.begin(), d.end(), v + deflectionAt(H));
        }
      }
      for (int k = 1; k <= slot.groups; ++k) {
        const int g = st.LGRUP(t, k);
        float* group = v + groupsAt(H) + kPerGroup * (k - 1);
        group[0] = static_cast<float>(g);
        if (!built || !groupCovers(st, g, j, n)) continue;
        group[1] = st.EXCEN(j, n, g);
        if (!blocks.results) continue;
        group[2] = st.PANC(g) * st.FPRET(j, n, g);
        group[3] = st.PFIN(j, n, g);
        group[4] = st.PTES(j, n, g);
      }
    }
  }
  slots_.push_back(slot);
}

bool AllSectionsTable::wanted(const Store& st) const { return st.OPCION >= 2 && st.OPCION <= 4; }

void AllSectionsTable::write(const Store& st, TextWriter& file) const {
  const Blocks blocks(st);
  const int NHIP = st.NHIP;
  int listed = 0;  // the longest list of groups of a slot
  for (const Slot& slot : slots_) listed = std::max(listed, slot.groups);
  // The columns of this deck, and for each slot where each column's value lies in its
  // lines (-1: none in that slot).
  std::string header = "ETAPA VANO SECCION X XL";
  std::vector<std::vector<int>> places(slots_.size());
  auto column = [&](const std::string& name, auto placeIn) {
    header += ' ';
    header += name;
    for (std::size_t k = 0; k < slots_.size(); ++k) places[k].push_back(placeIn(slots_[k]));
  };
  auto always = [](int place) { return [place](const Slot&) { return place; }; };
  for (int c = 0; c < 2 * kCases; ++c) column(std::string(c < kCases ? "M" : "V") + kCaseNames[c % kCases], always(kCaseAt + c));
  for (int q = 0; q < kPerHypothesis; ++q) {
    if (q >= kEveryDeck && !blocks.results) continue;
    for (int h = 1; h <= NHIP; ++h)
      column(kHypothesisNames[q][0] + std::to_string(h) + kHypothesisNames[q][1],
             [q, h](const Slot& s) { return h <= s.hypotheses ? hypothesisAt(q, h, s.hypotheses) : -1; });
  }
  auto block = [&](const char* const* names, int count, int (*at)(int)) {
    for (int k = 0; k < count; ++k) column(names[k], [k, at](const Slot& s) { return at(s.hypotheses) + k; });
  };
  if (blocks.results) block(kHyperstaticNames, 4, hyperstaticAt);
  if (blocks.finalSteps) block(kDesignNames, 4, designAt);
  if (blocks.results) block(kLimitNames, 4, limitAt);
  if (blocks.finalSteps) block(kDeflectionNames, kDeflections, deflectionAt);
  for (int k = 1; k <= listed; ++k)
    for (int q = 0; q < (blocks.results ? kPerGroup : 2); ++q)
      column(kGroupNames[q] + std::to_string(k), [k, q](const Slot& s) {
        return k <= s.groups ? groupsAt(s.hypotheses) + kPerGroup * (k - 1) + q : -1;
      });

  file.line(header);
  const std::size_t columns = places.empty() ? 0 : places[0].size();
  std::string text(32 + columns * (fmt::kRoundTripChars + 1), ' ');
  // A column the slot does not have is " -" in every line of it: the columns in a row
  // that a slot lacks (the hypotheses a construction stage does not form, the groups it
  // does not list) go out as one copy of as many of them, written out once here.
  std::string dashes;
  for (std::size_t c = 0; c < columns; ++c) dashes += " -";
  for (std::size_t k = 0; k < slots_.size(); ++k) {
    const Slot& slot = slots_[k];
    // The slot's columns: a place in its line, or minus the count of columns in a row
    // that it does not have.
    std::vector<int> runs;
    for (const int place : places[k]) {
      if (place >= 0) {
        runs.push_back(place);
      } else if (!runs.empty() && runs.back() < 0) {
        --runs.back();
      } else {
        runs.push_back(-1);
      }
    }
    const float* v = values_.data() + slot.first;
    for (int j = 1; j <= st.NVANOS; ++j)
      for (int n = 1; n <= st.NSECC(j); ++n, v += slot.width) {
        char* p = putCount(text.data(), slot.stage);
        *p++ = ' ';
        p = putCount(p, j);
        *p++ = ' ';
        p = putCount(p, n);
        *p++ = ' ';
        p = fmt::putRoundTrip(p, v[0]);
        *p++ = ' ';
        p = fmt::putRoundTrip(p, v[1]);
        for (const int place : runs) {
          if (place < 0) {
            const auto bytes = static_cast<std::size_t>(-2 * place);
            std::memcpy(p, dashes.data(), bytes);
            p += bytes;
            continue;
          }
          *p++ = ' ';
          if (isNone(v[place])) {
            *p++ = '-';
          } else {
            p = fmt::putRoundTrip(p, v[place]);
          }
        }
        file.line(std::string_view(text.data(), static_cast<std::size_t>(p - text.data())));
      }
  }
}

}  // namespace kavor
