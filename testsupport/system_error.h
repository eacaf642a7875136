#pragma once

#include <string>

namespace testsupport {

/// Returns `text` with the system's error text that ends a line (a strerror(3) text such as
/// "No such file or directory", after the line's last ": ") replaced by "<system error>" when
/// the programs run under a launcher (KIT_LAUNCHER, see program_under_test.h): another
/// platform's C library words its errors its own way, and a path it cannot have fails with its
/// own error. Without a launcher `text` is returned as it is, so lines are compared whole.
std::string maskSystemErrors(const std::string& text);

}  // namespace testsupport
