"""What the catalogue's end-to-end tests share: a pane whose output is
logged, the waits for a screen to come, the catalogue screen's gestures
(start the editor, ask a number, answer the fields) and the file's bytes.
Python 3 standard library only."""

import os
import time

from tmux_session import Failure, Pane, poll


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


def wait_for(pane, what, predicate, timeout=15.0, interval=0.1):
    rows = poll(pane.rows, predicate, timeout, interval)
    if rows is None:
        raise Failure(f"{what}: not seen; the screen was:\n" + "\n".join(pane.rows()))
    return rows


def wait_for_text(pane, row, text, timeout=15.0, interval=0.1):
    return wait_for(pane, f"{text!r} on row {row}", lambda rows: text in rows[row - 1], timeout, interval)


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


# Terminal colour numbers of a failure message: light red (9) on black (0).
LIGHT_RED, BLACK = 9, 0


def check_message_held(checks, pane, row, column, message, hold=2.0, bell=True):
    """A failure `message` from `column` of `row` in light red on black,
    with `bell` the bell after it, still there after `hold` seconds."""
    wait_for_text(pane, row, message)
    if bell:
        log = file_bytes(pane.log)
        checks.that(f"the bell after {message!r}", log.rfind(b"\x07") > log.rfind(message.encode()))
    time.sleep(hold)
    last = column - 1 + len(message)
    checks.equal(f"{message!r} still shown after {hold:g} s", pane.rows()[row - 1][column - 1:last], message)
    checks.equal(f"{message!r} in light red on black", {c[1:] for c in pane.cells()[row - 1][column - 1:last]},
                 {(LIGHT_RED, BLACK)})


def check_failure_held(checks, pane, row, column, message, hold=2.0):
    """A failure `message` held as check_message_held says; then a key
    dismisses it and a fresh number prompt comes."""
    check_message_held(checks, pane, row, column, message, hold)
    pane.keys("x")
    wait_for(pane, "a fresh number prompt after the key",
             lambda rows: "n. Concime :" in rows[4] and not rows[6].strip() and not rows[7].strip(), timeout=5.0)
