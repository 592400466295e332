/*
 * Exercises the file writers against real files in a TempFolder: what a replacement does to links,
 * folders and missing folders, what a copy accepts as its source, and what a table holds after
 * each row. Failures are compared with the full Spanish message, built with systemReason, and the
 * files are read back to show that an error left the earlier content whole. The last test needs a
 * child process, because it lowers a limit that holds for the whole process.
 */
#include "sequencer/util/safe_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "sequencer/tests/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// What stands at the name before a file is written there, and what must come of it.
TEST(ReplaceFile, WhatStandsAtTheNameIsReplacedNeverWrittenThrough) {
  enum class Antes { Nada, Archivo, Enlace, EnlaceColgante, Carpeta, SinCarpeta };
  struct Caso {
    const char* nombre;
    Antes antes;
    int error;  // 0: written
  };
  const Caso casos[] = {
      {"nada", Antes::Nada, 0},
      {"archivo más largo", Antes::Archivo, 0},
      {"enlace", Antes::Enlace, 0},
      {"enlace colgante", Antes::EnlaceColgante, 0},
      {"carpeta", Antes::Carpeta, EISDIR},
      {"sin carpeta", Antes::SinCarpeta, ENOENT},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    TempFolder c;
    // The target of the link in the Enlace case. Writing through that link would change this text,
    // so it is checked in each case.
    c.write("victima", "no se toca\n");
    fs::path archivo = c.path() / "a.txt";
    switch (caso.antes) {
      case Antes::Nada: break;
      case Antes::Archivo: c.write("a.txt", "un texto anterior más largo que el nuevo\n"); break;
      case Antes::Enlace: fs::create_symlink(c.path() / "victima", archivo); break;
      // The link points to a name that does not exist; opening it for writing in the ordinary way
      // would create `nuevo`, which is checked for below.
      case Antes::EnlaceColgante: fs::create_symlink(c.path() / "nuevo", archivo); break;
      case Antes::Carpeta: fs::create_directory(archivo); break;
      case Antes::SinCarpeta: archivo = c.path() / "falta" / "a.txt"; break;
    }
    const Util::Status s = Util::replaceFile(archivo, "nuevo\n");
    EXPECT_EQ(c.read("victima"), "no se toca\n");
    EXPECT_FALSE(c.exists("nuevo"));
    if (caso.error == 0) {
      EXPECT_TRUE(s.ok) << s.error;
      // symlink_status looks at the name itself; plain status would follow a link and hide that it
      // was still there.
      EXPECT_FALSE(fs::is_symlink(fs::symlink_status(archivo)));
      EXPECT_EQ(c.read("a.txt"), "nuevo\n");
    } else {
      EXPECT_FALSE(s.ok);
      // The two errors arise at different steps: without the parent folder the new file cannot be
      // created (ENOENT), while with a folder at the name it is created and written, and only the
      // rename fails (EISDIR).
      EXPECT_EQ(s.error, "no se puede escribir " + archivo.string() + ": " + Util::systemReason(caso.error));
    }
    // No new file is left beside it.
    for (const auto& e : fs::directory_iterator(c.path()))
      EXPECT_EQ(e.path().filename().string().find(".nuevo-"), std::string::npos) << e.path();
  }
}

TEST(CopyFile, ReplacesTheWholeTarget) {
  TempFolder c;
  c.write("corto.txt", "1\n");
  c.write("largo.txt", "una plantilla mucho más larga\ncon varias líneas\n");
  // The source is shorter than the target, so a copy that overwrote without truncating would leave
  // the old tail behind.
  Util::Status s = Util::copyFile(c.path() / "corto.txt", c.path() / "largo.txt");
  ASSERT_TRUE(s.ok) << s.error;
  EXPECT_EQ(c.read("largo.txt"), "1\n");
  s = Util::copyFile(c.path() / "corto.txt", c.path() / "corto.txt");  // onto itself
  ASSERT_TRUE(s.ok) << s.error;
  EXPECT_EQ(c.read("corto.txt"), "1\n");
  EXPECT_TRUE(Util::removeFile(c.path() / "no-esta").ok);  // deleting what is not there
  fs::create_directory(c.path() / "carpeta");
  EXPECT_FALSE(Util::removeFile(c.path() / "carpeta").ok);  // never a folder
  EXPECT_TRUE(fs::is_directory(c.path() / "carpeta"));
}

