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
  - a file in an area the stack does not know,
  - an include between two rooms of an area (ROOMS below) against their
    order, or a file in a room the order does not know.
The CMake files count too: a library linked (qb_store, qb_ui_history) or a
QML module named (QML_DEPENDENCIES Quillbox.Kit) by the CMakeLists.txt of an
area is an edge of that area. With --tests, the tests are read the same way:
tests/<area>/ (tests/ui/detail for ui/detail) may reach its area and the
areas below it, through its includes, imports and CMake files; a desktop test
(*_desktop.cpp) drives the whole program and may reach any area, and so may
the headers only desktop tests include (*Desktop*.h) and what their
executable links (qb_ui_desktop_tests(...) in CMake). Test edges
against the stack are listed in pending.txt as "test a -> b", but for the
tests of a pane reaching the history window (HOST_WINDOWS): those always fail,
listed or not (a pane is tested over the fakes of tests/support).
Every offence is printed with its file and line. --graph prints the edges
found instead (each with its number of includes and imports and its state).
"""

import argparse
import os
import re
import sys

PANES = ["ui/detail", "ui/snippets", "ui/rules", "ui/themes", "ui/sheets", "ui/transforms"]
WINDOWS = ["ui/history", "ui/pickers", "ui/settings", "ui/onboarding"]
# The stack, bottom first. An area may include or import any area of a lower
# level, none of its own level or above; main includes only the shell.
LEVELS = [
    ["platform"],
    ["settings"],
    ["store"],
    ["analysis"],
    ["rules"],
    ["capture"],
    ["demo"],
    ["design"],
    ["ui/clips"],
    # the history's index and search, under every view that lists it
    ["history"],
    # the view contract (it hands views the paste stack) and the views' engine
    ["ui/kit"],
    PANES,
    WINDOWS,
    ["app"],
    ["main", "ui/runner"],
]
ONLY = {"main": {"app"}}
# The rooms of an area (its folders src/<area>/<room>/), bottom first: a room
# may include the files at the top of its area (src/<area>/*.h) and the rooms
# of a lower level, none of its own level or above; the top includes no room.
ROOMS = {
    "ui/history": [["list"], ["rows", "sidebar", "dates", "merge", "quicklook"], ["window"]],
}
# Panes that host another pane of their level: the detail pane opens the
# transform picker and the sheets of its clip (which know nothing of it).
HOSTS = {("ui/detail", "ui/transforms"), ("ui/detail", "ui/sheets")}
# Windows no pane's tests may reach, whatever pending.txt lists: the tests of
# a pane build it over fakes of what its window hands it.
HOST_WINDOWS = {"ui/history"}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
LIBRARY = re.compile(r"\b(?:qb_library|add_library)\(\s*(qb_[A-Za-z0-9_]+)")
UI_AREA = re.compile(r"\bqb_ui_area\(\s*([A-Za-z0-9_]+)")
CMAKE_REF = re.compile(r"\b(qb_[A-Za-z0-9_]+|Quillbox\.[A-Za-z0-9_.]+)\b")
IMPORT = re.compile(r"^\s*import\s+(Quillbox\.[A-Za-z0-9_.]+)")
URI = re.compile(r"\bURI\s+(Quillbox\.[A-Za-z0-9_.]+)")
DESKTOP_TESTS = re.compile(r"\bqb_ui_desktop_tests\(")


def area_of(rel):
    """The area of a path relative to src/ ("ui/history/X.h" -> "ui/history")."""
    parts = rel.split("/")
    if parts[0] == "ui" and len(parts) > 2:
        return "ui/" + parts[1]
    return parts[0]


def room_of(rel):
    """The room of a file of an area with rooms, "" for its top, None for a
    file of an area without rooms ("ui/history/list/X.h" -> "list")."""
    area = area_of(rel)
    if area not in ROOMS:
        return None
    rest = rel[len(area) + 1:].split("/")
    return rest[0] if len(rest) > 1 else ""


def room_level(area, room):
    """The level of a room of `area` (-1 for its top), None for a folder the
    order does not know."""
    if room == "":
        return -1
    for i, group in enumerate(ROOMS[area]):
        if room in group:
            return i
    return None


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


def walk(root):
    """Every file under root, relative to it, in a stable order."""
    for dirpath, dirnames, filenames in os.walk(root):
        dirnames.sort()
        for name in sorted(filenames):
            yield os.path.relpath(os.path.join(dirpath, name), root).replace(os.sep, "/")


def cmake_lines(path):
    """(number, line without its comment) of a CMake file."""
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f.read().split("\n"), 1):
            yield number, line.split("#", 1)[0]


def is_desktop_test(name):
    """Whether a test file is a desktop test or a header only they include."""
    return name.endswith("_desktop.cpp") or (name.endswith(".h") and "Desktop" in name)


def outside_desktop_tests(lines):
    """The CMake lines but those of qb_ui_desktop_tests(...) calls."""
    depth = 0
    for number, line in lines:
        if depth == 0 and DESKTOP_TESTS.search(line):
            depth = line[DESKTOP_TESTS.search(line).start():].count("(") - line.count(")")
            depth = max(depth, 0)
            continue
        if depth > 0:
            depth = max(depth + line.count("(") - line.count(")"), 0)
            continue
        yield number, line


class Scan:
    def __init__(self, root):
        self.root = root
        self.headers = {}  # base name -> [paths relative to root]
        self.modules = {}  # QML module URI -> area
        self.libraries = {}  # CMake library -> area
        self.files = []  # (path relative to root, kind)
        self.cmake = []  # CMakeLists.txt relative to root
        for rel in walk(root):
            name = os.path.basename(rel)
            if name.endswith((".h", ".cpp")):
                self.files.append(rel)
                if name.endswith(".h"):
                    self.headers.setdefault(name, []).append(rel)
            elif name.endswith(".qml"):
                self.files.append(rel)
            elif name == "CMakeLists.txt":
                self.cmake.append(rel)
                area = area_of(os.path.dirname(rel) + "/x")
                with open(os.path.join(root, rel), encoding="utf-8") as f:
                    text = f.read()
                for uri in URI.findall(text):
                    self.modules[uri] = area
                for library in LIBRARY.findall(text):
                    self.libraries[library] = area
                for name in UI_AREA.findall(text):
                    self.libraries["qb_ui_" + name] = area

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

    def cmake_edges(self, top, rel, src, lines=None):
        """The libraries and QML modules of other areas that the CMake file
        `rel` under `top` names (in `lines`, or all of it): (from, to, file,
        line, text, True)."""
        out = []
        for number, line in lines if lines is not None else cmake_lines(os.path.join(top, rel)):
            reached = []
            for name in CMAKE_REF.findall(line):
                dst = self.modules.get(name) if name.startswith("Quillbox.") else self.libraries.get(name)
                if dst is not None and dst != src and dst not in reached:
                    reached.append(dst)
                    out.append((src, dst, rel, number, line.strip(), True))
        return out

    def file_edges(self, rel, src, lines, resolve):
        out = []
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
            found = resolve(rel, m.group(1))
            if found is None:
                continue
            dst = found[2] if len(found) > 2 else area_of(found[0])
            if dst is not None and dst != src:
                out.append((src, dst, rel, number, line.strip(), found[1]))
        return out

    def room_problems(self):
        """The includes between the rooms of one area that go against their
        order, and the files in rooms the order does not know."""
        problems, unknown = [], set()
        for rel in self.files:
            src_room = room_of(rel)
            if src_room is None or rel.endswith(".qml"):
                continue
            area = area_of(rel)
            src_level = room_level(area, src_room)
            if src_level is None:
                if (area, src_room) not in unknown:
                    unknown.add((area, src_room))
                    problems.append(f"{self.root}/{rel}: room {src_room} of {area} is not in the rooms' order "
                                    "(tests/layering/layering.py ROOMS)")
                continue
            with open(os.path.join(self.root, rel), encoding="utf-8", errors="replace") as f:
                lines = f.read().split("\n")
            for number, line in enumerate(lines, 1):
                m = INCLUDE.match(line)
                found = self.resolve(rel, m.group(1)) if m else None
                if found is None or area_of(found[0]) != area:
                    continue
                dst_room = room_of(found[0])
                dst_level = room_level(area, dst_room)
                if dst_room != src_room and dst_level is not None and dst_level >= src_level:
                    problems.append(f"{self.root}/{rel}:{number}: room {src_room or '(top)'} of {area} -> "
                                    f"{dst_room or '(top)'} goes against the rooms' order: {line.strip()}")
        return problems

    def edges(self):
        """Every reference between two areas: (from, to, file, line, text, named)."""
        out = []
        for rel in self.files:
            with open(os.path.join(self.root, rel), encoding="utf-8", errors="replace") as f:
                lines = f.read().split("\n")
            out += self.file_edges(rel, area_of(rel), lines, self.resolve)
        for rel in self.cmake:
            out += self.cmake_edges(self.root, rel, area_of(os.path.dirname(rel) + "/x"))
        return out

    def test_edges(self, tests, level):
        """The references of the tests under `tests` to areas of src/, and to
        the tests of other areas: (from, to, file, line, text, True), `file`
        relative to `tests`. Folders of no area (support, fixtures) and
        desktop tests are not read."""
        test_headers = {}
        files, cmake = [], []
        for rel in walk(tests):
            name = os.path.basename(rel)
            if area_of(rel) not in level:
                continue
            if name.endswith(".h"):
                test_headers.setdefault(name, []).append(rel)
            if name == "CMakeLists.txt":
                cmake.append(rel)
            elif name.endswith((".h", ".cpp", ".qml")) and not is_desktop_test(name):
                files.append(rel)

        def resolve(rel, target):
            beside = os.path.normpath(os.path.join(os.path.dirname(rel), target)).replace(os.sep, "/")
            if os.path.isfile(os.path.join(tests, beside)):
                area = area_of(beside)
                return beside, True, area if area in level else None
            found = self.headers.get(os.path.basename(target), [])
            if "/" in target and os.path.isfile(os.path.join(self.root, target)):
                found = [target]
            if len(found) == 1 and not test_headers.get(os.path.basename(target)):
                return found[0], True
            return None

        out = []
        for rel in files:
            with open(os.path.join(tests, rel), encoding="utf-8", errors="replace") as f:
                lines = f.read().split("\n")
            out += self.file_edges(rel, area_of(rel), lines, resolve)
        for rel in cmake:
            lines = outside_desktop_tests(cmake_lines(os.path.join(tests, rel)))
            out += self.cmake_edges(tests, rel, area_of(os.path.dirname(rel) + "/x"), lines)
        return out


def pane_builds_window(src, dst):
    """Whether an edge of the tests of `src` builds a window that hosts panes."""
    return src in PANES and dst in HOST_WINDOWS


def read_pending(path):
    """pending.txt: "a -> b" (an edge the stack does not allow yet), "bare
    a -> b" (includes from a into b that give only the file name) and "test
    a -> b" (an edge of the tests of a)."""
    edges, bare, tests = {}, {}, {}
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            text = line.split("#", 1)[0].strip()
            if not text:
                continue
            table = edges
            if text.startswith("bare "):
                table, text = bare, text[5:].strip()
            elif text.startswith("test "):
                table, text = tests, text[5:].strip()
            parts = [p.strip() for p in text.split("->")]
            if len(parts) != 2 or not all(parts):
                raise SystemExit(f"{path}:{number}: not an edge \"a -> b\": {line.rstrip()}")
            table[tuple(parts)] = number
    return edges, bare, tests


