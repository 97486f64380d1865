#!/usr/bin/env python3
"""Checks that the areas of src/ build on one another one way.

Reads every `#include "..."` of src/**/*.{h,cpp} and every `import Quillbox.X`
of src/**/*.qml, maps each file to its area and each include or import to the
area it reaches, and fails on
  - an edge between areas that the stack (LEVELS below) does not allow and
    that pending.txt does not list,
  - an include between areas that does not name the header's folder under
    src/ ("store/ClipboardItem.h", "ui/history/ClipListModel.h") on an edge
    that pending.txt does not list as "bare",
  - a line of pending.txt that no longer happens (the list only shrinks),
  - a file in an area the stack does not know.
Every offence is printed with its file and line. --graph prints the edges
found instead (each with its number of includes and imports and its state).
"""

import argparse
import os
import re
import sys

# The stack, bottom first. An area may include or import any area of a lower
# level, none of its own level or above; main includes only the shell.
LEVELS = [
    ["platform"],
    ["store"],
    ["analysis"],
    ["rules"],
    ["capture"],
    ["ui/demo"],
    ["design"],
    ["ui/clips"],
    # the view contract (it hands views the paste stack) and the views' engine
    ["ui/kit"],
    # panes
    ["ui/detail", "ui/snippets", "ui/rules", "ui/themes", "ui/sheets", "ui/transforms"],
    # windows
    ["ui/history", "ui/pickers", "ui/settings", "ui/onboarding"],
    ["app"],
    ["main", "ui/runner"],
]
ONLY = {"main": {"app"}}
# Panes that host another pane of their level: the detail pane opens the
# transform picker and the sheets of its clip (which know nothing of it).
HOSTS = {("ui/detail", "ui/transforms"), ("ui/detail", "ui/sheets")}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
IMPORT = re.compile(r"^\s*import\s+(Quillbox\.[A-Za-z0-9_.]+)")
URI = re.compile(r"\bURI\s+(Quillbox\.[A-Za-z0-9_.]+)")


def area_of(rel):
    """The area of a path relative to src/ ("ui/history/X.h" -> "ui/history")."""
    parts = rel.split("/")
    if parts[0] == "ui" and len(parts) > 2:
        return "ui/" + parts[1]
    return parts[0]


def level_table():
    level = {}
    for i, group in enumerate(LEVELS):
        for area in group:
            level[area] = i
    return level


def allowed(src, dst, level):
    if src in ONLY:
        return dst in ONLY[src]
    return level[dst] < level[src] or (src, dst) in HOSTS


class Scan:
    def __init__(self, root):
        self.root = root
        self.headers = {}  # base name -> [paths relative to root]
        self.modules = {}  # QML module URI -> area
        self.files = []  # (path relative to root, kind)
        for dirpath, dirnames, filenames in os.walk(root):
            dirnames.sort()
            for name in sorted(filenames):
                rel = os.path.relpath(os.path.join(dirpath, name), root).replace(os.sep, "/")
                if name.endswith((".h", ".cpp")):
                    self.files.append(rel)
                    if name.endswith(".h"):
                        self.headers.setdefault(name, []).append(rel)
                elif name.endswith(".qml"):
                    self.files.append(rel)
                elif name == "CMakeLists.txt":
                    with open(os.path.join(dirpath, name), encoding="utf-8") as f:
                        for uri in URI.findall(f.read()):
                            self.modules[uri] = area_of(os.path.dirname(rel) + "/x")

    def resolve(self, rel, target):
        """The header `target` included from `rel`, relative to root, and
        whether the include names it by its folder under root; None when the
        header is not in the tree (generated, or from a library)."""
        here = os.path.dirname(rel)
        beside = os.path.normpath(os.path.join(here, target)).replace(os.sep, "/")
        if os.path.isfile(os.path.join(self.root, beside)):
            return beside, target == beside
        if "/" in target and os.path.isfile(os.path.join(self.root, target)):
            return target, True
        found = self.headers.get(os.path.basename(target), [])
        if len(found) == 1:
            return found[0], False
        return None

    def edges(self):
        """Every reference between two areas: (from, to, file, line, text, named)."""
        out = []
        for rel in self.files:
            src = area_of(rel)
            with open(os.path.join(self.root, rel), encoding="utf-8", errors="replace") as f:
                lines = f.read().split("\n")
            for number, line in enumerate(lines, 1):
                if rel.endswith(".qml"):
                    m = IMPORT.match(line)
                    if not m:
                        continue
                    dst = self.modules.get(m.group(1))
                    if dst is None:
                        out.append((src, "?" + m.group(1), rel, number, line.strip(), True))
                    elif dst != src:
                        out.append((src, dst, rel, number, line.strip(), True))
                    continue
                m = INCLUDE.match(line)
                if not m:
                    continue
                found = self.resolve(rel, m.group(1))
                if found is None:
                    continue
                dst = area_of(found[0])
                if dst != src:
                    out.append((src, dst, rel, number, line.strip(), found[1]))
        return out


