#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

/// Returns the exact bytes of the file at `path`; throws std::runtime_error when it cannot
/// be opened or read (a directory included).
std::string readFile(const std::string& path);

/// Creates or truncates the file at `path` (mode 0644 before the umask) and writes exactly
/// `bytes` to it; throws std::runtime_error when it cannot be created, written or closed.
void writeFile(const std::string& path, std::string_view bytes);

/// Returns true when something exists at `path`: a file, a directory or a symbolic link
/// (a dangling link counts, as the link itself is not followed).
bool fileExists(const std::string& path);

/// Returns the names in the directory `dir`, sorted; throws std::filesystem::filesystem_error
/// when it cannot be read.
std::vector<std::string> namesIn(const std::string& dir);

/// Everything under the folder `dir` as it stands, by each path relative to it ("a/b"): for a
/// folder "folder", for a file "file " and its bytes, for a symbolic link "link to " and its
/// target (links are not followed). Throws std::runtime_error when a file cannot be read.
std::map<std::string, std::string> treeUnder(const std::string& dir);

}  // namespace testsupport