TEST(CopyFile, ReadsThroughALinkAndRefusesWhatIsNoFile) {
  TempFolder c;
  c.write("origen", "plantilla\n");
  fs::create_symlink(c.path() / "origen", c.path() / "enlace");
  Util::Status s = Util::copyFile(c.path() / "enlace", c.path() / "copia");
  EXPECT_TRUE(s.ok) << s.error;
  EXPECT_EQ(c.read("copia"), "plantilla\n");
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(c.path() / "enlace")));
  ::mkfifo((c.path() / "fifo").c_str(), 0600);
  // The FIFO has no writer, so a blocking open would hang the test here. The refusal comes before
  // a new file is opened for the target.
  s = Util::copyFile(c.path() / "fifo", c.path() / "copia");  // neither waits nor copies
  EXPECT_EQ(s.error, "no se puede leer " + (c.path() / "fifo").string() + ": no es un archivo normal");
  s = Util::copyFile(c.path() / "falta", c.path() / "copia");
  EXPECT_EQ(s.error, "no se puede leer " + (c.path() / "falta").string() + ": " + Util::systemReason(ENOENT));
  EXPECT_EQ(c.read("copia"), "plantilla\n");  // what was there stays whole
}

TEST(RowFile, RowsAreInTheFileAsSoonAsWritten) {
  TempFolder c;
  Util::RowFile f;
  ASSERT_TRUE(f.create(c.path() / "Secuencia.txt", "LUZ   CANTO   LAMBDA").ok);
  ASSERT_TRUE(f.append("20 0,8 0,13134").ok);
  // Read while `f` is still open: the row must already be with the system, not in a buffer that
  // close() would empty.
  EXPECT_EQ(c.read("Secuencia.txt"), "LUZ   CANTO   LAMBDA\n20 0,8 0,13134\n");  // still open
  // The heading has 20 characters and its line end one more, so 21 keeps just the heading and the
  // next row follows directly.
  ASSERT_TRUE(f.cutTo(21).ok);
  ASSERT_TRUE(f.append("21 0,9 0,2").ok);
  EXPECT_TRUE(f.close().ok);
  EXPECT_EQ(c.read("Secuencia.txt"), "LUZ   CANTO   LAMBDA\n21 0,9 0,2\n");
}

// A row that does not fit is cut away again (a file-size limit in a child process,
// SIGXFSZ ignored): the table ends with its last whole row.
TEST(RowFile, ARowThatCannotBeWrittenWholeIsCutAway) {
  TempFolder c;
  const fs::path tabla = c.path() / "t.txt";
  // The limit and the ignored signal stay in the child, which leaves through _exit so that it does
  // not run the test program's exit handlers a second time.
  const pid_t hijo = ::fork();
  ASSERT_GE(hijo, 0);
  if (hijo == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit r{};
    ::getrlimit(RLIMIT_FSIZE, &r);
    // The heading takes 9 bytes and two rows 7 each, 23 in all. The third row needs 19, so only 2
    // bytes fit before EFBIG, and these must be cut away again.
    r.rlim_cur = 25;
    ::setrlimit(RLIMIT_FSIZE, &r);
    Util::RowFile f;
    // Exit code 1 means that the rows meant to fit failed; 2 below means that the third row did
    // not fail as expected or that the close failed.
    if (!f.create(tabla, "CABECERA").ok || !f.append("fila 1").ok || !f.append("fila 2").ok) ::_exit(1);
    const Util::Status s = f.append("fila 3 que no cabe");
    ::_exit(!s.ok && s.error == "no se puede escribir " + tabla.string() + ": " + Util::systemReason(EFBIG) &&
                    f.close().ok
                ? 0
                : 2);
  }
  int estado = 0;
  ASSERT_EQ(::waitpid(hijo, &estado, 0), hijo);
  EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0) << estado;
  // Read by the parent after the child has ended, so it shows what is really in the file.
  EXPECT_EQ(c.read("t.txt"), "CABECERA\nfila 1\nfila 2\n");
}

}  // namespace
