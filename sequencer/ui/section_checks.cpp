/*
 * Parses all five texts, since one field's bound may come from another, and has the sweep's own
 * rule judge the named field. A failure comes back as the message to show plus the focus decision;
 * no state is kept.
 */
#include "sequencer/ui/section_checks.h"

#include "sequencer/sweep/campos.h"
#include "sequencer/util/leer_numero.h"

namespace Sorvane {

namespace {

std::optional<float> leer(const QString& texto) { return Util::LeerNumero(texto.toStdString()); }

}  // namespace

std::optional<FalloCampo> comprobarCampo(const QString& campo, const CamposSeccion& campos) {
  // Filled by position, so the order matters; a text that is no number travels on as an empty
  // optional.
  const Secuenciador::ValoresSeccion valores{leer(campos.B), leer(campos.Bcort), leer(campos.Bv),
                                             leer(campos.H), leer(campos.hh)};
  const std::optional<std::string> fallo = Secuenciador::FalloCampoSeccion(campo.toStdString(), valores);
  if (!fallo) return std::nullopt;
  const QString texto = campo == u"TxtB"       ? campos.B
                        : campo == u"TxtBcort" ? campos.Bcort
                        : campo == u"TxtBv"    ? campos.Bv
                        : campo == u"TxtH"     ? campos.H
                                               : campos.hh;
  QString mensaje = QString::fromUtf8(fallo->data(), qsizetype(fallo->size()));
  // The reason goes before the range message: "abc" gives «abc» no es un número, then the rule on
  // the next line.
  if (!leer(texto)) mensaje = QStringLiteral("«%1» no es un número.\n").arg(texto) + mensaje;
  // The width is the one dimension whose field keeps no hold on the focus.
  return FalloCampo{mensaje, campo != u"TxtB"};
}

}  // namespace Sorvane
