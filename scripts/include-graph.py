#!/usr/bin/env python3
"""The include graph of the program's sources, by sub-system.

  scripts/include-graph.py           the graph in DOT (pipe it to `dot -Tsvg`)
  scripts/include-graph.py --check   exit 1, naming the include, when one runs
                                     upward or sideways, or files include each
                                     other in a cycle, or a granted include is
                                     no longer made

Sub-systems from the bottom: the console root (output channel, run-time
errors); numbers; the screen, printer and sound models; their back ends
(ncurses, cups, alsa); ui; catalogue; its CSV exchange; formulation; the
command line; app.  An include may go
down only, never to a sibling model; a back end is included only by app (the
start-up) and includes only its own model and what lies below the models.

The models of the catalogue and of the formulation (every folder of theirs
but screens/), the CSV exchange and the command line work without a screen:
they never include ui/, a screens/ folder or the screen sub-system (the text
console, the terminal interface, the clock, the back ends), only the
code-page table, which the terminal and the exchange share.

Tests, benchmarks and fuzzers are outside the graph: they may include anything.
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
LEVELS = {
    "console": 0,
    "console/numbers": 1,
    "console/screen": 2, "console/printer": 2, "console/sound": 2,
    "console/screen/ncurses": 3, "console/printer/cups": 3, "console/sound/alsa": 3,
    "ui": 4,
    "catalogue": 5,
    "catalogue/exchange": 5.5,
    "catalogue/screens": 5.7,
    "formulation": 6,
    "formulation/screens": 6.2,
    "app/command_line": 6.5,
    "app": 7,
}
BACK_END = 3
SCREEN_FREE = ("catalogue", "formulation", "app/command_line")
SHARED_WITH_SCREENS = {"console/screen/cp437.h"}
# The includes of screen-side files that a screen-free folder is granted, as
# (source, target): none now.  A grant is for a move under way and goes as
# soon as its source no longer needs it.
SCREEN_INCLUDES_STILL_GRANTED = set()
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def sources():
    for folder in sorted({name.split("/")[0] for name in LEVELS}):
        for path in sorted((ROOT / folder).rglob("*")):
            if path.suffix in (".h", ".cpp"):
                yield path.relative_to(ROOT).as_posix()


def subsystem(file):
    return file.rsplit("/", 1)[0]


def within(folder, top):
    return folder == top or folder.startswith(top + "/")


def is_screen_free(folder):
    return any(within(folder, top) for top in SCREEN_FREE) and "screens" not in folder.split("/")


def is_screen_side(file):
    folder = subsystem(file)
    if file in SHARED_WITH_SCREENS:
        return False
    return within(folder, "ui") or "screens" in folder.split("/") or within(folder, "console/screen")


def allowed(source, target):
    a, b = subsystem(source), subsystem(target)
    if is_screen_free(a) and is_screen_side(target):
        return (source, target) in SCREEN_INCLUDES_STILL_GRANTED
    if a == b:
        return True
    if b not in LEVELS:
        return False
    if LEVELS[b] == BACK_END:
        return a == "app"
    if LEVELS[a] == BACK_END:
        return b == subsystem(a) or LEVELS[b] <= 1
    return LEVELS[b] < LEVELS[a]


def includes():
    graph = {}
    for file in sources():
        text = (ROOT / file).read_text(encoding="latin-1")
        graph[file] = [name for name in INCLUDE.findall(text) if (ROOT / name).exists()]
    return graph


def cycle(graph):
    """One include cycle as a list of files, or None."""
    state = {}

    def visit(file, path):
        state[file] = "open"
        for target in graph.get(file, []):
            if state.get(target) == "open":
                return path[path.index(target):] + [target] if target in path else [file, target]
            if target not in state:
                found = visit(target, path + [target])
                if found:
                    return found
        state[file] = "done"
        return None

    for file in graph:
        if file not in state:
            found = visit(file, [file])
            if found:
                return found
    return None


def fault_of(source, target):
    a, b = subsystem(source), subsystem(target)
    if is_screen_free(a) and is_screen_side(target):
        return f"{source} includes {target}: {a} works without a screen"
    return f"{source} includes {target}: {a} may not depend on {b}"


def unused_grants(graph):
    """The granted screen includes that their source no longer makes: each
    grant goes as soon as it is not needed."""
    return sorted(f"{source} no longer includes {target}: its grant is to go"
                  for source, target in SCREEN_INCLUDES_STILL_GRANTED
                  if not (ROOT / source).exists() or (source in graph and target not in graph[source]))


def check(graph):
    faults = [fault_of(source, target) for source, targets in graph.items() for target in targets
              if not allowed(source, target)]
    faults += unused_grants(graph)
    loop = cycle(graph)
    if loop:
        faults.append("include cycle: " + " -> ".join(loop))
    for fault in faults:
        print(fault)
    return 1 if faults else 0


def dot(graph):
    edges = sorted({(subsystem(s), subsystem(t)) for s, ts in graph.items() for t in ts if subsystem(s) != subsystem(t)})
    print("digraph includes {\n  rankdir=BT;\n  node [shape=box];")
    for a, b in edges:
        print(f'  "{a}" -> "{b}";')
    print("}")
    return 0


if __name__ == "__main__":
    graph = includes()
    sys.exit(check(graph) if sys.argv[1:] == ["--check"] else dot(graph))
