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
import shlex
import shutil
import sys
import tempfile
import time

# The shared harness beside this folder; no bytecode left in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tmux_session import (  # noqa: E402
    COLUMNS, SKIP, Checks, Pane, catalogue_record, poll, program_under_test, run_side_by_side)

# The foreground colours as the front end shows them in tmux (terminal
# colour numbers): green, bright yellow, bright white.
GREEN, YELLOW, BRIGHT_WHITE = 2, 11, 15

RULE = "-" * 79
NO_UNITS = "    0    0    0    0    0    0    0"


def record(name, contents, cost, status="P"):
    """A catalogue record with its seven contents and its cost as numbers."""
    return catalogue_record(status, name, "".join("%2d" % c for c in contents), "%.2f" % cost)


VACANT = b"V" + b" " * 44 + b"\n\r"


def candidate_row(name, quantity, cost, units):
    return " " + name.ljust(20) + " " + quantity + cost + units


def totals_row(cost, units):
    return " Unità totali apportate/Ha. :   " + cost + "  " + units


def objective_row(units):
    return " Unità        Obiettivo/Ha. :" + " " * 15 + units


EXACT = " Obiettivi rispettati esattamente."
MINIMUMS = " Obiettivi esatti impossibili: rispettati come minimi."
ENTRY_HEADING = " Per entrare nella miscela:"


def marginal_cost_row(values):
    """The cost of one more unit of each form, under the units columns."""
    return " Costo di un'unità in più   :" + " " * 15 + values


def entry_row(name, cost, threshold):
    return " " + name.ljust(20) + "  ora " + cost + " ε/Ql  conviene sotto " + threshold + " ε/Ql"


def unasked_row(name, cost, label):
    """An unused fertiliser that brings a form asked at 0 in an exact mix."""
    return " " + name.ljust(20) + "  ora " + cost + " ε/Ql  porta " + label + " non richiesto"


def pass_change_row(codes):
    return " Con un'unità in più cambia il passo: " + codes


class Session(Pane):
    """One program run in its own directory, holding the given catalogue
    records, and its own tmux server; the directory goes with it."""

    def __init__(self, program, records):
        self.directory = tempfile.mkdtemp(prefix="zolmira-optimisation-e2e-")
        with open(os.path.join(self.directory, "ZOLMIRA.REL"), "wb") as f:
            f.write(b"".join(records))
        super().__init__(self.directory, shlex.quote(program))

    def full_rows(self):
        """Rows 1 to 25 padded to 80 columns."""
        return [row.ljust(COLUMNS) for row in self.rows()]

    def wait_for(self, row, text, timeout):
        # Padded rows: a text may end in blanks (a field left empty).
        if poll(self.full_rows, lambda rows: text in rows[row - 1], timeout) is None:
            return False
        time.sleep(0.2)  # let the rest of the screen arrive
        return True

    def run_optimisation(self, targets, answer="S"):
        """Entry 3, the seven targets (None for Esc), the answer to Confermi."""
        self.keys("Down", "Down", "Enter")
        if not self.wait_for(3, "OTTIMIZZAZIONE", 10):
            return False
        for target in targets:
            if target is None:
                self.keys("Escape")
            else:
                if target:
                    self.keys(target)
                self.keys("Enter")
        if answer:
            self.keys(answer)
        return True

    def close(self):
        super().close()
        shutil.rmtree(self.directory, ignore_errors=True)


class ScreenChecks(Checks):
    """Checks of whole rows and of colour runs, kept until all scenarios
    are done: they run side by side."""

    def __init__(self, title):
        super().__init__(title, buffered=True)

    def row(self, session_rows, number, expected):
        got = session_rows[number - 1]
        self.that("row %d" % number, got == expected.ljust(COLUMNS),
                  "  got:      %r\n  expected: %r" % (got, expected))

    def colours(self, what, cells, row, first, last, foreground):
        got = {cells[row - 1][c - 1][1] for c in range(first, last + 1)}
        self.that(what, got == {foreground}, "  colours %s, expected %d" % (sorted(got, key=str), foreground))

    def screen(self, session_rows):
        self.note("  screen:\n" + "\n".join("  |" + r + "|" for r in session_rows))


