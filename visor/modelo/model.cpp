/*
 * Turns span and section numbers into distances along the deck, and searches the stages by number
 * or for the largest deflection. Both searches return pointers into the Model, valid only while it
 * and its vectors stay unchanged.
 */
#include "visor/modelo/model.h"

#include <utility>

namespace kavor::modelo {

double Deck::abscissa(int span, int section) const {
  // Fewer than two sections would make the divisor below zero or negative.
  if (span < 1 || span > static_cast<int>(spans.size()) || NSCON < 2) return std::nan("");
  // As the engine: (s-1)·LUZ/(NSECC-1), rounded to single precision.
  const float luz = static_cast<float>(spans[span - 1].LUZ.value);
  // With 21 sections, section 11 of a 25 m span gives 10·25/20 = 12.5.
  return static_cast<float>(static_cast<float>(section - 1) * luz / static_cast<float>(NSCON - 1));
}

// An unknown span still gives NaN, through abscissa.
double Deck::globalAbscissa(int span, int section) const {
  double origin = 0;
  for (int j = 1; j < span && j <= static_cast<int>(spans.size()); ++j) origin += spans[j - 1].LUZ.value;
  return origin + abscissa(span, section);
}

const Stage* Model::stage(int number) const {
  for (const Stage& s : stages)
    if (s.number == number) return &s;
  return nullptr;
}

std::optional<LargestDeflection> largestDeflection(const Model& m) {
  std::optional<LargestDeflection> best;
  for (const Stage& s : m.stages)
    for (const DeflectionRow& r : s.deflections.rows) {
      const std::pair<const char*, const Number*> cols[] = {
          {"peso propio", &r.PESOPROPIO},   {"peso propio y carga muerta", &r.PPCM},
          {"pretensado inicial", &r.PRETINICIAL}, {"peso propio y pretensado inicial", &r.PPPR},
          {"peso propio, carga muerta y pretensado inicial", &r.PPCMPR}, {"diferida", &r.DIFERIDA}};
      // Fields without a value are skipped; on equal magnitudes the first found stays.
      for (const auto& [name, n] : cols)
        if (n->ok() && (!best || std::fabs(n->value) > std::fabs(best->value->value)))
          best = LargestDeflection{&s, &r, n, name};
    }
  return best;
}

}  // namespace kavor::modelo
