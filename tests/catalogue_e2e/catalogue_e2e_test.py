#!/usr/bin/env python3
"""The catalogue screens end to end: the real program in an 80x25 tmux pane
enters, changes, deletes and lists fertilisers, and ZOLMIRA.REL is checked
byte by byte after every save.  A second run, as an ordinary user on a
write-protected catalogue, lists it and is told that saving is not allowed.

Usage: catalogue_e2e_test.py [PROGRAM]; PROGRAM defaults to $ZOLMIRA_BINARY.
Exit 0 passed, 1 failed, 77 skipped (no tmux or no program)."""

import os
import shutil
import subprocess
import sys
import tempfile
import time

SKIP = 77
RULE = "=" * 79
HEADING = "n.p.  Nome Concime           NP   NM   NL   PM   PL   KC   KS   Costo x Ql."


def record(status, name, contents, cost):
    data = (status + name.ljust(20) + contents + cost.rjust(10)).encode("cp437") + b"\n\r"
    assert len(data) == 47, data
    return data


class Failure(Exception):
    pass


class Pane:
    """One program in its own tmux server, driven by keys, read as text."""

    def __init__(self, work, command):
        self.work = work
        self.socket = os.path.join(work, "tmux.sock")
        self.status = os.path.join(work, "status")
        shell = (f"env LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=tmux-256color {command}; "
                 f"echo \"exit=$?\" > '{self.status}'; sleep 60")
        self.tmux("-f", "/dev/null", "new-session", "-d", "-x", "80", "-y", "25", "-c", work, shell)
        # Everything the program writes, for texts shown too briefly to be
        # caught on the screen (the pause after a save).
        self.log = os.path.join(work, "output.log")
        self.tmux("pipe-pane", "-t", "0", "-o", f"cat >> '{self.log}'")

    def tmux(self, *args):
        return subprocess.run(["tmux", "-S", self.socket, *args], capture_output=True, text=True,
                              check=False)

    def rows(self):
        """Rows 1 to 25 as shown, trailing blanks dropped."""
        text = self.tmux("capture-pane", "-p", "-t", "0").stdout
        rows = [line.rstrip() for line in text.split("\n")]
        return (rows + [""] * 25)[:25]

    def row(self, n):
        return self.rows()[n - 1]

    def keys(self, *keys):
        for key in keys:
            if key in ("Enter", "Down", "Up", "Escape"):
                self.tmux("send-keys", "-t", "0", key)
            else:
                self.tmux("send-keys", "-t", "0", "-l", key)
            time.sleep(0.05)

    def wait_for(self, what, predicate, timeout=15.0):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            rows = self.rows()
            if predicate(rows):
                return rows
            time.sleep(0.1)
        raise Failure(f"{what}: not seen; the screen was:\n" + "\n".join(self.rows()))

    def wait_for_text(self, row, text, timeout=15.0):
        return self.wait_for(f"{text!r} on row {row}", lambda rows: text in rows[row - 1], timeout)

    def reach_main_screen(self):
        """The title screen, with its tune, may come first: a key ends it."""
        pressed = False
        deadline = time.monotonic() + 40.0
        while time.monotonic() < deadline:
            rows = self.rows()
            if "Z O L M I R A" in rows[3]:
                time.sleep(0.3)
                return
            if os.path.exists(self.status):
                break  # the program has ended
            if not pressed and any(r.strip() for r in rows):
                self.keys(" ")
                pressed = True
            time.sleep(0.2)
        raise Failure("no main screen:\n" + "\n".join(self.rows()))

    def exit_status(self, timeout=10.0):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if os.path.exists(self.status) and os.path.getsize(self.status) > 0:
                return open(self.status).read().strip()
            time.sleep(0.1)
        return "still running"

    def output_contains(self, text, timeout=10.0):
        wanted = text.encode("utf-8")
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if os.path.exists(self.log) and wanted in file_bytes(self.log):
                return True
            time.sleep(0.1)
        return False

    def close(self):
        self.tmux("kill-server")


class Checks:
    def __init__(self):
        self.failed = 0

    def equal(self, what, got, expected):
        if got == expected:
            print(f"ok: {what}")
        else:
            print(f"FAIL: {what}\n  got:      {got!r}\n  expected: {expected!r}")
            self.failed += 1


def file_bytes(path):
    with open(path, "rb") as f:
        return f.read()


