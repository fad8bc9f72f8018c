#!/usr/bin/env python3
"""Main-menu entry 3 in the real program, in an 80x25 tmux session.

Each session gets its own directory holding a catalogue file written here
byte by byte, starts the program there, gets past the title to the main
screen, runs the optimisation with targets typed into the targets screen and
reads the screen back, characters and colours.  The sessions run side by
side.

Usage: optimisation_e2e_test.py [PROGRAM]  (default: $ZOLMIRA_BINARY).
Exit 0 when every check holds, 1 otherwise, 77 (skipped) without tmux or
program.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time

SGR = re.compile(r"\x1b\[([0-9;]*)m")

# The foreground colours as the front end shows them in tmux.
GREEN, YELLOW, BRIGHT_WHITE = 32, 93, 97

RULE = "-" * 79
NO_UNITS = "    0    0    0    0    0    0    0"


def record(name, contents, cost, status=b"P"):
    """A catalogue record's 47 bytes, as the catalogue screen stores them."""
    data = status + name.encode("cp437").ljust(20)
    data += b"".join(b"%2d" % c for c in contents)
    data += b"%10.2f" % cost
    data += b"\n\r"
    assert len(data) == 47, "bad test record"
    return data


VACANT = b"V" + b" " * 44 + b"\n\r"


def candidate_row(name, quantity, cost, units):
    return " " + name.ljust(20) + " " + quantity + cost + units


def totals_row(cost, units):
    return " Unità totali apportate/Ha. :   " + cost + "  " + units


def objective_row(units):
    return " Unità        Obiettivo/Ha. :" + " " * 15 + units


def parse_cells(captured):
    """Rows of (character, foreground) from `capture-pane -e`, padded to 80."""
    rows = []
    foreground = 39
    for line in captured.split("\n")[:25]:
        cells = []
        position = 0
        while position < len(line):
            match = SGR.match(line, position)
            if match:
                codes = [int(c) if c else 0 for c in match.group(1).split(";")]
                for code in codes:
                    if code == 0 or code == 39:
                        foreground = 39
                    elif 30 <= code <= 37 or 90 <= code <= 97:
                        foreground = code
                position = match.end()
                continue
            cells.append((line[position], foreground))
            position += 1
        # tmux drops trailing blanks; they carry the colour in force.
        cells += [(" ", foreground)] * (80 - len(cells))
        rows.append(cells)
    rows += [[(" ", 39)] * 80] * (25 - len(rows))
    return rows


class Session:
    """One program run in its own directory and tmux server."""

    def __init__(self, program, records):
        self.directory = tempfile.mkdtemp(prefix="zolmira-optimisation-e2e-")
        with open(os.path.join(self.directory, "ZOLMIRA.REL"), "wb") as f:
            f.write(b"".join(records))
        self.socket = os.path.join(self.directory, "tmux.sock")
        self.status = os.path.join(self.directory, "status")
        command = (
            "env LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=tmux-256color '%s'; echo \"exit=$?\" > '%s'; sleep 60"
            % (program, self.status)
        )
        self.tmux("-f", "/dev/null", "new-session", "-d", "-x", "80", "-y", "25", "-c", self.directory, command)

    def tmux(self, *args):
        return subprocess.run(
            ["tmux", "-S", self.socket] + list(args), capture_output=True, text=True, check=False
        ).stdout

    def rows(self):
        lines = self.tmux("capture-pane", "-p", "-t", "0").split("\n")
        return [line.ljust(80) for line in (lines + [""] * 25)[:25]]

    def cells(self):
        return parse_cells(self.tmux("capture-pane", "-p", "-e", "-t", "0"))

    def keys(self, *names):
        for name in names:
            self.tmux("send-keys", "-t", "0", name)

    def text(self, characters):
        if characters:
            self.tmux("send-keys", "-t", "0", "-l", characters)

    def wait_for(self, row, text, timeout):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if text in self.rows()[row - 1]:
                time.sleep(0.2)  # let the rest of the screen arrive
                return True
            time.sleep(0.1)
        return False

    def reach_main_screen(self):
        """Past the title (a key ends it) to the main screen."""
        deadline = time.monotonic() + 40
        pressed = False
        while time.monotonic() < deadline:
            rows = self.rows()
            if "Z O L M I R A" in rows[3]:
                time.sleep(0.2)
                return True
            if not pressed and "".join(rows).strip():
                self.keys("Space")
                pressed = True
            time.sleep(0.2)
        return False

    def run_optimisation(self, targets, answer="S"):
        """Entry 3, the seven targets (None for Esc), the answer to Confermi."""
        self.keys("Down", "Down", "Enter")
        if not self.wait_for(3, "OTTIMIZZAZIONE", 10):
            return False
        for target in targets:
            if target is None:
                self.keys("Escape")
            else:
                self.text(target)
                self.keys("Enter")
        if answer:
            self.keys(answer)
        return True

    def exit_status(self):
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            if os.path.exists(self.status) and os.path.getsize(self.status) > 0:
                with open(self.status) as f:
                    return f.read().strip()
            time.sleep(0.1)
        return None

    def close(self):
        self.tmux("kill-server")
        shutil.rmtree(self.directory, ignore_errors=True)


