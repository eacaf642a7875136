#!/usr/bin/env python3
"""Writes one program of the kit as a single C++ source file (an amalgamation).

Usage: amalgamate.py --root DIR --output FILE [--depfile FILE] [--name NAME] [--define MACRO]...
                     SOURCE...

The sources are the library sources the program uses, in the order given (a library before
the libraries that use it), and its main.cc last; paths are taken relative to the root. Each
quoted #include that names a file of the project (looked up beside the including file, then
beside each given source, then at the root) is replaced by that header's text the first time
it appears and dropped after that, so every header is inlined once, before its first use.
Angle-bracket includes are kept where they are. Each inlined file starts with a marker line
such as /* ---- checker/judge.cc ---- */. The file's first lines stop a compilation as older
C++ than C++20 at once, with a message that says so. The output depends on nothing but the
sources and their order: the same commit always gives the same bytes. Each --define MACRO (or
MACRO=VALUE) becomes a #define line after the file's first lines, ahead of every source, so
that one program's sources make a second form of it (its default changed) in a file of its
own, never a copy kept by hand. With --depfile, a Makefile-style
list of every file read is written there, so that a build rebuilds the output when one changes.
"""

import argparse
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
PRAGMA_ONCE = re.compile(r"^\s*#\s*pragma\s+once\b")


class Amalgamation:
    def __init__(self, root, sources):
        self.root = os.path.abspath(root)
        self.search = []
        for source in sources:
            folder = os.path.dirname(os.path.abspath(source))
            if folder not in self.search:
                self.search.append(folder)
        self.search.append(self.root)
        self.inlined = set()
        self.read = []
        self.lines = []

    def relative(self, path):
        return os.path.relpath(path, self.root).replace(os.sep, "/")

    def resolve(self, name, including):
        for folder in [os.path.dirname(including)] + self.search:
            candidate = os.path.normpath(os.path.join(folder, name))
            if os.path.isfile(candidate) and not os.path.relpath(candidate, self.root).startswith(".."):
                return candidate
        return None

    def add(self, path):
        """Appends the file at `path` unless it is already in; returns whether it was added."""
        path = os.path.abspath(path)
        if path in self.inlined:
            return False
        self.inlined.add(path)
        self.read.append(path)
        with open(path, encoding="utf-8", newline="") as source:
            text = source.read()
        if self.lines and self.lines[-1] != "\n":
            self.lines.append("\n")
        self.lines.append("/* ---- %s ---- */\n" % self.relative(path))
        resume = False  # a header was inlined: mark where this file goes on
        for line in text.splitlines(keepends=True):
            if PRAGMA_ONCE.match(line):
                continue
            match = INCLUDE.match(line)
            if match:
                header = self.resolve(match.group(1), path)
                if header is None:
                    sys.exit("amalgamate.py: %s: cannot find the included %s"
                             % (self.relative(path), match.group(1)))
                resume = self.add(header) or resume
                continue
            if resume:
                self.lines.append("/* ---- %s, continued ---- */\n" % self.relative(path))
                resume = False
            self.lines.append(line.replace("\r\n", "\n"))
        if not self.lines[-1].endswith("\n"):
            self.lines.append("\n")
        return True


def main():
    parser = argparse.ArgumentParser(description="Writes a program's sources as one file.")
    parser.add_argument("--root", required=True, help="the project's source folder")
    parser.add_argument("--output", required=True, help="the single file to write")
    parser.add_argument("--depfile", help="where to list every file read, for the build")
    parser.add_argument("--name", help="the program's name, for the file's first lines")
    parser.add_argument("--define", action="append", default=[], metavar="MACRO[=VALUE]",
                        help="a macro that the file defines before its sources")
    parser.add_argument("sources", nargs="+", help="library sources in order, then main.cc")
    args = parser.parse_args()

    sources = [os.path.join(args.root, s) if not os.path.isabs(s) else s for s in args.sources]
    amalgamation = Amalgamation(args.root, sources)
    file_name = os.path.basename(args.output)
    name = args.name or os.path.splitext(file_name)[0]
    amalgamation.lines.append(
        "// %s as one source file, made from the kit's sources by dist/amalgamate.py.\n"
        "// Compile with a C++20 compiler, e.g. g++ -std=c++20 -O2 -o %s %s\n"
        "// Generated: edit the sources it is made from, not this file.\n"
        "\n"
        "// Older C++ stops here, before the errors it would give further on. A #error lets the\n"
        "// compilation go on; a header that is not there ends it.\n"
        "#if __cplusplus < 202002L\n"
        "#error \"%s is C++20: compile it with -std=c++20 or -std=gnu++20 (g++ or clang; "
        "MSVC is not supported)\"\n"
        "#include <stop-compiling-this-file-needs-cxx20>\n"
        "#endif\n"
        % (name, os.path.splitext(file_name)[0], file_name, file_name))
    for define in args.define:
        macro, _, value = define.partition("=")
        amalgamation.lines.append("#define %s %s\n" % (macro, value or "1"))
    for source in sources:
        amalgamation.add(source)

    text = "".join(amalgamation.lines)
    temporary = args.output + ".tmp"
    with open(temporary, "w", encoding="utf-8", newline="\n") as out:
        out.write(text)
    os.replace(temporary, args.output)

    if args.depfile:
        def escape(path):
            return path.replace("\\", "\\\\").replace(" ", "\\ ").replace("$", "$$")
        with open(args.depfile, "w", encoding="utf-8", newline="\n") as dep:
            dep.write("%s: %s\n" % (escape(args.output),
                                    " \\\n  ".join(escape(p) for p in amalgamation.read)))


if __name__ == "__main__":
    main()
