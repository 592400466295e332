// What the command line of sorvane-batch sets: the field texts as typed, the spans and
// the mode. Its exit statuses are tested on the program itself (sorvane_batch_test).
#include "sequencer/batch/command_line.h"

#include <gtest/gtest.h>

namespace {

using Secuenciador::Campo;

// Puts a program name first, as `LeerOrden` expects; without it the first option would be skipped
// as the name.
Batch::Lectura leer(QStringList args) {
  args.prepend(QStringLiteral("sorvane-batch"));
  return Batch::LeerOrden(args);
}

TEST(LineaDeOrdenes, EveryFieldKeepsTheWindowsDefaultUnlessGiven) {
  const Batch::Lectura r = leer({});
  ASSERT_TRUE(r.ok) << r.texto;
  const std::pair<Campo, const char*> esperados[] = {
      {Campo::TxtLuzIni, "20"}, {Campo::TxtLuzFin, "30"}, {Campo::TxtPasoLuz, "1"},
      {Campo::TxtHini, "0.8"},  {Campo::TxtHfin, "1.5"},  {Campo::TxtPasoH, "0.05"},
      {Campo::TxtDt, "0,5"},    {Campo::TxtB, "12"},      {Campo::TxtBcort, "8"},
      {Campo::TxtBv, "3"},      {Campo::Txthh, "0.2"}};
  // `at` throws for a field with no entry, so this also proves that every field listed is in the
  // map.
  for (const auto& [campo, texto] : esperados) EXPECT_EQ(r.orden.textos.at(campo), texto);
  EXPECT_EQ(r.orden.NumVanos, 0);  // the template's own count
  EXPECT_FALSE(r.orden.ModoLambda);
  EXPECT_FALSE(r.orden.comprobarH);
  EXPECT_TRUE(r.orden.carpeta.empty());
  EXPECT_TRUE(r.orden.motor.empty());
}

TEST(LineaDeOrdenes, ValuesAreTheFieldTextsAsTyped) {
  // Mixes '.' and ',' and leaves out a leading zero, so any reading or rewriting of the numbers on
  // the way would show.
  const Batch::Lectura r =
      leer({"--luz", "20,5", "30", "-1", "--h", ".8", "1.5", "0,05", "--seccion", "11", "7,5", "2.5", "0,25",
            "--dt", "0", "--dir", "/tmp/x", "--engine", "./kavor2", "--vanos", "3", "--comprobar", "1,2"});
  ASSERT_TRUE(r.ok) << r.texto;
  const auto& t = r.orden.textos;
  EXPECT_EQ(t.at(Campo::TxtLuzIni), "20,5");
  EXPECT_EQ(t.at(Campo::TxtPasoLuz), "-1");  // a value, not an option; the sweep refuses it
  EXPECT_EQ(t.at(Campo::TxtHini), ".8");
  EXPECT_EQ(t.at(Campo::TxtPasoH), "0,05");
  EXPECT_EQ(t.at(Campo::TxtBcort), "7,5");
  EXPECT_EQ(t.at(Campo::Txthh), "0,25");
  EXPECT_EQ(t.at(Campo::TxtDt), "0");
  EXPECT_EQ(r.orden.carpeta, "/tmp/x");
  EXPECT_EQ(r.orden.motor, "./kavor2");
  EXPECT_EQ(r.orden.NumVanos, 3);
  // Compares the optional with a text; an empty optional is unequal and fails.
  EXPECT_EQ(r.orden.comprobarH, "1,2");
}

TEST(LineaDeOrdenes, DepthRangeTakesEitherDash) {
  for (const char* opcion : {"--h", "-h"}) {
    const Batch::Lectura r = leer({opcion, "1", "1,2", "0.1"});
    ASSERT_TRUE(r.ok) << r.texto;
    // "1,2" differs from the default "1.5", so the test would fail if "-h" were taken as help,
    // which also returns `ok`.
    EXPECT_EQ(r.orden.textos.at(Campo::TxtHfin), "1,2");
  }
}

TEST(LineaDeOrdenes, LambdaIsTwoSpans) {
  // --lambda sets two spans by itself, and an explicit --vanos 2 agrees with it.
  for (const QStringList& args : {QStringList{"--lambda"}, QStringList{"--vanos", "2", "--lambda"}}) {
    const Batch::Lectura r = leer(args);
    ASSERT_TRUE(r.ok) << r.texto;
    EXPECT_TRUE(r.orden.ModoLambda);
    EXPECT_EQ(r.orden.NumVanos, 2);
  }
}

TEST(LineaDeOrdenes, UsageErrorsSayWhatIsWrong) {
  // Each case pairs the arguments with a fragment that the error has to contain. --lambda is tried
  // before and after a conflicting --vanos, since the order typed must not matter. The last three
  // look for the bare word, without dashes: an unknown option, a stray argument and an option
  // lacking its value.
  const std::pair<QStringList, const char*> casos[] = {
      {{"--vanos", "4"}, "--vanos"},
      {{"--vanos", "1", "--lambda"}, "--lambda"},
      {{"--lambda", "--vanos", "3"}, "--lambda"},
      {{"--luz", "20", "30"}, "--luz"},
      {{"--seccion", "12", "8", "3"}, "--seccion"},
      {{"--dt", "1", "--dt", "2"}, "--dt"},
      {{"--bogus"}, "bogus"},
      {{"resto"}, "resto"},
      {{"--dir"}, "dir"},
  };
  for (const auto& [args, nombra] : casos) {
    // Adds the arguments to any failure message, which tells which case of the loop failed.
    SCOPED_TRACE(args.join(' ').toStdString());
    const Batch::Lectura r = leer(args);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.texto.find(nombra), std::string::npos) << r.texto;
  }
}

}  // namespace
