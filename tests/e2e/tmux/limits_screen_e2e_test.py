#!/usr/bin/env python3
"""The "Vincoli" screen in the real program, in an 80x25 tmux session, read
back whole, cell by cell: character, colours and text attributes of all
2,000 cells against screens stated here on their own.

A user imports the example catalogue, opens "Vincoli" with F2, types two
limits (the phosphate's dose at most 2 Ql, N quick at most 60 units) and
goes back; row 21 of the main screen counts them.  The maize question then
answers within them: its results screen is worked out apart from the
program (independent_answers: each linear programme solved by coinor-cbc,
the rows laid out as the results screen lays them).  Then the limits give
way to one that conflicts with the targets: the targets screen, scrolled up
by its failure message, with the conflict on row 24.  The same with a
mixed-integer pair of limits (at most 4 fertilisers).  Then the screen as a
user tries it (bad and long input, Backspace, keys it does not take, a
terminal too small, a limit left on a fertiliser deleted meanwhile), and a
catalogue of 100 fertilisers a page at a time.

Usage: limits_screen_e2e_test.py [PROGRAM]  (default: $ZOLMIRA_BINARY).
Exit 0 when every check holds, 1 otherwise, 77 (skipped) without tmux, cbc
or program."""

import os
import shlex
import shutil
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import independent_answers  # noqa: E402
from independent_answers import Fertiliser, Limits, results_rows  # noqa: E402
from tmux_session import COLUMNS, ROWS, SKIP, Checks, Pane, poll, program_under_test  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
EXAMPLE = os.path.join(HERE, "..", "..", "..", "examples", "catalogo-esempio.csv")
MAIZE = {"NP": 50, "NM": 100, "NL": 100, "PM": 100, "PL": 0, "KC": 120, "KS": 30}

# The program's colours (0-15 as the console numbers them: 1 blue, 4 red,
# 6 brown, 14 yellow) as the terminal's colour numbers (1 red, 4 blue).
TERMINAL_COLOUR = [0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15]
GREEN, WHITE, YELLOW, BRIGHT_WHITE, BLACK = 2, 7, 14, 15, 0


def example_catalogue():
    with open(EXAMPLE, encoding="utf-8") as lines:
        next(lines)
        cells = [line.rstrip("\n").split(";") for line in lines]
    return [Fertiliser(int(c[0]), c[1], [int(x) if x else 0 for x in c[2:9]], float(c[9].replace(",", ".")))
            for c in cells]


class Screen:
    """An expected screen: 25 rows of 80 cells, each a character in a
    foreground and background of the program's colours, no attributes."""

    def __init__(self, foreground, background):
        self.rows = [[(" ", foreground, background) for _ in range(COLUMNS)] for _ in range(ROWS)]

    def put(self, row, column, text, foreground, background=BLACK):
        for offset, character in enumerate(text):
            self.rows[row - 1][column - 1 + offset] = (character, foreground, background)

    def blank_rows(self, first, last, foreground, background=BLACK):
        for row in range(first, last + 1):
            self.put(row, 1, " " * COLUMNS, foreground, background)

    def scroll_up(self, foreground, background=BLACK):
        """A line end on row 24: rows 1-24 up by one, row 24 blanked in the colour in force."""
        self.rows[0:24] = self.rows[1:24] + [[(" ", foreground, background)] * COLUMNS]

    def as_terminal(self):
        return [[(c, TERMINAL_COLOUR[f], b, frozenset()) for c, f, b in row] for row in self.rows]


def compare_screens(checks, what, got, expected):
    """One check for the whole screen; the first differing cells and both
    screens as text when they differ."""
    wrong = [(r + 1, c + 1, got[r][c], expected[r][c])
             for r in range(ROWS) for c in range(COLUMNS) if got[r][c] != expected[r][c]]
    detail = "\n".join(f"  row {r} column {c}: got {g!r}, expected {e!r}" for r, c, g, e in wrong[:12])
    detail += "\n  screen:\n" + "\n".join("  |" + "".join(cell[0] for cell in row) + "|" for row in got)
    detail += "\n  expected:\n" + "\n".join("  |" + "".join(cell[0] for cell in row) + "|" for row in expected)
    checks.that(f"{what}: all {ROWS * COLUMNS} cells ({len(wrong)} differ)", not wrong, detail)


