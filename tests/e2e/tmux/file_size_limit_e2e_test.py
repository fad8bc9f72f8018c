#!/usr/bin/env python3
"""A save past the file size limit (ulimit -f), end to end: the real program
in tmux, started by a shell with a limit below the record's place, is told
that the disk is full, keeps running with the catalogue as it was, and ends
normally with the terminal given back in its own modes.

Usage: file_size_limit_e2e_test.py [PROGRAM]; PROGRAM defaults to
$ZOLMIRA_BINARY.  Exit 0 passed, 1 failed, 77 skipped (no tmux or no program)."""

import os
import shutil
import sys
import tempfile

# The shared harness beside this file; no bytecode left in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tmux_session import run_in_turn  # noqa: E402
from catalogue_session import (  # noqa: E402
    LoggedPane, answer_fields, ask_number, check_failure_held, file_bytes, reach_main_screen, start_editor,
    wait_for_text)

# One block of the shell's ulimit is 512 or 1024 bytes; record 30 starts at
# byte 1363, past either.
NUMBER_PAST_THE_LIMIT = "30"


def limited_session(program, checks):
    work = tempfile.mkdtemp(prefix="zolmira-file-limit-")
    catalogue = os.path.join(work, "ZOLMIRA.REL")
    # The modes of the pane's terminal before and after the program.
    pane = LoggedPane(work, f"stty -g > before; ulimit -f 1; '{program}'; status=$?; stty -g > after; (exit $status)")
    try:
        reach_main_screen(pane)
        start_editor(pane)
        ask_number(pane, NUMBER_PAST_THE_LIMIT)
        wait_for_text(pane, 5, "Nuovo Inserimento")
        answer_fields(pane, ["Urea", "46", "", "", "", "", "", "", "850"])
        wait_for_text(pane, 21, "Confermi ?")
        pane.keys("s")
        check_failure_held(checks, pane, 23, 29, "Disco pieno", hold=0.5)
        checks.equal("the catalogue is left as it was", file_bytes(catalogue), b"")
        ask_number(pane, "")
        wait_for_text(pane, 4, "Z O L M I R A")
        pane.keys("Escape")
        checks.equal("exit status", pane.exit_status(), "exit=0")
        checks.equal("the terminal's modes given back", file_bytes(os.path.join(work, "after")),
                     file_bytes(os.path.join(work, "before")))
    finally:
        pane.close()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(run_in_turn([limited_session]))
