// Reading a run folder of kavor2 into the results model: the report kavor.res and the
// side tables that the run's option writes. Bad or partial input never stops the
// reading: every problem becomes a Message naming the file and line, and the rest of
// the model is built from what could be read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "visor/modelo/model.h"

namespace kavor::modelo {

// Reads the folder: the report (kavor.res, its name in any case; the newest when
// several spellings exist), then the tables its option writes (names in any case).
// Model::reportRead is false when there is no readable report. Only regular files are
// read, without waiting on any (a FIFO or a device under one of the names is refused
// with a message), and none larger than a run writes.
Model readRunFolder(const std::string& folder);

// The largest files a run writes, with room to spare: for the largest deck the engine
// takes (ten spans, nine stages, twenty tendon groups) the report is some 2 MB, its
// largest table some 200 KB and SECCIONES.TXT some 3 MB. A larger file is no run's and
// is not read.
constexpr std::uint64_t kMaxReportBytes = 16u << 20;
constexpr std::uint64_t kMaxTableBytes = 2u << 20;
constexpr std::uint64_t kMaxSectionsBytes = 64u << 20;

// The input of `model` that `path` names (whatever the spelling, links or ".."), or
// null when it names none or nothing. The same for what the descriptor `fd` has open.
const InputFile* inputNamed(const Model& model, const std::string& path);
const InputFile* inputOpenOn(const Model& model, int fd);

// Reads the text of a report (bytes as the engine writes them, Windows-1252) into
// `model`: deck and stages. `fileName` names it in the messages.
void readReport(std::string_view text, const std::string& fileName, Model& model);

// Readers of the side tables, over their text; each fills its part of model.tables
// and adds its messages. The stage verdicts of FALLO.TXT are tied to the stages by
// `attachFallo`, which readRunFolder calls after all files are read.
void readGeom(std::string_view text, const std::string& fileName, Model& model);
void readMomentac(std::string_view text, const std::string& fileName, Model& model);
void readTrazado(std::string_view text, const std::string& fileName, Model& model);
void readHipret(std::string_view text, const std::string& fileName, Model& model);
void readPerdidas(std::string_view text, const std::string& fileName, Model& model);
void readFallo(std::string_view text, const std::string& fileName, Model& model);
void attachFallo(Model& model);
// SECCIONES.TXT (kavor2 --completo) into model.sections.
void readSecciones(std::string_view text, const std::string& fileName, Model& model);

// Windows-1252 bytes to UTF-8.
std::string cp1252ToUtf8(std::string_view bytes);

}  // namespace kavor::modelo