def results_screen(checks, session, lines, totals, objective, explanation):
    """`lines`: the candidate lines from row 5 on (one text for a single line);
    `explanation`: the rows from two below the objective line on."""
    if isinstance(lines, str):
        lines = [lines]
    if not checks.that("results screen", session.wait_for(1, "RISULTATI:", 15)):
        checks.screen(session.full_rows())
        return
    rows = session.full_rows()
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
    checks.row(rows, rule_row + 3, "")
    for number, line in enumerate(explanation, start=rule_row + 4):
        checks.row(rows, number, line)
    checks.that("rows below empty", all(not r.strip() for r in rows[rule_row + 3 + len(explanation):24]))
    cells = session.cells()
    for r in range(1, 25):
        checks.colours("row %d yellow" % r, cells, r, 1, 80, YELLOW)


def failure_message(checks, session, message, first_column, reason):
    if not checks.that("message", session.wait_for(23, message.strip(), 15)):
        checks.screen(session.full_rows())
        return
    rows = session.full_rows()
    checks.row(rows, 2, " " * 32 + "OTTIMIZZAZIONE")
    checks.row(rows, 6, " " * 12 + "Unità da apportare per elemento/Ha.:")
    checks.that("labels one row up", rows[8].startswith(" N  Pronto : ") and rows[16].startswith(" K  Solf.  : "))
    checks.row(rows, 21, " " * 33 + "Confermi ? Si")
    checks.row(rows, 22, "")
    checks.row(rows, 23, message)
    checks.row(rows, 24, " " + reason)
    cells = session.cells()
    last_column = len(message)
    checks.colours("message yellow", cells, 23, first_column, last_column, YELLOW)
    checks.colours("left of the message green", cells, 23, 1, first_column - 1, GREEN)
    checks.colours("answer bright white", cells, 21, 45, 46, BRIGHT_WHITE)
    checks.colours("row 24 blanked yellow", cells, 24, 1, 80, YELLOW)


def back_to_main(checks, session, *keys):
    session.keys(*keys)
    checks.that("main screen again", session.wait_for(4, "Z O L M I R A", 10))


def end_program(checks, session):
    session.keys("Escape")
    checks.that("exit status 0", session.exit_status() == "exit=0")


def exact_targets_then_infeasible(program, checks):
    session = Session(program, [VACANT, record("Nitrato", [20, 0, 0, 0, 0, 0, 0], 10000)])
    try:
        if not checks.that("main screen", session.reach_main_screen(settle=0.2)):
            checks.screen(session.full_rows())
            return
        session.run_optimisation(["100", "", "", "", "", "", ""])
        results_screen(
            checks, session,
            candidate_row("Nitrato", "     5.00", "  50,000.00  ", "  100    0    0    0    0    0    0"),
            totals_row(" 50,000.00", "  100    0    0    0    0    0    0"),
            objective_row("  100    0    0    0    0    0    0"),
            [EXACT, marginal_cost_row("  500 n.d. n.d. n.d. n.d. n.d. n.d.")])
        # Del is an extended key whose scan code reads as "S": left behind it
        # would answer the next "Confermi ? " by itself.
        back_to_main(checks, session, "DC")
        session.run_optimisation(["", "", "", "", "", "", ""], answer=None)
        asking = session.wait_for(18, " K  Solf.  :    = ", 10)
        time.sleep(0.5)
        checks.that("Confermi waits for its answer", asking and session.full_rows()[21] == (" " * 33 + "Confermi ?").ljust(80),
                    "  row 22: %r" % session.full_rows()[21])
        back_to_main(checks, session, "N")
        session.run_optimisation(["", "", "", "100", "", "", ""])
        failure_message(checks, session, "      Soluzione Impossibile !!", 7, "Nessun concime contiene: P Medio")
        back_to_main(checks, session, "x")
        end_program(checks, session)
    finally:
        session.close()


