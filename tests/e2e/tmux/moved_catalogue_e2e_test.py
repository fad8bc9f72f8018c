#!/usr/bin/env python3
"""A catalogue replaced under the running program, end to end: the real
program in tmux opens a catalogue whose lock another process took during
the title, so it reads it only; an import then renames a new catalogue over it.  At its next
screen the program is on the new file: the listing shows the new rows, the
row-22 note follows (gone once the lock is taken, kept while another still
holds it), and a save goes to the new file.

Usage: moved_catalogue_e2e_test.py [PROGRAM]; PROGRAM defaults to
$ZOLMIRA_BINARY.  Exit 0 passed, 1 failed, 77 skipped (no tmux or no program)."""

import os
import shutil
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tmux_session import catalogue_record as record, run_in_turn  # noqa: E402
from catalogue_session import (  # noqa: E402
    LoggedPane, answer_fields, ask_number, file_bytes, reach_main_screen, start_editor, wait_for, wait_for_file,
    wait_for_text)

RULE = "=" * 79
READ_ONLY_NOTE = "Catalogo in sola lettura: le modifiche non saranno salvate"
HEADER = "numero;nome;N pronto;N medio;N lento;P medio;P lento;K clor.;K solf.;costo"
OLD = record("P", "Urea", "46", "850.00")

# Holds the lock of the file its argument names until told to let go
# (a line on stdin), then, on a second line, takes the lock of the file the
# name has come to name and holds it until killed.
HOLDER = r"""
import fcntl, sys
f = open(sys.argv[1], "rb")
fcntl.flock(f, fcntl.LOCK_EX)
print("locked", flush=True)
sys.stdin.readline()
f.close()
print("released", flush=True)
if sys.stdin.readline():
    g = open(sys.argv[1], "rb")
    fcntl.flock(g, fcntl.LOCK_EX)
    print("locked again", flush=True)
    sys.stdin.readline()
"""


def row_22(pane):
    return pane.rows()[21].strip()


def listing_rows(pane):
    pane.keys("s", "Enter")
    wait_for_text(pane, 16, "Stampante")
    pane.keys("Enter")  # "Video"
    rows = wait_for(pane, "the listing's closing rule", lambda rows: RULE in rows[4:8] and rows[3] == RULE)
    pane.keys("x")
    wait_for_text(pane, 4, "Z O L M I R A")
    return rows


def replaced_session(program, checks, locked_after):
    what = "held again" if locked_after else "free"
    work = tempfile.mkdtemp(prefix="zolmira-moved-")
    catalogue = os.path.join(work, "ZOLMIRA.REL")
    with open(catalogue, "wb") as f:
        f.write(OLD)
    with open(os.path.join(work, "nuovo.csv"), "w") as f:
        f.write(HEADER + "\n2;Calce;;;;;;;;12\n")
    pane = LoggedPane(work, f"'{program}'")
    holder = None
    try:
        # The lock is taken while the title shows: after the start-up's look
        # for another holder, before the catalogue is opened.
        wait_for(pane, "the title", lambda rows: any(r.strip() for r in rows))
        holder = subprocess.Popen([sys.executable, "-c", HOLDER, catalogue], stdin=subprocess.PIPE,
                                  stdout=subprocess.PIPE, text=True)
        holder.stdout.readline()
        reach_main_screen(pane)
        checks.equal("with the lock held elsewhere, the main screen says the catalogue is read-only",
                     row_22(pane), READ_ONLY_NOTE)
        holder.stdin.write("\n")
        holder.stdin.flush()
        holder.stdout.readline()
        done = subprocess.run([program, "importa", "nuovo.csv", "--sostituisci"], cwd=work, capture_output=True,
                              timeout=60)
        checks.that("an import replaces the catalogue meanwhile", done.returncode == 0, done.stderr.decode())
        if locked_after:
            holder.stdin.write("\n")
            holder.stdin.flush()
            holder.stdout.readline()
        rows = listing_rows(pane)
        checks.equal(f"the next listing shows the new catalogue's rows ({what})", rows[4],
                     "  2   Calce                   -    -    -    -    -    -    -        12.00")
        wait_for_text(pane, 4, "Z O L M I R A")
        expected_note = READ_ONLY_NOTE if locked_after else ""
        checks.equal(f"the main screen's row 22 follows the new file's lock ({what})",
                     wait_for(pane, "row 22 settled", lambda rows: rows[21].strip() == expected_note,
                              timeout=5)[21].strip(), expected_note)
        new_bytes = file_bytes(catalogue)
        if not locked_after:
            again = subprocess.run([program, "importa", "nuovo.csv"], cwd=work, capture_output=True, timeout=60)
            checks.that("the program now holds the new catalogue's lock", again.returncode == 3
                        and b"in uso da zolmira" in again.stderr, again.stderr.decode())
            start_editor(pane)
            ask_number(pane, "3")
            wait_for_text(pane, 5, "Nuovo Inserimento")
            answer_fields(pane, ["Nitrato", "", "", "", "", "", "", "", ""])
            wait_for_text(pane, 21, "Confermi ?")
            pane.keys("s")
            expected = new_bytes + record("P", "Nitrato", "", "")
            checks.equal("a save goes to the new catalogue", wait_for_file(catalogue, expected), expected)
            ask_number(pane, "")
            wait_for_text(pane, 4, "Z O L M I R A")
        pane.keys("Escape")
        checks.equal("exit status", pane.exit_status(), "exit=0")
    finally:
        pane.close()
        if holder is not None:
            holder.kill()
            holder.wait()
        shutil.rmtree(work, ignore_errors=True)


def free_after(program, checks):
    replaced_session(program, checks, locked_after=False)


def held_after(program, checks):
    replaced_session(program, checks, locked_after=True)


if __name__ == "__main__":
    sys.exit(run_in_turn([free_after, held_after]))
