#!/usr/bin/env python3
"""The title screen end to end: the real program in an 80x25 tmux pane of a
tmux server of its own.  The six credit lines stand at their rows and
columns in their colours, the yellow figure crawls right along row 13, a key
(an arrow, so an extended key) ends the animation and the screen goes black;
the main screen comes only once the first tune piece has played out (about
3.7 s after the title appeared), with nothing of the key left for its menu.
Esc then ends the program with status 0.  The tune is played on ALSA's null
device, set up in the program's HOME: without a sound device the main screen
does not wait for it.

Usage: title_e2e_test.py PROGRAM.
Exit 0 passed, 1 failed, 77 skipped (no tmux or no program)."""

import os
import shlex
import shutil
import sys
import tempfile
import time

# The shared harness beside this folder; no bytecode left in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tmux_session import Failure, Pane, poll, run_in_turn  # noqa: E402

# Program colours: light magenta, yellow, bright white, white, black.
LIGHT_MAGENTA, YELLOW, BRIGHT_WHITE, WHITE, BLACK = 13, 14, 15, 7, 0

# The credit lines as the title screen writes them: row, column, text.
MAKER_LINES = [
    (5, 32, "Progetto ZOLMIRA"),
    (7, 28, "Zolmira Open Least-cost Mixing In Rural Agronomy"),
    (9, 26, "(Miscele aperte a costo minimo in agronomia rurale)"),
]
CONTACT_LINES = [
    (17, 32, "Autore: il gruppo di sviluppo Zolmira"),
    (19, 22, "Via dell'Esempio 1, 00000 Nessuna Citt\u00e0"),
    (21, 30, "Tel. 000 000000 - Fax 000 000001"),
]
FIGURE_ROW = 13
FRAMES = ("------0'", " --^--0'")
# The figure starts at column step + 20 for steps 1 to 30.
FIRST_FIGURE_COLUMN, LAST_FIGURE_COLUMN = 21, 50

# The first tune piece alone lasts 3.7 s from the moment the title is drawn;
# the main screen waits for it.  Measured from when the title was first
# seen (which is after the program drew it), an earlier main screen is a
# fault beyond doubt.
TUNE_LOWER_BOUND = 3.0
MAIN_SCREEN_WAIT = 30.0
POLL = 0.02


def start_with_sound_device(work, program):
    """The program in a pane, with ALSA's null device as its default device."""
    with open(os.path.join(work, ".asoundrc"), "w") as f:
        f.write("pcm.!default {\n  type null\n}\n")
    return Pane(work, f"env HOME={shlex.quote(work)} {shlex.quote(program)}")


def program_colour(terminal_colour, default):
    """The program's colour number for a terminal colour 0-15: red and blue
    swap places (bit 0 and bit 2), brightness stays bit 3.  The terminal's
    default is `default`; colours beyond 15 are none of the program's (-1)."""
    c = terminal_colour
    if c is None:
        return default
    if c >= 16:
        return -1
    return (c & 8) | ((c & 1) << 2) | (c & 2) | ((c & 4) >> 2)


def screen(pane):
    """Rows 1 to 25, each a list of 80 (character, foreground, background)
    in program colours; the terminal's default colours count as white on
    black."""
    return [[(ch, program_colour(fg, WHITE), program_colour(bg, BLACK)) for ch, fg, bg in row]
            for row in pane.cells()]


def text_at(rows, row, column, length):
    return "".join(c for c, _, _ in rows[row - 1][column - 1:column - 1 + length])


def row_text(rows, row):
    return text_at(rows, row, 1, 80).rstrip()


def dump(rows):
    return "\n".join(f"{n:2}|{row_text(rows, n)}" for n in range(1, 26))


def blank(rows):
    return all(not row_text(rows, n).strip() for n in range(1, 25))


def main_screen_shown(rows):
    return text_at(rows, 4, 34, 13) == "Z O L M I R A"


def figure_at(rows):
    """(column, frame) of the figure on row 13, or None."""
    line = text_at(rows, FIGURE_ROW, 1, 80)
    end = line.find("0'")
    if end < 6:
        return None
    column = end - 6 + 1
    return column, line[column - 1:column - 1 + 8]


def wait_for(pane, what, predicate, timeout):
    rows = poll(lambda: screen(pane), predicate, timeout, POLL)
    if rows is None:
        raise Failure(f"{what}: not seen; the screen was:\n{dump(screen(pane))}")
    return rows


def check_credits(rows, checks):
    for lines, colour in ((MAKER_LINES, LIGHT_MAGENTA), (CONTACT_LINES, BRIGHT_WHITE)):
        for row, column, text in lines:
            checks.that(f"row {row} reads {text!r} from column {column}",
                        row_text(rows, row) == " " * (column - 1) + text, dump(rows))
            cells = rows[row - 1][column - 1:column - 1 + len(text)]
            colours = {(fg, bg) for _, fg, bg in cells}
            checks.that(f"row {row} in colour {colour} on 0", colours == {(colour, BLACK)}, f"colours {colours}")
    used = {row for row, _, _ in MAKER_LINES + CONTACT_LINES} | {FIGURE_ROW}
    others = [n for n in range(1, 25) if n not in used and row_text(rows, n).strip()]
    checks.that("nothing else on the title screen", not others, dump(rows))


