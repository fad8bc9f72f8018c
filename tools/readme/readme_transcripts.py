#!/usr/bin/env python3
"""The README's transcripts of what the program shows, regenerated from the
program itself so that no number in them is ever typed by hand.

A transcript is a fenced block right after a marker line:

    <!-- transcript: screen NAME rows FIRST-LAST -->

the rows of the screen NAME as the pictures tool draws it (see
tools/pictures/), trailing blanks dropped.

  readme_transcripts.py README PICTURES_TOOL CATALOGUE           check: exit 1,
                                                                  showing the
                                                                  difference
  readme_transcripts.py --write README PICTURES_TOOL CATALOGUE   rewrite them
"""
import difflib
import re
import subprocess
import sys

MARKER = re.compile(r"^<!-- transcript: screen (\S+) rows (\d+)-(\d+) -->\n```text\n(.*?)```\n", re.M | re.S)


def screen_rows(tool, catalogue, name, first, last):
    shown = subprocess.run([tool, "--text", catalogue, name], capture_output=True, text=True, check=True).stdout
    rows = shown.split("\n")[:25]
    return "".join(row + "\n" for row in rows[first - 1:last])


def regenerate(readme, tool, catalogue):
    def block(m):
        name, first, last = m.group(1), int(m.group(2)), int(m.group(3))
        header = m.group(0)[:m.start(4) - m.start(0)]
        return header + screen_rows(tool, catalogue, name, first, last) + "```\n"
    return MARKER.sub(block, readme)


def main(argv):
    write = argv[:1] == ["--write"]
    readme_path, tool, catalogue = argv[1:] if write else argv
    with open(readme_path, encoding="utf-8") as f:
        readme = f.read()
    if not MARKER.search(readme):
        print(f"FAIL: {readme_path} has no transcript")
        return 1
    fresh = regenerate(readme, tool, catalogue)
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
