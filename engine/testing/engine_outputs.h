// What a run of the engine in memory leaves, for tests that compare two decks: the
// report, the side tables and the message the run stopped with.
#pragma once

#include <map>
#include <string>

#include "engine/driver/run_sequence.h"
#include "engine/driver/work_folder.h"
#include "engine/testing/run_fixture.h"

namespace kavor {

struct EngineOutputs {
  std::string report;
  std::map<std::string, std::string> tables;
  std::string stop;  // the message of the error that stopped the run, empty when none
  bool operator==(const EngineOutputs&) const = default;
};

inline EngineOutputs runEngine(const std::string& deck) {
  RunFixture f(deck);
  EngineOutputs out;
  try {
    runSequence(f.run);
  } catch (const InputError& e) {
    out.stop = e.what();
  } catch (const FolderError& e) {
    out.stop = e.what();
  }
  f.run.perdidas.reset();
  f.run.fallo.reset();
  out.report = f.res.text();
  for (const std::string& name : f.folder.names()) out.tables[name] = f.folder.file(name);
  return out;
}

}  // namespace kavor