def settled_cells(pane, row, text, timeout=15):
    """The cells once `text` stands on `row` and the screen has stopped changing."""
    if poll(pane.rows, lambda rows: text in rows[row - 1], timeout) is None:
        return None
    last = None
    while True:
        time.sleep(0.3)
        cells = pane.cells(attributes=True)
        if cells == last:
            return cells
        last = cells


def with_blank_row_25(screen):
    """Row 25: nothing of the program writes it; it keeps the console's first colour, 7 on 0."""
    screen.put(25, 1, " " * COLUMNS, WHITE)
    return screen


# Code page 437's 22, the mark of the cursor where the console's own is hidden.
CURSOR_MARK = "\u25ac"


def limits_screen(limit_lines, catalogue):
    """The Vincoli screen, yellow on black: its title, the limits in force
    numbered on the left (40 columns), the catalogue by number and name from
    column 42, the commands it takes, the line typed on row 23 with the
    cursor's mark after it, row 24 for what was refused."""
    screen = with_blank_row_25(Screen(YELLOW, BLACK))
    screen.put(1, 36, "VINCOLI:", YELLOW)
    screen.put(3, 1, " Vincoli in vigore:", YELLOW)
    screen.put(3, 42, "Concimi del catalogo:", YELLOW)
    for i, line in enumerate(limit_lines):
        assert len(line) <= 40, line
        screen.put(4 + i, 1, line, YELLOW)
    for i, f in enumerate(catalogue):
        screen.put(4 + i, 42, "%3d %s" % (f.number, f.name), YELLOW)
    screen.put(19, 1, " Comandi: dose N=MIN:MAX, escludi N[,N...], massimo FORMA=UNITA, scarto P,", YELLOW)
    screen.put(20, 1, "          dose-minima [N=]Q, max-concimi K, togli N, togli tutti", YELLOW)
    screen.put(21, 1, " Forme: NP NM NL (N Pronto, Medio, Lento), PM PL (P Medio, Lento), KC KS", YELLOW)
    screen.put(22, 1, " Invio a vuoto o Esc: menu principale", YELLOW)
    screen.put(23, 1, " Vincolo: " + CURSOR_MARK, YELLOW)
    return screen


def results_screen(rows):
    """The results screen: every row in yellow on black."""
    screen = with_blank_row_25(Screen(YELLOW, BLACK))
    for number, text in enumerate(rows, start=1):
        screen.put(number, 1, text, YELLOW)
    return screen


TARGET_ROWS = [(10, " N  Pronto : ", "NP"), (11, " N  Medio  : ", "NM"), (12, " N  Lento  : ", "NL"),
               (14, " P  Medio  : ", "PM"), (15, " P  Lento  : ", "PL"), (17, " K  Clor.  : ", "KC"),
               (18, " K  Solf.  : ", "KS")]


def failure_screen(targets, message, message_column, reason):
    """The targets screen in green on black with each answer in bright white
    (a blank, the number right-aligned in 3, a blank; "=" in the last
    place when left empty) and "Si" after "Confermi ? "; then, in yellow,
    a line end, the message from its column on row 24 and a line end that
    scrolls rows 1-24 up by one; the reason on row 24."""
    screen = with_blank_row_25(Screen(GREEN, BLACK))
    screen.put(3, 33, "OTTIMIZZAZIONE", GREEN)
    screen.put(7, 13, "Unità da apportare per elemento/Ha.:", GREEN)
    for row, label, form in TARGET_ROWS:
        screen.put(row, 1, label, GREEN)
        screen.put(row, 14, " %3d " % targets[form] if targets[form] else "   = ", BRIGHT_WHITE)
    screen.put(22, 34, "Confermi ? ", GREEN)
    screen.put(22, 45, "Si", BRIGHT_WHITE)
    screen.put(24, message_column, message, YELLOW)
    screen.scroll_up(YELLOW)
    screen.put(24, 1, reason, YELLOW)
    return screen


def cbc_present():
    try:
        return subprocess.run(["cbc", "-quit"], capture_output=True, timeout=30).returncode == 0
    except OSError:
        return False


def optimise(pane, targets):
    pane.keys("Down", "Down", "Enter")
    if poll(pane.rows, lambda rows: "OTTIMIZZAZIONE" in rows[2], 10) is None:
        return False
    for _, _, form in TARGET_ROWS:
        if targets[form]:
            pane.keys(str(targets[form]))
        pane.keys("Enter")
    pane.keys("S")
    return True


def type_limits(pane, commands):
    pane.keys("F2")
    if poll(pane.rows, lambda rows: "VINCOLI:" in rows[0], 10) is None:
        return False
    for command in commands:
        pane.keys(command, "Enter")
    return True


