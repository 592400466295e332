// kavor-revisar: the warnings table, the listing of every example, and the program as
// a user runs it (exit statuses, the files it writes and the ones it refuses to touch).
#include "visor/revisar/revision.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/testing/engine_outputs.h"
#include "engine/testing/example_decks.h"

namespace revisar {
namespace {

namespace fs = std::filesystem;

// A two-span prestressed deck cast in two stages (the joint 4 m into span 2), in
// option 3, with nothing to warn about; one record a line.
std::vector<std::string> baseDeck() {
  // One entry is one line of the file, so the numbers beside the entries are the line numbers the
  // tests expect in messages. Adding or joining entries shifts the expectations after them.
  return {
      "LOSA DE PRUEBA DE DOS VANOS EN DOS ETAPAS",  // 1
      "3 2 1 2 2 11 2",                             // 2
      "20.0 20.0",                                  // 3 spans
      "1",                                          // 4 span 1: one segment
      "1",                                          // 5
      "20.0",                                       // 6
      "2",                                          // 7 span 2: two segments
      "1 2",                                        // 8
      "10.0 20.0",                                  // 9
      "1 1",                                        // 10 phases per stage
      "0.0 24.0",                                   // 11 stage 1
      "24.0 40.0",                                  // 12 stage 2
      "8.0 0.666667 0.5 -0.5 8.0 8.0",              // 13 type 1, 1 m deep
      "9.0 0.75 0.5 -0.5 9.0 9.0",                  // 14 type 2, 1 m deep
      "3.5E6 4000.0 350.0 -0.00025 2.0 1.5",        // 15 concrete
      "51000.0 1.15",                               // 16
      "170000.0 190000.0 1.15 0.05 0.75 1.4",       // 17
      "0.2 0.002 0.9 1.1",                          // 18
      "2.0 10.0 0.4 20.0 20.0 20.0 0.5",            // 19
      "1.0 0.6 0.2",                                // 20
      "1",                                          // 21 stage 1: group 1
      "1 1 2 2",                                    // 22
      "0.0 -0.5 0.0 -0.85 8.0 18.0 -0.15 20.0",     // 23
      "0.0 -0.15 2.0 -0.5 4.0 4.0 -0.5 4.0",        // 24 to the joint
      "1",                                          // 25 stage 2: group 1 over both spans
      "1 1 2 2",                                    // 26
      "0.0 -0.5 0.0 -0.85 8.0 18.0 -0.15 20.0",     // 27
      "0.0 -0.15 2.0 -0.85 12.0 20.0 -0.5 20.0",    // 28
      "0",                                          // 29 final situation
  };
}

std::string deckWith(const std::map<int, std::string>& lines, int cut = 0) {
  std::vector<std::string> deck = baseDeck();
  for (const auto& [n, text] : lines) deck[static_cast<std::size_t>(n - 1)] = text;
  if (cut > 0) deck.resize(static_cast<std::size_t>(cut));
  std::string text;
  for (const std::string& l : deck) text += l + "\n";
  return text;
}

// A case changes the base deck by a few lines and names the warnings that must follow, no more and
// no fewer.
struct WarningCase {
  const char* what;
  std::map<int, std::string> lines;
  std::vector<std::string> warnings;  // a part of each, in order
  int cut = 0;
};

// The base deck gives no warning, so whatever a case reports stems from its own changes.
TEST(Revision, WarningsTable) {
  // Cases change neighbouring lines as well, to bring out just the warnings meant. With a first
  // span of 100.5 m, its segment end moves to 100.5, the joint to 100.5 + 4 = 104.5 and the deck's
  // end to 120.5. A second phase that starts at 30 m leaves 24 to 30 m of span 2 uncast, so no
  // stage completes it. With the second span at 45 m the deck ends at 20 + 45 = 65 m, and 45 / 1 =
  // 45 passes the limit of 40.
  const std::vector<WarningCase> cases = {
      {"nothing to warn about", {}, {}},
      {"a span too long for the report",
       {{3, "100.5 20.0"}, {6, "100.5"}, {11, "0.0 104.5"}, {12, "104.5 120.5"}},
       {"línea 3, registro \"luces de los vanos\": LUZ(1) = 100,5 m pasa de 99,999 m: el informe la imprime como "
        "asteriscos",
        "línea 3, registro \"luces de los vanos\": el vano 1 tiene un canto de 1 m para 100,5 m de luz (1/100,5)"}},
      {"segments short of their span",
       {{6, "18.0"}},
       {"línea 6, registro \"extremos de los tramos del vano 1\": el último tramo del vano 1 termina en 18 m, antes "
        "del final del vano (20 m)"}},
      {"segments beyond their span",
       {{9, "10.0 22.0"}},
       {"línea 9, registro \"extremos de los tramos del vano 2\": el último tramo del vano 2 termina en 22 m, más "
        "allá del final del vano (20 m)"}},
      {"a span never completed",
       {{12, "30.0 40.0"}},
       {"línea 10, registro \"fases por etapa\": ninguna etapa completa el vano 2 (de 20 a 40 m)"}},
      {"a span cast twice",
       {{12, "0.0 40.0"}},
       {"línea 12, registro \"fase 1 de la etapa 2\": la fase 1 de la etapa 2 (de 0 a 40 m) vuelve a hormigonar el "
        "vano 1, completo ya en la etapa 1"}},
      {"a group over no built span",
       {{21, "2"}, {24, "0.0 -0.15 2.0 -0.5 4.0 4.0 -0.5 4.0\n2 2 2 1\n0.0 -0.5 0.0 -0.85 8.0 18.0 -0.15 20.0"}},
       {"línea 25, registro \"cabecera del grupo de tendones (etapa 1, grupo 2 de la lista)\": el grupo 2 cubre los "
        "vanos 2 a 2, y ninguno está construido en la etapa 1"}},
      {"decks too deep",
       {{13, "8.0 0.666667 0.8 -0.8 8.0 8.0"}, {14, "9.0 0.75 0.8 -0.8 9.0 9.0"}},
       {"línea 3, registro \"luces de los vanos\": el vano 1 tiene un canto de 1,6 m para 20 m de luz (1/12,5): lo "
        "usual en losas es de 1/40 a 1/15 de la luz (este es muy grueso)",
        "línea 3, registro \"luces de los vanos\": el vano 2 tiene un canto de 1,6 m"}},
      {"a span too slender",
       {{3, "20.0 45.0"}, {9, "10.0 45.0"}, {12, "24.0 65.0"}},
       {"línea 3, registro \"luces de los vanos\": el vano 2 tiene un canto de 1 m para 45 m de luz (1/45): lo usual "
        "en losas es de 1/40 a 1/15 de la luz (este es muy esbelto)"}},
      {"a tendon below the soffit",
       {{27, "0.0 -0.5 0.0 -1.2 8.0 18.0 -0.15 20.0"}},
       {"línea 27, registro \"trazado del grupo 1, vano 1 (etapa 2)\": el grupo 1 sale de la sección en el vano 1: "
        "a 8 m su nivel es -1,2 m y la sección va de 0 a -1 m"}},
      {"a tendon above the top fibre",
       {{23, "0.0 0.1 0.0 -0.85 8.0 18.0 -0.15 20.0"}},
       {"línea 23, registro \"trazado del grupo 1, vano 1 (etapa 1)\": el grupo 1 sale de la sección en el vano 1: "
        "a 0 m su nivel es 0,1 m"}},
      {"materials far from usual values",
       {{15, "3.5E6 400.0 350.0 -0.00025 2.0 1.5"}, {17, "170000.0 19000.0 1.15 0.05 0.75 140"}},
       {"línea 15, registro \"hormigón\": FCK = 400 T/m2 está lejos de lo usual (de 2500 a 6000 T/m2)",
        "línea 17, registro \"acero de pretensado\": FPMAX = 19000 T/m2 está lejos de lo usual (de 160000 a 200000 "
        "T/m2)",
        "línea 17, registro \"acero de pretensado\": AREATENDON = 140 cm2 está lejos de lo usual (de 0,5 a 30 cm2)"}},
      {"prestressing steel of a reinforced deck is not looked at",
       {{2, "3 0 1 2 2 11 2"}, {17, "0 0 0 0 0 0"}},
       {},
       20},
  };
  for (const WarningCase& c : cases) {
    const kavor::DeckReading reading = kavor::readDeck("kavor.dat", deckWith(c.lines, c.cut));
    // The message after << is evaluated when the expectation fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(reading.errors.empty()) << c.what << ": " << reading.errors.front().message;
    const std::vector<Aviso> found = avisos(reading);
    std::string all;
    for (const Aviso& a : found) all += "  " + textoAviso(reading, a) + "\n";
    // Must be an ASSERT: the loop below indexes c.warnings with the positions of found, and the
    // two have to be of one length.
    ASSERT_EQ(found.size(), c.warnings.size()) << c.what << ":\n" << all;
    for (std::size_t k = 0; k < found.size(); ++k) {
      // Looks for a part of the text, so a case may leave out the end of a long sentence.
      EXPECT_NE(textoAviso(reading, found[k]).find(c.warnings[k]), std::string::npos) << c.what << ":\n" << all;
    }
  }
}

// An even number of control sections stops the engine: it is an error, not a warning.
TEST(Revision, EvenControlSectionsAreAnError) {
  // Differs from the base deck in NSCON alone, 10 instead of 11. The range test in avisos does not
  // look at parity, so the checks do run on this deck and must find nothing.
  const kavor::DeckReading reading = kavor::readDeck("kavor.dat", deckWith({{2, "3 2 1 2 2 10 2"}}));
  ASSERT_EQ(reading.errors.size(), 1u);
  EXPECT_EQ(reading.errors[0].message,
            "kavor.dat, línea 2, registro \"datos generales\": NSCON ha de ser impar, se encontró 10");
  EXPECT_TRUE(avisos(reading).empty());
}

using kavor::exampleDecks;
std::string contents(const fs::path& p) { return kavor::fileContents(p); }

// Every field of every record of every example appears in the listing, with its value
// as typed and its unit, under the line that holds it.
TEST(Revision, ListingNamesEveryFieldOfEveryExample) {
  // Checks the listing against the records of the model, so a new example deck is covered without
  // a change here.
  for (const auto& [name, deck] : exampleDecks()) {
    const kavor::DeckReading reading = kavor::readDeck("kavor.dat", deck);
    ASSERT_TRUE(reading.errors.empty()) << name;
    const std::string text = listado(reading, deck);
    int named = 0;
    for (const kavor::DeckRecord& r : reading.model.records) {
      // The title has a form of its own in the listing, without the field's name and unit.
      if (r.kind == kavor::RecordKind::Title) continue;
      for (std::size_t k = 0; k < r.values.size(); ++k) {
        const kavor::DeckValue& v = r.values[k];
        const std::string unit(kavor::fieldUnit(r.kind, k));
        // Rebuilds the line the way listado writes it, down to the four blanks and the unit that
        // is left out when empty. It ends right after the unit, so a field marked as refused would
        // not match.
        const std::string line = "    " + v.name + " = " + v.text + (unit.empty() ? "" : " " + unit) + "\n";
        // The search starts at the heading of the line that holds the value; a match printed
        // further up does not count.
        const std::size_t at = text.find("línea " + std::to_string(v.line) + ": «");
        ASSERT_NE(at, std::string::npos) << name << ": " << v.name;
        EXPECT_NE(text.find(line, at), std::string::npos) << name << ": " << line;
        ++named;
      }
    }
    // Guards against a pass by default: with hardly any records the loops above would have nothing
    // to check.
    EXPECT_GT(named, 30) << name;
    // Each line of the file gives at least its own heading in the listing, and the records add
    // more.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n') > reading.lineCount, true) << name;
  }
}

TEST(Revision, ListingSaysWhatALineIs) {
  // A deck of one span with two lines that hold no data: the blank third one, between records, and
  // the last, after the final record. They must be described differently, as passed over and as
  // not read.
  const std::string deck = "LOSA\n1 0 3 1 1 11 1\n\n20.0\n1\n0 20\n8 0.4 0.4 -0.4 10 10\nresto\n";
  const kavor::DeckReading reading = kavor::readDeck("kavor.dat", deck);
  const std::string text = listado(reading, deck);
  // The heading, the record and the value are matched in one piece, which fixes their order and
  // leaves no room for another line between them.
  EXPECT_NE(text.find("línea 1: «LOSA»\n  registro \"título\"\n    título = «LOSA» (80 columnas)\n"), std::string::npos)
      << text;
  EXPECT_NE(text.find("línea 3: «»\n  sin valores: se pasa por alto\n"), std::string::npos) << text;
  EXPECT_NE(text.find("línea 4: «20.0»\n  registro \"luces de los vanos\"\n    LUZ(1) = 20.0 m\n"), std::string::npos)
      << text;
  EXPECT_NE(text.find("línea 7: «8 0.4 0.4 -0.4 10 10»\n  registro \"sección tipo 1\"\n    AREA(1) = 8 m2\n"
                      "    INERCIA(1) = 0.4 m4\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("línea 8: «resto»\n  el cálculo no lee esta línea\n"), std::string::npos) << text;
  // A control character in a line is shown, not sent to the terminal.
  const std::string damaged = "LOSA\x1B[2J\n";
  // The deck is broken after its title, yet the listing still has to show the line, with the
  // escape character spelled out as \x1B.
  EXPECT_NE(listado(kavor::readDeck("kavor.dat", damaged), damaged).find("línea 1: «LOSA\\x1B[2J»"), std::string::npos);
}

// The program as a user runs it.
class Program : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process number and the test's name keep tests that run at the same time out of each
    // other's folders.
    dir_ = fs::temp_directory_path() / ("kavor-revisar-test-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A folder left by an interrupted run with the same process number would bring in old files.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  // Runs the built program through the shell from inside the test's folder, so relative names and
  // the default kavor.dat resolve there. args goes in unquoted and the shell splits it into words.
  // The result is the exit status, or -1 if the command did not end normally.
  int run(const std::string& args, std::string* out = nullptr, std::string* err = nullptr) {
    // The two output files lie in the test's folder too, and are overwritten by the next run.
    const std::string command = "cd '" + dir_.string() + "' && '" KAVOR_REVISAR_PATH "' " + args + " >out.txt 2>err.txt";
    const int status = std::system(command.c_str());
    if (out != nullptr) *out = contents(dir_ / "out.txt");
    if (err != nullptr) *err = contents(dir_ / "err.txt");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // The stream is a temporary that closes at the end of the statement, so the text is in the file
  // before the program is started. Binary mode keeps the bytes as given.
  void write(const std::string& name, const std::string& text) { std::ofstream(dir_ / name, std::ios::binary) << text; }
  fs::path dir_;
};

TEST_F(Program, ExitStatusesAndTheDefaultFile) {
  std::string out, err;
  // The folder is still empty, so the default name is tried and cannot be opened.
  EXPECT_EQ(run("", &out, &err), 1);  // no kavor.dat here
  EXPECT_NE(err.find("no se puede abrir kavor.dat"), std::string::npos) << err;
  write("kavor.dat", deckWith({}));
  EXPECT_EQ(run("", &out), 0);
  EXPECT_EQ(out, "kavor.dat: sin errores, sin avisos\n");
  write("kavor.dat", deckWith({{3, "20.0 -5"}, {15, "3.5E6 400.0 350.0 -0.00025 2.0 1.5"}, {23, "0.0 -0.5 x -0.85 8.0 18.0 -0.15 20.0"}}));
  EXPECT_EQ(run("kavor.dat", &out), 1);
  EXPECT_EQ(out,
            "error: kavor.dat, línea 3, registro \"luces de los vanos\": LUZ(2) ha de ser positivo, se encontró -5\n"
            "error: kavor.dat, línea 23, registro \"trazado del grupo 1, vano 1 (etapa 1)\", campo XINF1: se "
            "esperaba un número real, se encontró \"x\"\n"
            "aviso: kavor.dat, línea 15, registro \"hormigón\": FCK = 400 T/m2 está lejos de lo usual (de 2500 a "
            "6000 T/m2)\n"
            "kavor.dat: 2 errores, 1 aviso\n")
      << out;
  // An unknown option, an option without its file name, two files to review and an option given
  // twice.
  for (const char* bad : {"--listdo", "--anotar", "a.dat b.dat", "--dibujo x.svg --dibujo y.svg"}) {
    EXPECT_EQ(run(bad, &out, &err), 2) << bad;
    EXPECT_NE(err.find("Uso: kavor-revisar"), std::string::npos) << bad;
    // A usage error leaves standard output empty, so a script that captures it gets no half
    // report.
    EXPECT_EQ(out, "") << bad;
  }
  EXPECT_EQ(run("--help", &out), 0);
  EXPECT_NE(out.find("--anotar SALIDA"), std::string::npos);
  EXPECT_EQ(run("--version", &out), 0);
  EXPECT_EQ(out, "kavor-revisar " KAVOR_VERSION "\n");
  // A FIFO or a folder is not read (a FIFO would block the program).
  ASSERT_EQ(::mkfifo((dir_ / "tubo").c_str(), 0600), 0);
  // A regression here would show as a hang and not as a wrong status: nothing has the FIFO open
  // for writing.
  EXPECT_EQ(run("tubo", &out, &err), 1);
  EXPECT_NE(err.find("tubo: no es un archivo normal"), std::string::npos) << err;
  // A folder can be opened for reading, so it is the file type check that turns it away.
  EXPECT_EQ(run(".", &out, &err), 1);
}

// A review that cannot be written out where the user reads it is not a success.
TEST_F(Program, AReviewThatCannotBeWrittenOutFails) {
  write("kavor.dat", deckWith({}));
  // Writing to /dev/full fails for lack of space. The deck has neither errors nor warnings, so the
  // status of 1 can come from the failed output alone. The functions in Salidas return nothing,
  // which leaves revisarMain unaware of it; the program around it has to notice.
  const std::string command = "cd '" + dir_.string() + "' && '" KAVOR_REVISAR_PATH "' --listado >/dev/full 2>err.txt";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_NE(contents(dir_ / "err.txt").find("no se pudo escribir la salida: no queda espacio en el dispositivo"),
            std::string::npos)
      << contents(dir_ / "err.txt");
}

// The annotated deck: the values as typed, a comment on every record line, the same
// outputs of the engine; never the file under review, never through a link.
TEST_F(Program, AnnotatedDeckIsWrittenSafely) {
  // Two shapes that are awkward to annotate: a line with commas and a trailing word after its
  // values, and a group header split over two lines, whose comment belongs after the second.
  const std::string deck = deckWith({{3, "20.0,  20.0   luces"}, {22, "1 1\n2 2"}});
  write("kavor.dat", deck);
  std::string out, err;
  EXPECT_EQ(run("--anotar anotado.dat", &out, &err), 0) << err;
  const std::string annotated = contents(dir_ / "anotado.dat");
  EXPECT_NE(annotated.find("20.0,  20.0   luces  ! luces de los vanos: LUZ(1) LUZ(2)\n"), std::string::npos)
      << annotated;
  EXPECT_NE(annotated.find("\n1 1\n2 2  ! cabecera del grupo de tendones (etapa 1, grupo 1 de la lista): "), std::string::npos)
      << annotated;
  // Compares the engine's results for both texts: the added comments must not change what it
  // reads.
  EXPECT_TRUE(kavor::runEngine(annotated) == kavor::runEngine(deck));
  // Over the input itself, by its name, a link or a second name: refused, untouched.
  fs::create_symlink("kavor.dat", dir_ / "enlace.dat");
  fs::create_hard_link(dir_ / "kavor.dat", dir_ / "otro.dat");
  for (const char* target : {"kavor.dat", "./kavor.dat", "enlace.dat", "otro.dat"}) {
    EXPECT_EQ(run(std::string("--anotar ") + target, &out, &err), 2) << target;
    EXPECT_NE(err.find("es el propio archivo revisado"), std::string::npos) << err;
    // The contents are compared after each attempt, since a refusal that came too late would still
    // return 2.
    EXPECT_EQ(contents(dir_ / "kavor.dat"), deck) << target;
  }
  // A link to another file is replaced by the new file; the file it pointed to stays.
  write("ajeno.dat", "no tocar\n");
  // The rename at the end of the write puts the new file in place of the link itself, which is why
  // ajeno.dat keeps its text.
  fs::create_symlink("ajeno.dat", dir_ / "salida.dat");
  EXPECT_EQ(run("--anotar salida.dat", &out, &err), 0) << err;
  EXPECT_EQ(contents(dir_ / "ajeno.dat"), "no tocar\n");
  EXPECT_FALSE(fs::is_symlink(dir_ / "salida.dat"));
  // The second run has to give the same bytes as the first.
  EXPECT_EQ(contents(dir_ / "salida.dat"), annotated);
  // A folder that cannot be written: the error, status 1, nothing left behind.
  EXPECT_EQ(run("--anotar no/existe.dat", &out, &err), 1);
  EXPECT_NE(err.find("no se puede crear un archivo en no"), std::string::npos) << err;
  // No scratch file stays in the folder.
  for (const auto& e : fs::directory_iterator(dir_)) EXPECT_EQ(e.path().filename().string().rfind(".kavor", 0), std::string::npos);
}

TEST_F(Program, DrawingIsRefusedWithoutADrawer) {
  write("kavor.dat", deckWith({}));
  std::string out, err;
  std::vector<std::string> args = {"--dibujo", "x.svg"};
  std::string said;
  // Both outputs go into one string, as the test cares about what is said and not where.
  const Salidas salidas{[&](std::string_view t) { said += t; }, [&](std::string_view t) { said += t; }};
  // Called directly and not through run, because here the drawer has to be missing: the argument
  // is left at its default. The refusal comes before a file is opened, so the current folder does
  // not matter.
  EXPECT_EQ(revisarMain(args, salidas), 2);
  EXPECT_NE(said.find("--dibujo no está disponible"), std::string::npos);
}

}  // namespace
}  // namespace revisar
