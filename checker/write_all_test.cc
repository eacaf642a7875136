// writeAll against writes that store part of the bytes, are interrupted, fail, or store nothing
// and report nothing, as a device's driver may. This program replaces write(2) for one
// descriptor of its own, which plays back a script of results; every other descriptor is
// written as usual. (It is a program of its own for that reason.)

#include "write_all.h"

#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The descriptor whose writes follow the script; no opening of this program reaches it.
constexpr int kScriptedFd = 900;

// A write's result: a count of bytes stored (at most those asked), or -1 with `error`.
struct Result {
  long stored;
  int error;
};

std::vector<Result> script;
std::size_t played = 0;
std::string stored;

}  // namespace

// The C library declares it with reserved names, which no program may use.
// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name)
extern "C" ssize_t write(int fd, const void* bytes, std::size_t size) {
  if (fd != kScriptedFd) return ::syscall(SYS_write, fd, bytes, size);
  // Past the end of the script the device fails, so that a loop that never gives up ends.
  const Result result = played < script.size() ? script[played] : Result{-1, EBADF};
  ++played;
  if (result.stored < 0) {
    errno = result.error;
    return -1;
  }
  const auto count = std::min(static_cast<std::size_t>(result.stored), size);
  stored.append(static_cast<const char*>(bytes), count);
  return static_cast<ssize_t>(count);
}

namespace {

TEST(WriteAll, RetriesShortAndInterruptedWritesAndReportsWhatStopsIt) {
  const std::string kVerdict = "Bank account not cleaned!\r\n";
  struct Case {
    const char* name;
    std::vector<Result> script;
    bool whole;
    int error;  // errno after a failure
    std::string stored;
    std::size_t calls;
  };
  const Case cases[] = {
      // name                    script                          whole  error   stored  calls
      {"AllAtOnce", {{100, 0}}, true, 0, kVerdict, 1},
      {"AByteAtATimeThenTheRest", {{1, 0}, {1, 0}, {100, 0}}, true, 0, kVerdict, 3},
      {"InterruptedThenWhole", {{-1, EINTR}, {-1, EINTR}, {100, 0}}, true, 0, kVerdict, 3},
      {"ShortThenFull", {{4, 0}, {-1, ENOSPC}}, false, ENOSPC, kVerdict.substr(0, 4), 2},
      // No progress and no error: reported as an I/O error, not tried for ever, and not as
      // whatever errno an earlier call left.
      {"NothingStored", {{0, 0}, {100, 0}}, false, EIO, "", 1},
      {"ShortThenNothingStored", {{5, 0}, {0, 0}}, false, EIO, kVerdict.substr(0, 5), 2},
  };
  for (const Case& c : cases) {
    for (const int stale : {0, ENOENT, EINTR}) {
      SCOPED_TRACE(std::string(c.name) + ", errno before: " + std::strerror(stale));
      script = c.script;
      played = 0;
      stored.clear();
      errno = stale;
      const bool whole = checker::writeAll(kScriptedFd, kVerdict);
      const int error = errno;
      EXPECT_EQ(whole, c.whole);
      if (!c.whole) {
        EXPECT_EQ(error, c.error) << std::strerror(error);
      }
      EXPECT_EQ(stored, c.stored);
      EXPECT_EQ(played, c.calls);
    }
  }
}

}  // namespace