class Checks:
    def __init__(self, title):
        self.title = title
        self.lines = []
        self.failed = False

    def check(self, what, ok, detail=""):
        self.lines.append(("ok: " if ok else "FAIL: ") + what + ("" if ok else "\n" + detail))
        if not ok:
            self.failed = True
        return ok

    def row(self, session_rows, number, expected):
        got = session_rows[number - 1]
        self.check("row %d" % number, got == expected.ljust(80), "  got:      %r\n  expected: %r" % (got, expected))

    def colours(self, what, cells, row, first, last, foreground):
        got = {cells[row - 1][c - 1][1] for c in range(first, last + 1)}
        self.check(what, got == {foreground}, "  colours %s, expected %d" % (sorted(got), foreground))

    def screen(self, session_rows):
        self.lines.append("  screen:\n" + "\n".join("  |" + r + "|" for r in session_rows))


def results_screen(checks, session, lines, totals, objective):
    """`lines`: the candidate lines from row 5 on (one text for a single line)."""
    if isinstance(lines, str):
        lines = [lines]
    if not checks.check("results screen", session.wait_for(1, "RISULTATI:", 15)):
        checks.screen(session.rows())
        return
    rows = session.rows()
    checks.row(rows, 1, " " * 34 + "RISULTATI:")
    checks.row(rows, 2, "")
    checks.row(rows, 3, "     Zolmira          Ql. x Ha.   Costo ε.     NP   NM   NL   PM   PL   KC   KS")
    checks.row(rows, 4, RULE)
    for number, line in enumerate(lines, start=5):
        checks.row(rows, number, line)
    rule_row = 5 + len(lines)
    checks.row(rows, rule_row, RULE)
    checks.row(rows, rule_row + 1, totals)
    checks.row(rows, rule_row + 2, objective)
    checks.check("rows below empty", all(not r.strip() for r in rows[rule_row + 2:24]))
    cells = session.cells()
    for r in range(1, 25):
        checks.colours("row %d yellow" % r, cells, r, 1, 80, YELLOW)


def failure_message(checks, session, message, first_column):
    if not checks.check("message", session.wait_for(23, message.strip(), 15)):
        checks.screen(session.rows())
        return
    rows = session.rows()
    checks.row(rows, 2, " " * 32 + "OTTIMIZZAZIONE")
    checks.row(rows, 6, " " * 12 + "Unità da apportare per elemento/Ha.:")
    checks.check("labels one row up", rows[8].startswith(" N  Pronto : ") and rows[16].startswith(" K  Solf.  : "))
    checks.row(rows, 21, " " * 33 + "Confermi ? Si")
    checks.row(rows, 22, "")
    checks.row(rows, 23, message)
    checks.row(rows, 24, "")
    cells = session.cells()
    last_column = len(message)
    checks.colours("message yellow", cells, 23, first_column, last_column, YELLOW)
    checks.colours("left of the message green", cells, 23, 1, first_column - 1, GREEN)
    checks.colours("answer bright white", cells, 21, 45, 46, BRIGHT_WHITE)
    checks.colours("row 24 blanked yellow", cells, 24, 1, 80, YELLOW)


def back_to_main(checks, session, *keys):
    session.keys(*keys)
    checks.check("main screen again", session.wait_for(4, "Z O L M I R A", 10))


def end_program(checks, session):
    session.keys("Escape")
    checks.check("exit status 0", session.exit_status() == "exit=0")


