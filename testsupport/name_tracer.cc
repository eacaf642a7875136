#include "testsupport/name_tracer.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <set>
#include <stdexcept>
#include <vector>

#include "testsupport/files.h"
#include "testsupport/program_under_test.h"
#include "testsupport/scoped_temp_dir.h"

namespace testsupport {

// The tracer reads the registers of x86-64 at each system call; elsewhere it reports that it
// cannot trace, and the tests that need it skip.
#if defined(__x86_64__)

namespace {

// The exit status of a child that could not make itself traced.
constexpr int kCannotTrace = 121;

[[noreturn]] void fail(const std::string& what) {
  throw std::runtime_error("testsupport: " + what + ": " + std::strerror(errno));
}

// An address or a number as ptrace(2) takes it: its `addr` and `data` arguments are pointers
// whatever they hold.
void* ptraceArgument(unsigned long long value) {
  return reinterpret_cast<void*>(value);  // NOLINT(performance-no-int-to-ptr): ptrace's own type
}

// One system call as the tracer sees it at its entry: its number and first four arguments.
// (renameat2's fifth, its flags, does not decide whether the call is on the name.)
struct Call {
  long number;
  unsigned long long args[4];
};

Call callAtEntry(pid_t pid) {
  user_regs_struct regs{};
  if (ptrace(PTRACE_GETREGS, pid, nullptr, &regs) != 0) fail("PTRACE_GETREGS");
  return {static_cast<long>(regs.orig_rax), {regs.rdi, regs.rsi, regs.rdx, regs.r10}};
}

long resultAtExit(pid_t pid) {
  user_regs_struct regs{};
  if (ptrace(PTRACE_GETREGS, pid, nullptr, &regs) != 0) fail("PTRACE_GETREGS");
  return static_cast<long>(regs.rax);
}

// The string at `address` in the tracee, read a word at a time (at most 4096 bytes).
std::string stringAt(pid_t pid, unsigned long long address) {
  std::string text;
  while (text.size() < 4096) {
    errno = 0;
    const long word = ptrace(PTRACE_PEEKDATA, pid, ptraceArgument(address), nullptr);
    if (errno != 0) break;
    char bytes[sizeof word];
    std::memcpy(bytes, &word, sizeof word);
    for (const char byte : bytes) {
      if (byte == '\0') return text;
      text += byte;
    }
    address += sizeof word;
  }
  return text;
}

// Which of the calls on `name` this one is, if any; `fds` holds the descriptors that opens of
// the name returned.
std::optional<NameCall> classify(pid_t pid, const Call& call, const std::string& name,
                                 const std::set<long>& fds) {
  const auto isName = [&](unsigned long long address) { return stringAt(pid, address) == name; };
  switch (call.number) {
    case SYS_newfstatat:
      if ((call.args[3] & AT_EMPTY_PATH) != 0 && stringAt(pid, call.args[1]).empty()) {
        if (fds.contains(static_cast<long>(call.args[0]))) return NameCall::kCheck;
        return std::nullopt;
      }
      if ((call.args[3] & AT_SYMLINK_NOFOLLOW) != 0 && isName(call.args[1])) {
        return NameCall::kLook;
      }
      return std::nullopt;
    case SYS_lstat:
      if (isName(call.args[0])) return NameCall::kLook;
      return std::nullopt;
    case SYS_fstat:
      if (fds.contains(static_cast<long>(call.args[0]))) return NameCall::kCheck;
      return std::nullopt;
    case SYS_openat:
      if (isName(call.args[1])) return NameCall::kOpen;
      return std::nullopt;
    case SYS_open:
      if (isName(call.args[0])) return NameCall::kOpen;
      return std::nullopt;
    case SYS_unlinkat:
      if (isName(call.args[1])) return NameCall::kRemove;
      return std::nullopt;
    case SYS_unlink:
      if (isName(call.args[0])) return NameCall::kRemove;
      return std::nullopt;
    case SYS_write:
    case SYS_pwrite64:
      if (fds.contains(static_cast<long>(call.args[0]))) return NameCall::kWrite;
      return std::nullopt;
    case SYS_read:
    case SYS_pread64:
      if (fds.contains(static_cast<long>(call.args[0]))) return NameCall::kRead;
      return std::nullopt;
    case SYS_rename:
      if (isName(call.args[1])) return NameCall::kRenameOnto;
      return std::nullopt;
    case SYS_renameat:
    case SYS_renameat2:
      if (isName(call.args[3])) return NameCall::kRenameOnto;
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

// The environment of the traced program: this one's, with LeakSanitizer off, which a sanitizer
// build's program would run at its end and which cannot work under a tracer.
std::vector<std::string> tracedEnvironment() {
  std::vector<std::string> environment;
  std::string asanOptions = "ASAN_OPTIONS=detect_leaks=0";
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string variable = *entry;
    if (variable.rfind("ASAN_OPTIONS=", 0) == 0) {
      asanOptions = variable + ":detect_leaks=0";
    } else {
      environment.push_back(variable);
    }
  }
  environment.push_back(asanOptions);
  return environment;
}

// Forks a child that asks to be traced, stops, and then (when `program` is not null) becomes
// `program` in `workDir` with its output in the given files and the environment `envp`.
// Returns the child's pid, stopped, or -1 when it could not be traced.
pid_t startTraced(const char* program, const std::string& workDir, int outFd, int errFd,
                  char* const* envp = nullptr) {
  const pid_t pid = fork();
  if (pid < 0) fail("fork");
  if (pid == 0) {
    if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) _exit(kCannotTrace);
    raise(SIGSTOP);
    // raise(SIGSTOP) returns once the tracer lets the child go on, which cppcheck's POSIX
    // library, taking raise() for a call that never returns, does not know.
    // cppcheck-suppress unreachableCode
    if (program == nullptr) _exit(0);
    const int in = open("/dev/null", O_RDONLY);
    if (in < 0 || dup2(in, 0) < 0 || dup2(outFd, 1) < 0 || dup2(errFd, 2) < 0 ||
        chdir(workDir.c_str()) != 0) {
      _exit(127);
    }
    char* const argv[] = {const_cast<char*>(program), nullptr};
    execve(program, argv, envp);
    _exit(127);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) fail("waitpid");
  }
  if (WIFEXITED(status)) return -1;
  return pid;
}

}  // namespace

