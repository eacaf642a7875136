#ifndef CHECKER_KIT_VERSION_H_
#define CHECKER_KIT_VERSION_H_

// The kit's version, which every program prints for --version. It is the project's version
// in CMakeLists.txt, and the build stops when the two differ; it is kept in a header, not
// passed by the build, so that each program's single source file carries it too.
inline constexpr const char* kKitVersion = "1.0.0";

#endif  // CHECKER_KIT_VERSION_H_