def read_pending(path):
    """pending.txt: "a -> b" (an edge the stack does not allow yet) and
    "bare a -> b" (includes from a into b that give only the file name)."""
    edges, bare = {}, {}
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            text = line.split("#", 1)[0].strip()
            if not text:
                continue
            table = edges
            if text.startswith("bare "):
                table, text = bare, text[5:].strip()
            parts = [p.strip() for p in text.split("->")]
            if len(parts) != 2 or not all(parts):
                raise SystemExit(f"{path}:{number}: not an edge \"a -> b\": {line.rstrip()}")
            table[tuple(parts)] = number
    return edges, bare


def check(root, pending_path, out):
    scan = Scan(root)
    level = level_table()
    pending, pending_bare = read_pending(pending_path)
    problems = []
    areas = sorted({area_of(rel) for rel in scan.files})
    for area in areas:
        if area not in level:
            first = next(rel for rel in scan.files if area_of(rel) == area)
            problems.append(f"{root}/{first}: area {area} is not in the stack (tests/layering/layering.py LEVELS)")
    seen, seen_bare = set(), set()
    for src, dst, rel, number, text, named in scan.edges():
        where = f"{root}/{rel}:{number}"
        if dst.startswith("?"):
            problems.append(f"{where}: {text}: no area defines the module {dst[1:]}")
            continue
        if src not in level or dst not in level:
            continue
        edge = (src, dst)
        if not allowed(src, dst, level):
            seen.add(edge)
            if edge not in pending:
                problems.append(f"{where}: {src} -> {dst} goes against the stack: {text}")
        if not named:
            seen_bare.add(edge)
            if edge not in pending_bare:
                problems.append(f"{where}: include from {src} into {dst} without its folder: {text}")
    for table, found, word in ((pending, seen, ""), (pending_bare, seen_bare, "bare ")):
        for edge, number in sorted(table.items(), key=lambda e: e[1]):
            if edge not in found:
                problems.append(f"{pending_path}:{number}: \"{word}{edge[0]} -> {edge[1]}\" no longer happens: "
                                "remove it from the list")
    for p in problems:
        print(p, file=out)
    return not problems


def graph(root, pending_path, out):
    scan = Scan(root)
    level = level_table()
    pending, _ = read_pending(pending_path)
    counts = {}
    for src, dst, *_ in scan.edges():
        counts[(src, dst)] = counts.get((src, dst), 0) + 1

    def rank(edge):
        return (-level.get(edge[0], -1), edge[0], -level.get(edge[1], -1), edge[1])

    for edge in sorted(counts, key=rank):
        if edge[0] in level and edge[1] in level and allowed(edge[0], edge[1], level):
            state = ""
        elif edge in pending:
            state = "  (pending)"
        else:
            state = "  (NOT ALLOWED)"
        print(f"{edge[0]} -> {edge[1]}  [{counts[edge]}]{state}", file=out)
    return True


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--root", default=os.path.join(here, "..", "..", "src"), help="the source tree (src/)")
    parser.add_argument("--pending", default=os.path.join(here, "pending.txt"), help="the list of pending edges")
    parser.add_argument("--graph", action="store_true", help="print the edges between areas")
    args = parser.parse_args(argv)
    root = os.path.normpath(args.root)
    ok = (graph if args.graph else check)(root, args.pending, sys.stdout)
    if not ok:
        print("❌ The areas do not build on one another one way (see above).")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
