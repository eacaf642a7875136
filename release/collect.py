#!/usr/bin/env python3
"""Gathers the kit's release files into one folder, flat, with SHA256SUMS beside them.

The pieces, each taken only when asked for (--pieces):
  single    every program as one source file: SINGLE_DIR/<program>.cc
  exe       the Windows programs: EXE_DIR/<program>.exe
  deb       the Debian package: the one DEB_DIR/*.deb
  packages  the problem package's zip, PACKAGES_DIR/<name>.zip, the zip of its 2025-09 version,
            PACKAGES_DIR/2025-09/<name>.zip, as <name>-2025-09.zip, the CMS task folder
            PACKAGES_DIR/cms/<name>/ as <name>-cms.tar.gz and the DMOJ problem folder
            PACKAGES_DIR/dmoj/<name>/ as <name>-dmoj.tar.gz

A piece that is asked for and not there ends the run with status 1 and one line per missing
file, saying which command makes it; the folder is then left empty of release files. The
folder is emptied first, so it never holds a file of an earlier run. SHA256SUMS is in the
format of sha256sum(1): `cd OUT && sha256sum -c SHA256SUMS` checks it. The .tar.gz's files carry
the time stamp of the problem package's zip (cmake/source_date.py), so that every build of a
commit gives the same bytes and a later release carries later file times.
"""

import argparse
import gzip
import hashlib
import io
import pathlib
import shutil
import sys
import tarfile

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent / "cmake"))
from source_date import source_date_epoch  # noqa: E402

PIECES = ("single", "exe", "deb", "packages")

# What CMS's loader writes into a task folder that it imports (the time of the import, and the
# mark of a failed one). Never released: a .itime in the archive would make a fresh folder look
# imported already, and CMS would take a later release's files for unchanged.
CMS_LOADER_FILES = {".itime", ".import_error"}

MAKERS = {
    "single": "cmake --build --preset release --target single-files",
    "exe": "cmake --workflow --preset windows",
    "deb": "cmake --workflow --preset deb",
    "packages": "cmake --build --preset release --target problem-packages",
}


def parse_args():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", required=True, type=pathlib.Path)
    parser.add_argument("--pieces", required=True, help="the pieces, separated by ';' or ','")
    parser.add_argument("--programs", required=True, help="the programs, separated by ';'")
    parser.add_argument("--single-dir", type=pathlib.Path)
    parser.add_argument("--exe-dir", type=pathlib.Path)
    parser.add_argument("--deb-dir", type=pathlib.Path)
    parser.add_argument("--packages-dir", type=pathlib.Path)
    parser.add_argument("--package-name", default="bankclearing")
    return parser.parse_args()


def split_list(text):
    return [item for item in text.replace(",", ";").split(";") if item]


def tar_gz(folder, arcname, mtime):
    """The folder as a .tar.gz whose bytes depend only on the files' names, bytes and modes and
    on `mtime`, every entry's time stamp."""
    raw = io.BytesIO()
    with tarfile.open(fileobj=raw, mode="w", format=tarfile.PAX_FORMAT) as tar:
        paths = [folder] + sorted(path for path in folder.rglob("*")
                                  if path.name not in CMS_LOADER_FILES)
        for path in paths:
            info = tar.gettarinfo(str(path), arcname=str(arcname / path.relative_to(folder)))
            info.uid = info.gid = 0
            info.uname = info.gname = "root"
            info.mtime = mtime
            info.mode = 0o755 if path.is_dir() or info.mode & 0o111 else 0o644
            if path.is_file():
                with open(path, "rb") as data:
                    tar.addfile(info, data)
            else:
                tar.addfile(info)
    packed = io.BytesIO()
    with gzip.GzipFile(fileobj=packed, mode="wb", compresslevel=9, mtime=0, filename="") as out:
        out.write(raw.getvalue())
    return packed.getvalue()


def main():
    args = parse_args()
    pieces = split_list(args.pieces)
    unknown = [piece for piece in pieces if piece not in PIECES]
    if unknown:
        sys.exit(f"release files: unknown piece {', '.join(unknown)} (pieces: {', '.join(PIECES)})")
    programs = split_list(args.programs)

    copies = []  # (source file, name in the release folder)
    folders = []  # (source folder, name of its .tar.gz)
    missing = []  # (piece, what is missing)

    def want(piece, path, name=None):
        if path.is_file():
            copies.append((path, name or path.name))
        else:
            missing.append((piece, path))

    if "single" in pieces:
        for program in programs:
            want("single", args.single_dir / f"{program}.cc")
    if "exe" in pieces:
        for program in programs:
            want("exe", args.exe_dir / f"{program}.exe")
    if "deb" in pieces:
        debs = sorted(args.deb_dir.glob("*.deb")) if args.deb_dir.is_dir() else []
        if len(debs) == 1:
            copies.append((debs[0], debs[0].name))
        elif not debs:
            missing.append(("deb", args.deb_dir / "*.deb"))
        else:
            sys.exit(f"release files: more than one package in {args.deb_dir}: "
                     + ", ".join(deb.name for deb in debs))
    if "packages" in pieces:
        want("packages", args.packages_dir / f"{args.package_name}.zip")
        want("packages", args.packages_dir / "2025-09" / f"{args.package_name}.zip",
             f"{args.package_name}-2025-09.zip")
        cms = args.packages_dir / "cms" / args.package_name
        if (cms / "task.yaml").is_file():
            folders.append((cms, f"{args.package_name}-cms.tar.gz"))
        else:
            missing.append(("packages", cms / "task.yaml"))
        dmoj = args.packages_dir / "dmoj" / args.package_name
        if (dmoj / "init.yml").is_file():
            folders.append((dmoj, f"{args.package_name}-dmoj.tar.gz"))
        else:
            missing.append(("packages", dmoj / "init.yml"))

    out = args.out
    if out.exists():
        shutil.rmtree(out)
    out.mkdir(parents=True)

    if missing:
        for piece, path in missing:
            print(f"release files: {path}: missing; the {piece} piece is made by "
                  f"`{MAKERS[piece]}`", file=sys.stderr)
        sys.exit(1)

    names = {}
    for source, name in copies:
        if name in names:
            sys.exit(f"release files: two files named {name}: {names[name]} and {source}")
        names[name] = source
        shutil.copyfile(source, out / name)
        if source.stat().st_mode & 0o111:
            (out / name).chmod(0o755)
    mtime = source_date_epoch(str(HERE))
    for folder, name in folders:
        (out / name).write_bytes(tar_gz(folder, pathlib.Path(folder.name), mtime))
        names[name] = folder

    sums = []
    for name in sorted(names):
        digest = hashlib.sha256((out / name).read_bytes()).hexdigest()
        sums.append(f"{digest}  {name}\n")
    (out / "SHA256SUMS").write_text("".join(sums))
    print(f"release files: {len(names)} files and SHA256SUMS in {out}")


if __name__ == "__main__":
    main()
