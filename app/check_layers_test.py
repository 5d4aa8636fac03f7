#!/usr/bin/env python3
"""Tests of check_layers.py: copies of a small app/ of areas, each with one fault planted or none,
in one project configured and built natively with CMake; and app/'s own sources with an upward
include planted in a copy."""
import os
import shutil
import subprocess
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

APP_CMAKE = """add_subdirectory(res)
add_subdirectory(low)
add_subdirectory(mid)
add_subdirectory(peer)
add_subdirectory(top)
add_subdirectory(tests)
add_executable(program@ EXCLUDE_FROM_ALL program/main.c)
target_link_libraries(program@ PRIVATE lib@top)
"""

LOW_CMAKE = """add_library(lib@low STATIC low.c)
target_include_directories(lib@low PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(lib@low PUBLIC lib@res outside)
add_subdirectory(tests)
"""

LOW_C = '#include "low.h"\nint outside_fn(void);\nint low_fn(void) { return outside_fn(); }\n'

# A sound app/: every include, link and call goes down, or stays in its own area. A library
# outside app/ (outside) and the exempt folders (tests, program, low/tests) use anything. Every
# case is a copy of it in a folder app<N>/ of one project, "@" in a name standing for N.
SOUND = {
    'layers.txt': LAYERS,
    'CMakeLists.txt': APP_CMAKE,
    'res/CMakeLists.txt': ('add_library(lib@res INTERFACE)\n'
                           'target_include_directories(lib@res INTERFACE ${CMAKE_CURRENT_SOURCE_DIR})\n'),
    'res/ids.h': '#pragma once\n',
    'low/CMakeLists.txt': LOW_CMAKE,
    'low/low.h': '#pragma once\n#include "ids.h"\n#include <stdio.h>\nint low_fn(void);\n',
    'low/platform.h': '#pragma once\n#include <windows.h>\n#include "classlib/app.h"\n',  # not app's
    'low/low.c': LOW_C,
    'low/tests/CMakeLists.txt': ('add_executable(low_test@ EXCLUDE_FROM_ALL low_test.c)\n'
                                 'target_link_libraries(low_test@ PRIVATE lib@low)\n'),
    'low/tests/low_test.c': '#include "low.h"\nint main(void) { return low_fn(); }\n',
    'mid/CMakeLists.txt': 'add_library(lib@mid STATIC mid.c)\ntarget_link_libraries(lib@mid PUBLIC lib@low)\n',
    'mid/mid.h': '#pragma once\n#include "low.h"\nint mid_fn(void);\n',
    'mid/mid.c': '#include "mid.h"\nint mid_fn(void) { return low_fn(); }\n',
    'peer/CMakeLists.txt': ('add_library(lib@peer STATIC peer.c)\n'
                            'target_include_directories(lib@peer PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})\n'
                            'target_link_libraries(lib@peer PUBLIC lib@low)\n'),
    'peer/peer.h': '#pragma once\n#include "low.h"\nint peer_fn(void);\n',
    'peer/peer.c': '#include "peer.h"\nint peer_fn(void) { return low_fn(); }\n',
    'top/CMakeLists.txt': ('add_library(lib@top STATIC top.c)\n'
                           'target_include_directories(lib@top PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} '
                           '${CMAKE_CURRENT_SOURCE_DIR}/../mid)\n'
                           'target_link_libraries(lib@top PUBLIC lib@mid lib@peer)\n'),
    'top/top.h': '#pragma once\nint top_fn(void);\n',
    'top/top.c': ('#include "mid.h"\n#include "peer.h"\n#include "top.h"\n'
                  'int top_fn(void) { return mid_fn() + peer_fn(); }\n'),
    'tests/CMakeLists.txt': ('add_library(test_support@ OBJECT EXCLUDE_FROM_ALL support.c)\n'
                             'target_link_libraries(test_support@ PUBLIC lib@top)\n'
                             'add_executable(all_test@ EXCLUDE_FROM_ALL all_test.c)\n'
                             'target_link_libraries(all_test@ PRIVATE test_support@)\n'),
    'tests/support.c': '#include "top.h"\n#include "low.h"\nint support_fn(void) { return top_fn(); }\n',
    'tests/all_test.c': 'int support_fn(void);\nint main(void) { return support_fn(); }\n',
    'program/main.c': '#include "top.h"\nint main(void) { return top_fn(); }\n',
}

