/*
 * Builds an engine input file in memory in two passes. GenerarPaso derives the span and depth of
 * the step, computes the section, then appends lines strictly in file order, mixing template lines
 * with computed records. FijarFuerzas runs once on that result: it finds its places by line
 * position alone, so it depends on the exact count given by lineasPaso. Failures come back as
 * values with a message.
 */
#include "sequencer/sweep/step_files.h"

#include <cmath>
#include <vector>

#include "sequencer/sweep/comas_a_puntos.h"
#include "sequencer/util/folder.h"
#include "sequencer/util/number_text.h"
#include "sequencer/util/text_file.h"

namespace Secuenciador {

namespace {

using Util::roundDecimals;

double r3(double x) { return roundDecimals(x, 3); }

// One record on one line, its values separated by blanks.
std::string record(const std::vector<std::string>& values) {
  std::string line;
  for (const std::string& v : values) {
    if (!line.empty()) line += ' ';
    line += v;
  }
  return line;
}

std::string text(double v) { return Util::shortestText(v); }
std::string text(float v) { return Util::shortestText(v); }

// Tendon layout records T3 (XINIC, EXORIG, XINF1, EXMIN, XMIN, XINF2, EXFIN, XFIN), one
// per span. Levels from the top fibre, upward positive.
std::vector<std::string> tendonRecords(int numVanos, double L, float H, double vsup) {
  // Levels are negative because they lie below the top fibre. With H = 1.2 the low point is -(1.2
  // - 0.15) = -1.05; the rounding also removes the digits left by widening a float to double.
  const std::string centroid = text(-r3(vsup));
  const std::string low = text(-r3(static_cast<double>(H) - 0.15));  // 0.15 m above the soffit
  const std::string high = text(-0.15);                               // 0.15 m under the top
  const std::string span = text(L);
  if (numVanos == 1)
    return {record({"0", centroid, "0", low, text(L / 2), span, centroid, span})};
  // With L = 25 the low point is at 10 and the inflection at 20. The span ends at the same level
  // as the next one starts, which keeps the tendon continuous over the support.
  const std::string endSpan =
      record({"0", centroid, "0", low, text(0.4 * L), text(r3(0.8 * L)), high, span});
  // Mirror image of the end span: with L = 25 the inflection is at 5 and the low point at 15.
  const std::string lastSpan =
      record({"0", high, text(r3(0.2 * L)), low, text(0.6 * L), span, centroid, span});
  if (numVanos == 2) return {endSpan, lastSpan};
  const std::string middleSpan =
      record({"0", high, text(r3(0.2 * L)), low, text(0.5 * L), text(r3(0.8 * L)), high, span});
  // Reached for any count other than 1 or 2, so the caller must have limited numVanos to 3.
  return {endSpan, middleSpan, lastSpan};
}

std::string stepName(int i, int j, const char* extension) {
  return "KVR_" + std::to_string(i) + "x" + std::to_string(j) + extension;
}

}  // namespace

// 16 lines up to the first tendon block, n tendon records, 2 lines opening the final situation and
// n records again: 20 lines for one span, 24 for three.
int lineasPaso(int numVanos) { return 18 + 2 * numVanos; }

StepFile GenerarPaso(const Util::TextLines& plantilla, int i, int j,
                     const SweepParameters& parametros, const Secciones::Dimensions& dimensiones,
                     int numVanos) {
  StepFile step;
  // Returns the step as filled so far, so a section failure still carries the file names, L and H.
  const auto fail = [&step](std::string why) {
    step.ok = false;
    step.error = std::move(why);
    return step;
  };
  // These checks come before any template line is indexed; the count check below guarantees that
  // the fixed positions exist.
  if (numVanos < 1 || numVanos > 3) return fail("número de vanos no válido (1, 2 o 3)");
  if (i < 1 || j < 1) return fail("índices de paso no válidos");
  const int needed = lineasPaso(numVanos);
  if (static_cast<int>(plantilla.lines.size()) < needed)
    return fail("la plantilla KAVOR.DAT tiene " + std::to_string(plantilla.lines.size()) +
                " líneas y con " + std::to_string(numVanos) + " vano(s) necesita " +
                std::to_string(needed));
  step.nombreDat = stepName(i, j, ".DAT");
  step.nombreRes = stepName(i, j, ".RES");

  step.L = LuzPaso(parametros, i);
  step.H = CantoPaso(parametros, j);
  const Secciones::SectionResult seccion = Secciones::CalcularSeccion(dimensiones, step.H);
  if (!seccion.ok) return fail("sección de canto " + Util::shortestText(step.H, ',') + ": " + seccion.error);
  step.seccion = seccion.section;
  step.textos = seccion.texts;
  const Secciones::Section& s = seccion.section;

  const auto& in = plantilla.lines;  // in[k - 1] is template line k
  step.texto.lineEnd = plantilla.lineEnd;
  auto& lines = step.texto.lines;
  // The two extra places are for the force lines added by FijarFuerzas.
  lines.reserve(static_cast<std::size_t>(needed + 2));
  for (int k = 1; k <= 4; ++k) lines.push_back(in[k - 1]);

  std::vector<std::string> luces(static_cast<std::size_t>(numVanos), text(step.L));
  lines.push_back(record(luces));                                   // record 3, LUZ
  lines.push_back("1");                                             // record 5, NFASES
  lines.push_back(record({"0", text(numVanos * step.L)}));          // record 6, the phase
  // The distance to the bottom fibre is written negative, the one to the top positive: 0.498 and
  // -0.702 for a depth of 1.2.
  lines.push_back(record({text(roundDecimals(s.A, 4)), text(roundDecimals(s.I, 5)),
                          text(r3(s.vsup)), text(-r3(s.vinf)), text(dimensiones.B),
                          text(dimensiones.Bcort)}));               // record 7, section type
  for (int k = 9; k <= 16; ++k) lines.push_back(in[k - 1]);

  const std::vector<std::string> tendons = tendonRecords(numVanos, step.L, step.H, s.vsup);
  for (const std::string& t : tendons) lines.push_back(t);          // stage 1
  lines.push_back(in[17 + numVanos - 1]);                           // final situation's T1
  lines.push_back(in[18 + numVanos - 1]);                           // and T2
  for (const std::string& t : tendons) lines.push_back(t);

  // Done last so that it covers the copied template lines as well as the computed ones.
  Util::ComasAPuntos(step.texto);
  step.ok = true;
  return step;
}

Util::Status FijarFuerzas(Util::TextLines& paso, float Panc, int numVanos) {
  using Util::Status;
  if (numVanos < 1 || numVanos > 3) return Status::failure("número de vanos no válido (1, 2 o 3)");
  // Zero is accepted. All checks precede the first change, so a refused call leaves the file as it
  // was.
  if (!std::isfinite(Panc) || Panc < 0)
    return Status::failure("fuerza de anclaje no válida: " + Util::shortestText(Panc));
  const int needed = lineasPaso(numVanos);
  // The count must match exactly: a file that already holds its two force lines is refused, as is
  // one made for another number of spans.
  if (static_cast<int>(paso.lines.size()) != needed)
    return Status::failure("el archivo de paso tiene " + std::to_string(paso.lines.size()) +
                           " líneas y se esperaban " + std::to_string(needed));

  // The engine reads the adopted force in T after each stage's tendon block.
  const std::string force = Util::shortestText(roundDecimals(Panc / 10.0, 2));
  auto& lines = paso.lines;
  // This reference must not be used after the insertion below, which can move the lines in memory.
  std::string& optionLine = lines[2];  // OPCION 4 in place of the first character
  if (optionLine.empty())
    optionLine = "4";
  else
    optionLine[0] = '4';
  // Index 16+n is just after the last stage 1 tendon record: 17 for one span, pushing T1 of the
  // final situation down. The second force goes at the end because the final tendon block closes
  // the file.
  lines.insert(lines.begin() + 16 + numVanos, force);
  lines.push_back(force);
  Util::ComasAPuntos(paso);
  return Status{};
}

}  // namespace Secuenciador
