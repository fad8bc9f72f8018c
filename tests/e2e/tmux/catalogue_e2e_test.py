#!/usr/bin/env python3
"""The catalogue screens end to end: the real program in an 80x25 tmux pane
enters, changes, deletes and lists fertilisers, and ZOLMIRA.REL is checked
byte by byte after every save.  A second run, as an ordinary user on a
write-protected catalogue, is told so on the main screen, lists it, and is
told that saving is not allowed until a key is pressed.  A third finds no
catalogue it can open and says so on the main screen.

Usage: catalogue_e2e_test.py [PROGRAM]; PROGRAM defaults to $ZOLMIRA_BINARY.
Exit 0 passed, 1 failed, 77 skipped (no tmux or no program)."""

import os
import shutil
import sys
import tempfile

# The shared harness beside this folder; no bytecode left in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tmux_session import catalogue_record as record, run_in_turn  # noqa: E402
from catalogue_session import (  # noqa: E402
    LoggedPane, answer_fields, ask_number, check_failure_held, file_bytes, reach_main_screen, start_editor, wait_for, wait_for_file,
    wait_for_text)

RULE = "=" * 79
HEADING = "n.p.  Nome Concime           NP   NM   NL   PM   PL   KC   KS   Costo x Ql."

# The catalogue's state on the main screen's row 22, red (1) on white (7).
READ_ONLY_NOTE = "Catalogo in sola lettura: le modifiche non saranno salvate"
FOLDER_NOTE = "Catalogo ZOLMIRA.REL è una cartella: nulla sarà letto né salvato"
NOT_OPENED_NOTE = "Catalogo manca/altro.rel non aperto: nulla sarà letto né salvato"
RED, WHITE = 1, 7


def check_row_22(checks, pane, note):
    """Row 22 of the main screen: `note` centred in red on white, or blank."""
    row = pane.cells()[21]
    text = "".join(cell[0] for cell in row).rstrip()
    if not note:
        checks.equal("row 22 is blank", text, "")
        return
    start = (80 - len(note)) // 2
    checks.equal("row 22 says " + repr(note[:24]), text, " " * start + note)
    checks.equal("the note in red on white", {cell[1:] for cell in row[start:start + len(note)]}, {(RED, WHITE)})
    checks.equal("the rest of row 22 white", {cell[2] for cell in row[:start] + row[start + len(note):]}, {WHITE})


def editing_session(program, checks):
    work = tempfile.mkdtemp(prefix="zolmira-catalogue-e2e-")
    catalogue = os.path.join(work, "ZOLMIRA.REL")
    pane = LoggedPane(work, f"'{program}'")
    try:
        reach_main_screen(pane)
        checks.equal("the catalogue is created empty", file_bytes(catalogue), b"")
        check_row_22(checks, pane, "")
        start_editor(pane)

        # A new entry under number 1.
        ask_number(pane, "1")
        wait_for_text(pane, 5, "Nuovo Inserimento")
        answer_fields(pane, ["Urea", "46", "", "", "", "", "", "", "850"])
        wait_for_text(pane, 21, "Confermi ?")
        pane.keys("s")
        checks.equal("\"Modificato\" is shown", pane.output_contains("Modificato"), True)
        urea = record("P", "Urea", "46" + " " * 12, "850.00")
        checks.equal("record 1 entered", wait_for_file(catalogue, urea), urea)

        # A new entry under number 3: record 2 is left as zero bytes.  The
        # cost is typed with the comma an Italian hand uses for decimals.
        ask_number(pane, "3")
        wait_for_text(pane, 5, "Nuovo Inserimento")
        answer_fields(pane, ["Nitrato ammonico", "13", "13", "", "", "", "", "", "12,5"])
        wait_for_text(pane, 21, "Confermi ?")
        pane.keys("s")
        nitrate = record("P", "Nitrato ammonico", "1313" + " " * 10, "12.50")
        expected = urea + bytes(47) + nitrate
        checks.equal("record 3 entered after a gap of zero bytes", wait_for_file(catalogue, expected), expected)
        # "Modificato" stands for about a second; a key ends it early and
        # is not typed into the next number.  Looked for often, so that the
        # key comes well inside the pause.
        wait_for_text(pane, 23, "Modificato", timeout=0.8, interval=0.02)
        pane.keys("7")
        rows = wait_for(pane, "a fresh number prompt", lambda rows: "n. Concime :" in rows[4] and not rows[6].strip(),
                        timeout=0.8)
        checks.equal("the key that ended the pause is not in the number field", rows[4][20:25], "\u25ba\u25ac  \u25c4")

        # Number 1 changed: its stored line in the band, one content answered.
        ask_number(pane, "1")
        rows = wait_for_text(pane, 5, "Urea")
        checks.equal("the band shows the stored line", rows[4][29:75].rstrip(),
                     " Urea                46" + " " * 12 + "    850.00")
        answer_fields(pane, ["", "", "5", "", "", "", "", "", ""])
        wait_for_text(pane, 22, "Confermi ?")
        pane.keys("s")
        urea5 = record("P", "Urea", "46 5" + " " * 10, "850.00")
        expected = urea5 + bytes(47) + nitrate
        checks.equal("record 1 changed in place", wait_for_file(catalogue, expected), expected)

        # Number 3 deleted: status V, its fields left as they were.
        ask_number(pane, "3")
        wait_for_text(pane, 5, "Nitrato ammonico")
        answer_fields(pane, [""] * 9)
        wait_for_text(pane, 22, "Annullo l' articolo ?")
        pane.keys("s")
        wait_for_text(pane, 24, "Confermi ?")
        pane.keys("s")
        expected = urea5 + bytes(47) + b"V" + nitrate[1:]
        checks.equal("record 3 deleted", wait_for_file(catalogue, expected), expected)

        # Out-of-range numbers are asked again; an empty number leaves.
        ask_number(pane, "101")
        ask_number(pane, "")
        wait_for_text(pane, 4, "Z O L M I R A")

        # The listing on the screen: the present record only.
        pane.keys("s", "Enter")
        wait_for_text(pane, 16, "Stampante")
        pane.keys("Enter")  # "Video"
        rows = wait_for(pane, "the closing rule", lambda rows: rows[5] == RULE)
        checks.equal("listing heading", rows[2], HEADING)
        checks.equal("listing rule", rows[3], RULE)
        checks.equal("listing line", rows[4],
                     "  1   Urea                   46    5    -    -    -    -    -       850.00")
        checks.equal("nothing after the rule", rows[6:24], [""] * 18)
        pane.keys("x")
        wait_for_text(pane, 4, "Z O L M I R A")

        pane.keys("f", "Enter")
        checks.equal("exit status", pane.exit_status(), "exit=0")
        checks.equal("the file after the session", file_bytes(catalogue), expected)
    finally:
        pane.close()
        shutil.rmtree(work, ignore_errors=True)


