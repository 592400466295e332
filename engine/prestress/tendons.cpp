// The tendon block of a stage slot: records T1 (number of groups), T2 (group header)
// and T3 (layout of each covered span), their echo, the coverage of every group and
// its eccentricity and slope at the control sections.
//
// The records index fixed tables (global number 1..20, spans 1..NVANOS, at most 20
// groups a stage): the reading shared with the deck model checks each as soon as it is
// read.
#include "engine/prestress/tendons.h"

#include <string>
#include <vector>

#include "engine/input/deck_records.h"

#include "engine/store/group_coverage.h"
#include "engine/prestress/tendon_profile.h"

namespace kavor {
namespace {

SpanLayout layoutOf(const Store& st, int j, int g) {
  return {st.XINIC(j, g), st.EXORIG(j, g), st.XINF1(j, g), st.EXMIN(j, g),
          st.XMIN(j, g),  st.XINF2(j, g),  st.EXFIN(j, g), st.XFIN(j, g)};
}

// What a group holds over a span before the block is read: the store keeps every
// group's layout from the stage slot that last listed it.
SpanLayout storedLayout(const void* store, int j, int g) {
  return layoutOf(*static_cast<const Store*>(store), j, g);
}

void echoBlock(Run& run) {
  const Store& st = run.st;
  const int t = st.IETAPA;
  run.res.write(R"("DEFINICION GEOMETRICA DEL PRETENSADO" / "====================================" / /)"_fmt);
  for (int k = 1; k <= st.NGRUP; ++k) {
    const int g = st.LGRUP(t, k);
    run.res.write(R"("GRUPO DE TENDONES NUMERO" I3 "  NUMERACION GLOBAL" I3 " IND.TESADO=" I3 / "================================================================" / "VANO" 2X "XINIC." 2X "EX.ORIGEN" 2X "EX.PTO.MIN." 2X "EX.FINAL" 2X "X-INFLEX.1" 2X "X-MINIMO" 2X "X-INFLEX.2" 2X "XFINAL" / "----------------------------------------------------------------------------------------" /)"_fmt,
                  {k, g, st.ITESADO(g)});
    for (int j = st.VANOINI(g); j <= st.VANOFIN(g); ++j) {
      run.res.write("I2 F8.3 F11.3 F13.3 F10.3 F12.3 F10.3 F12.3 F10.3"_fmt,
                    {j, st.XINIC(j, g), st.EXORIG(j, g), st.EXMIN(j, g), st.EXFIN(j, g),
                     st.XINF1(j, g), st.XMIN(j, g), st.XINF2(j, g), st.XFIN(j, g)});
    }
  }
}

// ISECINI: first section at or after XINIC in the first span; ISECFIN: last section
// at or before XFIN in the last span, the span's last section when the tendon runs to
// its end (every span has the same number of sections).
void findCoverage(Store& st, int g) {
  st.ISECINI(g) = 1;
  for (int j = st.VANOINI(g); j <= st.VANOFIN(g); ++j) {
    st.ISECFIN(g) = st.NSECC(j);
    for (int s = 1; s <= st.NSECC(j); ++s) {
      const float x = sectionAbscissa(st, j, s);
      if (j == st.VANOINI(g) && x < st.XINIC(j, g)) {
        st.ISECINI(g) = s + 1;
      } else if (j == st.VANOFIN(g) && x > st.XFIN(j, g)) {
        return;
      } else {
        st.ISECFIN(g) = s;
      }
    }
  }
}

// EXCEN and PENDT of a group. The group's earlier layout is cleared first: a section
// that the tendon does not reach has no eccentricity, even when an earlier stage listed
// the same group over more spans. Only the deck's own sections ever hold one.
void layOut(Store& st, int g) {
  for (int j = 1; j <= st.NVANOS; ++j)
    for (int s = 1; s <= st.NSECC(j); ++s) {
      st.EXCEN(j, s, g) = 0.0f;
      st.PENDT(j, s, g) = 0.0f;
    }
  for (int j = st.VANOINI(g); j <= st.VANOFIN(g); ++j) {
    const TendonProfile profile(layoutOf(st, j, g), st.LUZ(j));
    for (int s = 1; s <= st.NSECC(j); ++s) {
      if (!groupCovers(st, g, j, s)) continue;
      const float x = sectionAbscissa(st, j, s);
      if (x < st.XINIC(j, g) || x > st.XFIN(j, g)) continue;
      float level = 0.0f, slope = 0.0f;
      if (!profile.at(x, level, slope)) continue;
      st.EXCEN(j, s, g) = level + st.VSUPSC(j, s);
      st.PENDT(j, s, g) = slope;
    }
  }
}

// The groups that the stage slot lists take slots in the tables of the groups
// (GroupSlots), once the slots of the groups of earlier stage slots are free again.
// Group 1 keeps the slot of its number for the whole run: the required force,
// TRAZADO.TXT and HIPRET.TXT read it in every stage slot. A group listed again keeps its
// slot and its values. The steps read no other group of an earlier stage slot: the group
// that PERDIDAS.TXT shows while the stage slots list none keeps its values, as no group
// takes a slot then. A group takes the first free slot, cleared: its values start from
// zero, as in a table of its own.
void takeGroupSlots(Store& st) {
  const int t = st.IETAPA;
  GroupSlots& slots = groupSlots;
  auto listed = [&](int g) {
    for (int k = 1; k <= st.NGRUP; ++k)
      if (st.LGRUP(t, k) == g) return true;
    return false;
  };
  for (int p = 2; p <= MAXGRUPOS; ++p) {
    const int g = slots.holder[p - 1];
    if (g != 0 && !listed(g)) slots.holder[p - 1] = 0;
  }
  for (int k = 1; k <= st.NGRUP; ++k) {
    const int g = st.LGRUP(t, k);
    if (g == 1 || slots.holder[slots.of(g) - 1] == g) continue;
    int p = 2;
    while (slots.holder[p - 1] != 0) ++p;  // as many slots as groups: one is free
    slots.holder[p - 1] = g;
    slots.shift[g - 1] = p - g;
    for (auto* table : {&st.EXCEN, &st.PENDT, &st.FPRET, &st.MHU0, &st.MHUD, &st.PFIN, &st.PTES})
      table->fillSlot(p, 0.0f);
  }
}

}  // namespace

void readAndLayOutTendons(Run& run) {
  Store& st = run.st;
  const int t = st.IETAPA;
  std::vector<TendonGroupData> groups;
  readTendonBlock(run.dat, t, st.NVANOS, storedLayout, &st, groups);
  st.NGRUP = static_cast<int>(groups.size());
  for (int k = 1; k <= st.NGRUP; ++k) {
    const TendonGroupData& group = groups[static_cast<std::size_t>(k - 1)];
    const int g = group.number;
    st.LGRUP(t, k) = g;
    st.VANOINI(g) = group.VANOINI;
    st.VANOFIN(g) = group.VANOFIN;
    st.ITESADO(g) = group.ITESADO;
    for (int j = group.VANOINI; j <= group.VANOFIN; ++j) {
      const SpanLayout& l = group.spans[static_cast<std::size_t>(j - group.VANOINI)];
      st.XINIC(j, g) = l.XINIC;
      st.EXORIG(j, g) = l.EXORIG;
      st.XINF1(j, g) = l.XINF1;
      st.EXMIN(j, g) = l.EXMIN;
      st.XMIN(j, g) = l.XMIN;
      st.XINF2(j, g) = l.XINF2;
      st.EXFIN(j, g) = l.EXFIN;
      st.XFIN(j, g) = l.XFIN;
    }
  }
  takeGroupSlots(st);

  echoBlock(run);
  for (int k = 1; k <= st.NGRUP; ++k) findCoverage(st, st.LGRUP(t, k));
  for (int k = 1; k <= st.NGRUP; ++k) layOut(st, st.LGRUP(t, k));
}

}  // namespace kavor
