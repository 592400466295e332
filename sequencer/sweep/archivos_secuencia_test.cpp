/*
 * Tests which names count as a sweep's own, first directly and then through a deletion in a
 * temporary folder that mixes them with other files.
 */
#include "sequencer/sweep/archivos_secuencia.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "sequencer/tests/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using Secuenciador::EsArchivoDeBarrido;

TEST(ArchivosDeSecuencia, OnlyTheNamesSweepsWriteAreTheirs) {
  // Case is ignored throughout, and the numbers may have several digits or leading zeros, since
  // only their being digits is checked.
  for (const char* suyo : {"Secuencia.txt", "SECUENCIA.TXT", "secuencia.csv", "Lambda.txt", "LAMBDA.CSV",
                           "KVR_1x1.DAT", "KVR_10x3.RES", "kvr_2X15.dat", "Kvr_007x1.Res"})
    EXPECT_TRUE(EsArchivoDeBarrido(suyo)) << suyo;
  // Near misses, each breaking one part of the pattern: a missing number, a sign, another letter
  // for the 'x', or text before the prefix or after the extension.
  for (const char* ajeno : {"anterior.txt", "Secuencia.xlsx", "Secuencia.txt.bak", "Lambda.ods",
                            "KVR_1x1.TXT", "KVR_1x1.DAT~", "KVR_x1.DAT", "KVR_1x.RES", "KVR_1y1.DAT",
                            "KVR_1x1", "KVR1x1.DAT", "KVR_-1x1.DAT", "KVR_1x1a.DAT", "notas KVR_1x1.DAT",
                            "KAVOR.DAT", ""})
    EXPECT_FALSE(EsArchivoDeBarrido(ajeno)) << ajeno;
}

TEST(ArchivosDeSecuencia, ANewSweepDeletesItsOwnFilesAndKeepsTheRest) {
  TempFolder c;
  std::string error;
  EXPECT_TRUE(Secuenciador::BorrarArchivosDeBarrido(c.path(), error)) << error;  // already empty
  // Of the three ".nuevo-" names only the first must go: "hoja.ods" is not a sweep's name, and "a"
  // is not a process number.
  for (const char* n : {"Secuencia.txt", "lambda.csv", "KVR_1x1.DAT", "KVR_1x1.RES", "hoja.ods", "KVR_1x1.txt",
                        "KVR_3x1.RES.nuevo-4242-7", "hoja.ods.nuevo-4242-8", "KVR_3x1.RES.nuevo-a-1"})
    c.write(n, "x");
  fs::create_directory(c.path() / "KVR_2x2.DAT");  // a folder, whatever its name
  ASSERT_TRUE(Secuenciador::BorrarArchivosDeBarrido(c.path(), error)) << error;
  // What a sweep killed while it wrote a file left half made goes too.
  for (const char* n : {"Secuencia.txt", "lambda.csv", "KVR_1x1.DAT", "KVR_1x1.RES", "KVR_3x1.RES.nuevo-4242-7"})
    EXPECT_FALSE(c.exists(n)) << n;
  for (const char* n : {"hoja.ods", "KVR_1x1.txt", "KVR_2x2.DAT", "hoja.ods.nuevo-4242-8", "KVR_3x1.RES.nuevo-a-1"})
    EXPECT_TRUE(c.exists(n)) << n;
  // Unlike an empty folder, one that does not exist is an error, and the message must name it.
  EXPECT_FALSE(Secuenciador::BorrarArchivosDeBarrido(c.path() / "no-esta", error));
  EXPECT_NE(error.find("no-esta"), std::string::npos);
}

}  // namespace
