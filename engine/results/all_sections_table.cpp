// SECCIONES.TXT: the values of every stage slot at every control section.
//
// Every stage slot keeps a line of values per span and section, in a layout that holds
// every quantity of any deck; the file, written at the end of the run, takes the columns
// the deck has: the hypotheses it combines, the groups its stages list, and the blocks
// its class and option work out. A value that does not exist in a slot (a hypothesis
// the slot does not form, a section not built yet, a span not completed, a group the
// slot does not list or that does not reach the section) is NaN here and "-" in the
// file.
#include "engine/results/all_sections_table.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/format/fixed_format.h"
#include "engine/format/fixed_format_inl.h"
#include "engine/format/round_trip.h"
#include "engine/store/group_coverage.h"
#include "engine/format/report_rows.h"
#include "engine/results/deflection_table.h"
#include "engine/results/prestress_results.h"

namespace kavor {
namespace {

// A value that does not exist: a NaN of its own, told by its bits from a NaN that the
// computation gives (which goes out as "nan").
constexpr std::uint32_t kNoneBits = 0x7fc5a5a5u;
const float kNone = std::bit_cast<float>(kNoneBits);
bool isNone(float v) { return std::bit_cast<std::uint32_t>(v) == kNoneBits; }

// The digits of a positive integer at p; the end of them.
char* putCount(char* p, int n) {
  char digits[12];
  char* end = digits + sizeof digits;
  char* start = fmt::detail::digitsOf(end, static_cast<unsigned>(n));
  const auto count = static_cast<std::size_t>(end - start);
  std::memcpy(p, start, count);
  return p + count;
}

// The quantities of a hypothesis, in the order of their columns: name before and after
// the hypothesis' number ("M" "MIN" gives M1MIN).
struct HypothesisColumn {
  const char* prefix;
  const char* suffix;
  bool prestressResults;  // only a prestressed deck under options 3 and 4 has it
};
constexpr HypothesisColumn kHypothesisColumns[AllSectionsTable::kPerHypothesis] = {
    {"M", "", false},     {"M", "MIN", false},   {"V", "", false},     {"V", "MIN", false},
    {"MH", "", true},     {"MH", "MIN", true},   {"VH", "", true},     {"VH", "MIN", true},
    {"SSI", "", true},    {"SII", "", true},     {"SSD", "", true},    {"SID", "", true},
    {"SSI", "MIN", true}, {"SII", "MIN", true},  {"SSD", "MIN", true}, {"SID", "MIN", true}};
constexpr const char* kCaseNames[AllSectionsTable::kCases] = {"PP", "CM", "T", "SC+", "SC-", "CARRO+", "CARRO-"};
constexpr const char* kHyperstaticNames[] = {"MHI", "VHI", "MHD", "VHD"};
constexpr const char* kDesignNames[] = {"MDPOS", "MDNEG", "QDPOS", "QDNEG"};
constexpr const char* kLimitNames[] = {"LTI", "LTD", "LCI", "LCD"};
constexpr const char* kDeflectionNames[] = {"FPP", "FPPCM", "FPI", "FPPPI", "FPPCMPI", "FDIF"};
constexpr const char* kGroupNames[AllSectionsTable::kGroupValues] = {"E", "PI", "PF", "PE"};

int hypothesisAt(int q, int h) { return AllSectionsTable::kHypothesisAt + q * MAXHIP + (h - 1); }
int groupAt(int q, int g) { return AllSectionsTable::kGroupAt + (g - 1) * AllSectionsTable::kGroupValues + q; }

}  // namespace

void AllSectionsTable::keepStage(const Store& st) {
  const int t = st.IETAPA;
  if (lines_.empty()) {
    int sections = 0;
    for (int j = 1; j <= st.NVANOS; ++j) sections += st.NSECC(j);
    lines_.reserve(static_cast<std::size_t>(sections) * static_cast<std::size_t>(st.NETAPAS + 1));
  }
  const bool results = runsPrestressResults(st);
  const bool prestressed = st.CLASE != 0;
  const int H = reportedHypotheses(st);
  // Deflections and design efforts: every deck that runs the whole sequence.
  const bool finalSteps = st.CLASE == 0 || results;
  StressLimits limits;
  if (results) limits = stressLimits(st);
  for (int k = 1; k <= st.NGRUP; ++k) listed_[st.LGRUP(t, k)] = true;
  for (int j = 1; j <= st.NVANOS; ++j) {
    const SpanAbscissae xAt = spanAbscissae(st, j);
    const bool completed = st.ETVANO(j) <= t;
    for (int n = 1; n <= st.NSECC(j); ++n) {
      Line& line = lines_.emplace_back();
      line.stage = t;
      line.span = j;
      line.section = n;
      float* v = line.values;
      for (int k = 0; k < kValues; ++k) v[k] = kNone;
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
        const float q[kPerHypothesis] = {M, Mmin, V, Vmin};
        for (int k = 0; k < 4; ++k) v[hypothesisAt(k, h)] = q[k];
        if (!results) continue;
        v[hypothesisAt(4, h)] = M + st.MHT0(j, n);
        v[hypothesisAt(5, h)] = Mmin + st.MHT0(j, n);
        v[hypothesisAt(6, h)] = V + st.VHT0(j, n);
        v[hypothesisAt(7, h)] = Vmin + st.VHT0(j, n);
        if (!built) continue;
        const float stresses[8] = {st.STSMAX(j, n, h),     st.STIMAX(j, n, h),     st.STSMAXD(j, n, h),
                                   st.STIMAXD(j, n, h),    st.all.STSMIN(j, n, h), st.all.STIMIN(j, n, h),
                                   st.all.STSMIND(j, n, h), st.all.STIMIND(j, n, h)};
        for (int k = 0; k < 8; ++k) v[hypothesisAt(8 + k, h)] = stresses[k];
      }
      if (results) {
        const float hyperstatic[4] = {st.MHT0(j, n), st.VHT0(j, n), st.MHTD(j, n), st.VHTD(j, n)};
        for (int k = 0; k < 4; ++k) v[kHyperstaticAt + k] = hyperstatic[k];
        const double limit[4] = {limits.tensionShort, limits.tensionLong, limits.compressionShort,
                                 limits.compressionLong};
        for (int k = 0; k < 4; ++k) v[kLimitAt + k] = static_cast<float>(limit[k]);
      }
      if (finalSteps) {
        const float design[4] = {st.MDPOS(j, n), st.MDNEG(j, n), st.QDPOS(j, n), st.QDNEG(j, n)};
        for (int k = 0; k < 4; ++k) v[kDesignAt + k] = design[k];
        if (completed) {
          const DeflectionColumns d = deflectionColumns(st, j, n);
          for (int k = 0; k < kDeflections; ++k) v[kDeflectionAt + k] = d[static_cast<std::size_t>(k)];
        }
      }
      if (!prestressed || !built) continue;
      for (int k = 1; k <= st.NGRUP; ++k) {
        const int g = st.LGRUP(t, k);
        if (!groupCovers(st, g, j, n)) continue;
        v[groupAt(0, g)] = st.EXCEN(j, n, g);
        if (!results) continue;
        v[groupAt(1, g)] = st.PANC(g) * st.FPRET(j, n, g);
        v[groupAt(2, g)] = st.PFIN(j, n, g);
        v[groupAt(3, g)] = st.PTES(j, n, g);
      }
    }
  }
}

