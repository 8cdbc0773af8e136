"""The floor-plan check, on small trees made for each fault it must catch,
and on the project's own tree, which must pass."""
import importlib.machinery
import importlib.util
import os
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
loader = importlib.machinery.SourceFileLoader("check_layers",
                                              os.path.join(ROOT, "scripts", "check-layers"))
spec = importlib.util.spec_from_loader("check_layers", loader)
check_layers = importlib.util.module_from_spec(spec)
loader.exec_module(check_layers)
QT_HEADERS = os.environ.get("QT_HEADERS")


def tree(files):
    """A src/ tree of the given files (path: text) in a folder of its own."""
    folder = tempfile.TemporaryDirectory()
    for path, text in files.items():
        full = os.path.join(folder.name, "src", path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as f:
            f.write(text)
    return folder


# name: (files, a piece of the one fault expected, or None for a clean tree)
CASES = {
    "down and sideways pass": ({
        "facts/Facts.h": "#pragma once\n",
        "drill/Drill.h": '#include "facts/Facts.h"\n',
        "ui/child/Page.h": '#include "ui/kit/Speech.h"\n#include "drill/Drill.h"\n',
        "ui/kit/Speech.h": "#pragma once\n",
        "ui/kit/Speech.cpp": '#include "Speech.h"\n',
    }, None),
    "the child's page includes a grown-ups' window": ({
        "ui/child/Page.cpp": '#include "ui/grownups/View.h"\n',
        "ui/grownups/View.h": "#pragma once\n",
    }, "ui/child includes ui/grownups/View.h, of ui/grownups above it"),
    "the kit includes the main window, by a short name": ({
        "ui/kit/Accessibility.cpp": '#include "../window/Unit1.h"\n',
        "ui/window/Unit1.h": "#pragma once\n",
    }, "ui/kit includes ui/window/Unit1.h"),
    "logic includes a store": ({
        "drill/Drill.cpp": '#include "services/Store.h"\n',
        "services/Store.h": "#pragma once\n",
    }, "drill includes services/Store.h"),
    "the plugin sees its seam": ({
        "chartsplugin/Impl.h": '#include "ui/grownups/ReportsPlugin.h"\n',
        "ui/grownups/ReportsPlugin.h": "#pragma once\n",
    }, None),
    "the plugin sees no other window": ({
        "chartsplugin/Impl.h": '#include "ui/grownups/View.h"\n',
        "ui/grownups/View.h": "#pragma once\n",
    }, "chartsplugin includes ui/grownups/View.h"),
    "two headers in a circle": ({
        "ui/child/A.h": '#include "ui/child/B.h"\n',
        "ui/child/B.h": '#include "ui/child/A.h"\n',
    }, "includes in a circle: src/ui/child/A.h -> src/ui/child/B.h"),
    "a folder in no layer": ({
        "daily/Schedule.h": "#pragma once\n",
    }, "src/daily/Schedule.h: its folder is in no layer"),
    "a private Qt header": ({
        "ui/kit/Looks.cpp": "#include <private/qwidget_p.h>\n",
    }, "private Qt header <private/qwidget_p.h>"),
    "a module named in a window-free layer": ({
        "progress/Report.cpp": "#include <QtWidgets/QWidget>\n",
    }, "progress is window-free, yet includes <QtWidgets/QWidget> of QtWidgets"),
}


class FloorPlanTest(unittest.TestCase):
    def test_cases(self):
        for name, (files, expected) in CASES.items():
            with self.subTest(name), tree(files) as root:
                faults = check_layers.check(root)
                if expected is None:
                    self.assertEqual(faults, [])
                else:
                    self.assertEqual(len(faults), 1, faults)
                    self.assertIn(expected, faults[0])

    @unittest.skipUnless(QT_HEADERS, "QT_HEADERS names Qt's include folder")
    def test_a_widget_in_window_free_logic(self):
        files = {"facts/Facts.cpp": "#include <QString>\n#include <QWidget>\n"}
        with tree(files) as root:
            faults = check_layers.check(root, QT_HEADERS)
        self.assertEqual(faults, ["src/facts/Facts.cpp: facts is window-free, yet includes "
                                  "<QWidget> of QtWidgets"])

    def test_this_project(self):
        self.assertEqual(check_layers.check(ROOT, QT_HEADERS), [])


if __name__ == "__main__":
    unittest.main(verbosity=2)
