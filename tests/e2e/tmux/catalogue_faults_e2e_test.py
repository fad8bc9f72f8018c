#!/usr/bin/env python3
"""Faults at exact system calls, replayed: the real program runs in tmux
under strace, which makes chosen calls on ZOLMIRA.REL fail (-e inject; -P
so that only the catalogue's own calls are counted).  For each fault: the
message the user must see, held with the bell until a key, and the file's
bytes before and after.  A run with no fault shows that the tracing alone
changes nothing.  The runs go side by side, each in its own folder and
tmux server.

Usage: catalogue_faults_e2e_test.py [PROGRAM]; PROGRAM defaults to
$ZOLMIRA_BINARY.  Exit 0 passed, 1 failed, 77 skipped (no tmux, no
program, no strace, or tracing not allowed here)."""

import functools
import os
import shutil
import sys
import tempfile

# The shared harness beside this file; no bytecode left in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tmux_session import (  # noqa: E402
    SKIP, Checks, catalogue_record as record, program_under_test, run_side_by_side)
from fault_injection import failing_calls, injected_count, traced_command, tracing_allowed  # noqa: E402
from catalogue_session import (  # noqa: E402
    LoggedPane, answer_fields, ask_number, check_failure_held, file_bytes, reach_main_screen, start_editor,
    wait_for_file, wait_for_text)

STORED = record("P", "Urea", "46" + " " * 12, "850.00")
CHANGED = record("P", "Calce", "46" + " " * 12, "850.00")  # the name answered, the rest kept
UNCERTAIN = "Errore di I/O: record forse modificato"
IO_ERROR = "Errore di I/O su periferica"

# (what, strace injections, the step that fails, the message, the file after)
# The calls are counted on the catalogue only: the first pread64 is the
# editor's read of record 1; a save reads the old bytes (pread64 2), writes
# the record (pwrite64 1) and syncs it (fdatasync 1); its undo writes the old
# bytes back (pwrite64 2) and syncs again (fdatasync 2).
FAULTS = [
    ("no fault", [], "save", "Modificato", CHANGED),
    ("EIO on the pread of a stored record", ["pread64:error=EIO:when=1"], "read", IO_ERROR, STORED),
    ("ENOSPC on the record's write", ["pwrite64:error=ENOSPC:when=1"], "save", "Disco pieno", STORED),
    ("EIO on the record's write", ["pwrite64:error=EIO:when=1"], "save", IO_ERROR, STORED),
    ("EIO on its sync, undone", ["fdatasync:error=EIO:when=1"], "save", IO_ERROR, STORED),
    ("EINTR on its sync, which is tried again", ["fdatasync:error=EINTR:when=1"], "save", "Modificato", CHANGED),
    # The start-up's look for another holder of the lock stats the file twice first.
    ("EIO on the status of the file opened", ["newfstatat:error=EIO:when=3"], "open", IO_ERROR, STORED),
    ("EIO on the sync, then on the undo's write", ["fdatasync:error=EIO:when=1", "pwrite64:error=EIO:when=2"],
     "save", UNCERTAIN, CHANGED),
    ("EIO on the sync and on the undo's sync", ["fdatasync:error=EIO:when=1..2"], "save", UNCERTAIN, STORED),
]


def replay(program, checks, fault):
    _, injections, step, message, after = fault
    work = tempfile.mkdtemp(prefix="zolmira-faults-e2e-")
    catalogue = os.path.join(work, "ZOLMIRA.REL")
    with open(catalogue, "wb") as f:
        f.write(STORED)
    command, trace = traced_command(program, work, injections)
    pane = LoggedPane(work, command)
    try:
        reach_main_screen(pane)
        checks.equal("the file before", file_bytes(catalogue), STORED)
        start_editor(pane)
        ask_number(pane, "1")
        if step == "open":
            wait_for_text(pane, 5, "Nuovo Inserimento")
            answer_fields(pane, ["Calce", "", "", "", "", "", "", "", ""])
            wait_for_text(pane, 21, "Confermi ?")  # a new entry's form asks a row higher
            pane.keys("s")
            check_failure_held(checks, pane, 23, 29, message)
        elif step == "read":
            check_failure_held(checks, pane, 5, 35, message)
            rows = pane.rows()
            checks.equal("no form for a record that could not be read", rows[5:24], [""] * 19)
        else:
            wait_for_text(pane, 5, "Urea")
            answer_fields(pane, ["Calce", "", "", "", "", "", "", "", ""])
            wait_for_text(pane, 22, "Confermi ?")
            pane.keys("s")
            # Written on row 24, its line end scrolls it to row 23.
            if message != "Modificato":
                check_failure_held(checks, pane, 23, 29, message)
            else:
                checks.that("\"Modificato\" is shown", pane.output_contains("Modificato"))
        ask_number(pane, "")
        wait_for_text(pane, 4, "Z O L M I R A")
        pane.keys("Escape")
        checks.equal("exit status", pane.exit_status(), "exit=0")
        checks.equal("the file after", wait_for_file(catalogue, after, timeout=2.0), after)
        checks.equal("the calls that failed were the injected ones", injected_count(trace),
                     sum(map(failing_calls, injections)))
    finally:
        pane.close()
        shutil.rmtree(work, ignore_errors=True)


def main():
    program = program_under_test()
    if program is None or not tracing_allowed():
        return SKIP
    sessions = [functools.partial(replay, fault=fault) for fault in FAULTS]
    return run_side_by_side(program, sessions, [Checks(fault[0], buffered=True) for fault in FAULTS])


if __name__ == "__main__":
    sys.exit(main())
