// The engine program run as a real process in a folder, for the tests of files that fail
// or are not what they seem: with limits set in the child before it starts (file size,
// memory), optionally as the unprivileged user (so that permissions hold even when the
// tests run as root), and stopped when it takes longer than a deadline, which a test
// then sees as a hang.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace kavor::testing {

// Whether the programs of this build run under AddressSanitizer, which reserves far more
// address space than any limit on it would allow.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSanitizer = true;
#else
inline constexpr bool kAddressSanitizer = false;
#endif
#else
inline constexpr bool kAddressSanitizer = false;
#endif

struct EngineLimits {
  long long fileSize = -1;   // RLIMIT_FSIZE in bytes, SIGXFSZ ignored (writes then fail with EFBIG)
  long long memory = -1;     // RLIMIT_AS: a run that grows without bound stops early (not with ASan)
  bool asNobody = false;     // run as uid/gid 65534
  double seconds = 20.0;     // deadline
};

struct EngineResult {
  int status = -1;  // exit status, 128 + signal when killed by one
  bool hung = false;
  std::string err;  // standard error
  double seconds = 0;
  long maxResidentKb = 0;  // the child's peak resident memory
};

inline std::string fileText(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline EngineResult runEngineIn(const std::filesystem::path& dir, const EngineLimits& limits = {},
                                const char* engine = KAVOR2_PATH) {
  // Standard error through a pipe, which no file-size limit cuts short.
  int errPipe[2];
  if (::pipe2(errPipe, O_CLOEXEC) != 0) return {};
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int none = ::open("/dev/null", O_RDWR);
    if (none < 0 || ::dup2(none, 0) < 0 || ::dup2(none, 1) < 0 || ::dup2(errPipe[1], 2) < 0) ::_exit(126);
    if (limits.fileSize >= 0) {
      const rlimit size{static_cast<rlim_t>(limits.fileSize), static_cast<rlim_t>(limits.fileSize)};
      ::signal(SIGXFSZ, SIG_IGN);  // an ignored signal stays ignored across exec
      if (::setrlimit(RLIMIT_FSIZE, &size) != 0) ::_exit(126);
    }
    if (limits.memory >= 0) {
      const rlimit memory{static_cast<rlim_t>(limits.memory), static_cast<rlim_t>(limits.memory)};
      if (::setrlimit(RLIMIT_AS, &memory) != 0) ::_exit(126);
    }
    if (limits.asNobody && ::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(126);
    if (::chdir(dir.c_str()) != 0) ::_exit(126);
    ::execl(engine, engine, static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(errPipe[1]);
  ::fcntl(errPipe[0], F_SETFL, O_NONBLOCK);
  EngineResult result;
  const auto drain = [&] {
    char buffer[4096];
    for (ssize_t n; (n = ::read(errPipe[0], buffer, sizeof buffer)) > 0;) result.err.append(buffer, static_cast<std::size_t>(n));
  };
  int status = 0;
  rusage usage{};
  for (;;) {
    drain();
    const pid_t done = ::wait4(pid, &status, WNOHANG, &usage);
    if (done == pid) break;
    if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > limits.seconds) {
      result.hung = true;
      ::kill(pid, SIGKILL);
      ::wait4(pid, &status, 0, &usage);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  result.maxResidentKb = usage.ru_maxrss;
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  drain();
  ::close(errPipe[0]);
  return result;
}

}  // namespace kavor::testing
