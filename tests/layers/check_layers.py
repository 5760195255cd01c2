#!/usr/bin/env python3
"""Checks that the source folders keep their layers.

From the includes of src/: every include between folders goes downwards, as the table below
allows, the folders form no cycle, and only web/ includes emscripten. With --build, from what the compiler really read (Ninja's
dependency log): no file of the machine or of the game includes SDL, libpng or nlohmann/json.

    check_layers.py --source SRC [--build BUILD_DIR]
"""

import argparse
import pathlib
import re
import subprocess
import sys

# Who may include whom. The files directly in src/ (the desktop's main and its window loader)
# stand above everything.
MAY_INCLUDE = {
    "files": set(),
    "machine": {"files"},
    "state": {"machine"},
    "view3d": {"state", "machine"},
    "ballistics": {"view3d", "state", "machine"},
    "aiming": {"view3d", "state", "machine"},
    "ui": {"state", "machine"},
    "menus": {"ui", "state", "machine"},
    "game": {"menus", "aiming", "ballistics", "view3d", "ui", "state", "machine"},
    "extras": {"game", "menus", "aiming", "ballistics", "view3d", "ui", "state", "machine"},
    "layout": {"machine"},
    "json": {"files", "state", "machine"},
    "replay": {"files", "machine"},
    "settings": {"json", "files", "extras", "state", "machine"},
    "app": {"game", "replay", "settings", "json", "files", "extras", "state", "machine"},
    "output": {"files", "machine"},
    "sound": {"machine"},
    "headless": {"replay", "json", "output", "files", "sound", "machine"},
    "window": {"headless", "layout", "replay", "output", "files", "sound", "machine"},
    "web": {"app", "net", "settings", "layout", "replay", "files", "sound", "machine"},
    "net": {"app", "game", "extras", "replay", "settings", "json", "files", "state", "machine"},
    "websocket": {"net", "settings", "replay", "json", "files", "state", "machine"},
}

# The libraries that must build with any compiler for any target: no third-party header at all.
PLAIN = ["files", "machine", "layout", "replay", "state", "view3d", "ballistics", "aiming", "ui", "extras", "menus", "game", "sound"]
THIRD_PARTY = re.compile(r"(SDL2?/|/png\.h$|/pngconf\.h$|nlohmann/|CLI/)")

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/[^"]+"', re.MULTILINE)
# Emscripten's headers, which only the browser's host may include.
EMSCRIPTEN = re.compile(r'^\s*#\s*include\s+<emscripten[/.]', re.MULTILINE)
# Boost and OpenSSL, which only the WebSocket server and client may include.
NETWORK_LIBRARY = re.compile(r'^\s*#\s*include\s+<(boost|openssl)/', re.MULTILINE)


def folder_edges(source):
    """(folder, included folder, file) for every include between two folders of src/."""
    edges = []
    for path in sorted(source.rglob("*")):
        if path.suffix not in (".h", ".cpp") or path.parent == source:
            continue
        folder = path.relative_to(source).parts[0]
        for included in INCLUDE.findall(path.read_text(encoding="utf-8")):
            if included != folder:
                edges.append((folder, included, path.relative_to(source)))
    return edges


def find_cycle(graph):
    """One cycle of the graph as a list of folders, or None."""
    state = {}

    def visit(node, trail):
        state[node] = "open"
        for nxt in sorted(graph.get(node, ())):
            if state.get(nxt) == "open":
                return trail[trail.index(nxt):] + [nxt]
            if nxt not in state:
                found = visit(nxt, trail + [nxt])
                if found:
                    return found
        state[node] = "done"
        return None

    for node in sorted(graph):
        if node not in state:
            found = visit(node, [node])
            if found:
                return found
    return None


def check_includes(source):
    faults = []
    cycle = find_cycle(MAY_INCLUDE)
    if cycle:
        faults.append("the table of layers has a cycle: " + " -> ".join(cycle))
    graph = {}
    for folder, included, path in folder_edges(source):
        graph.setdefault(folder, set()).add(included)
        if folder not in MAY_INCLUDE:
            faults.append(f"{path}: the folder {folder}/ has no place in the table of layers")
        elif included not in MAY_INCLUDE[folder]:
            faults.append(f"{path}: {folder}/ may not include {included}/")
    cycle = find_cycle(graph)
    if cycle:
        faults.append("the folders include each other: " + " -> ".join(cycle))
    for path in sorted(source.rglob("*")):
        if path.suffix in (".h", ".cpp") and path.relative_to(source).parts[0] != "web":
            if EMSCRIPTEN.search(path.read_text(encoding="utf-8")):
                faults.append(f"{path.relative_to(source)}: only web/ may include emscripten")
        if path.suffix in (".h", ".cpp") and path.relative_to(source).parts[0] != "websocket":
            if NETWORK_LIBRARY.search(path.read_text(encoding="utf-8")):
                faults.append(f"{path.relative_to(source)}: only websocket/ may include Boost or OpenSSL")
    return faults


def check_compiled_headers(build):
    """Headers of third parties that the compiler read for the plain libraries' objects."""
    log = subprocess.run(["ninja", "-C", str(build), "-t", "deps"], check=True,
                         capture_output=True, text=True).stdout
    faults = []
    objects = 0
    current = None
    for line in log.splitlines():
        if line and not line.startswith(" "):
            target = line.split(":")[0]
            library = re.search(r"quadrake_([a-z0-9]+)\.dir/", target)
            current = target if library and library.group(1) in PLAIN else None
            objects += current is not None
        elif current and THIRD_PARTY.search(line.strip()):
            faults.append(f"{current} includes {line.strip()}")
            current = None  # one header an object is enough to name it
    if objects == 0:
        faults.append("no object of the machine or the game in the dependency log: build first")
    return faults


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--source", type=pathlib.Path, required=True)
    parser.add_argument("--build", type=pathlib.Path)
    args = parser.parse_args()
    faults = check_includes(args.source)
    if args.build:
        faults += check_compiled_headers(args.build)
    for fault in faults:
        print(fault)
    if faults:
        return 1
    print("layers kept: every include goes downwards, and the game includes nothing of SDL, libpng or JSON")
    return 0


if __name__ == "__main__":
    sys.exit(main())
