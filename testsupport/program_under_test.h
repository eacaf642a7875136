#pragma once

#include <string>
#include <vector>

namespace testsupport {

// The end-to-end tests run the programs of their own build by default. Two environment
// variables point them at other builds of the same programs (built from the single-file
// sources, cross-built for Windows, unpacked from a package) without rebuilding the tests:
//
//   KIT_PROGRAM_DIR     the folder holding the programs to run instead of the built ones
//   KIT_PROGRAM_SUFFIX  appended to each program's file name there (".exe")
//   KIT_LAUNCHER        a command put in front of each program (/usr/lib/wine/wine64),
//                       split at blanks

/// Returns $KIT_PROGRAM_DIR/<file name of builtPath>$KIT_PROGRAM_SUFFIX when KIT_PROGRAM_DIR is
/// set and not empty, else `builtPath` itself.
std::string programUnderTest(const std::string& builtPath);

/// Returns the words of $KIT_LAUNCHER, empty when it is unset or blank.
std::vector<std::string> launcher();

/// Returns true when the programs run under a launcher (KIT_LAUNCHER is set and not blank).
bool underLauncher();

}  // namespace testsupport
