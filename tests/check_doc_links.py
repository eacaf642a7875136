#!/usr/bin/env python3
"""Checks that every relative link of the kit's Markdown documents resolves.

Usage: check_doc_links.py SOURCE_DIR

Reads README.md and every .md file under docs/. A link `[text](target)` or `![alt](target)`
whose target has no scheme must name a file or folder that exists, relative to the document;
a `#anchor`, alone or after a Markdown file, must be the anchor of one of that file's headings
as GitHub makes it. Links inside code (fenced blocks, indented blocks, `spans`) are no links.
Prints one line per broken link, `FILE:LINE: target: why`, and exits with 1 if there is any.
"""

import pathlib
import re
import sys

LINK = re.compile(r"!?\[(?:[^\]\\]|\\.)*\]\(\s*<?([^)\s>]*)>?(?:\s+\"[^\"]*\")?\s*\)")
HEADING = re.compile(r"^(#{1,6})\s+(.*?)\s*#*\s*$")
SCHEME = re.compile(r"^[A-Za-z][A-Za-z0-9+.-]*:")


def prose_lines(text):
    """Yields (line number, line) for the lines outside code blocks, code spans blanked."""
    fence = None
    previous_blank = True
    for number, line in enumerate(text.splitlines(), 1):
        stripped = line.lstrip()
        if fence:
            if stripped.startswith(fence):
                fence = None
            continue
        if stripped.startswith("```") or stripped.startswith("~~~"):
            fence = stripped[:3]
            continue
        if previous_blank and line.startswith("    ") and not stripped.startswith(("-", "*", "|")):
            continue  # an indented code block
        previous_blank = not stripped
        yield number, re.sub(r"`+[^`]*`+", "``", line)


def anchors(path):
    """The anchors GitHub gives the headings of the Markdown file at path."""
    text = path.read_text(encoding="utf-8")
    raw_lines = text.splitlines()
    seen = {}
    result = set()
    for number, line in prose_lines(text):
        if not HEADING.match(line):
            continue
        title = HEADING.match(raw_lines[number - 1]).group(2)  # code spans count in the anchor
        title = re.sub(r"\[([^\]]*)\]\([^)]*\)", r"\1", title)  # a link keeps its text
        slug = re.sub(r"[^\w\- ]", "", title.lower()).replace(" ", "-")
        count = seen.get(slug, 0)
        seen[slug] = count + 1
        result.add(slug if count == 0 else f"{slug}-{count}")
    return result


def broken_links(document, root):
    """Yields 'FILE:LINE: target: why' for each link of document that does not resolve."""
    cache = {}
    for number, line in prose_lines(document.read_text(encoding="utf-8")):
        for match in LINK.finditer(line):
            target = match.group(1)
            if not target or SCHEME.match(target):
                continue
            place, _, anchor = target.partition("#")
            path = (document.parent / place).resolve() if place else document
            where = f"{document.relative_to(root)}:{number}: {target}"
            if not path.exists():
                yield f"{where}: no such file or folder"
                continue
            if not anchor:
                continue
            if path.suffix != ".md" or not path.is_file():
                yield f"{where}: an anchor into a file that is not Markdown"
                continue
            if path not in cache:
                cache[path] = anchors(path)
            if anchor not in cache[path]:
                yield f"{where}: no heading has this anchor"


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: check_doc_links.py SOURCE_DIR")
    root = pathlib.Path(sys.argv[1]).resolve()
    documents = [root / "README.md", *sorted((root / "docs").rglob("*.md"))]
    problems = [problem for document in documents for problem in broken_links(document, root)]
    for problem in problems:
        print(problem)
    print(f"{len(documents)} documents, {len(problems)} broken links")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