def read_only_session(program, checks):
    """As an ordinary user on a write-protected catalogue: the listing still
    works and saving says "Permesso negato" in place of "Modificato".  An
    ordinary user runs the program as they are; root, whom permission bits
    do not stop, runs a copy of it as nobody."""
    if os.geteuid() == 0 and shutil.which("setpriv") is None:
        print("skipped: root needs setpriv to run the program as an ordinary user")
        return
    work = tempfile.mkdtemp(prefix="zolmira-catalogue-ro-")
    catalogue = os.path.join(work, "ZOLMIRA.REL")
    stored = record("P", "Urea", "46" + " " * 12, "850.00")
    with open(catalogue, "wb") as f:
        f.write(stored)
    os.chmod(catalogue, 0o444)
    os.chmod(work, 0o755)
    command = f"'{program}'"
    if os.geteuid() == 0:
        copy = os.path.join(work, "zolmira")
        shutil.copy(program, copy)
        os.chmod(copy, 0o755)
        command = f"setpriv --reuid=nobody --regid=nogroup --clear-groups '{copy}'"
    pane = LoggedPane(work, command)
    try:
        reach_main_screen(pane)
        check_row_22(checks, pane, READ_ONLY_NOTE)
        pane.keys("s", "Enter")
        wait_for_text(pane, 16, "Stampante")
        pane.keys("Enter")
        rows = wait_for(pane, "the closing rule", lambda rows: rows[5] == RULE)
        checks.equal("read-only catalogue listed", rows[4][:10], "  1   Urea")
        pane.keys("x")
        wait_for_text(pane, 4, "Z O L M I R A")

        start_editor(pane)
        ask_number(pane, "1")
        wait_for_text(pane, 5, "Urea")
        answer_fields(pane, ["Calce", "", "", "", "", "", "", "", ""])
        wait_for_text(pane, 22, "Confermi ?")
        pane.keys("s")
        # Written on row 24, its line end scrolls it to row 23.
        check_failure_held(checks, pane, 23, 29, "Permesso negato", hold=3.0)
        checks.equal("no \"Modificato\" is shown", pane.output_contains("Modificato", timeout=0.1), False)
        checks.equal("the write-protected file is unchanged", file_bytes(catalogue), stored)
        ask_number(pane, "")
        wait_for_text(pane, 4, "Z O L M I R A")
        pane.keys("f", "Enter")
        checks.equal("exit status (read-only)", pane.exit_status(), "exit=0")
    finally:
        pane.close()
        shutil.rmtree(work, ignore_errors=True)


def unopened_session(program, checks):
    """A directory where the catalogue should be, or a catalogue given on
    the command line that cannot be created: nothing can be read or saved,
    and the main screen says so, naming the file and what it is."""
    for arguments, note in (("", FOLDER_NOTE), (" --catalogo manca/altro.rel", NOT_OPENED_NOTE)):
        work = tempfile.mkdtemp(prefix="zolmira-catalogue-none-")
        os.mkdir(os.path.join(work, "ZOLMIRA.REL"))
        pane = LoggedPane(work, f"'{program}'{arguments}")
        try:
            reach_main_screen(pane)
            check_row_22(checks, pane, note)
            pane.keys("Escape")
            checks.equal("exit status (no catalogue)", pane.exit_status(), "exit=0")
        finally:
            pane.close()
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(run_in_turn([editing_session, read_only_session, unopened_session]))
