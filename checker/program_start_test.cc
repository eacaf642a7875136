// The start-up step, taken in a child process whose standard descriptors or limits the test
// sets: each closed descriptor is given the null device, and where that cannot be opened the
// program is told to stop; a write past the file-size limit fails instead of killing it.

#include "program_start.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "testsupport/scoped_temp_dir.h"

namespace {

constexpr int kFailure = 7;
constexpr platform::ProgramHelp kHelp{"prog", "usage: prog\n"};

// Starts as a main does, with no argument but the program's name.
platform::ProgramStart startWithoutArguments() {
  char name[] = "prog";
  char* argv[] = {name, nullptr};
  return platform::startProgram(1, argv, kHelp, kFailure);
}

// Runs `child` in a forked process and returns its exit status.
template <typename Child>
int inChild(Child child) {
  const pid_t pid = fork();
  if (pid == 0) _exit(child());
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

bool isNullDevice(int fd) {
  struct stat opened {};
  struct stat null {};
  return fstat(fd, &opened) == 0 && stat("/dev/null", &null) == 0 && S_ISCHR(opened.st_mode) &&
         opened.st_rdev == null.st_rdev;
}

TEST(ProgramStart, GivesEachClosedDescriptorTheNullDevice) {
  // Exit status: 0 when all is as it should be, else the number of the first check that failed.
  const int status = inChild([] {
    struct stat output {};
    if (fstat(1, &output) != 0) return 5;
    close(0);
    close(2);
    const platform::ProgramStart start = startWithoutArguments();
    if (start.exitStatus) return 1;
    if (!start.inputWasClosed) return 2;
    if (!isNullDevice(0) || !isNullDevice(2)) return 3;
    struct stat after {};  // an open one is left alone
    if (fstat(1, &after) != 0 || after.st_dev != output.st_dev || after.st_ino != output.st_ino) {
      return 4;
    }
    return 0;
  });
  EXPECT_EQ(status, 0);
}

// With room for two descriptors only, the null device goes onto descriptor 1 but cannot go
// onto 2: the program is to end there with its failure status.
TEST(ProgramStart, StopsWithTheFailureStatusWhenTheNullDeviceCannotBeOpened) {
  const int status = inChild([] {
    close(1);
    close(2);
    const rlimit two{2, 2};
    if (setrlimit(RLIMIT_NOFILE, &two) != 0) return 2;
    return startWithoutArguments().exitStatus == kFailure ? 0 : 1;
  });
  EXPECT_EQ(status, 0);
}

// Under a file-size limit of 1 KiB, a write of 4 KiB: the first write stops at the limit, the
// next fails with EFBIG, and the process lives on to report it.
TEST(ProgramStart, AWritePastTheFileSizeLimitFailsInsteadOfKillingTheProgram) {
  const testsupport::ScopedTempDir dir;
  const std::string path = dir.path() + "/big";
  const int status = inChild([&] {
    const rlimit limit{1024, 1024};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 2;
    if (startWithoutArguments().exitStatus) return 3;
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0) return 4;
    static const char bytes[4096] = {};
    if (write(fd, bytes, sizeof bytes) != 1024) return 5;
    return write(fd, bytes, sizeof bytes) < 0 && errno == EFBIG ? 0 : 6;
  });
  EXPECT_EQ(status, 0) << "128 + " << SIGXFSZ << " is death by the signal";
}

}  // namespace
