#include "sequencer/sweep/comas_a_puntos.h"

#include <algorithm>
#include <system_error>

#include "sequencer/util/folder.h"
#include "sequencer/util/text_file.h"

namespace Util {

Status ComasAPuntos(const std::filesystem::path& carpeta, const std::filesystem::path& file) {
  std::optional<TextLines> text = readLines(file);
  if (!text) return Status::failure("no se puede leer " + file.string());
  for (std::string& line : text->lines) std::replace(line.begin(), line.end(), ',', '.');
  const std::filesystem::path scratch = findFile(carpeta, "temp.dat");
  if (!writeLines(scratch, *text)) return Status::failure("no se puede escribir " + scratch.string());
  std::error_code ec;
  std::filesystem::copy_file(scratch, file, std::filesystem::copy_options::overwrite_existing, ec);
  if (ec) return Status::failure("no se puede copiar " + scratch.string() + " sobre " + file.string());
  return Status{};
}

}  // namespace Util
