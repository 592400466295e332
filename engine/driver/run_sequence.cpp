// The order of every step of a run. Each step reads and writes the store; what one
// leaves there is what the next one reads.
#include "engine/driver/run_sequence.h"

#include <string>
#include <vector>

#include "engine/analysis/continuity.h"
#include "engine/analysis/discretisation.h"
#include "engine/analysis/staged_analysis.h"
#include "engine/input/deck_records.h"
#include "engine/input/input_records.h"
#include "engine/prestress/deflections.h"
#include "engine/prestress/losses.h"
#include "engine/prestress/required_force.h"
#include "engine/prestress/section_force.h"
#include "engine/prestress/tendons.h"
#include "engine/results/combinations.h"
#include "engine/results/deflection_table.h"
#include "engine/results/design_efforts.h"
#include "engine/results/prestress_results.h"
#include "engine/results/all_sections_table.h"

namespace kavor {
namespace {

// IETAPA runs from 1 to NETAPAS + 1, and the last value is the finished structure: with NETAPAS =
// 2, stages 1 and 2 get a numbered heading and stage 3 the final one.
void printStageHeader(Run& run) {
  const Store& st = run.st;
  if (st.IETAPA <= st.NETAPAS) {
    run.res.write(R"(/ / / / "*****************************" / "ETAPA CONSTRUCTIVA NUMERO" I3 / "*****************************" / /)"_fmt,
                  {st.IETAPA});
  } else {
    run.res.write(R"(/ / / / "SITUACION FINAL DE LA ESTRUCTURA" / "********************************" / /)"_fmt);
  }
}

// Results that close every stage slot; which blocks a deck gets depends on its class
// and the calculation option.
void finalResults(Run& run) {
  const Store& st = run.st;
  // Class is tested before option, so a class 0 deck gets these two blocks even under option 2.
  if (st.CLASE == 0) {
    printDeflectionTable(run);
    printDesignEfforts(run);
    return;
  }
  if (st.OPCION == 2) {
    printRequiredForceTable(run);
    return;
  }
  // Option 4 leaves this table out, although runStage has still computed the required force.
  if (st.OPCION != 4) printRequiredForceTable(run);
  adoptedPrestress(run);
  stressResults(run);
  printDeflectionTable(run);
  printDesignEfforts(run);
}

void runStage(Run& run) {
  Store& st = run.st;
  const bool finalSituation = st.IETAPA == st.NETAPAS + 1;
  printStageHeader(run);
  if (st.NVANOS > 1) buildFlexibility(st, st.IETAPA);
  if (st.CLASE != 0) {
    readAndLayOutTendons(run);
    computeFriction(run);
  }
  // The final situation has a single phase, from 0 to the end of the last span. It is set here
  // because the phase loop and the combination below read NFASES.
  if (finalSituation) {
    st.NFASES(st.IETAPA) = 1;
    st.XIFASE(st.IETAPA, 1) = 0.0f;
    st.XFFASE(st.IETAPA, 1) = st.XFINV(st.NVANOS);
  }
  for (st.IFASE = 1; st.IFASE <= st.NFASES(st.IETAPA); ++st.IFASE) {
    analysePhase(run);
  }
  // The loop leaves IFASE one past the last phase; the steps below must find it on the last one.
  st.IFASE = st.NFASES(st.IETAPA);
  combineActions(run, st.COEFCOMB(1), st.COEFCOMB(2), st.COEFCOMB(3));

  if (st.CLASE != 0) {
    if (st.NVANOS > 1) unitHyperstatic(run, HyperstaticMode::Initial);
    requiredForce(run);
    // Option 2 stops at the required force: losses, deflections and design efforts are not
    // computed for the stage.
    if (st.OPCION == 2) {
      finalResults(run);
      return;
    }
    if (st.OPCION == 4) readAdoptedForces(run);
    serviceEfforts(run);
    initialPrestressStresses(run);
    timeDependentLosses(run);
    if (st.NVANOS > 1) unitHyperstatic(run, HyperstaticMode::Deferred);
    elongation(run);
    finalPrestressStresses(run);
    hyperstaticTotals(run);
  }
  deflections(run);
  designEfforts(run);
  finalResults(run);
}

}  // namespace

void readAdoptedForces(Run& run) {
  Store& st = run.st;
  std::vector<int> groups(static_cast<std::size_t>(st.NGRUP));
  for (int k = 1; k <= st.NGRUP; ++k) groups[static_cast<std::size_t>(k - 1)] = st.LGRUP(st.IETAPA, k);
  std::vector<float> forces;
  std::vector<int> tendons;
  readAdoptedForceRecord(run.dat, st.IETAPA, groups, st.FTESADO * st.ATENDON * st.FPMAX, forces, tendons);
  for (int k = 1; k <= st.NGRUP; ++k) {
    // Results come back by position but are stored by group number: with groups 3 and 5, forces[1]
    // goes to PANC(5).
    const int g = groups[static_cast<std::size_t>(k - 1)];
    st.PANC(g) = forces[static_cast<std::size_t>(k - 1)];
    st.NTEND(g) = tendons[static_cast<std::size_t>(k - 1)];
    st.ATEND(g) = static_cast<float>(st.NTEND(g)) * st.ATENDON;
  }
}

void runSequence(Run& run) {
  Store& st = run.st;
  readDeckAndSections(run);
  // Option 1 ends before FALLO.TXT is created and before any stage runs.
  if (st.OPCION == 1) return;
  readMaterialsAndActions(run);
  discretiseDeck(run);
  setUpSelfWeightAndCantilevers(run);
  // Created once, ahead of the loop, so that every stage shares the one writer.
  run.fallo = run.folder.create("FALLO.TXT");
  for (st.IETAPA = 1; st.IETAPA <= st.NETAPAS + 1; ++st.IETAPA) {
    runStage(run);
    // Must come before IETAPA advances, while the store still holds this stage.
    if (run.secciones) run.secciones->keepStage(st);
  }
  // The loop ends with IETAPA at NETAPAS + 2; this returns it to the final situation.
  st.IETAPA = st.NETAPAS + 1;
  if (run.perdidas) {
    run.perdidas->close();
    run.perdidas.reset();
  }
  run.fallo->close();
  run.fallo.reset();
}

}  // namespace kavor
