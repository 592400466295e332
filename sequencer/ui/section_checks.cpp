#include "sequencer/ui/section_checks.h"

#include "sequencer/util/leer_numero.h"

namespace Sorvane {

namespace {

std::optional<float> leer(const QString& texto) { return Util::LeerNumero(texto.toStdString()); }

std::optional<FalloCampo> fallo(const QString& texto, const char* mensaje, bool devolverFoco) {
  QString completo = QString::fromUtf8(mensaje);
  if (!leer(texto)) completo = QStringLiteral("«%1» no es un número.\n").arg(texto) + completo;
  return FalloCampo{completo, devolverFoco};
}

}  // namespace

std::optional<FalloCampo> comprobarCampo(const QString& campo, const CamposSeccion& campos) {
  const auto B = leer(campos.B), H = leer(campos.H);
  if (campo == u"TxtB") {
    // The width is the one dimension whose field keeps no hold on the focus.
    if (!B || *B <= 0) return fallo(campos.B, "B no puede ser <= 0", false);
  } else if (campo == u"TxtBcort") {
    const auto Bcort = leer(campos.Bcort);
    if (!Bcort || *Bcort <= 0 || (B && *Bcort > *B))
      return fallo(campos.Bcort, "Bcort no puede ser <= 0 ni mayor que B", true);
  } else if (campo == u"TxtBv") {
    const auto Bv = leer(campos.Bv);
    if (!Bv || *Bv <= 0 || *Bv > 4)
      return fallo(campos.Bv, "Bv no puede ser <= 0 y la he limitado a 4m", true);
  } else if (campo == u"TxtH") {
    if (!H || *H <= 0) return fallo(campos.H, "H no puede ser <= 0", true);
  } else if (campo == u"Txthh") {
    const auto hh = leer(campos.hh);
    if (!hh || *hh <= 0 || (H && *hh >= *H))
      return fallo(campos.hh, "h no puede ser <= 0 y ha de ser < H", true);
  }
  return std::nullopt;
}

}  // namespace Sorvane
