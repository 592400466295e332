// Limits of the model: the extents of every table of the store.
#pragma once

namespace kavor {

constexpr int MAXVANOS = 10;   // spans
constexpr int MAXTRAMOS = 50;  // segments per span
constexpr int MAXTIPOS = 50;   // section types
constexpr int MAXSECC = 51;    // control sections per span
constexpr int MAXETAPAS = 9;   // construction stages; slot MAXETAPAS+1 is the final situation
constexpr int MAXSLOTS = MAXETAPAS + 1;
constexpr int MAXFASES = 10;   // simultaneous phases per stage
constexpr int MAXTRAMOSCARGA = 50;  // load stretches per span
constexpr int MAXCASOS = 7;    // load-case slots: the own cases 1-3 and the live-load envelopes 4-7
constexpr int MAXAPOYOS = MAXVANOS + 1;
constexpr int MAXREDUND = MAXVANOS - 1;  // interior supports
constexpr int MAXGRUPOS = 20;  // tendon groups
constexpr int MAXHIP = 6;      // combination hypotheses

}  // namespace kavor
