#ifndef TESTMAKER_WRITE_TEST_SET_H_
#define TESTMAKER_WRITE_TEST_SET_H_

#include <functional>
#include <string>
#include <vector>

#include "test_set.h"

namespace testmaker {

/// The points of a run at which another program may act on the output folder, as an
/// organiser's editor or a second run may: a test holds the run there (writeTestSet's
/// `watcher`) to act in that window.
enum class RunStep {
  kInspected,       // the folder is locked and looked at; nothing is changed yet
  kStaged,          // the new set is whole in the working folder
  kSettingAside,    // the earlier file `path` is about to be moved into the working folder
  kPuttingInPlace,  // the new file `path` is about to be moved into its place
};
using RunWatcher = std::function<void(RunStep step, const std::string& path)>;

/// Writes each test as DIR/GROUP/NAME.in and its answer as DIR/GROUP/NAME.ans, and a manifest
/// of what it wrote (manifest.h), creating the folders as needed.
///
/// DIR is locked first (flock(2) on the folder itself; on Windows, nothing is taken), so that
/// a second run refuses at once, changing nothing. The folder must then be one that
/// inspectOutputFolder lets it write: nothing but testmaker's own files of an earlier run,
/// which are replaced or removed, so that the folder holds exactly this set. The set is written
/// into a working folder inside DIR first; then file by file, in the order of the paths, the
/// earlier file is moved into the working folder and checked again (the same file that was
/// looked at, still with the bytes it had), and the new one moved into its place, never over a
/// file made there meanwhile. Returns false, with one line in `error` naming the path and the
/// reason, when the folder is locked by another run or refused, when a file changed or appeared
/// during the run, or when a folder or file cannot be made, written or moved; DIR is then as
/// it was before, but for a file that appeared during the run: it is kept, and an earlier file
/// that cannot go back under its name is kept in the working folder, as the message says.
/// `watcher`, when given, is called at each RunStep.
bool writeTestSet(const std::vector<Test>& tests, const std::string& dir, std::string& error,
                  const RunWatcher& watcher = {});

}  // namespace testmaker

#endif  // TESTMAKER_WRITE_TEST_SET_H_