def session_within_two_limits(program, work, checks):
    catalogue = example_catalogue()
    limits = Limits([("dose-max", 3, 2.0), ("massimo", "NP", 60.0)])
    with Pane(work, shlex.quote(program)) as pane:
        if not checks.that("the main screen", pane.reach_main_screen(0.5)):
            return
        if not checks.that("F2: the Vincoli screen", type_limits(pane, ["dose 3=:2", "massimo NP=60"])):
            return
        got = settled_cells(pane, 5, "N Pronto max 60")
        # The phosphate's name loses its last word so that its dose and unit fit the 40 columns.
        expected = limits_screen(["  1. Dose max Fosfato biamm. 2.00 Ql", "  2. N Pronto max 60"], catalogue)
        compare_screens(checks, "the Vincoli screen with two limits typed", got, expected.as_terminal())
        pane.keys("dose 99=1:", "Enter")
        got = settled_cells(pane, 24, "99")
        # Refused: the text stays for mending, the reason below it.
        expected.put(23, 11, "dose 99=1:" + CURSOR_MARK, YELLOW)
        expected.put(24, 2, "il concime 99 non è nel catalogo", YELLOW)
        compare_screens(checks, "a fertiliser not in the catalogue refused on row 24", got, expected.as_terminal())

        pane.keys("Escape")
        got = settled_cells(pane, 21, "Vincoli attivi: 2")
        # Centred: from column (80 - 17) / 2 + 1, as the main screen centres its rows.
        checks.equal("main screen row 21: the count, centred, black on white", got and got[20],
                     [(c, BLACK, WHITE, frozenset()) for c in (" " * 31 + "Vincoli attivi: 2").ljust(COLUMNS)])

        if not checks.that("the targets screen", optimise(pane, MAIZE)):
            return
        got = settled_cells(pane, 1, "RISULTATI:")
        expected = results_screen(results_rows(catalogue, MAIZE, limits))
        compare_screens(checks, "the results within the two limits", got, expected.as_terminal())

        pane.keys("Space")
        if poll(pane.rows, lambda rows: "Z O L M I R A" in rows[3], 10) is None:
            checks.that("back on the main screen", False)
            return
        type_limits(pane, ["togli tutti", "dose 1=:1"])
        pane.keys("Escape")
        if poll(pane.rows, lambda rows: "Vincoli attivi: 1" in rows[20], 10) is None:
            checks.that("one limit in force", False, "\n".join(pane.rows()))
            return
        optimise(pane, MAIZE)
        got = settled_cells(pane, 23, "Soluzione Impossibile !!")
        # Urea is the only fertiliser with N slow: 100 units of it take 100/46 Ql.
        expected = failure_screen(MAIZE, "Soluzione Impossibile !!", 7,
                                  " Vincoli incompatibili: Dose max Urea 46 1.00 Ql")
        compare_screens(checks, "the conflict on row 24", got, expected.as_terminal())
        pane.keys("Space")
        pane.keys("Escape")
        checks.equal("the program ends with 0", pane.exit_status(), "exit=0")


def refused(catalogue, reason):
    """The screen with no limits, nothing typed, and `reason` on row 24."""
    screen = limits_screen([], catalogue)
    screen.put(24, 2, reason, YELLOW)
    return screen.as_terminal()


def mixed_integer_session(program, work, checks):
    """At most 4 fertilisers and the nitrate at most 2 Ql: a mixed-integer
    question, its entry prices found by answering again at trial prices."""
    catalogue = example_catalogue()
    limits = Limits([("max-concimi", None, 4.0), ("dose-max", 2, 2.0)])
    with Pane(work, shlex.quote(program)) as pane:
        if not checks.that("mixed-integer: the main screen", pane.reach_main_screen(0.5)):
            return
        type_limits(pane, ["max-concimi 4", "dose 2=:2"])
        got = settled_cells(pane, 5, "2.00 Ql")
        expected = limits_screen(["  1. Al più 4 concimi", "  2. Dose max Nitrato ammonico 2.00 Ql"], catalogue)
        compare_screens(checks, "the Vincoli screen with a mixed-integer limit", got, expected.as_terminal())
        pane.keys("Escape")
        poll(pane.rows, lambda rows: "Vincoli attivi: 2" in rows[20], 10)
        optimise(pane, MAIZE)
        got = settled_cells(pane, 1, "RISULTATI:")
        expected = results_screen(results_rows(catalogue, MAIZE, limits))
        compare_screens(checks, "the mixed-integer results within the two limits", got, expected.as_terminal())
        pane.keys("Space", "Escape")
        checks.equal("mixed-integer: the program ends with 0", pane.exit_status(), "exit=0")


