// The prestress force every built control section requires, worked on tendon group 1,
// with its report block and crack warning; TRAZADO.TXT with the eccentricities of
// group 1 for the sequencer; in option 3 the anchorage force and tendons of group 1;
// and the table of the largest required anchorage force per hypothesis.
#include "engine/prestress/required_force.h"

#include <algorithm>
#include <array>

#include "engine/store/group_coverage.h"
#include "engine/prestress/section_force.h"
#include "engine/store/span_values.h"

namespace kavor {
namespace {

constexpr float kSteelModulus = 2.0e7f;  // T/m2

// Every stage writes the table anew and the last one's stays: its values are taken now
// and the table is put together when it goes out.
void writeTrazado(Run& run, int hypotheses) {
  const Store& st = run.st;
  SpanValues<1> layout(st, [&](int j, int s) { return std::array{st.EXCEN(j, s, 1)}; });
  run.folder.createLater("TRAZADO.TXT", [layout = std::move(layout), hypotheses](TextWriter& file) {
    file.write(R"("VANO" 3X "SECCION" 3X "TRAZADO")"_fmt);
    for (int h = 1; h <= hypotheses; ++h)
      layout.forEach([&](int j, int s, const std::array<float, 1>& e) {
        file.write("3X I3 5X I3 2X 1X F10.3"_fmt, {j, s, e[0]});
      });
  });
}

// Group 1 carries a force at the section: the required force is divided by its
// friction ratio there, so a section it does not reach has no required force.
bool groupOneCarries(const Store& st, int j, int s) {
  return groupCovers(st, 1, j, s) && st.FPRET(j, s, 1) > 0.0f;
}

void spanOfHypothesis(Run& run, int h, int j, float tensileLimit) {
  Store& st = run.st;
  const int t = st.IETAPA;
  run.res.write(R"("-------------------------------------------------------------------------------")"_fmt);
  SectionForce force[MAXSECC + 1];
  int leftOut = 0;
  for (int s = 1; s <= st.NSECC(j); ++s) {
    if (!sectionBuilt(st, j, s, t)) continue;
    if (!groupOneCarries(st, j, s)) {
      ++leftOut;
      continue;
    }
    force[s] = requiredForceAt(st, j, s, h, tensileLimit);
    if (force[s].PANCL >= st.PANCH(h)) {
      st.PANCH(h) = force[s].PANCL;
      st.JPANCH(h) = j;
      st.SPANCH(h) = s;
    }
    if (force[s].PANCL > force[s].Pmax) {
      run.res.write(R"(/ " ATENCION: FISURACION PRODUCIDA POR EXCESO DE PRETENSADO" / " HIPOTESIS" I3 "  VANO" I3 "  SECCION" I3)"_fmt,
                    {h, j, s});
    }
  }
  if (leftOut > 0) {
    run.res.write(R"(" AVISO:" I3 " SECCIONES CONSTRUIDAS DEL VANO" I3 " SIN TENDON DEL GRUPO 1: NO SE CALCULAN")"_fmt,
                  {leftOut, j});
  }
  for (int s = 1; s <= st.NSECC(j); s += 5) {
    if (!sectionBuilt(st, j, s, t) || !groupOneCarries(st, j, s)) continue;
    const SectionForce& r = force[s];
    run.res.write("I4 I6 I10 2X 4(F13.3)"_fmt, {h, j, s, r.PMINIMA, r.PERDDIF, r.PINST, r.PANCL});
  }
}

// Option 3: group 1 gets the largest required anchorage force and whole tendons.
void designGroupOne(Run& run, int hypotheses) {
  Store& st = run.st;
  float force = 0.0f;
  for (int h = 1; h <= hypotheses; ++h) force = std::max(force, st.PANCH(h));
  st.PANC(1) = force;
  const float oneTendon = st.FTESADO * st.ATENDON * st.FPMAX;
  int count = 0;
  if (!tendonCount(st.PANC(1), oneTendon, count)) {
    run.dat.fail("acero de pretensado",
                 "la fuerza de un tendón FTESADO x AREATENDON x FPMAX (" +
                     fmt::shortestFloat(oneTendon) + " T) no da un número finito de tendones para "
                     "la fuerza de anclaje necesaria del grupo 1 (" + fmt::shortestFloat(force) + " T)");
  }
  st.NTEND(1) = count;
  st.ATEND(1) = static_cast<float>(count) * st.ATENDON;
}

}  // namespace

void requiredForce(Run& run) {
  Store& st = run.st;
  if (st.OPCION != 4) {
    run.res.write(R"(/ / "FUERZA DE PRETENSADO NECESARIA" / "==============================" / "HIPOT.  VANO   SECCION      PMINIMA     PERD.DIF        PINST     PANCL" / "===============================================================================")"_fmt);
    st.EP = kSteelModulus;
    const float tensileLimit = st.CLASE == 1 ? 0.0f : st.FCT;
    const bool finalSituation = st.IETAPA == st.NETAPAS + 1;
    const int hypotheses = finalSituation ? std::clamp(st.NHIP, 0, MAXHIP) : 1;
    if (finalSituation) writeTrazado(run, hypotheses);

    for (int h = 1; h <= hypotheses; ++h) {
      // Only the force starts again from 0: when no section of the stage needs a
      // positive anchorage force, the span and section of the last record stand.
      st.PANCH(h) = 0.0f;
      for (int j = 1; j <= st.NVANOS; ++j) spanOfHypothesis(run, h, j, tensileLimit);
    }
    if (st.OPCION == 3) designGroupOne(run, hypotheses);
  }

  // PERDIDAS.TXT of the previous stage ends here; the results of this stage write it
  // afresh.
  if (run.perdidas) {
    run.perdidas->close();
    run.perdidas.reset();
  }
}

void printRequiredForceTable(Run& run) {
  const Store& st = run.st;
  run.res.write(R"(/ / / / "FUERZA DE PRETENSADO EN ANCLAJES NECESARIA" / "EN CADA HIPOTESIS DE COMBINACION DE ACCIONES" / / "HIPOTESIS  VANO  SECCION   PMINIMO" /)"_fmt);
  const int hypotheses = std::clamp(st.NHIP, 0, MAXHIP);
  for (int h = 1; h <= hypotheses; ++h) {
    run.res.write("/ 2X I3 6X I3 5X I3 3X F9.2"_fmt, {h, st.JPANCH(h), st.SPANCH(h), st.PANCH(h)});
  }
}

}  // namespace kavor