void AllSectionsTable::write(const Store& st, OutputFolder& folder) {
  // Option 1 checks the data alone: there are no results to write.
  if (st.OPCION < 2 || st.OPCION > 4) return;
  const bool results = runsPrestressResults(st);
  const bool prestressed = st.CLASE != 0;
  const bool finalSteps = st.CLASE == 0 || results;
  // The columns of this deck: their names and their places in a line of values.
  std::string header = "ETAPA VANO SECCION X XL";
  std::vector<int> places = {0, 1};
  auto column = [&](const std::string& name, int place) {
    header += ' ';
    header += name;
    places.push_back(place);
  };
  for (int c = 0; c < kCases; ++c) column(std::string("M") + kCaseNames[c], kCaseAt + c);
  for (int c = 0; c < kCases; ++c) column(std::string("V") + kCaseNames[c], kCaseAt + kCases + c);
  for (int q = 0; q < kPerHypothesis; ++q) {
    if (kHypothesisColumns[q].prestressResults && !results) continue;
    for (int h = 1; h <= st.NHIP; ++h)
      column(kHypothesisColumns[q].prefix + std::to_string(h) + kHypothesisColumns[q].suffix, hypothesisAt(q, h));
  }
  if (results) {
    for (int k = 0; k < 4; ++k) column(kHyperstaticNames[k], kHyperstaticAt + k);
  }
  if (finalSteps) {
    for (int k = 0; k < 4; ++k) column(kDesignNames[k], kDesignAt + k);
  }
  if (results) {
    for (int k = 0; k < 4; ++k) column(kLimitNames[k], kLimitAt + k);
  }
  if (finalSteps) {
    for (int k = 0; k < kDeflections; ++k) column(kDeflectionNames[k], kDeflectionAt + k);
  }
  if (prestressed) {
    for (int q = 0; q < (results ? kGroupValues : 1); ++q)
      for (int g = 1; g <= MAXGRUPOS; ++g)
        if (listed_[g]) column(kGroupNames[q] + std::to_string(g), groupAt(q, g));
  }
  folder.createLater("SECCIONES.TXT", [header = std::move(header), places = std::move(places),
                                       lines = std::move(lines_)](TextWriter& file) {
    file.line(header);
    std::string text(places.size() * (fmt::kRoundTripChars + 1) + 32, ' ');
    for (const Line& line : lines) {
      char* p = putCount(text.data(), line.stage);
      *p++ = ' ';
      p = putCount(p, line.span);
      *p++ = ' ';
      p = putCount(p, line.section);
      for (const int place : places) {
        *p++ = ' ';
        const float value = line.values[place];
        if (isNone(value)) {
          *p++ = '-';
        } else {
          p = fmt::putRoundTrip(p, value);
        }
      }
      file.line(std::string_view(text.data(), static_cast<std::size_t>(p - text.data())));
    }
  });
}

}  // namespace kavor
