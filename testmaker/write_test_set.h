#ifndef TESTMAKER_WRITE_TEST_SET_H_
#define TESTMAKER_WRITE_TEST_SET_H_

#include <string>
#include <vector>

#include "test_set.h"

namespace testmaker {

/// Writes each test as DIR/GROUP/NAME.in and its answer as DIR/GROUP/NAME.ans, and a manifest
/// of what it wrote (manifest.h), creating the folders as needed. The folder must be one that
/// inspectOutputFolder lets it write: nothing but testmaker's own files of an earlier run,
/// which are replaced or removed, so that the folder holds exactly this set. The set is
/// written into a working folder inside DIR first and put in place only once every file is
/// whole. Returns false, with one line in `error` naming the path and the reason, when the
/// folder is refused or a folder or file cannot be made, written or moved; DIR is then as it
/// was before.
bool writeTestSet(const std::vector<Test>& tests, const std::string& dir, std::string& error);

}  // namespace testmaker

#endif  // TESTMAKER_WRITE_TEST_SET_H_