def check_figure(rows, checks, seen):
    """Records one sight of the figure; checks its frame and colour."""
    found = figure_at(rows)
    if found is None:
        return
    column, frame = found
    if not seen or seen[-1] != found:
        seen.append(found)
        checks.that(f"figure {frame!r} at column {column} is a frame within columns 21-50",
                    frame in FRAMES and FIRST_FIGURE_COLUMN <= column <= LAST_FIGURE_COLUMN,
                    row_text(rows, FIGURE_ROW))
        rest = text_at(rows, FIGURE_ROW, 1, 80)[:column - 1] + text_at(rows, FIGURE_ROW, column + 8, 80)
        checks.that("nothing else on row 13", not rest.strip(), row_text(rows, FIGURE_ROW))
        cells = [cell for cell in rows[FIGURE_ROW - 1][column - 1:column + 7] if cell[0] != " "]
        colours = {(fg, bg) for _, fg, bg in cells}
        checks.that("the figure is yellow on black", colours == {(YELLOW, BLACK)}, f"colours {colours}")


def title_session(program, checks):
    work = tempfile.mkdtemp(prefix="zolmira-title-e2e-")
    pane = None
    try:
        pane = start_with_sound_device(work, program)
        # The first sight of anything on the screen: the title is drawn by then.
        rows = wait_for(pane, "the title screen", lambda r: not blank(r), 20.0)
        title_seen = time.monotonic()
        rows = wait_for(pane, "all six credit lines",
                        lambda r: all(text in row_text(r, row) for row, _, text in MAKER_LINES + CONTACT_LINES),
                        5.0)
        check_credits(rows, checks)

        # Watch the figure until both frames have been seen and it has moved.
        seen = []
        deadline = time.monotonic() + 10.0
        while True:
            check_figure(rows, checks, seen)
            columns = [column for column, _ in seen]
            frames = {frame for _, frame in seen}
            if len(set(columns)) >= 2 and frames >= set(FRAMES):
                break
            if time.monotonic() >= deadline:
                raise Failure(f"the figure did not move through both frames: {seen}\n{dump(rows)}")
            time.sleep(POLL)
            rows = screen(pane)
        checks.that("the figure only moves right", columns == sorted(columns), f"{seen}")
        checks.that("the figure moves right over time", max(columns) > min(columns), f"{seen}")

        # An extended key ends the animation; the screen is cleared to black.
        pane.keys("Down")
        rows = wait_for(pane, "the cleared screen after the key", blank, 5.0)
        checks.that("no main screen right after the key", not main_screen_shown(rows), dump(rows))
        backgrounds = {bg for row in rows[:24] for _, _, bg in row}
        checks.that("the cleared screen is black", backgrounds == {BLACK}, f"backgrounds {backgrounds}")

        # Until the tune has ended nothing more is drawn; then the main screen.
        deadline = time.monotonic() + MAIN_SCREEN_WAIT
        while not main_screen_shown(rows):
            if not blank(rows):
                raise Failure("something drawn before the main screen:\n" + dump(rows))
            if time.monotonic() >= deadline:
                raise Failure("no main screen within 30 s of the key:\n" + dump(rows))
            time.sleep(POLL)
            rows = screen(pane)
        main_seen = time.monotonic()
        checks.that(f"the main screen waits for the tune ({main_seen - title_seen:.2f} s after the title, "
                    f"at least {TUNE_LOWER_BOUND} s)", main_seen - title_seen >= TUNE_LOWER_BOUND)

        # The key was taken whole.  A leftover Down would be read by the menu
        # at once and shift the highlight by one, so that after a Down and an
        # Up of our own the first entry would never come back.
        first = "Inserimento o Modifica delle caratteristiche dei zolmira"
        second = "Stampa dei dati su Video o su Stampante"
        wait_for(pane, "the first entry highlighted", lambda r: text_at(r, 19, 12, len(first)) == first, 5.0)
        pane.keys("Down")
        wait_for(pane, "the second entry after Down", lambda r: text_at(r, 19, 20, len(second)) == second, 5.0)
        pane.keys("Up")
        wait_for(pane, "the first entry again after Up (nothing of the title's key reached the menu)",
                 lambda r: text_at(r, 19, 12, len(first)) == first, 5.0)
        print("ok: nothing of the title's key reached the main menu")

        pane.keys("Escape")
        checks.that("Esc ends the program with status 0", pane.exit_status(timeout=15.0) == "exit=0")
    finally:
        if pane is not None:
            pane.close()
        shutil.rmtree(work, ignore_errors=True)


def break_during_tune_session(program, checks):
    """Ctrl+C while the main screen waits for the tune ends the program at
    once, not when the tune is over."""
    work = tempfile.mkdtemp(prefix="zolmira-title-e2e-")
    pane = None
    try:
        pane = start_with_sound_device(work, program)
        wait_for(pane, "the title screen", lambda r: not blank(r), 20.0)
        pane.keys("x")
        wait_for(pane, "the cleared screen after the key", blank, 5.0)
        pane.keys("C-c")
        # The first tune piece plays for about 3.7 s; the program must be gone
        # well before it would have ended, and with the catalogue closed.
        status = pane.exit_status(timeout=1.5)
        checks.that(f"Ctrl+C during the tune ends the program at once ({status})", status == "exit=0")
        checks.that("the catalogue was created", os.path.exists(os.path.join(work, "ZOLMIRA.REL")))
    finally:
        if pane is not None:
            pane.close()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(run_in_turn([title_session, break_during_tune_session]))