def exact_targets_then_infeasible(program, checks):
    session = Session(program, [VACANT, record("Nitrato", [20, 0, 0, 0, 0, 0, 0], 10000)])
    try:
        if not checks.check("main screen", session.reach_main_screen()):
            checks.screen(session.rows())
            return
        session.run_optimisation(["100", "", "", "", "", "", ""])
        results_screen(
            checks, session,
            candidate_row("Nitrato", "     5.00", "  50,000.00  ", "  100    0    0    0    0    0    0"),
            totals_row(" 50,000.00", "  100    0    0    0    0    0    0"),
            objective_row("  100    0    0    0    0    0    0"))
        # Del is an extended key whose scan code reads as "S": left behind it
        # would answer the next "Confermi ? " by itself.
        back_to_main(checks, session, "DC")
        session.run_optimisation(["", "", "", "", "", "", ""], answer=None)
        asking = session.wait_for(18, " K  Solf.  :    = ", 10)
        time.sleep(0.5)
        checks.check("Confermi waits for its answer", asking and session.rows()[21] == (" " * 33 + "Confermi ?").ljust(80),
                     "  row 22: %r" % session.rows()[21])
        back_to_main(checks, session, "N")
        session.run_optimisation(["", "", "", "100", "", "", ""])
        failure_message(checks, session, "      Soluzione Impossibile !!", 7)
        back_to_main(checks, session, "x")
        end_program(checks, session)
    finally:
        session.close()


def targets_as_minimums(program, checks):
    session = Session(program, [record("Binario NP", [10, 0, 0, 20, 0, 0, 0], 100)])
    try:
        if not checks.check("main screen", session.reach_main_screen()):
            checks.screen(session.rows())
            return
        session.run_optimisation(["100", "", "", "100", "", "", None])
        results_screen(
            checks, session,
            candidate_row("Binario NP", "    10.00", "   1,000.00  ", "  100    0    0  200    0    0    0"),
            totals_row("  1,000.00", "  100    0    0  200    0    0    0"),
            objective_row("  100    0    0  100    0    0    0"))
        back_to_main(checks, session, "Enter")
        end_program(checks, session)
    finally:
        session.close()


def two_fertilisers_exact(program, checks):
    """Urea (46 N quick, 30/q) and ammonium nitrate (13/14 N quick/medium,
    25/q) meeting 100 and 50 exactly: 50/14 q of nitrate brings the N medium,
    (100 - 13 x 50/14)/46 q of urea the rest of the N quick."""
    session = Session(program, [record("Urea", [46, 0, 0, 0, 0, 0, 0], 30),
                                record("Nitrato ammonico", [13, 14, 0, 0, 0, 0, 0], 25)])
    try:
        if not checks.check("main screen", session.reach_main_screen()):
            checks.screen(session.rows())
            return
        session.run_optimisation(["100", "50", "", "", "", "", ""])
        results_screen(
            checks, session,
            [candidate_row("Urea", "     1.16", "      34.94  ", "   54    0    0    0    0    0    0"),
             candidate_row("Nitrato ammonico", "     3.57", "      89.29  ", "   46   50    0    0    0    0    0")],
            totals_row("    124.22", "  100   50    0    0    0    0    0"),
            objective_row("  100   50    0    0    0    0    0"))
        back_to_main(checks, session, "Enter")
        end_program(checks, session)
    finally:
        session.close()


def negative_cost_unreliable(program, checks):
    session = Session(program, [VACANT, VACANT, record("Regalato", [10, 0, 0, 20, 0, 0, 0], -100)])
    try:
        if not checks.check("main screen", session.reach_main_screen()):
            checks.screen(session.rows())
            return
        session.run_optimisation(["100", "", "", "100", "", "", ""])
        failure_message(checks, session, "       Soluzione non attendibile !!", 8)
        back_to_main(checks, session, "Up")
        end_program(checks, session)
    finally:
        session.close()


def main():
    program = sys.argv[1] if len(sys.argv) > 1 else os.environ.get("ZOLMIRA_BINARY", "")
    program = os.path.abspath(program) if program else program
    if shutil.which("tmux") is None:
        print("tmux missing")
        return 77
    if not program or not os.access(program, os.X_OK):
        print("program not built: %r" % program)
        return 77

    scenarios = [exact_targets_then_infeasible, targets_as_minimums, two_fertilisers_exact, negative_cost_unreliable]
    results = [Checks(s.__name__) for s in scenarios]

    def run(scenario, checks):
        try:
            scenario(program, checks)
        except Exception as error:  # a broken harness is a failed test, not a hang
            checks.check("no harness error", False, repr(error))

    threads = [threading.Thread(target=run, args=pair) for pair in zip(scenarios, results)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()

    for checks in results:
        print("== " + checks.title)
        for line in checks.lines:
            print(line)
    return 1 if any(c.failed for c in results) else 0


if __name__ == "__main__":
    sys.exit(main())
