/*
 * Writes a verdict's fixed line whole to an open descriptor.
 */
#include "verdict.h"

#include "write_all.h"

namespace checker {

bool writeVerdict(int fd, Verdict verdict) { return writeAll(fd, verdictLine(verdict)); }

}  // namespace checker
