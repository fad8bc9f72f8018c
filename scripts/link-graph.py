#!/usr/bin/env python3
"""The link graph of the program's libraries, read from the CMakeLists.txt
files of the source folders.

  scripts/link-graph.py           the graph in DOT (pipe it to `dot -Tsvg`)
  scripts/link-graph.py --check   exit 1, naming the link, when a library
                                  links one above its own level, or a
                                  screen-free library links a screen's, or
                                  libraries link each other in a cycle, or
                                  a granted link is no longer made

A library stands at the level of its folder, as the include check ranks the
folders (scripts/include-graph.py); an interface library, which has no code
of its own but names a group, stands at the level of the highest library it
links.  A library links only libraries of its own level or below, and the
libraries of the screen-free folders never link those of the screen side
(ui/, a screens/ folder, the screen sub-system but its code-page table).
Libraries from outside the tree are not ranked.  Tests, benchmarks, fuzzers
and tools are outside the graph: they may link anything.
"""
import importlib.util
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent


def load_include_rules():
    spec = importlib.util.spec_from_file_location("include_graph", ROOT / "scripts" / "include-graph.py")
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


RULES = load_include_rules()
# The links to screen-side libraries that a screen-free one is granted, as
# (library, target): none now; a grant goes with the includes it serves.
SCREEN_LINKS_STILL_GRANTED = set()
SHARED_WITH_SCREENS = {"zolmira_cp437"}

COMMAND = re.compile(r"\b(add_library|target_link_libraries)\s*\(([^)]*)\)", re.S)
KEYWORDS = {"PUBLIC", "PRIVATE", "INTERFACE", "STATIC", "SHARED", "OBJECT"}


def build_files():
    for folder in sorted(RULES.LEVELS):
        path = ROOT / folder / "CMakeLists.txt"
        if path.exists():
            yield folder, path.read_text()


def read_graph(files):
    """{library: folder}, {library: set of linked names}, set of interface libraries."""
    folders, links, interfaces = {}, {}, set()
    for folder, text in files:
        text = re.sub(r"#[^\n]*", "", text)
        for command, arguments in COMMAND.findall(text):
            words = arguments.split()
            if not words:
                continue
            name, rest = words[0], words[1:]
            if command == "add_library":
                folders[name] = folder
                if "INTERFACE" in rest:
                    interfaces.add(name)
                links.setdefault(name, set())
            else:
                links.setdefault(name, set()).update(w for w in rest if w not in KEYWORDS)
    return folders, links, interfaces


def levels(folders, links, interfaces):
    level = {name: RULES.LEVELS[folder] for name, folder in folders.items()}
    changed = True
    while changed:  # interface libraries take the level of what they group
        changed = False
        for name in interfaces:
            highest = max([level[t] for t in links.get(name, ()) if t in level], default=level[name])
            if highest > level[name]:
                level[name], changed = highest, True
    return level


def screen_side(name, folders, links, interfaces):
    if name in SHARED_WITH_SCREENS or name not in folders:
        return False
    if name in interfaces:
        return any(screen_side(t, folders, links, interfaces) for t in links.get(name, ()))
    folder = folders[name]
    return RULES.is_screen_side(folder + "/any.h")


def faults(graph):
    folders, links, interfaces = graph
    level = levels(folders, links, interfaces)
    found = []
    for name in sorted(folders):
        for target in sorted(links.get(name, ())):
            if target not in folders:
                continue
            if RULES.is_screen_free(folders[name]) and screen_side(target, folders, links, interfaces):
                if (name, target) not in SCREEN_LINKS_STILL_GRANTED:
                    found.append(f"{name} links {target}: {folders[name]} works without a screen")
            elif level[target] > level[name]:
                found.append(f"{name} links {target}: {folders[name]} may not depend on {folders[target]}")
    found += sorted(f"{name} no longer links {target}: its grant is to go"
                    for name, target in SCREEN_LINKS_STILL_GRANTED
                    if name in links and target not in links[name])
    loop = RULES.cycle({name: sorted(t for t in links.get(name, ()) if t in folders) for name in sorted(folders)})
    if loop:
        found.append("link cycle: " + " -> ".join(loop))
    return found


def check(graph):
    found = faults(graph)
    for fault in found:
        print(fault)
    return 1 if found else 0


def dot(graph):
    folders, links, _ = graph
    print("digraph links {\n  rankdir=BT;\n  node [shape=box];")
    for name in sorted(folders):
        for target in sorted(links.get(name, ())):
            if target in folders:
                print(f'  "{name}" -> "{target}";')
    print("}")
    return 0


if __name__ == "__main__":
    graph = read_graph(build_files())
    sys.exit(check(graph) if sys.argv[1:] == ["--check"] else dot(graph))
