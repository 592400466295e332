// kavor-revisar --dibujo: the drawing of the deck read, saved as SVG, or as PNG through
// `png` (the Qt rendering, where the build has it).
#pragma once

#include <functional>
#include <string>

namespace kavor {
struct DeckReading;
}  // namespace kavor

namespace kavor::tablero {

// Renders an SVG into a PNG file; false with the reason in `error`.
using GuardarPng = std::function<bool(const std::string& svg, const std::string& archivo, std::string& error)>;

// Saves the drawing of `lectura` as `archivo`, after its ending (.svg or .png, any
// case); false with the reason in Spanish in `error`. Without `png` a .png is refused.
bool guardarDibujo(const DeckReading& lectura, const std::string& archivo, std::string& error,
                   const GuardarPng& png = nullptr);

}  // namespace kavor::tablero