def rows_of(cells):
    return ["".join(cell[0] for cell in row) for row in cells]


def delete_fertiliser(pane, number):
    """"Ins. / Mod.": the number, every field left as it is, then yes to
    "Annullo l' articolo ? " and to "Confermi ? "; back to the main screen."""
    pane.keys("Enter")
    poll(pane.rows, lambda rows: "n. Concime :" in rows[4], 10)
    pane.keys(str(number), "Enter")
    poll(pane.rows, lambda rows: rows[7].startswith(" NOME"), 10)
    for _ in range(9):
        pane.keys("Enter")
        time.sleep(0.1)
    poll(pane.rows, lambda rows: "Annullo l' articolo ?" in rows[21], 10)
    pane.keys("S")
    poll(pane.rows, lambda rows: "Confermi ?" in rows[23], 10)
    pane.keys("S")
    poll(pane.rows, lambda rows: "n. Concime :" in rows[4] and not rows[7].strip(), 10)
    pane.keys("Escape")
    return poll(pane.rows, lambda rows: "Z O L M I R A" in rows[3], 10) is not None


def walk_through_the_screen(program, work, checks):
    """The screen as a user tries it: a bad value, a line longer than the
    screen takes, Backspace, "togli" of a limit that is not there, PgUp and
    PgDn with one page only, F2 again, a terminal made too small and then
    big again, and a limit left on a fertiliser deleted meanwhile."""
    catalogue = example_catalogue()
    with Pane(work, shlex.quote(program)) as pane:
        if not checks.that("walk: the main screen", pane.reach_main_screen(0.5)):
            return
        pane.keys("F2")
        empty = settled_cells(pane, 1, "VINCOLI:")
        compare_screens(checks, "walk: no limits yet", empty, limits_screen([], catalogue).as_terminal())

        pane.keys("dose 3=abc:", "Enter")
        got = settled_cells(pane, 24, "numero")
        checks.equal("a bad value: refused on row 24, the text kept",
                     rows_of(got)[22:24], [(" Vincolo: dose 3=abc:" + CURSOR_MARK).ljust(COLUMNS),
                                           " la dose minima non è un numero".ljust(COLUMNS)])
        pane.keys(*["BSpace"] * 11)
        got = settled_cells(pane, 23, " Vincolo: " + CURSOR_MARK)
        compare_screens(checks, "Backspace to the start: the screen as it opened, the reason kept till a key is typed",
                        got, refused(catalogue, "la dose minima non è un numero"))

        pane.keys("togli " + "9" * 70)
        got = settled_cells(pane, 23, "togli 9")
        checks.equal("a long line: 60 characters taken", rows_of(got)[22],
                     (" Vincolo: togli " + "9" * 54 + CURSOR_MARK).ljust(COLUMNS))
        pane.keys(*["BSpace"] * 60, "togli 5", "Enter")
        got = settled_cells(pane, 24, "togli vuole")
        checks.equal("togli of a limit that is not there: refused", rows_of(got)[23],
                     " togli vuole il numero di un vincolo o tutti".ljust(COLUMNS))
        pane.keys(*["BSpace"] * 7)
        settled_cells(pane, 23, " Vincolo: " + CURSOR_MARK)
        pane.keys("PgDn", "PgUp", "PgUp", "F2", "Up", "Down")
        time.sleep(0.5)
        before = refused(catalogue, "togli vuole il numero di un vincolo o tutti")
        compare_screens(checks, "PgUp, PgDn, F2 again, Up, Down with one page: nothing moves",
                        pane.cells(attributes=True), before)

        pane.tmux("resize-window", "-t", "0", "-x", "60", "-y", "20")
        small = poll(pane.rows, lambda rows: "troppo piccolo" in rows[0], 10)
        checks.that("a terminal too small: said", small is not None, "\n".join(pane.rows()))
        pane.tmux("resize-window", "-t", "0", "-x", str(COLUMNS), "-y", str(ROWS))
        got = settled_cells(pane, 1, "VINCOLI:")
        compare_screens(checks, "80x25 again: the same screen", got, before)

        pane.keys("escludi 4", "Enter", "Escape")
        if not checks.that("one limit in force", poll(pane.rows, lambda r: "Vincoli attivi: 1" in r[20], 10)):
            return
        checks.that("the fertiliser deleted", delete_fertiliser(pane, 4), "\n".join(pane.rows()))
        checks.that("row 21 still counts the limit", "Vincoli attivi: 1" in pane.rows()[20])
        pane.keys("F2")
        got = settled_cells(pane, 1, "VINCOLI:")
        left = [f for f in catalogue if f.number != 4]
        expected = limits_screen(["  1. Escluso n. 4"], left)
        expected.put(24, 2, "Il vincolo 1 è su un numero senza concime: non conta", YELLOW)
        compare_screens(checks, "the limit on the deleted fertiliser: kept by number, said to count for nothing",
                        got, expected.as_terminal())
        pane.keys("Escape")
        poll(pane.rows, lambda rows: "Z O L M I R A" in rows[3], 10)
        optimise(pane, MAIZE)
        got = settled_cells(pane, 1, "RISULTATI:")
        expected = results_screen(results_rows(left, MAIZE, Limits([])))
        compare_screens(checks, "the least-cost run: as without the limit", got, expected.as_terminal())
        pane.keys("Space", "Escape")
        checks.equal("walk: the program ends with 0", pane.exit_status(), "exit=0")


