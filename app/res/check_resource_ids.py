#!/usr/bin/env python3
"""Fails when a program or test program would get one resource id from two places.

windres keeps the later of two string-table entries (or resources) with the same id without a
word, so a text defined twice silently depends on the order of the includes. This reads every
resource script under the given folders, takes the ones no other script includes (those are the
programs' own scripts), follows their includes of .rc files, and reports each string id and each
named resource (type and name) that is defined more than once.

usage: check_resource_ids.py [--include DIR]... FOLDER...
"""
import argparse
import collections
import os
import re
import sys

INCLUDE = re.compile(r'\s*#\s*include\s+"([^"]+\.rc)"')
STRING = re.compile(r'(\w+)\s*,?\s*L?"')
RESOURCE = re.compile(r'(\w+)\s+(MENU|MENUEX|DIALOG|DIALOGEX|ACCELERATORS|ICON|BITMAP|TOOLBAR|STRINGTABLE)\b')


def resolve(name, including, include_dirs):
    for folder in [os.path.dirname(including)] + include_dirs:
        candidate = os.path.normpath(os.path.join(folder, name))
        if os.path.isfile(candidate):
            return candidate
    return None


def lines_of(path, include_dirs, stack=()):
    """The script's lines with its .rc includes expanded, each with the file it comes from."""
    if path in stack:
        raise SystemExit(f"{path}: includes itself")
    with open(path, encoding="utf-8", errors="replace") as script:
        for line in script:
            match = INCLUDE.match(line)
            if not match:
                yield path, line
                continue
            included = resolve(match.group(1), path, include_dirs)
            if included is None:
                raise SystemExit(f"{path}: cannot find {match.group(1)}")
            yield from lines_of(included, include_dirs, stack + (path,))


def definitions(path, include_dirs):
    """(kind, id) -> the files defining it, once per definition."""
    found = collections.defaultdict(list)
    in_table = False
    depth = 0
    for source, line in lines_of(path, include_dirs):
        text = line.split("//", 1)[0].strip()
        if not text:
            continue
        if text.startswith("STRINGTABLE"):
            in_table, depth = True, 0
            continue
        if in_table:
            if text in ("BEGIN", "{"):
                depth += 1
            elif text in ("END", "}"):
                depth -= 1
                in_table = depth > 0
            elif depth > 0:
                match = STRING.match(text)
                if match:
                    found[("string", match.group(1))].append(source)
            continue
        match = RESOURCE.match(text)
        if match and not text.startswith("#"):
            found[(match.group(2).replace("EX", ""), match.group(1))].append(source)
    return found


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--include", action="append", default=[])
    parser.add_argument("folders", nargs="+")
    args = parser.parse_args()
    include_dirs = [os.path.normpath(d) for d in args.include]

    scripts = sorted(os.path.normpath(os.path.join(root, name))
                     for folder in args.folders for root, _, names in os.walk(folder)
                     for name in names if name.endswith(".rc"))
    included = set()
    for script in scripts:
        with open(script, encoding="utf-8", errors="replace") as lines:
            for line in lines:
                match = INCLUDE.match(line)
                if match:
                    target = resolve(match.group(1), script, include_dirs)
                    if target:
                        included.add(target)
    programs = [s for s in scripts if s not in included]
    if not programs:
        print("no resource scripts found", file=sys.stderr)
        return 1

    failed = False
    for program in programs:
        for (kind, ident), sources in sorted(definitions(program, include_dirs).items()):
            if len(sources) > 1:
                failed = True
                print(f"{program}: {kind} {ident} is defined {len(sources)} times: {', '.join(sources)}")
    if not failed:
        print(f"{len(programs)} resource scripts, no id defined twice")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