def targets_as_minimums(program, checks):
    session = Session(program, [record("Binario NP", [10, 0, 0, 20, 0, 0, 0], 100)])
    try:
        if not checks.that("main screen", session.reach_main_screen(settle=0.2)):
            checks.screen(session.full_rows())
            return
        session.run_optimisation(["100", "", "", "100", "", "", None])
        results_screen(
            checks, session,
            candidate_row("Binario NP", "    10.00", "   1,000.00  ", "  100    0    0  200    0    0    0"),
            totals_row("  1,000.00", "  100    0    0  200    0    0    0"),
            objective_row("  100    0    0  100    0    0    0"),
            [MINIMUMS, marginal_cost_row(" 10.0 n.d. n.d. 0.00 n.d. n.d. n.d.")])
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
        if not checks.that("main screen", session.reach_main_screen(settle=0.2)):
            checks.screen(session.full_rows())
            return
        session.run_optimisation(["100", "50", "", "", "", "", ""])
        results_screen(
            checks, session,
            [candidate_row("Urea", "     1.16", "      34.94  ", "   54    0    0    0    0    0    0"),
             candidate_row("Nitrato ammonico", "     3.57", "      89.29  ", "   46   50    0    0    0    0    0")],
            totals_row("    124.22", "  100   50    0    0    0    0    0"),
            objective_row("  100   50    0    0    0    0    0"),
            # Urea: 30/46 per unit of N quick; the nitrate's N medium the
            # rest; no other form can be had at all.
            [EXACT, marginal_cost_row(" 0.65 1.18 n.d. n.d. n.d. n.d. n.d.")])
        back_to_main(checks, session, "Enter")
        end_program(checks, session)
    finally:
        session.close()


def negative_cost_unreliable(program, checks):
    session = Session(program, [VACANT, VACANT, record("Regalato", [10, 0, 0, 20, 0, 0, 0], -100)])
    try:
        if not checks.that("main screen", session.reach_main_screen(settle=0.2)):
            checks.screen(session.full_rows())
            return
        session.run_optimisation(["100", "", "", "100", "", "", ""])
        failure_message(checks, session, "       Soluzione non attendibile !!", 8, "Costo negativo: Regalato")
        back_to_main(checks, session, "Up")
        end_program(checks, session)
    finally:
        session.close()


def answer_then_main(program, checks, records, targets, lines, totals, objective, explanation):
    """One optimisation with an answer, its screen read back, then the end."""
    session = Session(program, records)
    try:
        if not checks.that("main screen", session.reach_main_screen(settle=0.2)):
            checks.screen(session.full_rows())
            return
        session.run_optimisation(targets)
        results_screen(checks, session, lines, totals, objective, explanation)
        back_to_main(checks, session, "Enter")
        end_program(checks, session)
    finally:
        session.close()


def exact_with_unused_candidates(program, checks):
    """2 q of nitrate bring the N quick, urea (62/46 a unit) the rest of the
    N medium, the chloride the K chloride; the sulphate stays basic at 0 in
    the K sulphate row, so a unit more there costs 75/50, but the K sulphate
    it brings, asked at 0, keeps it out of every exact mix.  N quick costs
    55/17 - 62/46 a unit; ammonium sulphate's N medium is worth 21 x 62/46."""
    answer_then_main(
        program, checks,
        [record("Urea", [0, 46, 0, 0, 0, 0, 0], 62),
         record("Nitrato ammonico", [17, 17, 0, 0, 0, 0, 0], 55),
         record("Solfato ammonico", [0, 21, 0, 0, 0, 0, 0], 32),
         record("Cloruro potassico", [0, 0, 0, 0, 0, 60, 0], 52),
         record("Solfato potassico", [0, 0, 0, 0, 0, 0, 50], 75)],
        ["34", "80", "", "", "", "60", ""],
        [candidate_row("Urea", "     1.00", "      62.00  ", "    0   46    0    0    0    0    0"),
         candidate_row("Nitrato ammonico", "     2.00", "     110.00  ", "   34   34    0    0    0    0    0"),
         candidate_row("Cloruro potassico", "     1.00", "      52.00  ", "    0    0    0    0    0   60    0")],
        totals_row("    224.00", "   34   80    0    0    0   60    0"),
        objective_row("   34   80    0    0    0   60    0"),
        [EXACT, marginal_cost_row(" 1.89 1.35 n.d. n.d. n.d. 0.87 1.50"), ENTRY_HEADING,
         entry_row("Solfato ammonico", "      32.00", "      28.30"),
         unasked_row("Solfato potassico", "      75.00", "K Solf.")])