def hundred_fertilisers():
    """A full catalogue: each of the 100 numbers a fertiliser of one form."""
    return [Fertiliser(n, f"Concime {n:3d}", [10 + n % 40 if i == n % 7 else 0 for i in range(7)], 20.0 + n)
            for n in range(1, 101)]


def a_full_catalogue(program, work, checks):
    """100 fertilisers: PgDn to the last page and no further, PgUp back to
    the first, and the screen with a page of limits and more."""
    catalogue = hundred_fertilisers()
    with Pane(work, shlex.quote(program)) as pane:
        if not checks.that("100: the main screen", pane.reach_main_screen(0.5)):
            return
        pane.keys("F2")
        settled_cells(pane, 1, "VINCOLI:")
        pane.keys(*["PgDn"] * 9)
        got = settled_cells(pane, 4, "Concime  99")
        expected = limits_screen([], catalogue[98:])
        expected.put(18, 42, "PgUp, PgDn: le altre pagine", YELLOW)
        compare_screens(checks, "100: the last page, reached and not passed", got, expected.as_terminal())
        pane.keys(*["PgUp"] * 9)
        pane.keys("escludi " + ",".join(str(n) for n in range(1, 16)), "Enter")
        got = settled_cells(pane, 18, "15 vincoli")
        expected = limits_screen([f"{n:3d}. Escluso Concime {n:3d}" for n in range(1, 15)], catalogue[:14])
        expected.put(18, 1, " Su, Giù: le altre pagine (15 vincoli)", YELLOW)
        expected.put(18, 42, "PgUp, PgDn: le altre pagine", YELLOW)
        compare_screens(checks, "100: the first page, and a page of limits with one more", got, expected.as_terminal())
        pane.keys("Escape", "Escape")
        checks.equal("100: the program ends with 0", pane.exit_status(), "exit=0")


def catalogue_csv(fertilisers):
    lines = ["numero;nome;N pronto;N medio;N lento;P medio;P lento;K clor.;K solf.;costo"]
    for f in fertilisers:
        lines.append(f"{f.number};{f.name};" + ";".join(str(c) if c else "" for c in f.contents) + f";{f.cost:.2f}")
    return "\n".join(lines) + "\n"


def main():
    program = program_under_test()
    if program is None:
        return SKIP
    if not cbc_present():
        print("cbc missing")
        return SKIP
    checks = Checks()
    sessions = [(session_within_two_limits, example_catalogue()), (mixed_integer_session, example_catalogue()),
                (walk_through_the_screen, example_catalogue()), (a_full_catalogue, hundred_fertilisers())]
    for session, fertilisers in sessions:
        # Each session in a folder of its own, its catalogue imported there.
        with tempfile.TemporaryDirectory() as work:
            with open(os.path.join(work, "catalogo.csv"), "w", encoding="utf-8") as f:
                f.write(catalogue_csv(fertilisers))
            imported = subprocess.run([program, "importa", "catalogo.csv"], cwd=work, capture_output=True, timeout=60)
            if checks.that(f"{session.__name__}: the catalogue imported", imported.returncode == 0, imported.stderr.decode()):
                session(program, work, checks)
    print(f"{independent_answers.solves} programmes solved by cbc for the expected screens")
    return 1 if checks.failed else 0


if __name__ == "__main__":
    sys.exit(main())
