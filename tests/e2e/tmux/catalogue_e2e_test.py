#!/usr/bin/env python3
"""The catalogue screens end to end: the real program in an 80x25 tmux pane
enters, changes, deletes and lists fertilisers, and ZOLMIRA.REL is checked
byte by byte after every save.  A second run, as an ordinary user on a
write-protected catalogue, lists it and is told that saving is not allowed.

Usage: catalogue_e2e_test.py [PROGRAM]; PROGRAM defaults to $ZOLMIRA_BINARY.
Exit 0 passed, 1 failed, 77 skipped (no tmux or no program)."""

import os
import shutil
import sys
import tempfile

# The shared harness beside this folder; no bytecode left in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tmux_session import Failure, Pane, catalogue_record as record, poll, run_in_turn  # noqa: E402

RULE = "=" * 79
HEADING = "n.p.  Nome Concime           NP   NM   NL   PM   PL   KC   KS   Costo x Ql."


class LoggedPane(Pane):
    """The program in a pane whose output is also logged, for texts shown
    too briefly to be caught on the screen (the pause after a save)."""

    def __init__(self, work, command):
        super().__init__(work, command, key_pause=0.05)
        self.log = os.path.join(work, "output.log")
        self.tmux("pipe-pane", "-t", "0", "-o", f"cat >> '{self.log}'")

    def output_contains(self, text, timeout=10.0):
        wanted = text.encode("utf-8")
        return poll(lambda: os.path.exists(self.log) and wanted in file_bytes(self.log), bool, timeout) is not None


def reach_main_screen(pane):
    if not pane.reach_main_screen(settle=0.3):
        raise Failure("no main screen:\n" + "\n".join(pane.rows()))


def wait_for(pane, what, predicate, timeout=15.0):
    rows = poll(pane.rows, predicate, timeout)
    if rows is None:
        raise Failure(f"{what}: not seen; the screen was:\n" + "\n".join(pane.rows()))
    return rows


def wait_for_text(pane, row, text, timeout=15.0):
    return wait_for(pane, f"{text!r} on row {row}", lambda rows: text in rows[row - 1], timeout)


def file_bytes(path):
    with open(path, "rb") as f:
        return f.read()


def wait_for_file(path, expected, timeout=10.0):
    """The record is on disk before "Modificato" shows; the screen may lag."""
    if poll(lambda: os.path.exists(path) and file_bytes(path) == expected, bool, timeout):
        return expected
    return file_bytes(path) if os.path.exists(path) else None


def answer_fields(pane, answers):
    """The nine fields of the form, each answer typed and closed with Enter."""
    for answer in answers:
        if answer:
            pane.keys(answer)
        pane.keys("Enter")


def start_editor(pane):
    pane.keys("Enter")  # "Ins. / Mod." is highlighted first
    wait_for_text(pane, 2, "I N S E R. - R I C E R C A - M O D I F.")
    wait_for_text(pane, 5, "n. Concime :")


def ask_number(pane, number):
    # A new pass clears the screen: wait until no older form is left.
    wait_for(pane, "a fresh number prompt",
             lambda rows: "n. Concime :" in rows[4] and not rows[6].strip() and not rows[7].strip())
    pane.keys(number, "Enter")


def editing_session(program, checks):
    work = tempfile.mkdtemp(prefix="zolmira-catalogue-e2e-")
    catalogue = os.path.join(work, "ZOLMIRA.REL")
    pane = LoggedPane(work, f"'{program}'")
    try:
        reach_main_screen(pane)
        checks.equal("the catalogue is created empty", file_bytes(catalogue), b"")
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

        # A new entry under number 3: record 2 is left as zero bytes.
        ask_number(pane, "3")
        wait_for_text(pane, 5, "Nuovo Inserimento")
        answer_fields(pane, ["Nitrato ammonico", "13", "13", "", "", "", "", "", "12.5"])
        wait_for_text(pane, 21, "Confermi ?")
        pane.keys("s")
        nitrate = record("P", "Nitrato ammonico", "1313" + " " * 10, "12.50")
        expected = urea + bytes(47) + nitrate
        checks.equal("record 3 entered after a gap of zero bytes", wait_for_file(catalogue, expected), expected)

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
    works and saving says "Permesso negato" in place of "Modificato"."""
    if os.geteuid() != 0 or shutil.which("setpriv") is None:
        print("skipped: the write-protected catalogue needs root to change user")
        return
    work = tempfile.mkdtemp(prefix="zolmira-catalogue-ro-")
    catalogue = os.path.join(work, "ZOLMIRA.REL")
    copy = os.path.join(work, "zolmira")
    shutil.copy(program, copy)
    os.chmod(copy, 0o755)
    stored = record("P", "Urea", "46" + " " * 12, "850.00")
    with open(catalogue, "wb") as f:
        f.write(stored)
    os.chmod(catalogue, 0o444)
    os.chmod(work, 0o755)
    pane = LoggedPane(work, f"setpriv --reuid=nobody --regid=nogroup --clear-groups '{copy}'")
    try:
        reach_main_screen(pane)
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
        checks.equal("the refusal is shown", pane.output_contains("Permesso negato"), True)
        checks.equal("no \"Modificato\" is shown", pane.output_contains("Modificato", timeout=0.5), False)
        checks.equal("the write-protected file is unchanged", file_bytes(catalogue), stored)
        ask_number(pane, "")
        wait_for_text(pane, 4, "Z O L M I R A")
        pane.keys("f", "Enter")
        checks.equal("exit status (read-only)", pane.exit_status(), "exit=0")
    finally:
        pane.close()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(run_in_turn([editing_session, read_only_session]))
