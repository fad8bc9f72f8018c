#!/usr/bin/env python3
"""The README's transcripts of what the program shows, regenerated from the
program itself so that no number in them is ever typed by hand.

A transcript is a fenced block right after a marker line, one of

    <!-- transcript: screen NAME rows FIRST-LAST -->
    <!-- transcript: command zolmira ARGUMENTS... -->

The first holds the rows of the screen NAME as the pictures tool draws it
(tools/pictures/), trailing blanks dropped.  The second holds "$ zolmira
ARGUMENTS" and what the program prints for it (its standard output, then
its messages), run with the example catalogue imported (`zolmira importa
CATALOGUE`) into a catalogue of its own,
in the README's folder (so that `examples/...` names the example files).

  readme_transcripts.py [--write] README PICTURES_TOOL CATALOGUE [PROGRAM]

checks (exit 1, showing the difference) or, with --write, rewrites them.
"""
import difflib
import os
import re
import shlex
import subprocess
import sys
import tempfile

MARKER = re.compile(r"^(<!-- transcript: (screen|command) (.*?) -->\n```text\n)(.*?)```\n", re.M | re.S)
SCREEN = re.compile(r"(\S+) rows (\d+)-(\d+)$")


class Sources:
    """Where transcripts come from: the pictures tool, and the program with
    the example catalogue imported once into a folder of its own."""

    def __init__(self, tool, catalogue, program, folder, top):
        self.tool, self.catalogue, self.program, self.top = tool, catalogue, program, top
        self.catalogue_file = os.path.join(folder, "ZOLMIRA.REL")
        self.imported = False

    def screen(self, what):
        name, first, last = SCREEN.match(what).groups()
        shown = subprocess.run([self.tool, "--text", self.catalogue, name], capture_output=True, text=True,
                               check=True).stdout
        return "".join(row + "\n" for row in shown.split("\n")[:25][int(first) - 1:int(last)])

    def command(self, what):
        words = shlex.split(what)
        if not self.program or words[0] != "zolmira":
            raise SystemExit(f"no program to run for: {what}")
        if not self.imported:
            subprocess.run([self.program, "--catalogo", self.catalogue_file, "importa", self.catalogue], check=True,
                           capture_output=True)
            self.imported = True
        ran = subprocess.run([self.program, "--catalogo", self.catalogue_file, *words[1:]], capture_output=True,
                             text=True, check=False, cwd=self.top)
        return f"$ {what}\n" + ran.stdout + ran.stderr


def regenerate(readme, sources):
    def block(m):
        made = sources.screen(m.group(3)) if m.group(2) == "screen" else sources.command(m.group(3))
        return m.group(1) + made + "```\n"
    return MARKER.sub(block, readme)


def main(argv):
    write = argv[:1] == ["--write"]
    readme_path, tool, catalogue, *program = argv[1:] if write else argv
    with open(readme_path, encoding="utf-8") as f:
        readme = f.read()
    if not MARKER.search(readme):
        print(f"FAIL: {readme_path} has no transcript")
        return 1
    with tempfile.TemporaryDirectory(prefix="zolmira-readme-") as folder:
        fresh = regenerate(readme, Sources(tool, catalogue, program[0] if program else None, folder,
                                           os.path.dirname(os.path.abspath(readme_path))))
    if write:
        with open(readme_path, "w", encoding="utf-8") as f:
            f.write(fresh)
        return 0
    if fresh != readme:
        sys.stdout.writelines(difflib.unified_diff(readme.splitlines(True), fresh.splitlines(True),
                                                   readme_path, "what the program shows now"))
        print("FAIL: the README's transcripts differ from what the program shows: run make pictures")
        return 1
    print(f"ok: {len(MARKER.findall(readme))} transcripts are what the program shows")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