UPWARD_LINK = 'target_link_libraries(lib@low PUBLIC lib@top)\n'
LOW_LINKS_TOP = 'lib@low (low) links lib@top of top, which is not below it'
LOW_CALLS_TOP = LOW_C + 'int top_fn(void);\nint low_top(void) { return top_fn(); }\n'
ALLOW_TOP_FN = {'layers_allowed_symbols.txt': '# what low takes from top\ntop_fn\n'}

# (what is wrong, files changed from the sound app/, a text the one error must hold): faults of
# the sources alone, found without a build
SOURCE_FAULTS = [
    ('an include from a lower area into a higher one',
     {'low/extra.h': '#pragma once\n#include "mid.h"\n'}, 'low/extra.h:2: low includes "mid.h" of mid'),
    ('an include between peers',
     {'peer/extra.h': '#pragma once\n#include "mid.h"\n'}, 'peer/extra.h:2: peer includes "mid.h" of mid'),
    ('an include from the bottom into the top, spelled with its folder',
     {'res/extra.h': '#pragma once\n#  include "top/top.h"\n'}, 'res/extra.h:2: res includes "top/top.h" of top'),
    ('an include in angle brackets',
     {'low/extra.h': '#pragma once\n#include <top.h>\n'}, 'low/extra.h:2: low includes "top.h" of top'),
    ('a header name two areas own',
     {'low/shared.h': '#pragma once\n', 'top/shared.h': '#pragma once\n',
      'mid/extra.h': '#pragma once\n#include "shared.h"\n'},
     'mid/extra.h:2: "shared.h" names a header of several areas: low, top'),
    ('a folder neither ranked nor exempt',
     {'stray/stray.c': '#include "low.h"\n'}, 'stray/: a folder of'),
]

# Faults of the build, found in a configured and built copy
FAULTS = [
    ('a library linking a higher one',
     {'mid/CMakeLists.txt': 'add_library(lib@mid STATIC mid.c)\ntarget_link_libraries(lib@mid PUBLIC lib@low lib@top)\n'},
     'lib@mid (mid) links lib@top of top, which is not below it'),
    ('a library linking a peer',
     {'peer/CMakeLists.txt': SOUND['peer/CMakeLists.txt'].replace('PUBLIC lib@low)', '\n  PUBLIC lib@mid)')},
     'lib@peer (peer) links lib@mid of mid, which is not below it'),
    ('an upward link written in another area\'s CMakeLists.txt',
     {'top/CMakeLists.txt': SOUND['top/CMakeLists.txt'] + UPWARD_LINK}, LOW_LINKS_TOP),
    ('an upward link written in app/CMakeLists.txt',
     {'CMakeLists.txt': APP_CMAKE + UPWARD_LINK}, LOW_LINKS_TOP),
    ('an upward link written in an area\'s tests/CMakeLists.txt',
     {'low/tests/CMakeLists.txt': SOUND['low/tests/CMakeLists.txt'] + UPWARD_LINK}, LOW_LINKS_TOP),
    ('an upward link through a variable',
     {'low/CMakeLists.txt': 'set(upper lib@top)\n' + LOW_CMAKE.replace('outside)', 'outside ${upper})')},
     LOW_LINKS_TOP),
    ('an upward link through a generator expression',
     {'low/CMakeLists.txt': LOW_CMAKE.replace('outside)', 'outside $<$<BOOL:ON>:lib@top>)')}, LOW_LINKS_TOP),
    ('an upward link through a library of no area',
     {'tests/CMakeLists.txt': SOUND['tests/CMakeLists.txt']
      + 'add_library(test_links@ INTERFACE)\ntarget_link_libraries(test_links@ INTERFACE lib@top)\n',
      'low/CMakeLists.txt': LOW_CMAKE.replace('outside)', 'outside test_links@)')},
     'lib@low (low) links lib@top of top through test_links@, which is not below it'),
    ('a library defined outside every area',
     {'CMakeLists.txt': APP_CMAKE + 'add_library(lib@loose STATIC loose.c)\n',
      'loose.c': 'int loose_fn(void) { return 3; }\n'},
     'library lib@loose belongs to no area'),
    ('an include path climbing out of the area',
     {'low/CMakeLists.txt': LOW_CMAKE.replace('${CMAKE_CURRENT_SOURCE_DIR})', '${CMAKE_CURRENT_SOURCE_DIR}/../top)')},
     'app@/low/CMakeLists.txt:2: lib@low (low) puts app@/top/ (of top) on its include path'),
    ('an include path into a higher area, named from the project\'s top',
     {'low/CMakeLists.txt': LOW_CMAKE.replace('${CMAKE_CURRENT_SOURCE_DIR})',
                                              '${CMAKE_CURRENT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/app@/top)')},
     'app@/low/CMakeLists.txt:2: lib@low (low) puts app@/top/ (of top) on its include path'),
    ('an include path into a peer, added by a higher area',
     {'top/CMakeLists.txt': SOUND['top/CMakeLists.txt']
      + 'target_include_directories(lib@peer PRIVATE ${PROJECT_SOURCE_DIR}/app@/mid)\n'},
     'app@/top/CMakeLists.txt:4: lib@peer (peer) puts app@/mid/ (of mid) on its include path'),
    ('app/ itself on an include path',
     {'CMakeLists.txt': APP_CMAKE + 'target_include_directories(lib@mid PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})\n'},
     'app@/CMakeLists.txt:9: lib@mid (mid) puts app@/ (of no area) on its include path'),
    ('a higher area\'s source compiled into a lower library',
     {'low/CMakeLists.txt': LOW_CMAKE.replace('low.c)', 'low.c ../top/shape.c)'),
      'top/CMakeLists.txt': SOUND['top/CMakeLists.txt'].replace('top.c)', 'top.c shape.c)'),
      'top/shape.c': 'int shape_fn(void) { return 2; }\n'},
     'lib@low (low) compiles top/shape.c of top, which is not its own'),
]

