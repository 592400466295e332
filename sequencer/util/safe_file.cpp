/*
 * Writes files by way of a new file beside the target that takes its name through rename, and
 * reports failures as a Status with a Spanish message. A NewFile goes through open, write and
 * commit, or through commitKeepOpen and release when the descriptor must outlive it; until the
 * rename, a failure or the destructor removes the unfinished file. replaceFile and copyFile run
 * that whole course, moveFile falls back on copyFile, and RowFile keeps the descriptor and appends
 * at an offset it tracks itself.
 */
#include "sequencer/util/safe_file.h"

#include "engine/format/system_reason.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace Util {

namespace fs = std::filesystem;

namespace {

// Names of new files: this process's id and a count, so two writers never meet.
std::atomic<unsigned> gNuevos{0};

// All of `data` written at `offset` (or at the file's position when it is -1), or the
// errno of the failure.
int escribirTodo(int fd, std::string_view data, off_t offset = -1) {
  // A write may take less than it was given: if 60 of 100 bytes go in, the next turn starts at
  // byte 60.
  std::size_t hecho = 0;
  while (hecho < data.size()) {
    const ssize_t n = offset < 0 ? ::write(fd, data.data() + hecho, data.size() - hecho)
                                 : ::pwrite(fd, data.data() + hecho, data.size() - hecho,
                                            offset + static_cast<off_t>(hecho));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return ENOSPC;  // a regular file that takes nothing has no room left
    hecho += static_cast<std::size_t>(n);
  }
  return 0;
}

}  // namespace

std::string systemReason(int numero) { return kavor::systemReason(numero); }

std::string cannot(std::string_view accion, const fs::path& archivo, int numero) {
  return "no se puede " + std::string(accion) + " " + archivo.string() + ": " + systemReason(numero);
}

NewFile::~NewFile() { drop(); }

// Can be run repeatedly. fresh_ holds a name only while the new file is not yet in place; both
// commits empty it after the rename, so a later drop() cannot delete the finished file.
void NewFile::drop() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!fresh_.empty()) ::unlink(fresh_.c_str());
  fresh_.clear();
}

// The errno comes in by value, taken before drop(), whose close and unlink could overwrite it.
Status NewFile::fail(std::string_view accion, const fs::path& archivo, int numero) {
  drop();
  return Status::failure(cannot(accion, archivo, numero));
}

Status NewFile::open(const fs::path& file) {
  drop();
  file_ = file;
  // The new file goes into the target's own folder because rename does not work across file
  // systems; a bare name means the current folder.
  const fs::path carpeta = file.has_parent_path() ? file.parent_path() : fs::path(".");
  const std::string base = file.filename().string() + ".nuevo-" + std::to_string(::getpid()) + "-";
  for (int intento = 0; intento < 1000; ++intento) {
    // For a.txt in process 42 with the count at 0 this gives a.txt.nuevo-42-0. A name already
    // taken leads to the next count, while another error ends the attempts at once.
    const fs::path nuevo = carpeta / (base + std::to_string(gNuevos.fetch_add(1)));
    // O_EXCL with O_CREAT: nothing at the name is opened, a link there included.
    const int fd = ::open(nuevo.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) {
      fd_ = fd;
      fresh_ = nuevo;
      return Status{};
    }
    if (errno != EEXIST) return fail("escribir", file, errno);
  }
  return fail("escribir", file, EEXIST);
}

Status NewFile::write(std::string_view data) {
  if (fd_ < 0) return Status::failure(cannot("escribir", file_, EBADF));
  if (const int e = escribirTodo(fd_, data)) return fail("escribir", file_, e);
  return Status{};
}

Status NewFile::commitKeepOpen() {
  if (fd_ < 0) return Status::failure(cannot("escribir", file_, EBADF));
  // The descriptor belongs to the file, not to its name, so it stays valid after the rename.
  if (::rename(fresh_.c_str(), file_.c_str()) != 0) return fail("escribir", file_, errno);
  fresh_.clear();
  return Status{};
}

