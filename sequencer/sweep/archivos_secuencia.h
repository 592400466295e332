// The files a sweep writes in Secuencia/: the result tables Secuencia.txt, Secuencia.csv,
// Lambda.txt and Lambda.csv, and the step copies KVR_<i>x<j>.DAT and KVR_<i>x<j>.RES.
// A new sweep deletes those and nothing else, so a file of the engineer's own saved
// beside them (a spreadsheet, notes) is kept.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Secuenciador {

// Whether a file named `nombre` (no folder) is one that sweeps write; names are compared
// without regard to case.
bool EsArchivoDeBarrido(std::string_view nombre);

// Deletes the files of `carpeta` that sweeps write; every other file and every subfolder
// stays. An empty folder is no error. False, with `error`, when a file cannot be deleted.
bool BorrarArchivosDeBarrido(const std::filesystem::path& carpeta, std::string& error);

// The same files taken out of `carpeta` into the folder `aparte`, on the same file
// system, to be deleted later (borrado_diferido.h); `apartados` gets their new paths. Nothing moved
// there is opened again: a file found in Secuencia may be a link, or a file that
// someone else holds open. A file that cannot be moved there is deleted at once; with
// no `aparte` every one is.
bool ApartarArchivosDeBarrido(const std::filesystem::path& carpeta, const std::filesystem::path& aparte,
                              std::vector<std::filesystem::path>& apartados, std::string& error);

// The links that stand where a sweep writes: in `carpeta` (the working folder) under
// the names of the template's copy, the engine's report and tables and the scratch
// files, and in `secuencia` under the names of the sweep files. A sweep puts a file of
// its own in their place and never writes where they point; each note says so.
std::vector<std::string> EnlacesDondeEscribe(const std::filesystem::path& carpeta,
                                             const std::filesystem::path& secuencia);

// Deletes the new files that a sweep stopped by force (killed, or the machine's power
// cut) left half written in the working folder `carpeta`: a regular file named
// "<name>.nuevo-<process>-<count>" for one of the names a sweep writes there (safe_file.h).
// A link or a folder under such a name is left, and so is every other file. Only under
// the folder's lock: no other sweep is writing there then. One note per file.
std::vector<std::string> BorrarNuevosDejados(const std::filesystem::path& carpeta);

}  // namespace Secuenciador
