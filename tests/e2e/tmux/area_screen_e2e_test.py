#!/usr/bin/env python3
""""Superficie e sacchi" (F3 on the main screen) in the real program, in an
80x25 tmux session: the hint on the main screen's row 23; the screen before
any answer; the README's maize answer taken to 3.40 ha with the bags of a
ZOLMIRA-SACCHI.csv beside the catalogue (25 kg bags, urea partly in the
store), row by row; Esc in the area field; the main screen after each.

Usage: area_screen_e2e_test.py [PROGRAM]  (default: $ZOLMIRA_BINARY).
Exit 0 when every check holds, 1 otherwise, 77 (skipped) without tmux or
program.
"""

import os
import shlex
import shutil
import sys
import tempfile

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tmux_session import COLUMNS, SKIP, Checks, Pane, catalogue_record, poll, program_under_test  # noqa: E402

MAIZE_CATALOGUE = [
    ("Urea 46", [0, 0, 46, 0, 0, 0, 0], 60), ("Nitrato ammonico 34", [17, 17, 0, 0, 0, 0, 0], 48),
    ("Fosfato biamm. 18-46", [0, 18, 0, 46, 0, 0, 0], 80), ("Perfosfato triplo 46", [0, 0, 0, 46, 0, 0, 0], 58),
    ("Cloruro potassico 60", [0, 0, 0, 0, 0, 60, 0], 50), ("Solfato potassico 50", [0, 0, 0, 0, 0, 0, 50], 85),
    ("Complesso 15-15-15", [6, 9, 0, 15, 0, 0, 15], 62)]
MAIZE_TARGETS = ["50", "100", "100", "100", "", "120", "30"]
RULE = "=" * 79
HINT = " " * 22 + "F2 Vincoli   F3 Superficie e sacchi"


def record(name, contents, cost):
    return catalogue_record("P", name, "".join("%2d" % c for c in contents), "%.2f" % cost)


def line(number, name, quintals, kg, bag, bags, cost):
    return "%3d   %-20s%11s%10s%10s%8s%13s" % (number, name, quintals, kg, bag, bags, cost)


class Session(Pane):
    def __init__(self, program):
        self.directory = tempfile.mkdtemp(prefix="zolmira-area-e2e-")
        with open(os.path.join(self.directory, "ZOLMIRA.REL"), "wb") as f:
            f.write(b"".join(record(*fertiliser) for fertiliser in MAIZE_CATALOGUE))
        with open(os.path.join(self.directory, "ZOLMIRA-SACCHI.csv"), "w") as f:
            f.write("numero;sacco kg;scorta kg\n" + "".join(f"{n};25;{'100' if n == 1 else ''}\n" for n in range(1, 8)))
        super().__init__(self.directory, shlex.quote(program))

    def full_rows(self):
        return [row.ljust(COLUMNS) for row in self.rows()]

    def wait_for(self, row, text, timeout=10):
        return poll(self.full_rows, lambda rows: text in rows[row - 1], timeout) is not None

    def close(self):
        super().close()
        shutil.rmtree(self.directory, ignore_errors=True)


def check_row(checks, rows, number, expected):
    checks.that(f"row {number}: {expected.strip()!r}", rows[number - 1] == expected.ljust(COLUMNS),
                f"  got:      {rows[number - 1]!r}\n  expected: {expected.ljust(COLUMNS)!r}")


def session_through_the_area_screen(program, checks):
    session = Session(program)
    try:
        if not checks.that("main screen", session.reach_main_screen(settle=0.3)):
            return
        check_row(checks, session.full_rows(), 23, HINT)
        session.keys("F3")
        checks.that("F3 before any answer: none computed yet",
                    session.wait_for(12, "Nessuna formula calcolata finora"), "\n".join(session.full_rows()))
        check_row(checks, session.full_rows(), 1, " " * 30 + "SUPERFICIE E SACCHI")
        session.keys("x")
        checks.that("a key: the main screen", session.wait_for(4, "Z O L M I R A"))

        session.keys("Down", "Down", "Enter")
        checks.that("the targets screen", session.wait_for(3, "OTTIMIZZAZIONE"))
        for target in MAIZE_TARGETS:
            if target:
                session.keys(target)
            session.keys("Enter")
        session.keys("S")
        checks.that("the results", session.wait_for(1, "RISULTATI:", 15))
        session.keys("F3")  # any key leaves the results for the main screen, F3 too
        checks.that("any key on the results: the main screen", session.wait_for(4, "Z O L M I R A"))
        session.keys("F3")
        checks.that("F3: the area asked", session.wait_for(3, " Superficie del campo (Ha): "))
        session.keys("3.4", "Enter")
        checks.that("the table", session.wait_for(22, "Stampare ? "), "\n".join(session.full_rows()))
        rows = session.full_rows()
        check_row(checks, rows, 5, "n.p.  Nome Concime          Ql. x Ha.        kg  Sacco kg  Sacchi     Costo ε.")
        check_row(checks, rows, 6, RULE)
        # Urea: 100 kg in the store, 639.13 kg in 26 bags; chloride: 680 kg in 28 bags.
        check_row(checks, rows, 7, line(1, "Urea 46", "2.17", "739.13", "25", "26", "390.00"))
        check_row(checks, rows, 8, line(2, "Nitrato ammonico 34", "3.58", "1,217.39", "25", "49", "588.00"))
        check_row(checks, rows, 9, line(3, "Fosfato biamm. 18-46", "2.17", "739.13", "25", "30", "600.00"))
        check_row(checks, rows, 10, line(5, "Cloruro potassico 60", "2.00", "680.00", "25", "28", "350.00"))
        check_row(checks, rows, 11, line(6, "Solfato potassico 50", "0.60", "204.00", "25", "9", "191.25"))
        check_row(checks, rows, 12, RULE)
        check_row(checks, rows, 13, " Costo degli acquisti ε. :" + "2,119.25".rjust(52))
        check_row(checks, rows, 15, "Sacchi e scorta da ZOLMIRA-SACCHI.csv")
        session.keys("N")
        checks.that("no print: the main screen", session.wait_for(4, "Z O L M I R A"))
        session.keys("F3")
        checks.that("F3 again", session.wait_for(3, " Superficie del campo (Ha): "))
        session.keys("Escape")
        checks.that("Esc in the area: the main screen", session.wait_for(4, "Z O L M I R A"))
        session.keys("Escape")
        checks.that("exit status 0", session.exit_status() == "exit=0")
    finally:
        session.close()


def main():
    program = program_under_test()
    if program is None or shutil.which("tmux") is None:
        return SKIP
    checks = Checks("area screen")
    session_through_the_area_screen(program, checks)
    return 1 if checks.failed else 0


if __name__ == "__main__":
    sys.exit(main())
