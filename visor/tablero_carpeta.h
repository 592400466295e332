// The drawing of the deck whose data a run folder holds (kavor.dat, in any case).
#pragma once

#include <string>

#include <QString>

namespace visor {

// The SVG drawing of the folder's kavor.dat; empty, with the reason in `motivo`, when
// the folder holds no readable kavor.dat.
std::string dibujoTableroDeCarpeta(const QString& carpeta, QString* motivo = nullptr);

}  // namespace visor
