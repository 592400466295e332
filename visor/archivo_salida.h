// The files kavor-visor writes (the PDF report, exported diagrams, drawings, captures),
// each made whole in memory and then written through a new file renamed into place: a
// link at the name is replaced, never written through, and a write that fails leaves
// no half-written file, and whatever was there as it was.
#pragma once

#include <QByteArray>
#include <QString>

namespace visor {

// False with a Spanish message naming the file and the system's reason in `error`.
bool escribirEntero(const QString& archivo, const QByteArray& datos, QString& error);

}  // namespace visor
