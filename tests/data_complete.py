#!/usr/bin/env python3
"""Checks that building the game's target alone gives a whole data folder.

Configures a scratch build with nothing but the game (no tests), builds nothing, and reads from Ninja
the build graph of the `sunstones` target. Every file that the hand-written sample data names (an
attribute or text that is a path with a file extension) must then be a hand-written file linked into
the scratch build's data folder, or an output that building `sunstones` makes there.

Usage: data_complete.py SOURCE_ROOT
"""
import pathlib
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

EXTENSIONS = "png|jpg|jpeg|jng|mng|bmp|tga|dds|pvr|wav|ogg|fnt|atlas|pyro|mesh|anim|vsh|xml"
NAMED_FILE = re.compile(rf"^[\w./-]+\.({EXTENSIONS})$", re.IGNORECASE)


def named_files(data):
    """(file, name) for every file name the hand-written XML of `data` holds."""
    for xml in sorted(data.rglob("*.xml")):
        if "tools" in xml.relative_to(data).parts:
            continue
        for element in ElementTree.parse(xml).iter():
            for value in [*element.attrib.values(), element.text or ""]:
                value = value.strip()
                if NAMED_FILE.match(value):
                    yield xml.relative_to(data), value


def main():
    root = pathlib.Path(sys.argv[1]).resolve()
    with tempfile.TemporaryDirectory() as scratch:
        build = pathlib.Path(scratch)
        subprocess.run(["cmake", "-S", root, "-B", build, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release",
                        "-DSUNSTONES_BUILD_TESTS=OFF"], check=True, stdout=subprocess.DEVNULL)
        # The graph holds every file that building `sunstones` makes, through phony targets too.
        graph = subprocess.run(["ninja", "-C", build, "-t", "graph", "sunstones"], check=True,
                               capture_output=True, text=True).stdout
        data = build / "src" / "Data"
        made = set()
        for name in re.findall(r'label="([^"]+)"', graph):
            path = pathlib.Path(name) if pathlib.Path(name).is_absolute() else build / name
            if path.is_relative_to(data):
                made.add(path.relative_to(data).as_posix().lower())
        # The engine's name index is case-insensitive.
        linked = {p.relative_to(data).as_posix().lower() for p in data.rglob("*") if p.is_file()}
        missing = [f"{xml}: {name}" for xml, name in named_files(root / "data")
                   if name.lower() not in made | linked]
        built = [p for p in data.rglob("*") if p.is_file() and not p.is_symlink()]
    if built:
        print("configuring built files into the data folder:", *built, sep="\n  ")
        return 1
    if missing:
        print("building `sunstones` alone leaves out files the sample data names:", *missing, sep="\n  ")
        return 1
    print(f"building `sunstones` alone gives all {len(made)} generated data files the sample data needs")
    return 0


if __name__ == "__main__":
    sys.exit(main())
