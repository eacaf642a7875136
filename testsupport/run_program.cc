/*
 * Runs a program in a child process with its output sent to files, waits for it up to a deadline
 * and returns its status and output. The public functions differ only in the command line, input
 * and limits they hand to run, which prepares everything, forks and lets runChild set up the
 * child. The parent then polls in waitUntil, kills the process group on a timeout, and reads the
 * output files once the child has been reaped.
 */
#include "testsupport/run_program.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "testsupport/files.h"
#include "testsupport/program_under_test.h"
#include "testsupport/scoped_temp_dir.h"

namespace testsupport {

namespace {

// Close-on-exec keeps these descriptors out of the program, which sees just the copies that dup2
// makes on 0, 1 and 2. The mode matters only when the flags create the file.
int openOrThrow(const std::string& path, int flags) {
  int fd = open(path.c_str(), flags | O_CLOEXEC, 0600);
  if (fd < 0) {
    throw std::runtime_error("cannot open " + path + ": " + std::strerror(errno));
  }
  return fd;
}

// Only async-signal-safe calls may run between fork and exec.
void writeAll(int fd, const std::string& text) {
  const char* data = text.data();
  size_t left = text.size();
  while (left > 0) {
    ssize_t put = write(fd, data, left);
    // Gives up on an error, since the child has nowhere to report it; the exit status 127 that
    // follows still tells of the failure.
    if (put <= 0) return;
    data += put;
    left -= static_cast<size_t>(put);
  }
}

// No limit on the size of the files that a program writes.
constexpr long long kNoFileSizeLimit = -1;

[[noreturn]] void runChild(int inFd, int outFd, int errFd, const std::string& workDir,
                           const std::string& program, char* const* argv,
                           const std::string& chdirFailure, const std::string& execFailure,
                           long long fileSizeLimit) {
  // A group of its own lets a timeout also kill the processes that the program started, as long as
  // they stay in the group.
  setpgid(0, 0);
  if (dup2(inFd, 0) < 0 || dup2(outFd, 1) < 0 || dup2(errFd, 2) < 0) _exit(127);
  if (fileSizeLimit != kNoFileSizeLimit) {
    // The hard limit is lowered along with the soft one, so an unprivileged program cannot raise
    // it again. Both the limit and the ignored signal survive execv.
    const rlimit limit{static_cast<rlim_t>(fileSizeLimit), static_cast<rlim_t>(fileSizeLimit)};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0 || signal(SIGXFSZ, SIG_IGN) == SIG_ERR) _exit(127);
  }
  // This comes after the dup2 calls, so the message lands in the captured stderr. A relative
  // program path is looked up from workDir, as execv runs after this step.
  if (chdir(workDir.c_str()) != 0) {
    writeAll(2, chdirFailure);
    _exit(127);
  }
  // Returns only on failure, so the lines after it need no test.
  execv(program.c_str(), argv);
  writeAll(2, execFailure);
  _exit(127);
}

// Waits for the child until the deadline; returns true with its wait status when it ended.
bool waitUntil(pid_t pid, std::chrono::steady_clock::time_point deadline, int* waitStatus) {
  // The pause doubles from 50 microseconds until it is at least 5 milliseconds: 50, 100, 200 and
  // so on to 3200, then 6400, where it stays. Short programs are noticed quickly and long ones
  // cost little polling.
  long pauseNanos = 50'000;
  for (;;) {
    pid_t done = waitpid(pid, waitStatus, WNOHANG);
    if (done == pid) return true;
    if (done < 0 && errno != EINTR) throw std::runtime_error("waitpid failed");
    // Tested after waitpid, so a child that has already ended counts as finished even when the
    // deadline has passed.
    if (std::chrono::steady_clock::now() >= deadline) return false;
    timespec pause{0, pauseNanos};
    nanosleep(&pause, nullptr);
    if (pauseNanos < 5'000'000) pauseNanos *= 2;
  }
}

// Runs the command line `argStrings` (argStrings[0] is the executable's path).
// Standard input is `stdinBytes` when not null, else the file at `stdinPath`.
RunResult run(std::vector<std::string> argStrings, const std::string& workDir,
              const std::string* stdinBytes, int timeoutSeconds,
              long long fileSizeLimit = kNoFileSizeLimit,
              const std::string& stdinPath = "/dev/null") {
  const std::string program = argStrings.front();
  ScopedTempDir io;
  // The parent opens this path, so a relative stdinPath is taken from the test's own working
  // directory, not from workDir.
  const std::string inPath = stdinBytes != nullptr ? io.path() + "/stdin" : stdinPath;
  const std::string outPath = io.path() + "/stdout";
  const std::string errPath = io.path() + "/stderr";
  if (stdinBytes != nullptr) writeFile(inPath, *stdinBytes);

  // Everything the child needs is prepared before fork, so that it allocates nothing.
  std::vector<char*> argv;
  argv.reserve(argStrings.size() + 1);
  // These pointers lead into argStrings, which must stay unchanged until the child has called
  // execv. The null pointer after them ends the list, as execv requires.
  for (std::string& arg : argStrings) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const std::string chdirFailure = "testsupport: cannot enter " + workDir + "\n";
  const std::string execFailure = "testsupport: cannot execute " + program + "\n";

  int inFd = openOrThrow(inPath, O_RDONLY);
  int outFd = openOrThrow(outPath, O_WRONLY | O_CREAT | O_TRUNC);
  int errFd = openOrThrow(errPath, O_WRONLY | O_CREAT | O_TRUNC);
  pid_t pid = fork();
  if (pid == 0) {
    runChild(inFd, outFd, errFd, workDir, program, argv.data(), chdirFailure, execFailure,
             fileSizeLimit);
  }
  close(inFd);
  close(outFd);
  close(errFd);
  if (pid < 0) throw std::runtime_error(std::string("fork failed: ") + std::strerror(errno));
  setpgid(pid, pid);  // also done by the child; whichever runs first wins the race

  int waitStatus = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  const bool finished = waitUntil(pid, deadline, &waitStatus);
  if (!finished) {
    // The child has not been reaped yet, so its pid cannot have passed to another process. The
    // negative pid addresses the whole group, and the second call reaches the child even if it has
    // no group of its own.
    kill(-pid, SIGKILL);
    kill(pid, SIGKILL);
    // Reaps the child and fills waitStatus, which waitUntil left without a result.
    while (waitpid(pid, &waitStatus, 0) < 0 && errno == EINTR) {
    }
  }

  RunResult result;
  // A child killed by SIGKILL, signal 9, gives 137.
  result.status = WIFSIGNALED(waitStatus) ? 128 + WTERMSIG(waitStatus) : WEXITSTATUS(waitStatus);
  result.out = readFile(outPath);
  result.err = readFile(errPath);
  if (!finished) {
    // Puts the timeout line on a line of its own when the program's last line was cut short.
    if (!result.err.empty() && result.err.back() != '\n') result.err += '\n';
    result.err += "testsupport: timed out after " + std::to_string(timeoutSeconds) + " s, killed\n";
  }
  return result;
}

// The command line that runs `program` with `args` through $KIT_LAUNCHER.
std::vector<std::string> launched(const std::string& program,
                                  const std::vector<std::string>& args) {
  // The launcher's first word becomes the executable, with the program as one of its arguments;
  // with no launcher the program itself comes first.
  std::vector<std::string> command = launcher();
  command.push_back(program);
  command.insert(command.end(), args.begin(), args.end());
  return command;
}

}  // namespace

RunResult runProgram(const std::string& program, const std::vector<std::string>& args,
                     const std::string& workDir, const std::string* stdinBytes,
                     int timeoutSeconds) {
  return run(launched(program, args), workDir, stdinBytes, timeoutSeconds);
}

RunResult runProgramWithFileSizeLimit(const std::string& program,
                                      const std::vector<std::string>& args,
                                      const std::string& workDir, long long limitBytes) {
  // The limit is set before execv, so it binds a launcher too.
  return run(launched(program, args), workDir, nullptr, 60, limitBytes);
}

RunResult runProgramWithStdinFrom(const std::string& program,
                                  const std::vector<std::string>& args,
                                  const std::string& workDir, const std::string& stdinPath) {
  return run(launched(program, args), workDir, nullptr, 60, kNoFileSizeLimit, stdinPath);
}

RunResult runTool(const std::string& program, const std::vector<std::string>& args,
                  const std::string& workDir, const std::string* stdinBytes, int timeoutSeconds) {
  // The program is put in front here, so run finds its executable at the front even when args is
  // empty.
  std::vector<std::string> command = {program};
  command.insert(command.end(), args.begin(), args.end());
  return run(std::move(command), workDir, stdinBytes, timeoutSeconds);
}

}  // namespace testsupport
