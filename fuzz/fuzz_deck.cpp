// Any bytes as kavor.dat for the deck model, the review and the drawing: the reading ends
// with the model and its errors, never a crash, a hang or an access outside the text. A deck
// read to its end is written back: the canonical deck reads back to the same values and
// is written again unchanged, and the annotated deck reads as the original did, error
// for error.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/input/deck_model.h"
#include "visor/revisar/revision.h"
#include "visor/tablero/tablero_de_datos.h"

namespace {

// A broken property stops the fuzzer, with the line of the check that found it.
void check(bool ok, int line) {
  if (ok) return;
  std::fprintf(stderr, "fuzz_deck.cpp:%d: the property does not hold\n", line);
  std::abort();
}
#define CHECK(ok) check((ok), __LINE__)

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string content(reinterpret_cast<const char*>(data), size);
  const kavor::DeckReading reading = kavor::readDeck("kavor.dat", content);
  (void)revisar::avisos(reading);
  (void)revisar::listado(reading, content);
  // The drawing of whatever was read is a whole SVG document.
  const std::string svg = kavor::tablero::dibujarTablero(kavor::tablero::tableroDe(reading));
  CHECK(svg.size() > 7 && svg.compare(svg.size() - 7, 7, "</svg>\n") == 0);

  const kavor::DeckReading annotated = kavor::readDeck("kavor.dat", kavor::annotateDeck(reading, content));
  CHECK(annotated.model.sameValues(reading.model));
  CHECK(annotated.stopped == reading.stopped && annotated.errors.size() == reading.errors.size());
  for (std::size_t k = 0; k < reading.errors.size(); ++k) {
    CHECK(annotated.errors[k].message == reading.errors[k].message);
  }

  if (reading.stopped) return 0;
  const std::string canonical = kavor::writeCanonicalDeck(reading.model);
  const kavor::DeckReading again = kavor::readDeck("kavor.dat", canonical);
  CHECK(!again.stopped);
  CHECK(again.model.sameValues(reading.model));
  CHECK(kavor::writeCanonicalDeck(again.model) == canonical);
  return 0;
}
