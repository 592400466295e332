#include "visor/modelo/model.h"

namespace kavor::modelo {

double Deck::abscissa(int span, int section) const {
  if (span < 1 || span > static_cast<int>(spans.size()) || NSCON < 2) return std::nan("");
  // As the engine: (s-1)·LUZ/(NSECC-1), rounded to single precision.
  const float luz = static_cast<float>(spans[span - 1].LUZ.value);
  return static_cast<float>(static_cast<float>(section - 1) * luz / static_cast<float>(NSCON - 1));
}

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

}  // namespace kavor::modelo
