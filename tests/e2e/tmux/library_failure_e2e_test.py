#!/usr/bin/env python3
"""Failures inside the LP library under the curses screen, in the real
program in an 80x25 tmux session.

Catalogues of costs of billions beside contents of -9 make the library fail
inside itself, where the program used to stop.  While the optimisation's
answer is explained: the results screen shows the answer "zolmira calcola"
gives for the same targets, with nothing of the library's message on it;
the main screen comes back, a second optimisation shows the same screen.  In
the branch and bound of a question within limits typed on the "Vincoli"
screen: the answer is not vouched for, as the targets screen says of any
such answer, the same the second time.  Each program ends with status 0.

Usage: library_failure_e2e_test.py [PROGRAM]  (default: $ZOLMIRA_BINARY).
Exit 0 when every check holds, 1 otherwise, 77 (skipped) without tmux or
program.
"""

import os
import subprocess
import sys

# The shared harness beside this folder; no bytecode left in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tmux_session import SKIP, catalogue_record, program_under_test, run_side_by_side  # noqa: E402
from optimisation_e2e_test import ScreenChecks, Session, back_to_main, end_program  # noqa: E402
from limits_screen_e2e_test import optimise, type_limits  # noqa: E402

# Seven records as a fuzzer left them, their names made plain.
RECORDS = [catalogue_record("P", "Concime %d" % (k + 1), contents, cost) for k, (contents, cost) in enumerate([
    ("26262626262626", "4294967295"), ("26262626262626", "4294967295"), ("26262626262626", "4294967295"),
    ("2626262626 026", "4294967295"), ("-3-596-799-823", "3486094031"), ("26262626262626", "4294967295"),
    ("  82-815    15", "62.00")])]


# Seven records and five limits whose branch and bound fails inside the library.
WITHIN_LIMITS = [catalogue_record("P", "Concime %d" % (k + 1), contents, cost) for k, (contents, cost) in enumerate([
    ("-9-913262626-9", "60.20"), (" 018 046 0 0 0", "86.58"), (" 011 050 2 0 0", "81.18"),
    ("2626-9 126 0-9", "42949672"), (" 0 012 0 0 0 0", "34860940"), ("-9262626 0 0 0", "34860940"),
    (" 046 0 0 0 0 0", "34860940")])]
LIMITS = ["scarto 8", "dose 6=0.39:", "massimo NP=0", "dose 3=1.14:", "dose-minima 3=2.25"]
NL_75 = {"NP": 0, "NM": 0, "NL": 75, "PM": 0, "PL": 0, "KC": 0, "KS": 0}
UNRELIABLE = "Soluzione non attendibile !!"

# What the library writes on a failure of its own.
LIBRARY_WORDS = ("Assertion", "Error detected", "glp_", "GLPK")


def command_line_rows(program, directory):
    """What "zolmira calcola NP=30 NM=60" writes in the session's folder, as rows."""
    run = subprocess.run([program, "calcola", "NP=30", "NM=60"], cwd=directory, capture_output=True, check=False)
    return run.returncode, run.stdout.decode("utf-8"), run.stderr.decode("utf-8")


def answers_through_the_failure(program, checks):
    session = Session(program, RECORDS)
    try:
        status, output, error = command_line_rows(program, session.directory)
        checks.equal("command line exit status", status, 0)
        checks.equal("command line error stream", error, "")
        checks.that("command line: nothing of the library", not any(word in output for word in LIBRARY_WORDS))
        lines = output.rstrip("\n").split("\n")
        # The answer down to its objective line; a line wider than the screen
        # goes on at the start of the next row, as the program writes it.
        answer = lines[:next((k + 1 for k, line in enumerate(lines) if "Obiettivo/Ha." in line), len(lines))]
        if not checks.that("main screen", session.reach_main_screen(settle=0.2)):
            checks.screen(session.full_rows())
            return
        shown = []
        for attempt in ("first", "second"):
            session.run_optimisation(["30", "60", "", "", "", "", ""])
            if not checks.that(attempt + " results screen", session.wait_for(1, "RISULTATI:", 15)):
                checks.screen(session.full_rows())
                return
            rows = session.full_rows()
            shown.append(rows)
            screen = "".join(rows[:24])
            for line in answer:
                checks.that(attempt + ": shows " + repr(line.strip()[:30]), line in screen)
            checks.that(attempt + ": nothing of the library", not any(word in screen for word in LIBRARY_WORDS))
            back_to_main(checks, session, "Enter")
        checks.that("the second answer as the first", shown[0] == shown[1])
        end_program(checks, session)
    finally:
        session.close()


def limits_through_the_failure(program, checks):
    session = Session(program, WITHIN_LIMITS)
    try:
        if not checks.that("main screen", session.reach_main_screen(settle=0.2)):
            checks.screen(session.full_rows())
            return
        checks.that("the Vincoli screen", type_limits(session, LIMITS))
        session.keys("Escape")
        checks.that("five limits in force", session.wait_for(21, "Vincoli attivi: 5", 10))
        shown = []
        for attempt in ("first", "second"):
            checks.that(attempt + " targets screen", optimise(session, NL_75))
            if not checks.that(attempt + ": not vouched for", session.wait_for(23, UNRELIABLE, 15)):
                checks.screen(session.full_rows())
                return
            rows = session.full_rows()
            shown.append(rows)
            checks.that(attempt + ": nothing of the library",
                        not any(word in "".join(rows) for word in LIBRARY_WORDS))
            back_to_main(checks, session, "Space")
        checks.that("the second screen as the first", shown[0] == shown[1])
        end_program(checks, session)
    finally:
        session.close()


def main():
    program = program_under_test()
    if program is None:
        return SKIP
    scenarios = [answers_through_the_failure, limits_through_the_failure]
    return run_side_by_side(program, scenarios, [ScreenChecks(s.__name__) for s in scenarios])


if __name__ == "__main__":
    sys.exit(main())
