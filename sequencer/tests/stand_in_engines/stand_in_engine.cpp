// Engines that misbehave, for the tests of the sweep. Each is this file built with one
// STAND_IN_* definition; like the engine, they take no arguments and work in the
// folder they are started in.
//   STAND_IN_FAILS:   writes part of a report and its tables, then stops with status 1
//                     and a message on stderr, as the engine does on an unreadable input
//   STAND_IN_HANGS:   writes its process id to the file $STANDIN_PID names (STANDIN.PID in
//                     its folder when unset), then sleeps far past any bound the tests set
//   STAND_IN_SILENT:  ends with status 0 and writes nothing at all
//   STAND_IN_NO_TABLES: writes a report and no table
//   STAND_IN_LATE:    sleeps, then runs the real engine (REAL_ENGINE) in its place: a
//                     slow engine whose results are right once it has ended
//   STAND_IN_FIRST_RUN_ONLY: the real engine on an option-3 file; on the second pass of a
//                     design step (option 4) only a report, none of the tables
//   STAND_IN_FAILS_AT: the real engine, except on a step file whose span lengths (line 5)
//                     start with $STANDIN_LUZ and, when $STANDIN_OPCION is set, whose
//                     option (line 3) is that one: there it fails as STAND_IN_FAILS does,
//                     or, when $STANDIN_SIN_TABLAS is set, ends well with a report and
//                     no table
//   STAND_IN_UNLIMITED: the real engine with the file-size limit it was given lifted to
//                     its hard limit and SIGXFSZ back to its default: the engine of a
//                     sweep that runs under a limit of its own
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

int main() {
#if defined(STAND_IN_FAILS_AT)
  std::ifstream dat("KAVOR.DAT");
  std::string lineas[5];
  for (std::string& l : lineas) std::getline(dat, l);
  const char* luz = std::getenv("STANDIN_LUZ");
  const char* opcion = std::getenv("STANDIN_OPCION");
  const std::string primera = lineas[4].substr(0, lineas[4].find(' '));
  const bool falla = luz != nullptr && primera == luz &&
                     (opcion == nullptr || lineas[2].rfind(opcion, 0) == 0);
  if (!falla) {
    execl(REAL_ENGINE, REAL_ENGINE, static_cast<char*>(nullptr));
    std::perror("execl");
    return 127;
  }
  if (std::getenv("STANDIN_SIN_TABLAS") != nullptr) {
    std::ofstream("kavor.res") << "*************************************\n";
    return 0;
  }
#endif
#if defined(STAND_IN_FAILS) || defined(STAND_IN_FAILS_AT)
  std::ofstream("kavor.res") << "*************************************\n";
  std::ofstream("MOMENTAC.TXT") << " 1 0.6 0.2\n";
  std::fprintf(stderr, "kavor.dat, línea 5, registro 3 (luces): se esperaba un número y se encontró \"x\"\n");
  return 1;
#elif defined(STAND_IN_HANGS)
  const char* pid = std::getenv("STANDIN_PID");
  std::ofstream(pid != nullptr ? pid : "STANDIN.PID") << getpid() << "\n";
  std::this_thread::sleep_for(std::chrono::seconds(60));
  return 0;
#elif defined(STAND_IN_SILENT)
  return 0;
#elif defined(STAND_IN_NO_TABLES)
  std::ofstream("kavor.res") << "*************************************\n";
  return 0;
#elif defined(STAND_IN_LATE)
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  execl(REAL_ENGINE, REAL_ENGINE, static_cast<char*>(nullptr));
  std::perror("execl");
  return 127;
#elif defined(STAND_IN_UNLIMITED)
  rlimit limite{};
  if (getrlimit(RLIMIT_FSIZE, &limite) == 0) {
    limite.rlim_cur = limite.rlim_max;
    setrlimit(RLIMIT_FSIZE, &limite);
  }
  signal(SIGXFSZ, SIG_DFL);
  execl(REAL_ENGINE, REAL_ENGINE, static_cast<char*>(nullptr));
  std::perror("execl");
  return 127;
#elif defined(STAND_IN_FIRST_RUN_ONLY)
  std::string linea;
  std::ifstream dat("KAVOR.DAT");
  for (int k = 0; k < 3 && std::getline(dat, linea); ++k) {
  }
  if (linea.empty() || linea[0] != '4') {
    execl(REAL_ENGINE, REAL_ENGINE, static_cast<char*>(nullptr));
    std::perror("execl");
    return 127;
  }
  std::ofstream("kavor.res") << "*************************************\n";
  return 0;
#else
#error "choose a stand-in"
#endif
}
