#ifndef TESTMAKER_WRITE_TEST_SET_H_
#define TESTMAKER_WRITE_TEST_SET_H_

#include <string>
#include <vector>

#include "test_set.h"

namespace testmaker {

/// Writes each test as DIR/GROUP/NAME.in and its answer as DIR/GROUP/NAME.ans, creating the
/// folders as needed. The files of an earlier run (every .in and .ans in the group folders) are
/// removed first, so the folders hold exactly this set. Returns false, with one line in
/// `error` naming the path, when a folder or file cannot be made or written.
bool writeTestSet(const std::vector<Test>& tests, const std::string& dir, std::string& error);

}  // namespace testmaker

#endif  // TESTMAKER_WRITE_TEST_SET_H_