def wait_for_file(path, expected, timeout=10.0):
    """The record is on disk before "Modificato" shows; the screen may lag."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if os.path.exists(path) and file_bytes(path) == expected:
            return expected
        time.sleep(0.1)
    return file_bytes(path) if os.path.exists(path) else None


def answer_fields(pane, answers):
    """The nine fields of the form, each answer typed and closed with Enter."""
    for answer in answers:
        if answer:
            pane.keys(answer)
        pane.keys("Enter")


def start_editor(pane):
    pane.keys("Enter")  # "Ins. / Mod." is highlighted first
    pane.wait_for_text(2, "I N S E R. - R I C E R C A - M O D I F.")
    pane.wait_for_text(5, "n. Concime :")


def ask_number(pane, number):
    # A new pass clears the screen: wait until no older form is left.
    pane.wait_for("a fresh number prompt",
                  lambda rows: "n. Concime :" in rows[4] and not rows[6].strip() and not rows[7].strip())
    pane.keys(number, "Enter")


def editing_session(program, checks):
    work = tempfile.mkdtemp(prefix="zolmira-catalogue-e2e-")
    catalogue = os.path.join(work, "ZOLMIRA.REL")
    pane = Pane(work, f"'{program}'")
    try:
        pane.reach_main_screen()
        checks.equal("the catalogue is created empty", file_bytes(catalogue), b"")
        start_editor(pane)

        # A new entry under number 1.
        ask_number(pane, "1")
        pane.wait_for_text(5, "Nuovo Inserimento")
        answer_fields(pane, ["Urea", "46", "", "", "", "", "", "", "850"])
        pane.wait_for_text(21, "Confermi ?")
        pane.keys("s")
        checks.equal("\"Modificato\" is shown", pane.output_contains("Modificato"), True)
        urea = record("P", "Urea", "46" + " " * 12, "850.00")
        checks.equal("record 1 entered", wait_for_file(catalogue, urea), urea)

        # A new entry under number 3: record 2 is left as zero bytes.
        ask_number(pane, "3")
        pane.wait_for_text(5, "Nuovo Inserimento")
        answer_fields(pane, ["Nitrato ammonico", "13", "13", "", "", "", "", "", "12.5"])
        pane.wait_for_text(21, "Confermi ?")
        pane.keys("s")
        nitrate = record("P", "Nitrato ammonico", "1313" + " " * 10, "12.50")
        expected = urea + bytes(47) + nitrate
        checks.equal("record 3 entered after a gap of zero bytes", wait_for_file(catalogue, expected), expected)

        # Number 1 changed: its stored line in the band, one content answered.
        ask_number(pane, "1")
        rows = pane.wait_for_text(5, "Urea")
        checks.equal("the band shows the stored line", rows[4][29:75].rstrip(),
                     " Urea                46" + " " * 12 + "    850.00")
        answer_fields(pane, ["", "", "5", "", "", "", "", "", ""])
        pane.wait_for_text(22, "Confermi ?")
        pane.keys("s")
        urea5 = record("P", "Urea", "46 5" + " " * 10, "850.00")
        expected = urea5 + bytes(47) + nitrate
        checks.equal("record 1 changed in place", wait_for_file(catalogue, expected), expected)

        # Number 3 deleted: status V, its fields left as they were.
        ask_number(pane, "3")
        pane.wait_for_text(5, "Nitrato ammonico")
        answer_fields(pane, [""] * 9)
        pane.wait_for_text(22, "Annullo l' articolo ?")
        pane.keys("s")
        pane.wait_for_text(24, "Confermi ?")
        pane.keys("s")
        expected = urea5 + bytes(47) + b"V" + nitrate[1:]
        checks.equal("record 3 deleted", wait_for_file(catalogue, expected), expected)

        # Out-of-range numbers are asked again; an empty number leaves.
        ask_number(pane, "101")
        ask_number(pane, "")
        pane.wait_for_text(4, "Z O L M I R A")

        # The listing on the screen: the present record only.
        pane.keys("s", "Enter")
        pane.wait_for_text(16, "Stampante")
        pane.keys("Enter")  # "Video"
        rows = pane.wait_for("the closing rule", lambda rows: rows[5] == RULE)
        checks.equal("listing heading", rows[2], HEADING)
        checks.equal("listing rule", rows[3], RULE)
        checks.equal("listing line", rows[4],
                     "  1   Urea                   46    5    -    -    -    -    -       850.00")
        checks.equal("nothing after the rule", rows[6:24], [""] * 18)
        pane.keys("x")
        pane.wait_for_text(4, "Z O L M I R A")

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
    pane = Pane(work, f"setpriv --reuid=nobody --regid=nogroup --clear-groups '{copy}'")
    try:
        pane.reach_main_screen()
        pane.keys("s", "Enter")
        pane.wait_for_text(16, "Stampante")
        pane.keys("Enter")
        rows = pane.wait_for("the closing rule", lambda rows: rows[5] == RULE)
        checks.equal("read-only catalogue listed", rows[4][:10], "  1   Urea")
        pane.keys("x")
        pane.wait_for_text(4, "Z O L M I R A")

        start_editor(pane)
        ask_number(pane, "1")
        pane.wait_for_text(5, "Urea")
        answer_fields(pane, ["Calce", "", "", "", "", "", "", "", ""])
        pane.wait_for_text(22, "Confermi ?")
        pane.keys("s")
        checks.equal("the refusal is shown", pane.output_contains("Permesso negato"), True)
        checks.equal("no \"Modificato\" is shown", pane.output_contains("Modificato", timeout=0.5), False)
        checks.equal("the write-protected file is unchanged", file_bytes(catalogue), stored)
        ask_number(pane, "")
        pane.wait_for_text(4, "Z O L M I R A")
        pane.keys("f", "Enter")
        checks.equal("exit status (read-only)", pane.exit_status(), "exit=0")
    finally:
        pane.close()
        shutil.rmtree(work, ignore_errors=True)


def main():
    program = sys.argv[1] if len(sys.argv) > 1 else os.environ.get("ZOLMIRA_BINARY", "")
    if shutil.which("tmux") is None:
        print("tmux missing")
        return SKIP
    if not program or not os.access(program, os.X_OK):
        print("program not built")
        return SKIP
    program = os.path.abspath(program)
    checks = Checks()
    try:
        editing_session(program, checks)
        read_only_session(program, checks)
    except Failure as failure:
        print(f"FAIL: {failure}")
        return 1
    return 1 if checks.failed else 0


if __name__ == "__main__":
    sys.exit(main())