Status NewFile::commit() {
  if (fd_ < 0) return Status::failure(cannot("escribir", file_, EBADF));
  const int fd = fd_;
  // Cleared before the close, so that fail() does not close the same number again. Closing
  // precedes the rename: an error reported only at close still leaves the old file in place.
  fd_ = -1;
  if (::close(fd) != 0) return fail("escribir", file_, errno);
  if (::rename(fresh_.c_str(), file_.c_str()) != 0) return fail("escribir", file_, errno);
  fresh_.clear();
  return Status{};
}

int NewFile::release() {
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

Status replaceFile(const fs::path& file, std::string_view content) {
  NewFile nuevo;
  Status s = nuevo.open(file);
  if (s.ok) s = nuevo.write(content);
  if (s.ok) s = nuevo.commit();
  return s;
}

Status copyFile(const fs::path& source, const fs::path& target) {
  // Without blocking: a FIFO or a device at the source's name is refused, not waited on.
  const int fd = ::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return Status::failure(cannot("leer", source, errno));
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const int e = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    ::close(fd);
    return Status::failure(e == EISDIR ? cannot("leer", source, e)
                                       : "no se puede leer " + source.string() + ": no es un archivo normal");
  }
  NewFile nuevo;
  Status s = nuevo.open(target);
  char trozo[65536];
  while (s.ok) {
    const ssize_t n = ::read(fd, trozo, sizeof trozo);
    if (n < 0 && errno == EINTR) continue;
    // The loop ends without a commit, so the destructor of `nuevo` removes the partial copy and
    // the target keeps its content.
    if (n < 0) {
      s = Status::failure(cannot("leer", source, errno));
      break;
    }
    if (n == 0) break;
    s = nuevo.write(std::string_view(trozo, static_cast<std::size_t>(n)));
  }
  ::close(fd);
  // The source has been read to its end by now, so the rename may replace the very file it came
  // from.
  if (s.ok) s = nuevo.commit();
  return s;
}

Status moveFile(const fs::path& source, const fs::path& target) {
  if (::rename(source.c_str(), target.c_str()) == 0) return Status{};
  if (errno != EXDEV) return Status::failure(cannot("escribir", target, errno));
  Status s = copyFile(source, target);
  // The source goes only after the copy is in place; if deleting it fails, both files remain and
  // the error is returned.
  if (s.ok) s = removeFile(source);
  return s;
}

Status removeFile(const fs::path& file) {
  if (::unlink(file.c_str()) == 0 || errno == ENOENT) return Status{};
  return Status::failure(cannot("borrar", file, errno));
}

RowFile::~RowFile() {
  if (fd_ >= 0) ::close(fd_);
}

Status RowFile::create(const fs::path& file, std::string_view heading, std::string lineEnd) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  file_ = file;
  lineEnd_ = std::move(lineEnd);
  const std::string texto = std::string(heading) + lineEnd_;
  NewFile nuevo;
  Status s = nuevo.open(file);
  if (s.ok) s = nuevo.write(texto);
  if (s.ok) s = nuevo.commitKeepOpen();
  if (!s.ok) return s;
  // After release() the NewFile has neither a descriptor to close nor a name to delete. On a
  // failure above, fd_ stays -1 and append() refuses rows.
  fd_ = nuevo.release();
  size_ = static_cast<off_t>(texto.size());
  return s;
}

Status RowFile::append(std::string_view row) {
  if (fd_ < 0) return Status::failure(cannot("escribir", file_, EBADF));
  const std::string texto = std::string(row) + lineEnd_;
  if (const int e = escribirTodo(fd_, texto, size_)) {
    // What part of the row went in comes out again.
    if (::ftruncate(fd_, size_) != 0) {
    }
    return Status::failure(cannot("escribir", file_, e));
  }
  // The size moves on only after a whole row, so a failed one does not shift where the next
  // begins.
  size_ += static_cast<off_t>(texto.size());
  return Status{};
}

Status RowFile::cutTo(off_t size) {
  if (fd_ < 0 || ::ftruncate(fd_, size) != 0) return Status::failure(cannot("escribir", file_, fd_ < 0 ? EBADF : errno));
  // append() writes at size_, not at the descriptor's position, so both must be cut together.
  size_ = size;
  return Status{};
}

Status RowFile::close() {
  // Closing what is not open is no error, so a second call does no harm.
  if (fd_ < 0) return Status{};
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) return Status::failure(cannot("escribir", file_, errno));
  return Status{};
}

}  // namespace Util
