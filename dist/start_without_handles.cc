// start_without_handles: a helper of the Windows tests, built by the Windows build only and never
// installed. Runs a program with some of its standard handles missing, as a Windows parent may
// start it (CreateProcess with a null handle), which is how a Windows program meets a closed
// standard stream: its C runtime then has no handle for that descriptor.
//
//   start_without_handles DIGITS PROGRAM [ARGUMENT...]
//
// DIGITS names the handles left out: 0 standard input, 1 output, 2 error; the others are this
// program's own. Exits with the program's exit status, or 125 with a line on standard error
// when it cannot be started.

#include <windows.h>

#include <cstdio>
#include <string>
#include <string_view>

namespace {

// `argument` quoted for a Windows command line as the C runtime splits it: in double quotes,
// with each double quote and the backslashes in front of it escaped by backslashes.
std::string quoted(std::string_view argument) {
  std::string text = "\"";
  std::size_t backslashes = 0;
  for (const char byte : argument) {
    if (byte == '\\') {
      ++backslashes;
      continue;
    }
    text.append(byte == '"' ? 2 * backslashes + 1 : backslashes, '\\');
    backslashes = 0;
    text += byte;
  }
  text.append(2 * backslashes, '\\');
  return text + "\"";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: start_without_handles DIGITS PROGRAM [ARGUMENT...]\n");
    return 125;
  }
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  HANDLE* const handles[] = {&startup.hStdInput, &startup.hStdOutput, &startup.hStdError};
  const DWORD standard[] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
  for (int fd = 0; fd <= 2; ++fd) {
    const bool leftOut = std::string_view(argv[1]).find(static_cast<char>('0' + fd)) !=
                         std::string_view::npos;
    *handles[fd] = leftOut ? nullptr : GetStdHandle(standard[fd]);
  }
  std::string commandLine = quoted(argv[2]);
  for (int i = 3; i < argc; ++i) {
    commandLine += ' ';
    commandLine += quoted(argv[i]);
  }

  PROCESS_INFORMATION process{};
  if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                      &startup, &process)) {
    std::fprintf(stderr, "start_without_handles: cannot start %s: error %lu\n", argv[2],
                 GetLastError());
    return 125;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 125;
  GetExitCodeProcess(process.hProcess, &status);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return static_cast<int>(status);
}
