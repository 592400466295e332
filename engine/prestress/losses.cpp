// Time-dependent losses, prestress stresses at short and long term, elongation and
// elastic shortening, and the hyperstatic totals with HIPRET.TXT.
#include "engine/prestress/losses.h"

#include <array>
#include <cmath>
#include <type_traits>

#include "engine/analysis/continuity.h"
#include "engine/store/group_coverage.h"
#include "engine/format/span_rows.h"
#include "engine/format/report_rows.h"
#include "engine/store/span_values.h"

namespace kavor {
namespace {

// Modulus of the prestressing steel, T/m2.
constexpr float kSteelModulus = 2.0e7f;

// Which force and which hyperstatic moment per unit force a set of fibre stresses is
// built from: the force after friction with the initial hyperstatics, or the final
// force after losses with the deferred hyperstatics.
enum class PrestressState { Initial, Final };

struct StressTables {
  RealT3<MAXVANOS, MAXSECC, 2>& top;
  RealT3<MAXVANOS, MAXSECC, 2>& bottom;
  RealT3<MAXVANOS, MAXSECC, MAXHIP>& topMax;
  RealT3<MAXVANOS, MAXSECC, MAXHIP>& bottomMax;
  ShownRealT3<MAXHIP>& topMin;
  ShownRealT3<MAXHIP>& bottomMin;
};

StressTables tablesOf(Store& st, PrestressState state) {
  if (state == PrestressState::Initial)
    return {st.SPSUP, st.SPINF, st.STSMAX, st.STIMAX, st.STSMIN, st.STIMIN};
  return {st.SPDSUP, st.SPDINF, st.STSMAXD, st.STIMAXD, st.STSMIND, st.STIMIND};
}

// The groups of the stage slot that carry force, in the order of its list; their count.
int groupsWithTendons(const Store& st, int (&groups)[MAXGRUPOS]) {
  int count = 0;
  for (int k = 1; k <= st.NGRUP; ++k) {
    const int g = st.LGRUP(st.IETAPA, k);
    if (groupHasTendons(st, g)) groups[count++] = g;
  }
  return count;
}

// A group of the stage that carries force.
struct ActingGroup {
  int g = 0;
  float force = 0.0f;  // PANC
};

// Fibre stresses of the prestress of the stage (SPSUP/SPINF or SPDSUP/SPDINF) and the
// totals under the largest and smallest service moment of the hypotheses reported. Each
// section is worked on once: its stresses add the groups in the order of the stage's
// list, as the sum group by group over the deck would. One instance per state, so that
// the choices of a state are made once.
template <PrestressState state>
void prestressStresses(Store& st) {
  const int t = st.IETAPA;
  const int slot = stressSlot(t), lastSlot = t > 1 ? stressSlot(t - 1) : 0;
  StressTables tab = tablesOf(st, state);
  const bool finalSituation = t == st.NETAPAS + 1;
  constexpr bool initial = state == PrestressState::Initial;
  // A final situation without groups keeps the prestress of the last stage.
  const bool keepLastStage = st.NGRUP == 0 && finalSituation && t > 1;
  // Under option 3 every stage is designed on its own groups; otherwise the stage
  // adds its groups to the prestress already in the deck. A stage that lists no
  // group sets nothing, so the next stage with groups starts again from zero.
  const bool addGroups = st.NGRUP > 0;
  const bool ownGroupsOnly = t == 1 || st.OPCION == 3;

  int listed[MAXGRUPOS];
  const int acting = groupsWithTendons(st, listed);
  ActingGroup groups[MAXGRUPOS];
  for (int k = 0; k < acting; ++k) {
    groups[k].g = listed[k];
    groups[k].force = st.PANC(listed[k]);
  }
  // The totals of the hypotheses that the stage slot reports, the only ones read.
  const int nhip = reportedHypotheses(st);

  for (int j = 1; j <= st.NVANOS; ++j) {
    const int N = st.NSECC(j);
    const auto etsec = st.ETSEC.row(j);
    const auto asc = st.ASC.row(j), isc = st.ISC.row(j);
    const auto vsup = st.VSUPSC.row(j), vinf = st.VINFSC.row(j);
    // The stresses of the slot at every section of the span: those of the last stage
    // where they are kept, the groups' added over what the deck held at the built
    // sections, zero where the slot sets none.
    float slotTop[MAXSECC + 1], slotBottom[MAXSECC + 1];
    for (int s = 1; s <= N; ++s) {
      if (keepLastStage) {
        slotTop[s] = tab.top(j, s, lastSlot);
        slotBottom[s] = tab.bottom(j, s, lastSlot);
      } else if (addGroups && etsec(s) <= t) {
        slotTop[s] = ownGroupsOnly ? 0.0f : tab.top(j, s, lastSlot);
        slotBottom[s] = ownGroupsOnly ? 0.0f : tab.bottom(j, s, lastSlot);
      } else {
        slotTop[s] = 0.0f;
        slotBottom[s] = 0.0f;
      }
    }
    // The groups one after another, each over the whole span: every section still adds
    // them in the order of the stage's list, and the sections, independent of one
    // another, go through the same steps without a branch, so that the loop is done
    // four sections at a time. Sections not built yet work their terms out too.
    if (!keepLastStage && addGroups) {
      const SpanAbscissae xAt = spanAbscissae(st, j);
      for (int k = 0; k < acting; ++k) {
        const int g = groups[k].g;
        const float force = groups[k].force;
        const float xinic = st.XINIC(j, g), xfin = st.XFIN(j, g);
        const auto fpret = st.FPRET.row(j, g), pfin = st.PFIN.row(j, g);
        const auto unitMoment = initial ? st.MHU0.row(j, g) : st.MHUD.row(j, g);
        const auto excen = st.EXCEN.row(j, g);
        // A loop for a span of the group's and one for a span beyond them, which takes
        // no eccentricity, so that neither chooses within.
        auto addGroup = [&](auto spanOfGroup) {
          for (int s = 1; s <= N; ++s) {
            const float x = xAt(s);
            // The tendon acts only between its two ends; the hyperstatic moment acts
            // on every span of the deck. (Both values are worked out and the one that
            // holds is taken, with no jump.)
            const bool outside = !spanOfGroup | (x < xinic) | (x > xfin);
            const float tendonForce = initial ? force * fpret(s) : pfin(s);
            const float P = outside ? 0.0f : tendonForce;
            const float Mh = force * unitMoment(s);
            const float e = spanOfGroup ? excen(s) : 0.0f;
            const float A = asc(s), I = isc(s);
            const float axial = -P / A;
            const float moment = e * P + Mh;
            slotTop[s] = slotTop[s] + (axial - moment * vsup(s) / I);
            slotBottom[s] = slotBottom[s] + (axial - moment * vinf(s) / I);
          }
        };
        if (j >= st.VANOINI(g) && j <= st.VANOFIN(g)) {
          addGroup(std::true_type{});
        } else {
          addGroup(std::false_type{});
        }
      }
      // A section not built yet takes no stress: what the groups added there goes.
      for (int s = 1; s <= N; ++s) {
        if (etsec(s) > t) {
          slotTop[s] = 0.0f;
          slotBottom[s] = 0.0f;
        }
      }
    }
    // Every section of the slot is set, over what the slot two stages back left.
    bool everyBuilt = true;
    for (int s = 1; s <= N; ++s) {
      tab.top(j, s, slot) = slotTop[s];
      tab.bottom(j, s, slot) = slotBottom[s];
      everyBuilt = everyBuilt && etsec(s) <= t;
    }

    // Totals under the service moments: the initial state at the built sections,
    // the final state at every section of the deck. Hypothesis by hypothesis over the
    // sections of the span, the sections being side by side in the tables; where every
    // section takes them, the loop has nothing to choose and goes four at a time.
    // Those under the smallest moment serve the report alone, which shows every
    // fifth section; the stress checks take those under the largest everywhere.
    auto totalsUnderLargest = [&](auto everySection) {
      for (int h = 1; h <= nhip; ++h) {
        const auto mMax = st.MSMAX.row(j, h);
        const auto topMax = tab.topMax.row(j, h), bottomMax = tab.bottomMax.row(j, h);
        for (int s = 1; s <= N; ++s) {
          if (!everySection && etsec(s) > t) continue;
          topMax(s) = slotTop[s] - vsup(s) * mMax(s) / isc(s);
          bottomMax(s) = slotBottom[s] - vinf(s) * mMax(s) / isc(s);
        }
      }
    };
    if (!initial || everyBuilt) {
      totalsUnderLargest(std::true_type{});
    } else {
      totalsUnderLargest(std::false_type{});
    }
    // A run that writes SECCIONES.TXT takes them at every section, into the tables of
    // every section.
    EverySectionTables::Table& allTopMin = initial ? st.all.STSMIN : st.all.STSMIND;
    EverySectionTables::Table& allBottomMin = initial ? st.all.STIMIN : st.all.STIMIND;
    for (int s = 1; s <= N; ++s) {
      if (initial && etsec(s) > t) continue;
      const bool reported = reportedSection(s);
      if (!reported && !st.COMPLETO) continue;
      const float I = isc(s);
      const float vs = vsup(s), vi = vinf(s);
      for (int h = 1; h <= nhip; ++h) {
        const float mMin = st.COMPLETO ? st.all.MSMIN(j, s, h) : st.MSMIN(j, s, h);
        const float top = slotTop[s] - vs * mMin / I;
        const float bottom = slotBottom[s] - vi * mMin / I;
        if (st.COMPLETO) {
          allTopMin(j, s, h) = top;
          allBottomMin(j, s, h) = bottom;
        }
        if (!reported) continue;
        tab.topMin(j, s, h) = top;
        tab.bottomMin(j, s, h) = bottom;
      }
    }
  }
}

// Strain of the tendon integrated over its developed length with the composite
// Simpson rule; an even count takes Simpson's rule up to the last interval and the
// trapezoidal rule over it.
float integrateStrain(const RealT1<MAXSECC>& strain, float length, int count) {
  if (count < 2) return 0.0f;
  if (count % 2 == 1) return simpson(strain, length, count);
  const float h = length / static_cast<float>(count - 1);
  const float lastInterval = h * (strain(count - 1) + strain(count)) / 2.0f;
  if (count == 2) return lastInterval;
  const float simpsonLength = h * static_cast<float>(count - 2);
  return simpson(strain, simpsonLength, count - 1) + lastInterval;
}

}  // namespace

void initialPrestressStresses(Run& run) {
  if (!runsPrestressResults(run.st)) return;
  prestressStresses<PrestressState::Initial>(run.st);
}

void finalPrestressStresses(Run& run) {
  if (!runsPrestressResults(run.st)) return;
  prestressStresses<PrestressState::Final>(run.st);
}

void timeDependentLosses(Run& run) {
  Store& st = run.st;
  if (!runsPrestressResults(st)) return;
  const int t = st.IETAPA;
  st.EP = kSteelModulus;
  const float EP = st.EP;
  const float n = EP / st.EMOD;
  for (int k = 1; k <= st.NGRUP; ++k) {
    const int g = st.LGRUP(t, k);
    const bool hasTendons = groupHasTendons(st, g);
    for (int j = firstGroupSpan(st, g); j <= lastGroupSpan(st, g); ++j)
      for (int s = 1; s <= st.NSECC(j); ++s) {
        if (!groupCovers(st, g, j, s) || !sectionBuilt(st, j, s, t)) continue;
        if (!hasTendons) {
          // No steel, no force: the group keeps nothing after losses either.
          st.PFIN(j, s, g) = 0.0f;
          continue;
        }
        const float A = st.ASC(j, s), I = st.ISC(j, s), e = st.EXCEN(j, s, g);
        const float P = st.PANC(g) * st.FPRET(j, s, g);
        // Concrete stress at the tendon under the prestress and its hyperstatic
        // moment, steel stress, and concrete stress under the permanent loads.
        const float sigmaCp = -P / A - (P * (e * e) + st.PANC(g) * st.MHU0(j, s, g) * e) / I;
        const float sigmaP = P / st.ATEND(g);
        const float sigmaM = -e * st.MCOMB(j, s, 2) / I;
        const float D = (1.0f - st.FLUENC / 2.0f) * n * sigmaCp - sigmaP;
        // Creep and shrinkage, then relaxation on the force left after twice the
        // creep and shrinkage loss.
        float creepShrinkage = 0.0f;
        if (P != 0.0f) {
          creepShrinkage = -((sigmaCp + sigmaM) * st.FLUENC * n + EP * st.RETRAC) * P / D;
        }
        const float relaxation = -(P + 2.0f * creepShrinkage) * st.RELAJ;
        st.PFIN(j, s, g) = P + creepShrinkage + relaxation;
      }
  }
}

void elongation(Run& run) {
  Store& st = run.st;
  if (!runsPrestressResults(st)) return;
  const int t = st.IETAPA;
  st.EP = kSteelModulus;
  const float n = st.EP / st.EMOD;
  for (int k = 1; k <= st.NGRUP; ++k) {
    const int g = st.LGRUP(t, k);
    const bool hasTendons = groupHasTendons(st, g);
    const float Ap = st.ATEND(g);
    for (int j = firstGroupSpan(st, g); j <= lastGroupSpan(st, g); ++j) {
      const int N = st.NSECC(j);
      const float dx = st.LUZ(j) / static_cast<float>(N - 1);
      // Strains at the covered, built sections in order, and the developed length
      // of the tendon between the first and the last of them, chord by chord.
      RealT1<MAXSECC> strain;
      int count = 0;
      int previous = 0;
      float length = 0.0f;
      st.PTES(j, 1, g) = 0.0f;
      for (int s = 1; s <= N; ++s) {
        if (!sectionBuilt(st, j, s, t)) continue;
        st.PTES(j, s, g) = 0.0f;
        if (!groupCovers(st, g, j, s)) continue;
        const float A = st.ASC(j, s), I = st.ISC(j, s), e = st.EXCEN(j, s, g);
        const float P = st.PANC(g) * st.FPRET(j, s, g);
        // The force at the section with the elastic shortening of the concrete.
        const float factor = (e * e / I + 1.0f / A) * n * Ap + 1.0f;
        st.PTES(j, s, g) = P * factor;
        if (!hasTendons) continue;
        if (previous > 0) {
          const float across = dx * static_cast<float>(s - previous);
          const float rise = e - st.EXCEN(j, previous, g);
          length = length + std::sqrt(across * across + rise * rise);
        }
        strain(++count) = P / (st.EP * Ap);
        previous = s;
      }
      st.ALARG(g) = st.ALARG(g) + integrateStrain(strain, length, count);
    }
  }
}

void hyperstaticTotals(Run& run) {
  Store& st = run.st;
  if (!runsPrestressResults(st)) return;
  const int t = st.IETAPA;

  // The totals hold the groups of the current stage only; a stage without groups
  // keeps those of the last stage that had some.
  if (st.NGRUP > 0) {
    st.MHT0.fill(0.0f);
    st.VHT0.fill(0.0f);
    st.MHTD.fill(0.0f);
    st.VHTD.fill(0.0f);
    for (int k = 1; k <= st.NGRUP; ++k) {
      const int g = st.LGRUP(t, k);
      if (!groupHasTendons(st, g)) continue;
      const float P = st.PANC(g);
      // The totals serve the design values and the report rows alone, both at the
      // sections the report shows; they stay 0 elsewhere (but in a run that writes
      // SECCIONES.TXT).
      for (int j = 1; j <= st.NVANOS; ++j) {
        const auto mht0 = st.MHT0.row(j), vht0 = st.VHT0.row(j);
        const auto mhtd = st.MHTD.row(j), vhtd = st.VHTD.row(j);
        const auto mhu0 = st.MHU0.row(j, g), mhud = st.MHUD.row(j, g);
        const float vhu0 = st.VHU0(j, g), vhud = st.VHUD(j, g);
        for (int s = 1; s <= st.NSECC(j); s += formedSectionStep(st)) {
          if (!sectionBuilt(st, j, s, t)) continue;
          mht0(s) = mht0(s) + P * mhu0(s);
          vht0(s) = vht0(s) + P * vhu0;
          mhtd(s) = mhtd(s) + P * mhud(s);
          vhtd(s) = vhtd(s) + P * vhud;
        }
      }
    }
  }

  // Initial hyperstatic moment of group 1 per unit force, for the sequencer. Every stage
  // writes it anew and the last one's stays: its values are taken now and the table is
  // put together when it goes out.
  SpanValues<1> moments(st, [&](int j, int s) { return std::array{st.MHU0(j, s, 1)}; });
  run.folder.createLater("HIPRET.TXT", [moments = std::move(moments)](TextWriter& hipret) {
    hipret.write(R"(" VANO   SECCION   MOMHIPINI")"_fmt);
    moments.forEach([&](int j, int s, const std::array<float, 1>& m) {
      hipret.write("I3 5X I3 4X F12.5"_fmt, {j, s, m[0]});
    });
  });

  auto printPart = [&](const RealT2<MAXVANOS, MAXSECC>& moment,
                       const RealT2<MAXVANOS, MAXSECC>& shear) {
    for (int j = 1; j <= st.NVANOS; ++j) {
      run.res.write(
          R"("VANO " I3 7X "1" 7X "2" 7X "3" 7X "4" 7X "5" 7X "6" 7X "7" 7X "8" 7X "9" 6X "10" 6X "11" / "========")"_fmt,
          {j});
      run.res.write(R"("MOM. HIP" 11(F8.2))"_fmt, everyFifthSection(moment, j, st.NSECC(j)));
      run.res.write(R"("CORT.HIP" 11(F8.2) /)"_fmt, everyFifthSection(shear, j, st.NSECC(j)));
    }
  };
  run.res.write(
      R"(/ / / / "ESFUERZOS HIPERESTATICOS DE PRETENSADO INICIALES" / "=============================================== " /)"_fmt);
  printPart(st.MHT0, st.VHT0);
  run.res.write(
      R"(/ / / / "ESFUERZOS HIPERESTATICOS DE PRETENSADO DIFERIDOS" / "================================================" /)"_fmt);
  printPart(st.MHTD, st.VHTD);
}

}  // namespace kavor
