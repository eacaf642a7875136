#ifndef ADAPTERS_E2E_SUPPORT_H_
#define ADAPTERS_E2E_SUPPORT_H_

// What the end-to-end tests of the three adapters share: the judgings every adapter must
// report, a folder laid out as a judge lays it out, and ways to feed a program through a pipe.

#include <optional>
#include <string>
#include <vector>

#include "testsupport/run_program.h"
#include "testsupport/scoped_temp_dir.h"

namespace adapters_e2e {

inline constexpr int kTimeoutSeconds = 120;

// A chain 1 -> 2 -> 3 of 10 each: only bank 1 paying bank 3 its 10 settles it.
inline const std::string kChainTest = "3\r\n1 2 10\r\n2 3 10\r\n0 0 0\r\n";
inline const std::string kSettles = "1\r\n1 3 10\r\n";
inline const std::string kPassesThrough = "2\r\n1 2 10\r\n2 3 10\r\n";  // bank 2 is left unclean

// How a judging ends, in the terms every protocol has.
enum class Expect {
  kAccepted,
  kWrongAnswer,   // a valid transfer list that does not settle the test
  kUnreadable,    // the transfer list cannot be read (a presentation error where there is one)
  kJudgeFailure,  // the judge's side is at fault
};

/// One judging: the test and the contestant's answer (the jury's slot always holds an
/// accepting answer), and what every adapter must make of it.
struct JudgingCase {
  const char* name;
  std::string test;
  std::optional<std::string> answer;  // nullopt: the contestant's file is missing
  Expect expect;
  const char* verdict;  // clearjudge's verdict line, without its line end
  const char* detail;   // the whole message, the files named as the layout's relative paths
};

/// The judgings, from an accepted answer through hostile bytes to faults in the test.
const std::vector<JudgingCase>& judgingCases();

/// A judge's folder: `work` is the (empty) working directory the program runs in, and the
/// files lie beside it in `in`, passed as relative paths such as "../in/test.in".
class Layout {
 public:
  Layout();

  /// The working directory.
  std::string work() const { return root_.path() + "/work"; }
  /// Writes `bytes` as in/`name` and returns its path relative to the working directory.
  std::string put(const std::string& name, const std::string& bytes) const;
  /// Makes the directory in/`name` and returns its path relative to the working directory.
  std::string putDirectory(const std::string& name) const;
  /// The path of in/`name` relative to the working directory, whether or not it exists.
  static std::string relative(const std::string& name) { return "../in/" + name; }
  /// The absolute path of in/`name`.
  std::string absolute(const std::string& name) const { return root_.path() + "/in/" + name; }
  /// The names of the entries of the directory at `path` (relative to the working directory,
  /// or absolute), sorted.
  std::vector<std::string> entries(const std::string& path) const;

 private:
  testsupport::ScopedTempDir root_;
};

/// True when `text` is one line of printable ASCII ended by a line feed.
bool isOneLine(const std::string& text);

/// Runs `program` in the layout's working directory with the file `source` (a path relative
/// to it) fed to its stdin through a pipe, which hands it over in short reads.
testsupport::RunResult runPiped(const Layout& layout, const std::string& source,
                                const std::string& program, const std::vector<std::string>& args);

/// Runs `program` with stdin opened on `source` itself (a directory, for a failing read).
testsupport::RunResult runRedirected(const Layout& layout, const std::string& source,
                                     const std::string& program,
                                     const std::vector<std::string>& args);

/// A test and an answer of over 50 MB that settles it, made of millions of small transfers.
std::string bigTest();
std::string bigAnswer();

/// The root element's tag, its "outcome" attribute and its text, one per line, as a real XML
/// parser (Python's, which the build requires) reads the file at absolute `path`. A document
/// that does not parse fails the calling test.
std::string parseXml(const std::string& path);

}  // namespace adapters_e2e

#endif  // ADAPTERS_E2E_SUPPORT_H_
