#!/usr/bin/env python3
"""Checks that app/'s areas include and link one way only.

Reads the order of the areas from layers.txt beside this script, then every #include "..." line
of the C++ sources in app/ and every target_link_libraries line of app/'s CMakeLists.txt files.
An include or a link from an area into a higher area, or into a peer on its own line, is an
error; so is an include whose header name belongs to more than one area (it could not be told
which one is meant). Prints every error and exits 1 when there is one.

Usage: check_layers.py [APP_FOLDER]   (default: the folder of this script)
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
LINK = re.compile(r'target_link_libraries\s*\(\s*([A-Za-z0-9_:]+)([^)]*)\)', re.S)
INCLUDE_DIRECTORIES = re.compile(r'target_include_directories\s*\(\s*([A-Za-z0-9_:]+)([^)]*)\)', re.S)
ADD_LIBRARY = re.compile(r'add_library\s*\(\s*([A-Za-z0-9_]+)')
SOURCE_SUFFIXES = ('.h', '.hpp', '.cpp', '.c', '.inl')


def read_layers(path):
    """Returns ({area: rank}, exempt folder names)."""
    rank, exempt = {}, set()
    level = 0
    with open(path, encoding='utf-8') as lines:
        for line in lines:
            line = line.split('#', 1)[0].strip()
            if not line:
                continue
            if line.startswith('exempt:'):
                exempt.update(line[len('exempt:'):].split())
                continue
            for area in line.split():
                if area in rank:
                    raise ValueError(f'{path}: area "{area}" named twice')
                rank[area] = level
            level += 1
    return rank, exempt


def area_files(app, rank, exempt):
    """Yields (area, path relative to app) of every file an area owns: its folder's files, less
    the exempt subfolders."""
    for area in rank:
        top = os.path.join(app, area)
        for folder, subfolders, files in os.walk(top):
            subfolders[:] = sorted(s for s in subfolders if s not in exempt)
            for name in sorted(files):
                yield area, os.path.relpath(os.path.join(folder, name), app)


def check(app, layers_file=None):
    rank, exempt = read_layers(layers_file or os.path.join(app, 'layers.txt'))
    errors = []

    # Folders of app/ that are neither an area nor exempt would escape the check.
    for name in sorted(os.listdir(app)):
        if os.path.isdir(os.path.join(app, name)) and name not in rank and name not in exempt:
            errors.append(f'{name}/: a folder of app/ that layers.txt neither ranks nor exempts')

    owned = list(area_files(app, rank, exempt))
    # Which areas own a header of a given name, and of a given path below app/ ("res/x.h").
    by_name = {}
    for area, path in owned:
        if path.endswith(SOURCE_SUFFIXES):
            by_name.setdefault(os.path.basename(path), set()).add(area)
            by_name.setdefault(path.replace(os.sep, '/'), set()).add(area)

    def allowed(source, target):
        return source == target or rank[target] < rank[source]

    for area, path in owned:
        if not path.endswith(SOURCE_SUFFIXES):
            continue
        with open(os.path.join(app, path), encoding='utf-8', errors='replace') as lines:
            for number, line in enumerate(lines, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                header = match.group(1)
                owners = by_name.get(header) or by_name.get(os.path.basename(header))
                if not owners:
                    continue  # not app's: the engine, the toolkit, the class library, the system
                if len(owners) > 1 and area not in owners:
                    errors.append(f'{path}:{number}: "{header}" names a header of several areas: '
                                  + ', '.join(sorted(owners)))
                    continue
                target = area if area in owners else next(iter(owners))
                if not allowed(area, target):
                    errors.append(f'{path}:{number}: {area} includes "{header}" of {target}, '
                                  f'which is not below it')

    # The libraries each area's CMakeLists.txt files define, and what they link.
    library_area = {}
    links = []
    root_cmake = os.path.join(app, 'CMakeLists.txt')
    if os.path.exists(root_cmake):
        with open(root_cmake, encoding='utf-8') as stream:
            text = re.sub(r'#[^\n]*', '', stream.read())
        for match in ADD_LIBRARY.finditer(text):
            errors.append(f'CMakeLists.txt: library {match.group(1)} belongs to no area')
    for area, path in owned:
        if os.path.basename(path) != 'CMakeLists.txt':
            continue
        with open(os.path.join(app, path), encoding='utf-8') as stream:
            text = re.sub(r'#[^\n]*', '', stream.read())
        for match in ADD_LIBRARY.finditer(text):
            library_area[match.group(1)] = area
        for match in LINK.finditer(text):
            links.append((path, area, match.group(1), match.group(2).split()))
        # A library's include path is its own folder: a path that climbs out of it could reach
        # any area's headers.
        for match in INCLUDE_DIRECTORIES.finditer(text):
            if '..' in match.group(2):
                errors.append(f'{path}: {match.group(1)} puts a folder outside its own area on its '
                              f'include path')
    for path, area, library, linked in links:
        if library_area.get(library) != area:
            continue  # a test or a program linking
        for name in linked:
            target = library_area.get(name)
            if target and not allowed(area, target):
                errors.append(f'{path}: {library} ({area}) links {name} of {target}, '
                              f'which is not below it')
    return errors


def main():
    app = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    errors = check(app)
    for error in errors:
        print(error)
    if errors:
        print(f'{len(errors)} layering error(s) in {app}')
        return 1
    print(f'app/ layering holds ({app})')
    return 0


if __name__ == '__main__':
    sys.exit(main())