std::string tracingDeniedReason() {
  const pid_t pid = startTraced(nullptr, "/", -1, -1);
  if (pid < 0) return "ptrace(PTRACE_TRACEME) is denied here";
  const bool optionsSet =
      ptrace(PTRACE_SETOPTIONS, pid, nullptr, ptraceArgument(PTRACE_O_TRACESYSGOOD)) == 0;
  std::string reason =
      optionsSet ? "" : std::string("ptrace(PTRACE_SETOPTIONS) is denied: ") + strerror(errno);
  kill(pid, SIGKILL);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return reason;
}

RunResult runTraced(const std::string& program, const std::string& workDir, const std::string& name,
                    const NameCallAction& act) {
  ScopedTempDir io;
  const std::string outPath = io.path() + "/stdout";
  const std::string errPath = io.path() + "/stderr";
  const int outFd = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  const int errFd = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (outFd < 0 || errFd < 0) fail("the output files cannot be opened");
  // Everything the child needs is prepared before fork, so that it allocates nothing.
  std::vector<std::string> environment = tracedEnvironment();
  std::vector<char*> envp;
  envp.reserve(environment.size() + 1);
  for (std::string& variable : environment) envp.push_back(variable.data());
  envp.push_back(nullptr);
  const pid_t pid = startTraced(program.c_str(), workDir, outFd, errFd, envp.data());
  close(outFd);
  close(errFd);
  if (pid < 0) throw std::runtime_error("testsupport: the child could not be traced");
  if (ptrace(PTRACE_SETOPTIONS, pid, nullptr,
             ptraceArgument(PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL)) != 0) {
    fail("PTRACE_SETOPTIONS");
  }

  std::set<long> fds;  // the descriptors that opens of the name returned
  int counts[static_cast<int>(NameCall::kRenameOnto) + 1] = {};  // one for each kind of call
  bool inCall = false;  // a syscall stop is an entry, the next one its exit
  // The call on the name that has entered, when `called` says one has.
  bool called = false;
  NameCall pending = NameCall::kLook;
  int signal = 0;
  int status = 0;
  for (;;) {
    if (ptrace(PTRACE_SYSCALL, pid, nullptr, ptraceArgument(static_cast<unsigned>(signal))) !=
        0) {
      fail("PTRACE_SYSCALL");
    }
    signal = 0;
    while (waitpid(pid, &status, 0) < 0) {
      if (errno != EINTR) fail("waitpid");
    }
    if (WIFEXITED(status) || WIFSIGNALED(status)) break;
    if (!WIFSTOPPED(status)) continue;
    if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
      // The stop after exec is the tracer's own; any other signal goes on to the program.
      if (WSTOPSIG(status) != SIGTRAP) signal = WSTOPSIG(status);
      continue;
    }
    if (!inCall) {
      inCall = true;
      const Call call = callAtEntry(pid);
      const std::optional<NameCall> onName = classify(pid, call, name, fds);
      called = onName.has_value();
      if (called) pending = *onName;
      if (called && pending == NameCall::kRenameOnto) {
        act(NameCall::kBeforeRenameOnto,
            counts[static_cast<int>(NameCall::kBeforeRenameOnto)]++);
      }
      if (call.number == SYS_close) fds.erase(static_cast<long>(call.args[0]));
      continue;
    }
    inCall = false;
    if (!called) continue;
    called = false;
    if (pending == NameCall::kOpen) {
      const long fd = resultAtExit(pid);
      if (fd >= 0) fds.insert(fd);
    }
    act(pending, counts[static_cast<int>(pending)]++);
  }

  RunResult result;
  result.status = WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
  result.out = readFile(outPath);
  result.err = readFile(errPath);
  return result;
}

#else

std::string tracingDeniedReason() { return "the tracer decodes the system calls of x86-64 only"; }

RunResult runTraced(const std::string& /*program*/, const std::string& /*workDir*/,
                    const std::string& /*name*/, const NameCallAction& /*act*/) {
  throw std::runtime_error("testsupport: " + tracingDeniedReason());
}

#endif  // __x86_64__

std::string tracedRunSkipReason() {
  if (underLauncher()) return "the tracer follows the launcher's calls, not the program's";
  return tracingDeniedReason();
}

}  // namespace testsupport
