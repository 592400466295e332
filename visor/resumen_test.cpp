// kavor-resumen: its exit statuses and the summary of the demo deck, whose counts of
// points over the limits come from the report's lists (24 in stage 1, 230 in all).
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <sys/wait.h>

#include "visor/modelo/test_runs.h"
#include "visor/resumen.h"

namespace kavor::modelo {
namespace {

using testing::ScratchFolder;

struct Outcome {
  int status;
  std::string out, err;
};

// Runs the program through the shell. `args` goes into the command as it stands, so callers put
// folder paths in single quotes. Each call overwrites out.txt and err.txt in `scratch`, but their
// contents are already copied into the earlier Outcome.
Outcome runResumen(const std::string& args, const testing::fs::path& scratch) {
  const auto out = scratch / "out.txt", err = scratch / "err.txt";
  const std::string cmd = "'" KAVOR_RESUMEN_PATH "' " + args + " >'" + out.string() + "' 2>'" + err.string() + "'";
  const int raw = std::system(cmd.c_str());
  // std::system returns a wait status, not the exit code: an exit with 2 usually arrives as 512,
  // and WEXITSTATUS takes the 2 out of it.
  return {WEXITSTATUS(raw), testing::readAll(out), testing::readAll(err)};
}

TEST(Resumen, ExitStatuses) {
  // Two folders, because the captured output lands in the first and the second has to stay empty
  // for the no-report case.
  ScratchFolder scratch("status");
  ScratchFolder empty("empty");
  const auto version = runResumen("--version", scratch.path());
  EXPECT_EQ(version.status, 0);
  // Only the first line is compared. The number is written out here, so it has to change along
  // with KAVOR_VERSION.
  EXPECT_EQ(version.out.substr(0, version.out.find('\n')), "kavor-resumen 1.0.0");
  const auto help = runResumen("--help", scratch.path());
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("Uso: kavor-resumen [--unidades t|si] CARPETA"), std::string::npos);
  // Three ways to miss the single folder argument: none, two, and one that starts with a dash.
  EXPECT_EQ(runResumen("", scratch.path()).status, 2);
  EXPECT_EQ(runResumen("a b", scratch.path()).status, 2);
  EXPECT_EQ(runResumen("--otra", scratch.path()).status, 2);
  const auto none = runResumen("'" + empty.path().string() + "'", scratch.path());
  EXPECT_EQ(none.status, 1);
  EXPECT_NE(none.err.find("no hay informe"), std::string::npos);
  // A file whose content is no report must give the same status as an empty folder.
  testing::writeAll(empty.path() / "KAVOR.RES", "esto no es un informe\n");
  EXPECT_EQ(runResumen("'" + empty.path().string() + "'", scratch.path()).status, 1);
}

// Runs the engine on a three-span deck and looks for fragments of the summary, first in T and then
// in kN and MPa. The counts tie up: 24 in stage 1 and 115 for tension in the final situation leave
// 91 of the 230 to the other lists. The required 911,83 and the adopted 911,834 differ in decimals
// because each keeps the digits of its own field. A change to the deck or to the wording of the
// summary means updating these strings.
TEST(Resumen, DemoDeck) {
  ScratchFolder dir("demo");
  ScratchFolder scratch("out");
  testing::runExample("ps-three-stage-opt3", dir.path());
  const auto r = runResumen("'" + dir.path().string() + "'", scratch.path());
  EXPECT_EQ(r.status, 0);
  // A complete run must raise no messages at all, since each one would be printed here.
  EXPECT_EQ(r.err, "");
  for (const char* part : {"LOSA PRETENSADA DE TRES VANOS 20+25+20 M", "pretensado en clase 2", "3 vanos (20,000 + 25,000 + 20,000 m)",
                           "(límites a corto/largo plazo, T/m²: construcción tracción 0/350, compresión -1857,14/-2400",
                           "etapa 1: tracción SUPERADA en 24 puntos; compresión cumple",
                           "situación final: tracción SUPERADA en 115 puntos", "en total 230 puntos",
                           "necesaria 911,83 T (hipótesis 1, vano 1, sección 12); grupo 1 adoptada 911,834 T, 46 tendones de 140 mm², alargamiento 151 mm",
                           "Flecha máxima: -57,58 mm",
                           "Informe: "})
    EXPECT_NE(r.out.find(part), std::string::npos) << part << "\n" << r.out;
  // One screen.
  EXPECT_LE(std::count(r.out.begin(), r.out.end(), '\n'), 24);
  // The report's path is shown in full, with the folder as it was given on the command line.
  EXPECT_NE(r.out.find((dir.path() / "kavor.res").string()), std::string::npos);
  // No decimal point anywhere but in the report's path.
  const std::string sinRuta = r.out.substr(0, r.out.find("Informe: "));
  EXPECT_EQ(sinRuta.find_first_of("."), std::string::npos) << sinRuta;

  // The same in kN and MPa: 911,834 T × 9,80665 = 8942,04 kN (911,83 T: 8942,0 kN); 350 T/m² = 3,4323 MPa;
  // 2400 T/m² = 23,536 MPa. Deflections stay in mm.
  const auto si = runResumen("--unidades si '" + dir.path().string() + "'", scratch.path());
  EXPECT_EQ(si.status, 0);
  for (const char* part : {"hormigón: fck ", " MPa, fct ", "(límites a corto/largo plazo, MPa: construcción tracción 0/3,4323, compresión -18,",
                           "/-23,536", "necesaria 8942,0 kN (hipótesis 1", "adoptada 8942,04 kN, 46 tendones", "Flecha máxima: -57,58 mm"})
    EXPECT_NE(si.out.find(part), std::string::npos) << part << "\n" << si.out;
  // The blanks on both sides catch a force left in T without matching the T of another word.
  EXPECT_EQ(si.out.find(" T "), std::string::npos) << si.out;
  // A unit symbol is not a system name: the option takes t or si. The next two calls leave out the
  // value and then the folder.
  EXPECT_EQ(runResumen("--unidades kN '" + dir.path().string() + "'", scratch.path()).status, 2);
  EXPECT_EQ(runResumen("--unidades", scratch.path()).status, 2);
  EXPECT_EQ(runResumen("--unidades si", scratch.path()).status, 2);
}

// A report cut in half is still recognised as one, so the status stays 0: the damage shows as a
// message with its line number on standard error and as "(incompleto)" in the summary.
TEST(Resumen, WarningsGoToStandardErrorAndTheSummaryStays) {
  ScratchFolder dir("cut");
  ScratchFolder scratch("out");
  testing::runExample("ps-two-span", dir.path());
  // The report is read whole before writeAll opens the same path, because opening it for writing
  // empties the file.
  const std::string report = testing::readAll(dir.path() / "kavor.res");
  testing::writeAll(dir.path() / "kavor.res", report.substr(0, report.size() / 2));
  const auto r = runResumen("'" + dir.path().string() + "'", scratch.path());
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.err.find("kavor.res, línea"), std::string::npos) << r.err;
  EXPECT_NE(r.out.find("(incompleto)"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace kavor::modelo
