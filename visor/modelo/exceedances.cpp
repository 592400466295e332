#include "visor/modelo/exceedances.h"

#include <cmath>
#include <map>
#include <utility>

namespace kavor::modelo {
namespace {

// The printed stresses under the largest moments of a stage, by hypothesis and span
// (the first table of each, as printed), looked up once per listed point: a damaged
// report with long lists costs time in proportion to its length.
class PrintedStresses {
 public:
  explicit PrintedStresses(const Stage& st) {
    for (const StressHypothesis& sh : st.stresses)
      for (const StressSpan& sp : sh.maxima) spans_.emplace(std::make_pair(sh.hypothesis, sp.span), &sp);
  }
  // Stress `which` at one section, in check order; null where the tables do not print
  // the section.
  const Number* at(int h, int span, int section, int which) const {
    if ((section - 1) % 5 != 0) return nullptr;
    const auto it = spans_.find(std::make_pair(h, span));
    if (it == spans_.end()) return nullptr;
    const StressSpan& sp = *it->second;
    const Row* rows[] = {&sp.SUPINS, &sp.INFINS, &sp.SUPDIF, &sp.INFDIF};
    const Row& r = *rows[which];
    const size_t k = static_cast<size_t>((section - 1) / 5);
    return k < r.size() ? &r[k] : nullptr;
  }

 private:
  std::map<std::pair<int, int>, const StressSpan*> spans_;
};

// Whether stress `which` (0 top short, 1 bottom short, 2 top long, 3 bottom long) can
// be the one a row lists.
bool fits(const Stage& st, const PrintedStresses& printed, const Exceedance& e, int which) {
  const StressLimits& l = st.limits;
  // The row prints two decimals: a value at the limit after rounding may still have
  // passed it.
  constexpr double half = 0.005 + 1e-9;
  const double v = e.stress.value;
  if (l.known) {
    const bool shortTerm = which < 2;
    if (e.tension) {
      if (!(v + half > (shortTerm ? l.tensionShort : l.tensionLong))) return false;
    } else {
      if (!(v - half < (shortTerm ? l.compressionShort : l.compressionLong))) return false;
    }
  }
  if (const Number* p = printed.at(e.hypothesis, e.span, e.section, which)) {
    if (p->ok() && std::fabs(p->value - v) > 2 * half) return false;
  }
  return true;
}

void inferGroup(const Stage& st, const PrintedStresses& printed, std::vector<Exceedance>& rows, size_t first,
                size_t last) {
  const int n = static_cast<int>(last - first);
  if (n > 4) return;
  // Every increasing choice of n of the four stresses that fits each row.
  int fibre[4] = {-1, -1, -1, -1}, term[4] = {-1, -1, -1, -1};
  bool any = false;
  for (int mask = 0; mask < 16; ++mask) {
    if (__builtin_popcount(static_cast<unsigned>(mask)) != n) continue;
    int pick[4], c = 0;
    for (int w = 0; w < 4; ++w)
      if (mask & (1 << w)) pick[c++] = w;
    bool ok = true;
    for (int r = 0; r < n && ok; ++r) ok = fits(st, printed, rows[first + static_cast<size_t>(r)], pick[r]);
    if (!ok) continue;
    for (int r = 0; r < n; ++r) {
      const int f = pick[r] % 2, t = pick[r] / 2;
      if (!any) {
        fibre[r] = f;
        term[r] = t;
      } else {
        if (fibre[r] != f) fibre[r] = 2;
        if (term[r] != t) term[r] = 2;
      }
    }
    any = true;
  }
  if (!any) return;
  for (int r = 0; r < n; ++r) {
    Exceedance& e = rows[first + static_cast<size_t>(r)];
    if (fibre[r] == 0 || fibre[r] == 1) e.fibre = fibre[r] == 0 ? Fibre::top : Fibre::bottom;
    if (term[r] == 0 || term[r] == 1) {
      e.term = term[r] == 0 ? Term::shortTerm : Term::longTerm;
      if (st.limits.known) {
        const StressLimits& l = st.limits;
        e.limit = e.tension ? (term[r] == 0 ? l.tensionShort : l.tensionLong)
                            : (term[r] == 0 ? l.compressionShort : l.compressionLong);
      }
    }
  }
}

void inferList(const Stage& st, const PrintedStresses& printed, std::vector<Exceedance>& rows) {
  size_t first = 0;
  while (first < rows.size()) {
    size_t last = first + 1;
    while (last < rows.size() && rows[last].hypothesis == rows[first].hypothesis &&
           rows[last].span == rows[first].span && rows[last].section == rows[first].section)
      ++last;
    if (rows[first].stress.ok()) inferGroup(st, printed, rows, first, last);
    first = last;
  }
}

}  // namespace

void inferExceedanceDetails(Stage& stage) {
  const PrintedStresses printed(stage);
  inferList(stage, printed, stage.tensionCheck.rows);
  inferList(stage, printed, stage.compressionCheck.rows);
}

}  // namespace kavor::modelo