def check(root, pending_path, out, tests=None):
    scan = Scan(root)
    level = level_table()
    pending, pending_bare, pending_tests = read_pending(pending_path)
    problems = []
    areas = sorted({area_of(rel) for rel in scan.files})
    for area in areas:
        if area not in level:
            first = next(rel for rel in scan.files if area_of(rel) == area)
            problems.append(f"{root}/{first}: area {area} is not in the stack (tests/layering/layering.py LEVELS)")
    problems += scan.room_problems()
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
    seen_tests = set()
    for src, dst, rel, number, text, _ in scan.test_edges(tests, level) if tests else []:
        if dst.startswith("?") or src not in level or dst not in level:
            continue
        if pane_builds_window(src, dst):
            problems.append(f"{tests}/{rel}:{number}: the tests of the pane {src} build the window {dst}; "
                            f"hand the pane fakes instead (tests/support): {text}")
        elif not allowed(src, dst, level):
            seen_tests.add((src, dst))
            if (src, dst) not in pending_tests:
                problems.append(f"{tests}/{rel}:{number}: the tests of {src} reach {dst}, "
                                f"against the stack: {text}")
    for (src, dst), number in sorted(pending_tests.items(), key=lambda e: e[1]):
        if pane_builds_window(src, dst):
            problems.append(f"{pending_path}:{number}: \"test {src} -> {dst}\": a pane's tests may not build "
                            "its window; the list cannot excuse it")
            pending_tests.pop((src, dst))
    checked = [(pending, seen, ""), (pending_bare, seen_bare, "bare ")]
    if tests:
        checked.append((pending_tests, seen_tests, "test "))
    for table, found, word in checked:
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
    pending, _, _ = read_pending(pending_path)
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
    parser.add_argument("--tests", help="the tests' tree (tests/), read too")
    parser.add_argument("--graph", action="store_true", help="print the edges between areas")
    args = parser.parse_args(argv)
    root = os.path.normpath(args.root)
    if args.graph:
        ok = graph(root, args.pending, sys.stdout)
    else:
        ok = check(root, args.pending, sys.stdout, os.path.normpath(args.tests) if args.tests else None)
    if not ok:
        print("❌ The areas do not build on one another one way (see above).")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
