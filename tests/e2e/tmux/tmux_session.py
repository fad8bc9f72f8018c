"""What the end-to-end tests share: the real program in an 80x25 pane of a
tmux server of its own, driven by keys and read back as text or as coloured
cells; the checks and their report; a catalogue record as stored on disk.

Each pane gets its own server (named after its own temporary directory) so
that tests run side by side, under ctest -j, never see each other's screens.
Python 3 standard library only."""

import os
import re
import shutil
import subprocess
import sys
import threading
import time

# ctest's SKIP_RETURN_CODE: no tmux, or the program is not built.
SKIP = 77

ROWS, COLUMNS = 25, 80

# Keys sent by their tmux names; anything else is typed as it stands, so
# that an answer like "Enter" or "Up" could never be typed (none is).
KEY_NAMES = {"Enter", "Escape", "Up", "Down", "Left", "Right", "Space", "DC", "C-c", "F2", "PgDn", "PgUp", "BSpace", "F3"}


class Failure(Exception):
    """A screen that never came: the rest of the session cannot go on."""


def poll(read, predicate, timeout, interval=0.1):
    """read() until predicate(value) holds and return that value; None once
    the timeout has passed.  The screen is drawn by another process, so
    every look at it is a snapshot that may still be changing."""
    deadline = time.monotonic() + timeout
    while True:
        value = read()
        if predicate(value):
            return value
        if time.monotonic() >= deadline:
            return None
        time.sleep(interval)


def program_under_test():
    """The program named on the command line or in $ZOLMIRA_BINARY, as an
    absolute path (the pane starts in another directory); None, after saying
    why, when the test cannot run here and is to be skipped."""
    program = sys.argv[1] if len(sys.argv) > 1 else os.environ.get("ZOLMIRA_BINARY", "")
    if shutil.which("tmux") is None:
        print("tmux missing")
        return None
    if not program or not os.access(program, os.X_OK):
        print("program not built: %r" % program)
        return None
    return os.path.abspath(program)


def run_in_turn(sessions):
    """The exit status of running each session(program, checks) in turn: a
    Failure ends the run, since what follows depends on what went before."""
    program = program_under_test()
    if program is None:
        return SKIP
    checks = Checks()
    try:
        for session in sessions:
            session(program, checks)
    except Failure as failure:
        print(f"FAIL: {failure}")
        return 1
    return 1 if checks.failed else 0


