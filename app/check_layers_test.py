#!/usr/bin/env python3
"""Tests of check_layers.py: small trees of areas, each with one fault or none, and app/ itself
with an upward include planted in a copy."""
import os
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_layers  # noqa: E402

APP = os.path.dirname(os.path.abspath(__file__))

LAYERS = """# bottom first
res
low
mid peer
top
exempt: tests program
"""

# A sound tree: every include and link goes down, or stays in its own area.
SOUND = {
    'layers.txt': LAYERS,
    'CMakeLists.txt': 'add_subdirectory(low)\n',
    'res/ids.h': '#pragma once\n',
    'low/low.h': '#pragma once\n#include "ids.h"\n#include <windows.h>\n#include "classlib/app.h"\n',
    'low/low.cpp': '#include "low.h"\n#include "res/ids.h"\n',
    'low/CMakeLists.txt': ('add_library(lib_low STATIC low.cpp)\n'
                           'target_include_directories(lib_low PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})\n'
                           'target_link_libraries(lib_low PUBLIC classlib)\n'),
    'mid/mid.h': '#pragma once\n#include "low.h"\n',
    'mid/CMakeLists.txt': 'add_library(lib_mid STATIC mid.cpp)\ntarget_link_libraries(lib_mid PUBLIC lib_low)\n',
    'peer/peer.h': '#pragma once\n#include "low.h"\n',
    'peer/CMakeLists.txt': 'add_library(lib_peer STATIC peer.cpp)\ntarget_link_libraries(lib_peer PUBLIC lib_low)\n',
    'top/top.cpp': '#include "mid.h"\n#include "peer.h"\n#include "top.h"\n',
    'top/top.h': '#pragma once\n',
    'top/CMakeLists.txt': ('add_library(lib_top STATIC top.cpp)\n'
                           'target_link_libraries(lib_top PUBLIC lib_mid lib_peer PRIVATE lib_warnings)\n'),
    'top/tests/top_test.cpp': '#include "top.h"\n',
    'tests/all_test.cpp': '#include "top.h"\n#include "low.h"\n',
    'tests/helper.h': '#pragma once\n',
    'program/main.cpp': '#include "top.h"\n',
}

# (what is wrong, files changed from the sound tree, a text the error must hold)
FAULTS = [
    ('an include from a lower area into a higher one',
     {'low/low.cpp': '#include "low.h"\n#include "mid.h"\n'}, 'low/low.cpp:2: low includes "mid.h" of mid'),
    ('an include between peers',
     {'peer/peer.h': '#pragma once\n#include "mid.h"\n'}, 'peer/peer.h:2: peer includes "mid.h" of mid'),
    ('an include from the bottom into the top, spelled with its folder',
     {'res/ids.h': '#pragma once\n#  include "top/top.h"\n'}, 'res/ids.h:2: res includes "top/top.h" of top'),
    ('a header name two areas own',
     {'low/shared.h': '#pragma once\n', 'top/shared.h': '#pragma once\n', 'mid/mid.cpp': '#include "shared.h"\n'},
     'mid/mid.cpp:1: "shared.h" names a header of several areas: low, top'),
    ('a folder neither ranked nor exempt',
     {'stray/stray.cpp': '#include "low.h"\n'}, 'stray/: a folder of app/'),
    ('a library linking a higher one',
     {'mid/CMakeLists.txt': 'add_library(lib_mid STATIC mid.cpp)\ntarget_link_libraries(lib_mid PUBLIC lib_low lib_top)\n'},
     'lib_mid (mid) links lib_top of top'),
    ('a library linking a peer',
     {'peer/CMakeLists.txt': 'add_library(lib_peer STATIC peer.cpp)\n'
                             'target_link_libraries(lib_peer\n  PUBLIC lib_mid)\n'},
     'lib_peer (peer) links lib_mid of mid'),
    ('a library defined outside every area',
     {'CMakeLists.txt': 'add_library(lib_loose STATIC loose.cpp)\n'}, 'library lib_loose belongs to no area'),
    ('an include path climbing out of the area',
     {'low/CMakeLists.txt': 'add_library(lib_low STATIC low.cpp)\n'
                            'target_include_directories(lib_low PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/../top)\n'},
     'lib_low puts a folder outside its own area'),
]


def write_tree(root, files):
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, 'w', encoding='utf-8') as stream:
            stream.write(text)


class CheckLayersTest(unittest.TestCase):
    def check_tree(self, changes):
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, SOUND)
            write_tree(root, changes or {})
            return check_layers.check(root)

    def test_sound_tree_passes(self):
        self.assertEqual(self.check_tree({}), [])

    def test_each_fault_is_reported(self):
        for what, changes, expected in FAULTS:
            with self.subTest(what):
                errors = self.check_tree(changes)
                self.assertEqual(len(errors), 1, errors)
                self.assertIn(expected, errors[0])

    def test_exempt_folders_may_include_anything(self):
        errors = self.check_tree({'top/tests/top_test.cpp': '#include "top.h"\n',
                                  'low/tests/low_test.cpp': '#include "top.h"\n',
                                  'program/main.cpp': '#include "top.h"\n#include "low.h"\n'})
        self.assertEqual(errors, [])

    def test_an_area_named_twice_is_refused(self):
        with self.assertRaises(ValueError):
            self.check_tree({'layers.txt': 'low\nmid low\n'})

    def test_app_holds_its_layers_and_fails_with_a_planted_upward_include(self):
        with tempfile.TemporaryDirectory() as root:
            copy = os.path.join(root, 'app')
            shutil.copytree(APP, copy, ignore=shutil.ignore_patterns('*.png', '*.bmp', '*.ico', 'golden', 'help'))
            self.assertEqual(check_layers.check(copy), [])
            header = os.path.join(copy, 'base', 'qwapp.h')
            with open(header, encoding='utf-8') as stream:
                text = stream.read()
            with open(header, 'w', encoding='utf-8') as stream:
                stream.write(text.replace('#pragma once\n', '#pragma once\n#include "qwview.h"\n', 1))
            errors = check_layers.check(copy)
            self.assertEqual(len(errors), 1, errors)
            self.assertRegex(errors[0], r'^base/qwapp\.h:\d+: base includes "qwview\.h" of view')


if __name__ == '__main__':
    unittest.main()