# Faults of the built libraries: these copies alone are built
SYMBOL_FAULTS = [
    ('a symbol only a higher area defines',
     {'low/low.c': LOW_CALLS_TOP}, 'lib@low (low) uses top_fn, which only lib@top (top) defines'),
    ('a symbol only a peer defines',
     {'peer/peer.c': SOUND['peer/peer.c'] + 'int mid_fn(void);\nint peer_mid(void) { return mid_fn(); }\n'},
     'lib@peer (peer) uses mid_fn, which only lib@mid (mid) defines'),
    ('an allowed symbol no longer used from below',
     ALLOW_TOP_FN, 'layers_allowed_symbols.txt: top_fn is no longer used from below'),
    ('a library that is not built',
     {'top/CMakeLists.txt': SOUND['top/CMakeLists.txt'] + 'set_target_properties(lib@top PROPERTIES EXCLUDE_FROM_ALL ON)\n'},
     'lib@top (top) is not built'),
]

# (what is allowed, files changed from the sound app/): built, and not
SOUND_VARIANTS = [
    ('the sound app/', {}),
    ('a listed symbol used from below', dict(ALLOW_TOP_FN, **{'low/low.c': LOW_CALLS_TOP})),
]
UNBUILT_SOUND_VARIANTS = [
    ('exempt folders including anything',
     {'top/tests/top_test.c': '#include "top.h"\n', 'low/tests/low_test.c': '#include "top.h"\n',
      'program/main.c': '#include "top.h"\n#include "low.h"\n'}),
]


def write_files(root, files):
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, 'w', encoding='utf-8') as stream:
            stream.write(text)


class Project:
    """One native project holding a copy of the sound app/ per case, each with the case's files
    changed, configured once (writing the link graph and answering the file API's query) and
    built once."""

    def __init__(self, cases, built):
        self.folder = tempfile.mkdtemp(prefix='layers-')
        try:
            self.make(cases, built)
        except BaseException:
            self.remove()
            raise

    def make(self, cases, built):
        source = os.path.join(self.folder, 'src')
        self.build = os.path.join(self.folder, 'build')
        self.graph = os.path.join(self.folder, 'graph', 'links.dot')
        # One process per archive: the project is built on every run of the test.
        top = ('cmake_minimum_required(VERSION 3.20)\nproject(layers C)\n'
               'set(CMAKE_C_ARCHIVE_CREATE "<CMAKE_AR> qcs <TARGET> <OBJECTS>")\nset(CMAKE_C_ARCHIVE_FINISH "")\n'
               'add_library(outside STATIC outside/outside.c)\n')
        write_files(source, {'outside/outside.c': 'int outside_fn(void) { return 1; }\n'})
        self.apps = []
        for number, changes in enumerate(cases):
            app = os.path.join(source, f'app{number}')
            files = dict(SOUND, **changes)
            write_files(app, {path: text.replace('@', str(number)) for path, text in files.items()})
            top += f'add_subdirectory(app{number})\n'
            self.apps.append(app)
        write_files(source, {'CMakeLists.txt': top})
        # The query comes before the configure, so that it answers.
        write_files(self.build, {check_layers.QUERY: ''})
        os.makedirs(os.path.dirname(self.graph))
        self.run('cmake', '-G', 'Ninja', f'--graphviz={self.graph}', '-S', source, '-B', self.build)
        self.built = set(built)
        self.run('cmake', '--build', self.build, '-j', '3', '--target', *[f'app{number}/all' for number in built])

    @staticmethod
    def run(*command):
        result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        if result.returncode != 0:
            raise RuntimeError(' '.join(command) + ' failed:\n' + result.stdout)

    def check(self, number):
        return check_layers.check(self.apps[number], self.build, self.graph, symbols=number in self.built)

    def remove(self):
        shutil.rmtree(self.folder, ignore_errors=True)


class CheckLayersTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        # The sound variants and the symbols' faults come first: they are built.
        cases = ([changes for _, changes in SOUND_VARIANTS] + [changes for _, changes, _ in SYMBOL_FAULTS]
                 + [changes for _, changes in UNBUILT_SOUND_VARIANTS] + [changes for _, changes, _ in FAULTS])
        cls.project = Project(cases, range(len(SOUND_VARIANTS) + len(SYMBOL_FAULTS)))

    @classmethod
    def tearDownClass(cls):
        cls.project.remove()

    def numbered(self):
        """(case number, what, expected error or None) in the project's order."""
        rows = ([(what, None) for what, _ in SOUND_VARIANTS] + [(what, error) for what, _, error in SYMBOL_FAULTS]
                + [(what, None) for what, _ in UNBUILT_SOUND_VARIANTS] + [(what, error) for what, _, error in FAULTS])
        return [(number, what, error) for number, (what, error) in enumerate(rows)]

    def test_sound_variants_pass(self):
        for number, what, expected in self.numbered():
            if expected is None:
                with self.subTest(what):
                    self.assertEqual(self.project.check(number), [])

    def test_each_fault_is_reported(self):
        for number, what, expected in self.numbered():
            if expected is None:
                continue
            with self.subTest(what):
                errors = self.project.check(number)
                self.assertEqual(len(errors), 1, errors)
                self.assertIn(expected.replace('@', str(number)), errors[0])

    def test_without_a_graph_the_tree_is_configured_again_for_one(self):
        # As the Windows tree's check runs: the graph comes from a configure of its own.
        number, _, expected = next(row for row in self.numbered() if row[1] == 'an upward link through a variable')
        errors = check_layers.check(self.project.apps[number], self.project.build, symbols=False)
        self.assertEqual(len(errors), 1, errors)
        self.assertIn(expected.replace('@', str(number)), errors[0])

    def test_each_fault_of_the_sources_is_reported(self):
        for what, changes, expected in SOURCE_FAULTS:
            with self.subTest(what), tempfile.TemporaryDirectory() as root:
                write_files(root, {path: text.replace('@', '0') for path, text in dict(SOUND, **changes).items()})
                errors = check_layers.check(root)
                self.assertEqual(len(errors), 1, errors)
                self.assertIn(expected, errors[0])

    def test_an_area_named_twice_is_refused(self):
        with tempfile.TemporaryDirectory() as root:
            write_files(root, {'layers.txt': 'low\nmid low\n'})
            with self.assertRaises(ValueError):
                check_layers.check(root)

    def test_app_sources_hold_and_fail_with_a_planted_upward_include(self):
        with tempfile.TemporaryDirectory() as root:
            copy = os.path.join(root, 'app')
            shutil.copytree(APP, copy, ignore=shutil.ignore_patterns('*.png', '*.bmp', '*.ico', 'golden', 'help'))
            self.assertEqual(check_layers.check(copy), [])
            header = os.path.join(copy, 'base', 'qwapp.h')
            with open(header, encoding='utf-8') as stream:
                text = stream.read()
            with open(header, 'w', encoding='utf-8') as stream:
                stream.write(text.replace('#pragma once\n', '#pragma once\n#include <qwview.h>\n', 1))
            errors = check_layers.check(copy)
            self.assertEqual(len(errors), 1, errors)
            self.assertRegex(errors[0], r'^base/qwapp\.h:\d+: base includes "qwview\.h" of view')


if __name__ == '__main__':
    unittest.main()