def run_side_by_side(program, sessions, results):
    """The exit status of running each session(program, checks) at the same
    time, each in a thread of its own with its own buffered Checks from
    `results`, whose reports are printed in order afterwards.  A Failure or
    a broken harness fails that session only, never hangs the others."""

    def run(session, checks):
        try:
            session(program, checks)
        except Failure as failure:
            checks.that("the session went through", False, str(failure))
        except Exception as error:  # a broken harness is a failed test, not a hang
            checks.that("no harness error", False, repr(error))

    threads = [threading.Thread(target=run, args=pair) for pair in zip(sessions, results)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    for checks in results:
        print("== " + checks.title)
        for line in checks.lines:
            print(line)
    return 1 if any(c.failed for c in results) else 0


class Checks:
    """Every check reported as "ok: WHAT" or "FAIL: WHAT" plus its detail,
    and the failures counted.  Sessions run side by side keep their lines
    (buffered) and print them afterwards, so that reports never interleave."""

    def __init__(self, title="", buffered=False):
        self.title = title
        self.buffered = buffered
        self.lines = []
        self.failed = 0

    def note(self, line):
        if self.buffered:
            self.lines.append(line)
        else:
            print(line)

    def that(self, what, ok, detail=""):
        self.note(f"ok: {what}" if ok else f"FAIL: {what}" + (f"\n{detail}" if detail else ""))
        if not ok:
            self.failed += 1
        return ok

    def equal(self, what, got, expected):
        return self.that(what, got == expected, f"  got:      {got!r}\n  expected: {expected!r}")


def catalogue_record(status, name, contents, cost):
    """A catalogue record's 47 bytes as the program stores them: the status
    letter, the name in 20, the seven contents in 14 (blank when empty), the
    cost right-aligned in 10, then LF CR.  Fields are the stored text, so a
    test states exactly the bytes it expects or feeds."""
    data = (status + name.ljust(20) + contents.ljust(14) + cost.rjust(10)).encode("cp437") + b"\n\r"
    assert len(data) == 47, data
    return data


SGR = re.compile(r"\x1b\[([0-9;:]*)m")
OTHER_ESCAPE = re.compile(r"\x1b(\[[0-9;:?]*[A-Za-z]|[()][A-Za-z0-9]|.)")


# SGR codes that set a text attribute, and those that clear one (22 both
# bold and faint).
ATTRIBUTE_ON = {1: "bold", 2: "faint", 3: "italic", 4: "underline", 5: "blink", 7: "reverse", 8: "hidden", 9: "strike"}
ATTRIBUTE_OFF = {22: ("bold", "faint"), 23: ("italic",), 24: ("underline",), 25: ("blink",), 27: ("reverse",),
                 28: ("hidden",), 29: ("strike",)}


def parse_cells(captured, attributes=False):
    """The rows of `capture-pane -p -e` as ROWS lists of COLUMNS cells
    (character, foreground, background), with `attributes` a fourth item:
    the frozenset of the cell's text attributes by name ("bold", "reverse",
    ...).  Colours are terminal colour numbers (0-7, 8-15 bright, up to
    255), None for the terminal's default.

    tmux writes only the changes from the cell before, across line ends too,
    and drops the blanks that end a line after their colour codes: so the
    colours carry over from row to row, and the missing blanks wear the
    colours in force where the row stops."""
    fg = bg = None
    styles = set()

    def cell(character):
        return (character, fg, bg, frozenset(styles)) if attributes else (character, fg, bg)

    rows = []
    for line in captured.split("\n")[:ROWS]:
        cells = []
        pos = 0
        while pos < len(line):
            if line[pos] != "\x1b":
                cells.append(cell(line[pos]))
                pos += 1
                continue
            m = SGR.match(line, pos)
            if not m:
                m = OTHER_ESCAPE.match(line, pos)
                pos = m.end() if m else pos + 1
                continue
            codes = [int(x) if x else 0 for x in re.split("[;:]", m.group(1))]
            i = 0
            while i < len(codes):
                code = codes[i]
                if code == 0:
                    fg = bg = None
                    styles.clear()
                elif code in ATTRIBUTE_ON:
                    styles.add(ATTRIBUTE_ON[code])
                elif code in ATTRIBUTE_OFF:
                    styles.difference_update(ATTRIBUTE_OFF[code])
                elif 30 <= code <= 37:
                    fg = code - 30
                elif 90 <= code <= 97:
                    fg = code - 90 + 8
                elif code == 39:
                    fg = None
                elif 40 <= code <= 47:
                    bg = code - 40
                elif 100 <= code <= 107:
                    bg = code - 100 + 8
                elif code == 49:
                    bg = None
                elif code in (38, 48) and i + 2 < len(codes) and codes[i + 1] == 5:
                    if code == 38:
                        fg = codes[i + 2]
                    else:
                        bg = codes[i + 2]
                    i += 2
                i += 1
            pos = m.end()
        cells = cells[:COLUMNS]
        rows.append(cells + [cell(" ")] * (COLUMNS - len(cells)))
    fg = bg = None
    styles.clear()
    rows += [[cell(" ")] * COLUMNS] * (ROWS - len(rows))
    return rows


class Pane:
    """One program in the only pane of a tmux server of its own.  `command`
    is a shell command line run in `work`; the exit status it ends with is
    written to work/status, and the pane then stays open so that its last
    screen can still be read."""

    def __init__(self, work, command, key_pause=0.0):
        self.server = os.path.basename(work)
        self.status = os.path.join(work, "status")
        self.key_pause = key_pause
        shell = (f"env LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=tmux-256color {command}; "
                 f"echo \"exit=$?\" > '{self.status}'; sleep 60")
        started = self.tmux("-f", "/dev/null", "new-session", "-d", "-x", str(COLUMNS), "-y", str(ROWS),
                            "-c", work, shell)
        if started.returncode != 0:
            raise Failure("tmux cannot start: " + started.stderr)

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.close()

    def tmux(self, *args):
        return subprocess.run(["tmux", "-L", self.server, *args], capture_output=True, text=True, check=False)

    def rows(self):
        """Rows 1 to 25 as shown, trailing blanks dropped."""
        text = self.tmux("capture-pane", "-p", "-t", "0").stdout
        return [line.rstrip() for line in (text.split("\n") + [""] * ROWS)[:ROWS]]

    def cells(self, attributes=False):
        """Rows 1 to 25 as parse_cells() reads them."""
        return parse_cells(self.tmux("capture-pane", "-p", "-e", "-t", "0").stdout, attributes)

    def keys(self, *keys):
        """Each key a name from KEY_NAMES or else text typed as it stands;
        key_pause between them for screens that read keys one by one."""
        for key in keys:
            if key in KEY_NAMES:
                self.tmux("send-keys", "-t", "0", key)
            else:
                self.tmux("send-keys", "-t", "0", "-l", key)
            if self.key_pause:
                time.sleep(self.key_pause)

    def exit_status(self, timeout=10.0):
        """"exit=N" once the program has ended, "still running" at the timeout."""
        def written():
            return os.path.exists(self.status) and os.path.getsize(self.status) > 0
        if poll(written, bool, timeout) is None:
            return "still running"
        with open(self.status) as f:
            return f.read().strip()

    def reach_main_screen(self, settle):
        """True once the main screen is shown, past the title (a key ends
        it, the tune may hold it a while); False if the program ends or the
        screen never comes.  `settle`: seconds for the rest of it to arrive."""
        pressed = False
        deadline = time.monotonic() + 40.0
        while time.monotonic() < deadline:
            rows = self.rows()
            if "Z O L M I R A" in rows[3]:
                time.sleep(settle)
                return True
            if os.path.exists(self.status):
                return False
            if not pressed and any(r.strip() for r in rows):
                self.keys("Space")
                pressed = True
            time.sleep(0.2)
        return False

    def close(self):
        # A killed server leaves its socket behind.
        socket = self.tmux("display-message", "-p", "#{socket_path}").stdout.strip()
        self.tmux("kill-server")
        if socket:
            try:
                os.unlink(socket)
            except OSError:
                pass
