"""The layering checker on small source trees of its own."""

import io
import os
import tempfile
import unittest

import layering

MODULES = {
    "ui/history/CMakeLists.txt": "qb_ui_area(history URI Quillbox.History)\n",
    "ui/detail/CMakeLists.txt": "qb_ui_area(detail URI Quillbox.Detail)\n",
    "design/CMakeLists.txt": "qb_qml_module(qb_design URI Quillbox.Design QML_DIR qml)\n",
}
# What the checker says of a pane's tests that build the history window.
BUILDS = "the tests of the pane ui/detail build the window ui/history; hand the pane fakes instead (tests/support): "
HEADERS = ["store/ClipboardItem.h", "ui/history/ClipListModel.h", "ui/detail/DetailViewModel.h",
           "ui/transforms/TransformPicker.h", "app/shell/Shell.h", "design/QBDesign.h"]


class LayeringTest(unittest.TestCase):
    def run_check(self, files, pending="", tests=None):
        """Runs the checker over a tree of HEADERS, MODULES and `files` (and
        a tests' tree of `tests`, when given); returns whether it passed and
        what it printed."""
        with tempfile.TemporaryDirectory() as top:
            root = os.path.join(top, "src")
            tree = dict(MODULES)
            tree.update({h: "#pragma once\n" for h in HEADERS})
            tree.update(files)
            trees = [(root, tree)]
            if tests is not None:
                trees.append((os.path.join(top, "tests"), tests))
            for base, content in trees:
                os.makedirs(base, exist_ok=True)
                for rel, text in content.items():
                    path = os.path.join(base, rel)
                    os.makedirs(os.path.dirname(path), exist_ok=True)
                    with open(path, "w", encoding="utf-8") as f:
                        f.write(text)
            pending_path = os.path.join(top, "pending.txt")
            with open(pending_path, "w", encoding="utf-8") as f:
                f.write(pending)
            out = io.StringIO()
            ok = layering.check(root, pending_path, out, os.path.join(top, "tests") if tests is not None else None)
            return ok, out.getvalue().replace(top + "/", "")

    def check_cases(self, cases, with_tests=False):
        """Runs each (case, files, pending, passes, lines printed), or with
        `with_tests` each (case, files, tests, pending, passes, lines)."""
        for case, *rest in cases:
            if with_tests:
                files, tests, pending, passes, lines = rest
            else:
                (files, pending, passes, lines), tests = rest, None
            with self.subTest(case):
                ok, printed = self.run_check(files, pending, tests)
                self.assertEqual(ok, passes, printed)
                self.assertEqual(printed.splitlines(), lines)

    def test_edges(self):
        # (case, files, pending, passes, lines printed)
        cases = [
            ("window includes the store below it",
             {"ui/history/A.cpp": '#include "A.h"\n#include "store/ClipboardItem.h"\n', "ui/history/A.h": ""},
             "", True, []),
            ("store includes a window above it",
             {"store/B.cpp": '#include "B.h"\n#include "ui/history/ClipListModel.h"\n', "store/B.h": ""},
             "", False, ["src/store/B.cpp:2: store -> ui/history goes against the stack: "
                         '#include "ui/history/ClipListModel.h"']),
            ("pane includes its window, listed as pending",
             {"ui/detail/C.cpp": '#include "ui/history/ClipListModel.h"\n'},
             "ui/detail -> ui/history\n", True, []),
            ("pane includes another pane",
             {"ui/snippets/D.cpp": '\n\n#include "ui/detail/DetailViewModel.h"\n'},
             "", False, ["src/ui/snippets/D.cpp:3: ui/snippets -> ui/detail goes against the stack: "
                         '#include "ui/detail/DetailViewModel.h"']),
            ("the detail pane hosts the transform picker",
             {"ui/detail/E.cpp": '#include "ui/transforms/TransformPicker.h"\n'},
             "", True, []),
            ("main includes a window, not only the shell",
             {"main/main.cpp": '#include "app/shell/Shell.h"\n#include "ui/history/ClipListModel.h"\n'},
             "", False, ["src/main/main.cpp:2: main -> ui/history goes against the stack: "
                         '#include "ui/history/ClipListModel.h"']),
            ("a view imports a window's module",
             {"design/qml/Row.qml": "import QtQuick\nimport Quillbox.History\n"},
             "", False, ["src/design/qml/Row.qml:2: design -> ui/history goes against the stack: "
                         "import Quillbox.History"]),
            ("a view imports a module no area defines",
             {"ui/history/qml/Row.qml": "import Quillbox.Nowhere 1.0\n"},
             "", False, ["src/ui/history/qml/Row.qml:1: import Quillbox.Nowhere 1.0: "
                         "no area defines the module Quillbox.Nowhere"]),
            ("a folder outside the stack",
             {"ui/extra/F.cpp": '#include "store/ClipboardItem.h"\n'},
             "", False, ["src/ui/extra/F.cpp: area ui/extra is not in the stack (tests/layering/layering.py LEVELS)"]),
            ("a pending edge that no longer happens",
             {"ui/history/G.cpp": '#include "store/ClipboardItem.h"\n'},
             "# comment\nui/detail -> ui/history\n", False,
             ['pending.txt:2: "ui/detail -> ui/history" no longer happens: remove it from the list']),
        ]
        self.check_cases(cases)

    def test_includes_name_their_folder(self):
        bare = {"ui/history/A.cpp": '#include "ClipboardItem.h"\n#include "A.h"\n', "ui/history/A.h": ""}
        # (case, files, pending, passes, lines printed)
        cases = [
            ("bare include between areas",
             bare, "", False, ["src/ui/history/A.cpp:1: include from ui/history into store without its folder: "
                               '#include "ClipboardItem.h"']),
            ("bare include between areas, listed", bare, "bare ui/history -> store\n", True, []),
            ("relative path into another area",
             {"ui/history/B.cpp": '#include "../../store/ClipboardItem.h"\n'}, "", False,
             ["src/ui/history/B.cpp:1: include from ui/history into store without its folder: "
              '#include "../../store/ClipboardItem.h"']),
            ("listed bare edge that now names its folder",
             {"ui/history/C.cpp": '#include "store/ClipboardItem.h"\n'}, "bare ui/history -> store\n", False,
             ['pending.txt:1: "bare ui/history -> store" no longer happens: remove it from the list']),
            ("headers of the build or of libraries are not areas",
             {"ui/history/D.cpp": '#include "QbUiAreas.h"\n#include "moc_D.cpp"\n#include <QString>\n'},
             "", True, []),
        ]
        self.check_cases(cases)

    def test_rooms_follow_their_order(self):
        # The history window's rooms: list under sidebar under window, the
        # area's top (its shared enums) under every room.
        rooms = {"ui/history/list/List.h": "", "ui/history/sidebar/Sidebar.h": "",
                 "ui/history/window/Window.h": "", "ui/history/States.h": ""}

        def tree(files):
            out = dict(rooms)
            out.update(files)
            return out

        # (case, files, pending, passes, lines printed)
        cases = [
            ("rooms include the rooms below them and the top",
             tree({"ui/history/window/W.cpp": '#include "Window.h"\n#include "Sidebar.h"\n#include "List.h"\n',
                   "ui/history/sidebar/S.cpp": '#include "List.h"\n#include "States.h"\n'}),
             "", True, []),
            ("the sidebar includes the window above it",
             tree({"ui/history/sidebar/S.cpp": '#include "List.h"\n#include "Window.h"\n'}),
             "", False, ["src/ui/history/sidebar/S.cpp:2: room sidebar of ui/history -> window goes against "
                         'the rooms\' order: #include "Window.h"']),
            ("the list includes the sidebar above it, by its path",
             tree({"ui/history/list/L.cpp": '#include "../sidebar/Sidebar.h"\n'}),
             "", False, ["src/ui/history/list/L.cpp:1: room list of ui/history -> sidebar goes against "
                         'the rooms\' order: #include "../sidebar/Sidebar.h"']),
            ("a room includes another room of its level",
             tree({"ui/history/merge/Merge.h": '#include "Sidebar.h"\n'}),
             "", False, ["src/ui/history/merge/Merge.h:1: room merge of ui/history -> sidebar goes against "
                         'the rooms\' order: #include "Sidebar.h"']),
            ("the top includes a room",
             tree({"ui/history/Top.h": '#include "List.h"\n'}),
             "", False, ["src/ui/history/Top.h:1: room (top) of ui/history -> list goes against "
                         'the rooms\' order: #include "List.h"']),
            ("a room the order does not know",
             tree({"ui/history/attic/A.cpp": '#include "List.h"\n', "ui/history/attic/B.cpp": ""}),
             "", False, ["src/ui/history/attic/A.cpp: room attic of ui/history is not in the rooms' order "
                         "(tests/layering/layering.py ROOMS)"]),
        ]
        self.check_cases(cases)

    def test_cmake_files(self):
        libraries = {"store/CMakeLists.txt": "qb_library(qb_store PUBLIC_LIBS Qt6::Gui)\n"}
        # (case, files, pending, passes, lines printed)
        cases = [
            ("window links the store and imports a pane's module",
             dict(libraries, **{"ui/history/CMakeLists.txt":
                                "qb_ui_area(history URI Quillbox.History LIBS qb_store\n"
                                "  QML_DEPENDENCIES Quillbox.Detail)  # qb_ui_history\n"}), "", True, []),
            ("pane links its window",
             {"ui/detail/CMakeLists.txt": "qb_ui_area(detail URI Quillbox.Detail LIBS qb_ui_history)\n"}, "", False,
             ["src/ui/detail/CMakeLists.txt:1: ui/detail -> ui/history goes against the stack: "
              "qb_ui_area(detail URI Quillbox.Detail LIBS qb_ui_history)"]),
            ("pane names its window's module among its QML dependencies",
             {"ui/history/CMakeLists.txt": "qb_ui_area(history URI Quillbox.History)\n",
              "ui/detail/CMakeLists.txt": "qb_ui_area(detail URI Quillbox.Detail\n  QML_DEPENDENCIES Quillbox.History)\n"},
             "", False,
             ["src/ui/detail/CMakeLists.txt:2: ui/detail -> ui/history goes against the stack: "
              "QML_DEPENDENCIES Quillbox.History)"]),
            ("pane imports its window's module, in a comment only",
             {"ui/detail/CMakeLists.txt": "qb_ui_area(detail URI Quillbox.Detail)  # not Quillbox.History\n"},
             "", True, []),
        ]
        self.check_cases(cases)

    def test_tests_follow_the_stack(self):
        window_support = {"ui/history/HistoryTestSupport.h": '#include "ui/history/ClipListModel.h"\n'}
        # (case, files, tests, pending, passes, lines printed)
        cases = [
            ("a pane's test includes its pane and the store",
             {}, {"ui/detail/tst_a.cpp": '#include "DetailViewModel.h"\n#include "ClipboardItem.h"\n'},
             "", True, []),
            ("a pane's test includes its window",
             {}, {"ui/detail/tst_a.cpp": '#include "DetailViewModel.h"\n#include "ClipListModel.h"\n'}, "", False,
             ['tests/ui/detail/tst_a.cpp:2: ' + BUILDS + '#include "ClipListModel.h"']),
            ("a pane's test includes the shell",
             {}, {"ui/detail/tst_a.cpp": '#include "Shell.h"\n'}, "", False,
             ['tests/ui/detail/tst_a.cpp:1: the tests of ui/detail reach app, against the stack: '
              '#include "Shell.h"']),
            ("a pane's test includes its window's test support",
             {}, dict(window_support, **{"ui/detail/tst_a.cpp": '#include "../history/HistoryTestSupport.h"\n'}),
             "", False,
             ['tests/ui/detail/tst_a.cpp:1: ' + BUILDS + '#include "../history/HistoryTestSupport.h"']),
            ("listed as pending",
             {}, {"ui/detail/tst_a.cpp": '#include "Shell.h"\n'}, "test ui/detail -> app\n", True, []),
            ("a pending test edge that no longer happens",
             {}, {"ui/detail/tst_a.cpp": '#include "DetailViewModel.h"\n'}, "test ui/detail -> app\n",
             False, ['pending.txt:1: "test ui/detail -> app" no longer happens: remove it from the list']),
            ("a pane's test that builds its window, listed as pending",
             {}, {"ui/snippets/tst_a.cpp": '#include "ClipListModel.h"\n'}, "test ui/snippets -> ui/history\n",
             False, ['tests/ui/snippets/tst_a.cpp:1: the tests of the pane ui/snippets build the window ui/history; '
                     'hand the pane fakes instead (tests/support): #include "ClipListModel.h"',
                     'pending.txt:1: "test ui/snippets -> ui/history": a pane\'s tests may not build its window; '
                     'the list cannot excuse it']),
            ("a window's test that builds another window, listed as pending",
             {}, {"ui/pickers/tst_a.cpp": '#include "ClipListModel.h"\n'}, "test ui/pickers -> ui/history\n",
             True, []),
            ("a desktop test drives the whole program; shared support is no area",
             {}, {"ui/detail/tst_a_desktop.cpp": '#include "ClipListModel.h"\n#include "Shell.h"\n',
                  "ui/detail/DetailDesktopTest.h": '#include "Shell.h"\n',
                  "support/Desktop.h": '#include "Shell.h"\n'}, "", True, []),
            ("a pane's tests link its window",
             {}, {"ui/detail/CMakeLists.txt": "qb_ui_area_tests(detail QML_MODULES Quillbox.History)\n"},
             "", False,
             ["tests/ui/detail/CMakeLists.txt:1: " + BUILDS + "qb_ui_area_tests(detail QML_MODULES Quillbox.History)"]),
            ("a pane's tests link its window's library and the shell",
             {"ui/history/CMakeLists.txt": "qb_ui_area(history URI Quillbox.History)\n",
              "app/CMakeLists.txt": "qb_library(qb_app PUBLIC_LIBS qb_ui_history)\n"},
             {"ui/detail/CMakeLists.txt": "qb_ui_area_tests(detail\n  LIBS qb_testsupport_views qb_ui_history qb_app)\n"},
             "", False,
             ["tests/ui/detail/CMakeLists.txt:2: " + BUILDS + "LIBS qb_testsupport_views qb_ui_history qb_app)",
              "tests/ui/detail/CMakeLists.txt:2: the tests of ui/detail reach app, against the stack: "
              "LIBS qb_testsupport_views qb_ui_history qb_app)"]),
            ("a pane's tests link its window's library, listed as pending",
             {"ui/history/CMakeLists.txt": "qb_ui_area(history URI Quillbox.History)\n",
              "app/CMakeLists.txt": "qb_library(qb_app)\n"},
             {"ui/themes/CMakeLists.txt": "qb_ui_area_tests(themes LIBS qb_app qb_ui_history)\n"},
             "test ui/themes -> app\ntest ui/themes -> ui/history\n", False,
             ["tests/ui/themes/CMakeLists.txt:1: the tests of the pane ui/themes build the window ui/history; "
              "hand the pane fakes instead (tests/support): qb_ui_area_tests(themes LIBS qb_app qb_ui_history)",
              'pending.txt:2: "test ui/themes -> ui/history": a pane\'s tests may not build its window; '
              "the list cannot excuse it"]),
            ("the desktop tests of a pane link the shell and its window; the unit tests beside them do not",
             {"ui/history/CMakeLists.txt": "qb_ui_area(history URI Quillbox.History)\n",
              "app/CMakeLists.txt": "qb_library(qb_app)\n"},
             {"ui/detail/CMakeLists.txt": "qb_ui_area_tests(detail LIBS qb_store)\n"
                                          "qb_ui_desktop_tests(detail LIBS qb_app\n"
                                          "  qb_ui_history ROWS T:f(x))\n"
                                          "target_compile_definitions(tst_ui_detail_desktop PRIVATE X=1)\n"},
             "", True, []),
            ("a link after the desktop tests' call counts again",
             {"app/CMakeLists.txt": "qb_library(qb_app)\n"},
             {"ui/detail/CMakeLists.txt": "qb_ui_desktop_tests(detail LIBS qb_app)\n"
                                          "qb_ui_area_tests(detail LIBS qb_app)\n"},
             "", False,
             ["tests/ui/detail/CMakeLists.txt:2: the tests of ui/detail reach app, against the stack: "
              "qb_ui_area_tests(detail LIBS qb_app)"]),
            ("a window's tests link a pane below it",
             {"ui/detail/CMakeLists.txt": "qb_ui_area(detail URI Quillbox.Detail)\n"},
             {"ui/history/CMakeLists.txt": "qb_ui_area_tests(history LIBS qb_ui_detail)\n"}, "", True, []),
        ]
        self.check_cases(cases, with_tests=True)

    def test_malformed_pending_line_is_an_error(self):
        with self.assertRaises(SystemExit) as stop:
            self.run_check({}, "ui/detail ui/history\n")
        self.assertIn("pending.txt:1: not an edge", str(stop.exception))

    def test_graph_lists_edges_top_down_with_their_state(self):
        with tempfile.TemporaryDirectory() as top:
            root = os.path.join(top, "src")
            for rel, text in {"store/ClipboardItem.h": "", "ui/history/ClipListModel.h": "",
                              "ui/history/A.cpp": '#include "store/ClipboardItem.h"\n',
                              "ui/detail/B.cpp": '#include "ui/history/ClipListModel.h"\n',
                              "store/C.cpp": '#include "ui/history/ClipListModel.h"\n'}.items():
                os.makedirs(os.path.dirname(os.path.join(root, rel)), exist_ok=True)
                with open(os.path.join(root, rel), "w", encoding="utf-8") as f:
                    f.write(text)
            pending = os.path.join(top, "pending.txt")
            with open(pending, "w", encoding="utf-8") as f:
                f.write("ui/detail -> ui/history\n")
            out = io.StringIO()
            layering.graph(root, pending, out)
            self.assertEqual(out.getvalue().splitlines(), [
                "ui/history -> store  [1]",
                "ui/detail -> ui/history  [1]  (pending)",
                "store -> ui/history  [1]  (NOT ALLOWED)",
            ])


if __name__ == "__main__":
    unittest.main()
