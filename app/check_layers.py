#!/usr/bin/env python3
"""Checks that app/'s areas include, link and call one way only.

Reads the order of the areas from layers.txt beside this script. From the sources it checks every
#include line of app/ (quoted or angled) against the headers each area owns. From a configured and
built tree of the project it checks what CMake and the linker make of app/'s libraries, wherever
in the project it was written:
  - links: every library an area's library links (CMake's graphviz output, which resolves
    variables and generator expressions), directly or through libraries of no area, must be of
    the same area or a lower one;
  - include paths: each folder of app/ on the compile lines of an area's library (the file API's
    code model) must be its own area's or a lower one's;
  - sources: an area's library compiles only files of its own folder;
  - symbols: a symbol an area's built library needs that only libraries of areas not below it
    define (nm of the archives) is an error, unless layers_allowed_symbols.txt names it; a name
    on that list that no longer crosses upward is one too.
An include or a link from an area into a higher area, or into a peer on its own line, is an
error; so is an include whose header name belongs to more than one area (it could not be told
which one is meant). Prints every error and exits 1 when there is one.

Usage: check_layers.py --build BUILD_TREE [--cmake CMAKE] [APP_FOLDER]   (default: this folder)
The tree is configured once more to write the link graph; that configure answers the file API's
query too.
"""
import argparse
import glob
import json
import os
import re
import subprocess
import sys
import tempfile

INCLUDE = re.compile(r'^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)')
SOURCE_SUFFIXES = ('.h', '.hpp', '.cpp', '.c', '.inl')
LIBRARY_TYPES = ('STATIC_LIBRARY', 'SHARED_LIBRARY', 'MODULE_LIBRARY', 'OBJECT_LIBRARY')
QUERY = os.path.join('.cmake', 'api', 'v1', 'query', 'codemodel-v2')
REPLY = os.path.join('.cmake', 'api', 'v1', 'reply')
ALLOWED_SYMBOLS = 'layers_allowed_symbols.txt'
# nm's lines: an address (blank for an undefined symbol), the symbol's type letter, its name.
NM_LINE = re.compile(r'^[0-9a-fA-F ]*\s([A-Za-z])\s(.+)$')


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


def read_allowed_symbols(path):
    """The symbols a lower area's library may take from a higher one: one a line."""
    if not os.path.exists(path):
        return set()
    with open(path, encoding='utf-8') as lines:
        return {line.split('#', 1)[0].strip() for line in lines} - {''}


class Layers:
    def __init__(self, app, layers_file=None):
        self.app = os.path.abspath(app)
        self.rank, self.exempt = read_layers(layers_file or os.path.join(self.app, 'layers.txt'))

    def allowed(self, source, target):
        return source == target or self.rank[target] < self.rank[source]

    def area_of(self, path):
        """(area or None, whether `path` lies in app/ at all). A path in an exempt subfolder of an
        area (its tests/) is no area's."""
        relative = os.path.relpath(os.path.normpath(path), self.app)
        if relative == '.':
            return None, True
        if relative.startswith('..'):
            return None, False
        parts = relative.split(os.sep)
        if parts[0] not in self.rank or any(part in self.exempt for part in parts[1:-1]):
            return None, True
        return parts[0], True


def area_files(layers):
    """Yields (area, path relative to app) of every file an area owns: its folder's files, less
    the exempt subfolders."""
    for area in layers.rank:
        top = os.path.join(layers.app, area)
        for folder, subfolders, files in os.walk(top):
            subfolders[:] = sorted(s for s in subfolders if s not in layers.exempt)
            for name in sorted(files):
                yield area, os.path.relpath(os.path.join(folder, name), layers.app)