def minimums_with_an_unused_candidate(program, checks):
    """2 q of NPK for the P medium bring 12 N quick that no exact mix takes
    back; a unit more of P medium costs (60 - 9 x 62/46 - 15 x 52/60) / 12."""
    answer_then_main(
        program, checks,
        [record("Urea", [0, 46, 0, 0, 0, 0, 0], 62),
         record("Solfato ammonico", [0, 21, 0, 0, 0, 0, 0], 32),
         record("NPK 15-15-15", [6, 9, 0, 12, 3, 15, 0], 60),
         record("Cloruro potassico", [0, 0, 0, 0, 0, 60, 0], 52)],
        ["", "92", "", "24", "", "60", ""],
        [candidate_row("Urea", "     1.61", "      99.74  ", "    0   74    0    0    0    0    0"),
         candidate_row("NPK 15-15-15", "     2.00", "     120.00  ", "   12   18    0   24    6   30    0"),
         candidate_row("Cloruro potassico", "     0.50", "      26.00  ", "    0    0    0    0    0   30    0")],
        totals_row("    245.74", "   12   92    0   24    6   60    0"),
        objective_row("    0   92    0   24    0   60    0"),
        [MINIMUMS, marginal_cost_row(" 0.00 1.35 n.d. 2.91 0.00 0.87 n.d."), ENTRY_HEADING,
         entry_row("Solfato ammonico", "      32.00", "      28.30")])


def example_catalogue_records():
    """The records of the example catalogue shipped with the program, as the
    import writes them."""
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "examples",
                        "catalogo-esempio.csv")
    records = []
    with open(path, encoding="utf-8") as lines:
        next(lines)
        for line in lines:
            cells = line.rstrip("\n").split(";")
            contents = [int(c) if c else 0 for c in cells[2:9]]
            records.append(record(cells[1], contents, float(cells[9].replace(",", "."))))
    return records


def example_catalogue_exact(program, checks):
    """The example catalogue asked for 40 N slow and 60 P medium: urea and
    triple superphosphate meet them exactly.  One more unit of N quick has no
    exact answer (all that brings it brings N medium as well) and costs 2.82
    as minimums; one of P slow has no answer at all.  Every unused fertiliser
    brings a form asked at 0 that nothing takes back."""
    answer_then_main(
        program, checks, example_catalogue_records(),
        ["", "", "40", "60", "", "", ""],
        [candidate_row("Urea 46", "     0.87", "      52.17  ", "    0    0   40    0    0    0    0"),
         candidate_row("Perfosfato triplo 46", "     1.30", "      75.65  ", "    0    0    0   60    0    0    0")],
        totals_row("    127.83", "    0    0   40   60    0    0    0"),
        objective_row("    0    0   40   60    0    0    0"),
        [EXACT, marginal_cost_row(" 2.82 1.22 1.30 1.26 n.d. 0.83 1.70"), pass_change_row("NP"), ENTRY_HEADING,
         unasked_row("Nitrato ammonico 34", "      48.00", "N Pronto"),
         unasked_row("Fosfato biamm. 18-46", "      80.00", "N Medio"),
         unasked_row("Cloruro potassico 60", "      50.00", "K Clor."),
         unasked_row("Solfato potassico 50", "      85.00", "K Solf.")])


def main():
    program = program_under_test()
    if program is None:
        return SKIP

    scenarios = [exact_targets_then_infeasible, targets_as_minimums, two_fertilisers_exact, negative_cost_unreliable,
                 exact_with_unused_candidates, minimums_with_an_unused_candidate, example_catalogue_exact]
    results = [ScreenChecks(s.__name__) for s in scenarios]

    return run_side_by_side(program, scenarios, results)


if __name__ == "__main__":
    sys.exit(main())
