#include "engine/format/system_reason.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <future>
#include <set>
#include <string>

namespace kavor {
namespace {

TEST(SystemReason, TheReasonsUsersMeetMostAreInSpanish) {
  const struct {
    int error;
    const char* text;
  } casos[] = {
      {ENOSPC, "no queda espacio en el dispositivo"},
      {EROFS, "sistema de archivos de solo lectura"},
      {EISDIR, "es una carpeta"},
      {ENOTDIR, "no es una carpeta"},
      {EACCES, "permiso denegado"},
      {ENOENT, "no existe el archivo o la carpeta"},
      {EFBIG, "el archivo es demasiado grande"},
      {EDQUOT, "se ha superado la cuota de disco"},
      {EIO, "error de entrada/salida del dispositivo"},
      {0, "sin error"},
      {9999, "error del sistema número 9999"},
      {-4, "error del sistema número -4"},
  };
  for (const auto& c : casos) EXPECT_EQ(systemReason(c.error), c.text) << c.error;
}

// Every errno that opening, reading, writing, syncing, closing, renaming, linking,
// listing, removing a file or creating a folder, or starting a program, is documented
// to give: each has a text of its own, none the generic one, and no two the same.
TEST(SystemReason, EveryErrnoOfAFileOperationHasItsOwnText) {
  const int errores[] = {EPERM,  ENOENT, EINTR,  EIO,    ENXIO,  E2BIG,   ENOEXEC, EBADF,       EAGAIN,
                         ENOMEM, EACCES, EFAULT, EBUSY,  EEXIST, EXDEV,   ENODEV,  ENOTDIR,     EISDIR,
                         EINVAL, ENFILE, EMFILE, ETXTBSY, EFBIG, ENOSPC,  ESPIPE,  EROFS,       EMLINK,
                         EPIPE,  ENAMETOOLONG, ENOLCK, ENOSYS, ENOTEMPTY, ELOOP, EOVERFLOW, EOPNOTSUPP,
                         EDQUOT, ESTALE, ETIMEDOUT, ENOMEDIUM, EREMOTEIO, EUCLEAN, ECANCELED, ENOKEY,
                         EDEADLK, ENOBUFS, EILSEQ, ECONNRESET, ENOTCONN, EHOSTDOWN};
  std::set<std::string> textos;
  for (const int e : errores) {
    const std::string text = systemReason(e);
    EXPECT_EQ(text.find("error del sistema"), std::string::npos) << e;
    EXPECT_TRUE(textos.insert(text).second) << e << ": " << text;
  }
}

// No number gives the C library's English text, nor an empty one.
TEST(SystemReason, NoNumberGivesTheEnglishText) {
  for (int e = 0; e < 140; ++e) {
    const std::string text = systemReason(e);
    EXPECT_FALSE(text.empty()) << e;
    EXPECT_NE(text, std::strerror(e)) << e;
    EXPECT_NE(text.back(), '.') << e;
  }
}

TEST(SystemReason, ErrorCodesOfTheStandardLibrary) {
  EXPECT_EQ(systemReason(std::error_code(ENOSPC, std::system_category())), "no queda espacio en el dispositivo");
  EXPECT_EQ(systemReason(std::make_error_code(std::errc::read_only_file_system)), "sistema de archivos de solo lectura");
  const std::error_code other = std::make_error_code(std::future_errc::no_state);
  EXPECT_EQ(systemReason(other), other.message());
}

}  // namespace
}  // namespace kavor