def source_errors(layers):
    """The folders of app/ and the #include lines of the areas' sources."""
    app, errors = layers.app, []
    # Folders of app/ that are neither an area nor exempt would escape the check.
    for name in sorted(os.listdir(app)):
        if os.path.isdir(os.path.join(app, name)) and name not in layers.rank and name not in layers.exempt:
            errors.append(f'{name}/: a folder of app/ that layers.txt neither ranks nor exempts')

    owned = list(area_files(layers))
    # Which areas own a header of a given name, and of a given path below app/ ("res/x.h").
    by_name = {}
    for area, path in owned:
        if path.endswith(SOURCE_SUFFIXES):
            by_name.setdefault(os.path.basename(path), set()).add(area)
            by_name.setdefault(path.replace(os.sep, '/'), set()).add(area)

    for area, path in owned:
        if not path.endswith(SOURCE_SUFFIXES):
            continue
        with open(os.path.join(app, path), encoding='utf-8', errors='replace') as lines:
            for number, line in enumerate(lines, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                header = match.group(1) or match.group(2)
                owners = by_name.get(header) or by_name.get(os.path.basename(header))
                if not owners:
                    continue  # not app's: the engine, the toolkit, the class library, the system
                if len(owners) > 1 and area not in owners:
                    errors.append(f'{path}:{number}: "{header}" names a header of several areas: '
                                  + ', '.join(sorted(owners)))
                    continue
                target = area if area in owners else next(iter(owners))
                if not layers.allowed(area, target):
                    errors.append(f'{path}:{number}: {area} includes "{header}" of {target}, '
                                  f'which is not below it')
    return errors


# ---- The build's own graph ----

def reply_index(build):
    indexes = sorted(glob.glob(os.path.join(build, REPLY, 'index-*.json')))
    return indexes[-1] if indexes else None


def configure_graph(build, folder, cmake='cmake'):
    """Configures `build` once more, with the link graph written into `folder`; the file API's
    query is answered by that configure. Returns the graph's file."""
    query = os.path.join(build, QUERY)
    os.makedirs(os.path.dirname(query), exist_ok=True)
    open(query, 'a').close()
    graph = os.path.join(folder, 'links.dot')
    subprocess.run([cmake, f'--graphviz={graph}', build], check=True, stdout=subprocess.DEVNULL)
    return graph


GRAPH_NODE = re.compile(r'^\s*"(node\d+)"\s*\[\s*label\s*=\s*"((?:[^"\\]|\\.)*)"')
GRAPH_EDGE = re.compile(r'^\s*"(node\d+)"\s*->\s*"(node\d+)"')


def read_graph(path):
    """{target: [targets it links]} of CMake's graphviz output: every link, as CMake resolved it."""
    labels, edges = {}, {}
    with open(path, encoding='utf-8') as lines:
        for line in lines:
            node = GRAPH_NODE.match(line)
            if node:
                labels[node.group(1)] = node.group(2).replace('\\"', '"')
                continue
            edge = GRAPH_EDGE.match(line)
            if edge:
                edges.setdefault(edge.group(1), []).append(edge.group(2))
    return {labels[source]: [labels[t] for t in targets if t in labels] for source, targets in edges.items()
            if source in labels}


class Target:
    def __init__(self, data, top, build):
        self.name = data['name']
        self.type = data['type']
        self.folder = os.path.normpath(os.path.join(top, data['paths']['source']))
        self.artifacts = [os.path.join(build, a['path']) for a in data.get('artifacts', [])]
        graph = data.get('backtraceGraph', {'nodes': [], 'files': []})

        def where(backtrace):
            # The innermost call of the project's own CMake files that made the entry.
            node = graph['nodes'][backtrace] if backtrace is not None else None
            while node is not None and 'line' not in node:
                node = graph['nodes'][node['parent']] if 'parent' in node else None
            if node is None:
                return '?'
            return f"{graph['files'][node['file']]}:{node['line']}"

        self.includes = []
        for group in data.get('compileGroups', []):
            for include in group.get('includes', []):
                entry = (os.path.normpath(include['path']), where(include.get('backtrace')))
                if entry not in self.includes:
                    self.includes.append(entry)
        self.sources = [os.path.normpath(os.path.join(top, s['path'])) for s in data.get('sources', [])
                        if not s.get('isGenerated')]


def read_code_model(build):
    """{name: Target} of the tree's code model (the file API's answer)."""
    index_path = reply_index(build)
    if not index_path:
        raise RuntimeError(f'{build}: CMake wrote no code model')
    reply = os.path.dirname(index_path)
    with open(index_path, encoding='utf-8') as stream:
        index = json.load(stream)
    with open(os.path.join(reply, index['reply']['codemodel-v2']['jsonFile']), encoding='utf-8') as stream:
        model = json.load(stream)
    top = model['paths']['source']
    targets = {}
    for entry in model['configurations'][0]['targets']:
        with open(os.path.join(reply, entry['jsonFile']), encoding='utf-8') as stream:
            target = Target(json.load(stream), top, build)
        targets[target.name] = target
    return targets


def area_libraries(layers, targets, errors):
    """{name: area} of every library an area's folder defines. A library app/ itself defines
    belongs to no area and is an error."""
    areas = {}
    for target in targets.values():
        if target.type not in LIBRARY_TYPES:
            continue
        area, in_app = layers.area_of(os.path.join(target.folder, 'CMakeLists.txt'))
        if area:
            areas[target.name] = area
        elif in_app and target.folder == layers.app:
            errors.append(f'CMakeLists.txt: library {target.name} belongs to no area')
    return areas


def reached_libraries(links, areas, name):
    """{area's library: the libraries of no area it is reached through} of every area's library
    `name` links, directly or through libraries of no area (those outside app/, the tests'
    helpers). A link into an area's library ends the path: what that one links is its own."""
    reached, seen, paths = {}, {name}, [(name, [])]
    while paths:
        source, through = paths.pop()
        for linked in links.get(source, []):
            if linked in seen:
                continue
            seen.add(linked)
            if linked in areas:
                reached[linked] = through
            else:
                paths.append((linked, through + [linked]))
    return reached


def link_errors(layers, links, areas):
    """Every library an area's library reaches that is not of its area or below."""
    errors = []
    for name in sorted(areas):
        area = areas[name]
        reached = reached_libraries(links, areas, name)
        upward = [t for t in reached if not layers.allowed(area, areas[t])]
        for linked in sorted(upward, key=lambda t: (-layers.rank[areas[t]], t)):
            via = f' through {" and ".join(reached[linked])}' if reached[linked] else ''
            errors.append(f'{name} ({area}) links {linked} of {areas[linked]}{via}, which is not below it')
    return errors


def compile_errors(layers, targets, areas, links):
    """Include paths as the compiler gets them, and the sources each area's library compiles."""
    errors = []
    for name in sorted(areas):
        area, target = areas[name], targets[name]
        # A folder that comes with a library of an area this one links is judged with that link.
        inherited = {path for linked in reached_libraries(links, areas, name) if linked in targets
                     for path, _ in targets[linked].includes}
        wrong = {}
        for path, where in target.includes:
            folder_area, in_app = layers.area_of(os.path.join(path, 'x'))
            if not in_app or path in inherited:
                continue
            if folder_area is None or not layers.allowed(area, folder_area):
                relative = os.path.relpath(path, os.path.dirname(layers.app)).replace(os.sep, '/')
                wrong.setdefault(where, []).append(f'{relative}/ (of {folder_area or "no area"})')
        for where, folders in sorted(wrong.items()):
            errors.append(f'{where}: {name} ({area}) puts {", ".join(folders)} on its include path, '
                          f'which is not its own area or below it')
        for source in target.sources:
            source_area, in_app = layers.area_of(source)
            if in_app and source_area != area:
                relative = os.path.relpath(source, layers.app).replace(os.sep, '/')
                errors.append(f'{name} ({area}) compiles {relative} of {source_area or "no area"}, '
                              f'which is not its own')
    return errors


def cache_value(build, name):
    with open(os.path.join(build, 'CMakeCache.txt'), encoding='utf-8', errors='replace') as lines:
        for line in lines:
            if line.startswith(name + ':'):
                return line.split('=', 1)[1].strip()
    return ''


def read_symbols(nm, archives):
    """{archive: (defined, undefined)} global symbols of each archive, demangled, from one run of
    nm."""
    output = subprocess.run([nm, '-A', '-C', *archives], check=True, stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL, text=True).stdout
    symbols = {archive: (set(), set()) for archive in archives}
    for line in output.splitlines():
        # "archive:member:address type name"
        archive = next((a for a in archives if line.startswith(a + ':')), None)
        if archive is None:
            continue
        match = NM_LINE.match(line[len(archive) + 1:].split(':', 1)[-1])
        if not match:
            continue
        kind, name = match.group(1), match.group(2)
        if kind == 'U':
            symbols[archive][1].add(name)
        elif kind.isupper():
            symbols[archive][0].add(name)
    return {archive: (defined, undefined - defined) for archive, (defined, undefined) in symbols.items()}


def symbol_errors(layers, targets, areas, nm, allowed_symbols):
    """A symbol an area's archive needs, that no library of its own area or below defines and a
    library of an area not below it does."""
    errors, archives = [], {}
    for tid in sorted(areas):
        target = targets[tid]
        if target.type != 'STATIC_LIBRARY':
            continue
        archive = next((a for a in target.artifacts if a.endswith('.a') or a.endswith('.lib')), None)
        if not archive or not os.path.exists(archive):
            errors.append(f'{target.name} ({areas[tid]}) is not built: {archive or "no archive"}')
            continue
        archives[tid] = archive
    read = read_symbols(nm, list(archives.values())) if archives else {}
    symbols = {tid: read[archive] for tid, archive in archives.items()}
    used_upward = set()
    for tid, (_, undefined) in sorted(symbols.items(), key=lambda item: targets[item[0]].name):
        area = areas[tid]
        for symbol in sorted(undefined):
            definers = [d for d, (defined, _) in symbols.items() if symbol in defined]
            if not definers or any(layers.allowed(area, areas[d]) for d in definers):
                continue
            if symbol in allowed_symbols:
                used_upward.add(symbol)
                continue
            owners = ', '.join(f'{targets[d].name} ({areas[d]})' for d in sorted(definers))
            errors.append(f'{targets[tid].name} ({area}) uses {symbol}, which only {owners} defines')
    for symbol in sorted(allowed_symbols - used_upward):
        errors.append(f'{ALLOWED_SYMBOLS}: {symbol} is no longer used from below: take it off the list')
    return errors


def check(app, build=None, graph=None, layers_file=None, cmake='cmake', symbols=True):
    """Every layering error of `app`, and with `build` (a configured and built tree of the
    project) of its links, include paths, sources and (unless `symbols` is false) symbols. `graph`
    is CMake's graphviz output of that tree's last configure; without it the tree is configured
    once more to write it."""
    layers = Layers(app, layers_file)
    errors = source_errors(layers)
    if build is None:
        return errors
    build = os.path.abspath(build)
    with tempfile.TemporaryDirectory() as folder:
        links = read_graph(graph or configure_graph(build, folder, cmake))
    targets = read_code_model(build)
    areas = area_libraries(layers, targets, errors)
    errors += link_errors(layers, links, areas)
    errors += compile_errors(layers, targets, areas, links)
    if not symbols:
        return errors
    nm = cache_value(build, 'CMAKE_NM') or 'nm'
    errors += symbol_errors(layers, targets, areas, nm,
                            read_allowed_symbols(os.path.join(layers.app, ALLOWED_SYMBOLS)))
    return errors


def main():
    parser = argparse.ArgumentParser(description='Checks the layering of app/.')
    parser.add_argument('--build', required=True, help='a configured and built tree of the project')
    parser.add_argument('--cmake', default='cmake', help='the CMake that configured the tree')
    parser.add_argument('app', nargs='?', default=os.path.dirname(os.path.abspath(__file__)))
    args = parser.parse_args()
    errors = check(args.app, args.build, cmake=args.cmake)
    for error in errors:
        print(error)
    if errors:
        print(f'{len(errors)} layering error(s) in {args.app}')
        return 1
    print(f'app/ layering holds ({args.app}, built in {args.build})')
    return 0


if __name__ == '__main__':
    sys.exit(main())
