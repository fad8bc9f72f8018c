#!/usr/bin/env python3
"""A stored record that cannot be read, replayed at its exact read under
strace (see fault_injection.py): the nth pread64 on ZOLMIRA.REL is the read
of record n, in the listing, in the least-cost run and on the command line
alike.  The listing goes on and names the record under its closing rule;
the least-cost run computes nothing and says why; esporta and calcola exit 3
naming it; importa writes nothing when it would have to keep it.  The file's
bytes are checked after each, and a run with no fault shows that the
tracing alone changes nothing.

Usage: read_faults_e2e_test.py [PROGRAM]; PROGRAM defaults to
$ZOLMIRA_BINARY.  Exit 0 passed, 1 failed, 77 skipped (no tmux, no
program, no strace, or tracing not allowed here)."""

import functools
import os
import shutil
import subprocess
import sys
import tempfile

# The shared harness beside this file; no bytecode left in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tmux_session import (  # noqa: E402
    SKIP, Checks, catalogue_record as record, program_under_test, run_side_by_side)
from fault_injection import injected_count, traced_command, traced_words, tracing_allowed  # noqa: E402
from catalogue_session import (  # noqa: E402
    LoggedPane, check_message_held, file_bytes, reach_main_screen, wait_for, wait_for_text)

UREA = record("P", "Urea", "46" + " " * 12, "850.00")
NITRATO = record("P", "Nitrato", "20" + " " * 12, "10000.00")
SOLFATO = record("P", "Solfato", " " * 12 + "50", "40.00")
CATALOGUE = UREA + NITRATO + SOLFATO
RULE = "=" * 79
KEY = " - premere un tasto"
EIO_TEXT = "Errore di I/O su periferica"


def eio_at(n):
    """The read of record n fails with EIO."""
    return [f"pread64:error=EIO:when={n}"]


def listing_line(n, name):
    return f"{n:3d}   {name}"


class Run:
    """The program under strace in a tmux pane of its own, in a folder
    holding `catalogue`; no print server can be reached from it."""

    def __init__(self, program, catalogue, injections):
        self.work = tempfile.mkdtemp(prefix="zolmira-read-faults-e2e-")
        self.catalogue = os.path.join(self.work, "ZOLMIRA.REL")
        with open(self.catalogue, "wb") as f:
            f.write(catalogue)
        command, self.trace = traced_command(program, self.work, injections)
        self.pane = LoggedPane(self.work, f"env CUPS_SERVER='{self.work}/no-cups.sock' {command}")
        self.injections = injections

    def finish(self, checks, catalogue):
        """Back at the main screen: leave, and check the file and the trace."""
        wait_for_text(self.pane, 4, "Z O L M I R A")
        self.pane.keys("Escape")
        checks.equal("exit status", self.pane.exit_status(), "exit=0")
        checks.equal("the file is unchanged", file_bytes(self.catalogue), catalogue)
        checks.equal("the calls that failed were the injected ones", injected_count(self.trace),
                     len(self.injections))

    def close(self):
        self.pane.close()
        shutil.rmtree(self.work, ignore_errors=True)


def start_listing(pane, printer):
    pane.keys("s", "Enter")
    wait_for_text(pane, 16, "Stampante")
    pane.keys("s" if printer else "v", "Enter")


def listing_on_screen(program, checks, injections, note):
    """Video: the readable records listed, the note under the rule, a key."""
    run = Run(program, CATALOGUE, injections)
    try:
        reach_main_screen(run.pane)
        start_listing(run.pane, printer=False)
        rows = wait_for(run.pane, "the closing rule", lambda rows: RULE in rows[5:8])
        listed = [listing_line(1, "Urea"), listing_line(3, "Solfato")] if note else \
            [listing_line(1, "Urea"), listing_line(2, "Nitrato"), listing_line(3, "Solfato")]
        checks.equal("the readable records are listed", [r[:len("  1   Nitrato")].rstrip() for r in rows[4:4 + len(listed)]],
                     listed)
        under = 4 + len(listed) + 2  # the row under the closing rule
        checks.equal("the closing rule", rows[under - 2], RULE)
        if note:
            check_message_held(checks, run.pane, under, 1, note, bell=False)
            checks.equal("one row for the note", run.pane.rows()[under], "")
        else:
            checks.equal("nothing under the rule", rows[under - 1], "")
        run.pane.keys("x")
        run.finish(checks, CATALOGUE)
    finally:
        run.close()


def listing_scrolled_with_printer(program, checks):
    """Stampante with no print server and enough records to scroll: the
    cursor stands on row 24, so the two notes come there in turn."""
    catalogue = b"".join(record("P", f"Concime {n:02d}", "10" + " " * 12, "1.00") for n in range(1, 26))
    run = Run(program, catalogue, eio_at(7))
    try:
        reach_main_screen(run.pane)
        start_listing(run.pane, printer=True)
        note = "Record 7 illeggibile: " + EIO_TEXT + KEY
        check_message_held(checks, run.pane, 24, 1, note, bell=False)
        rows = run.pane.rows()
        checks.equal("the closing rule on row 23", rows[22], RULE)
        checks.that("the last record above it", rows[21].startswith(listing_line(25, "Concime 25")), rows[21])
        checks.that("record 7 is not listed", not any(r.startswith(listing_line(7, "")) for r in rows), rows)
        run.pane.keys("x")
        printer_note = "Nessun server di stampa" + KEY
        check_message_held(checks, run.pane, 24, 1, printer_note, bell=False)
        checks.equal("the longer note before it is blanked", run.pane.rows()[23], printer_note)
        checks.equal("nothing scrolled", run.pane.rows()[22], RULE)
        run.pane.keys("x")
        run.finish(checks, catalogue)
    finally:
        run.close()


def optimisation(program, checks):
    """The least-cost run: the title, the message on row 24, nothing asked."""
    run = Run(program, CATALOGUE, eio_at(2))
    try:
        reach_main_screen(run.pane)
        run.pane.keys("Down", "Down", "Enter")
        message = "Catalogo illeggibile (record 2): calcolo non eseguito"
        check_message_held(checks, run.pane, 24, 2, message)
        rows = run.pane.rows()
        checks.equal("the title stays", rows[2].strip(), "OTTIMIZZAZIONE")
        checks.equal("no target is asked", rows[3:23], [""] * 20)
        run.pane.keys("Enter")
        run.finish(checks, CATALOGUE)
    finally:
        run.close()


def command_line(program, checks):
    """esporta, calcola and importa under strace, each in a fresh folder."""
    header = "numero;nome;N pronto;N medio;N lento;P medio;P lento;K clor.;K solf.;costo\n"
    vacant = b"V" + b" " * 44 + b"\n\r"
    new3 = record("P", "Nuovo", "", "9.00")
    new2 = record("P", "Due", "", "")
    named = "zolmira: catalogo ZOLMIRA.REL: record 2 illeggibile: " + EIO_TEXT
    # (what, arguments, the CSV given, the read that fails, exit, stderr, stdout, the file after)
    cases = [
        ("esporta, no fault", ["esporta"], "", [], 0, "", None, CATALOGUE),
        ("esporta", ["esporta"], "", eio_at(2), 3, named + "\n", b"", CATALOGUE),
        ("esporta into a file", ["esporta", "out.csv"], "", eio_at(2), 3, named + "\n", b"", CATALOGUE),
        ("calcola", ["calcola", "NP=100"], "", eio_at(2), 3, named + "\n", b"", CATALOGUE),
        ("calcola --da", ["calcola", "--da", "in.csv"], "NP\n100\n", eio_at(2), 3, named + "\n", b"", CATALOGUE),
        ("importa keeping record 2", ["importa", "in.csv"], header + "3;Nuovo;;;;;;;;9\n", eio_at(2), 3,
         named + "; il catalogo non è stato toccato\n", b"", CATALOGUE),
        ("importa over record 2", ["importa", "in.csv"], header + "2;Due;;;;;;;;\n", eio_at(2), 0,
         named + "; sostituito dall'importazione\nzolmira: in.csv: 1 concime aggiunto, 0 modificati, 0 cancellati\n",
         b"", UREA + new2 + SOLFATO),
        ("importa --sostituisci", ["importa", "--sostituisci", "in.csv"], header + "3;Nuovo;;;;;;;;9\n", eio_at(2), 0,
         named + "; sostituito dall'importazione\nzolmira: in.csv: 0 concimi aggiunti, 1 modificato, 1 cancellato\n",
         b"", vacant + vacant + new3),
    ]
    for what, arguments, csv, injections, status, stderr, stdout, after in cases:
        work = tempfile.mkdtemp(prefix="zolmira-read-faults-cli-")
        try:
            catalogue = os.path.join(work, "ZOLMIRA.REL")
            with open(catalogue, "wb") as f:
                f.write(CATALOGUE)
            if csv:
                with open(os.path.join(work, "in.csv"), "w") as f:
                    f.write(csv)
            trace = os.path.join(work, "trace.txt")
            done = subprocess.run(traced_words(program, trace, injections) + arguments, cwd=work,
                                  capture_output=True, timeout=60, env=dict(os.environ, LC_ALL="C.UTF-8"))
            checks.equal(f"{what}: exit status", done.returncode, status)
            # strace's own notes (the path it resolved) are not the program's.
            said = "".join(line for line in done.stderr.decode("utf-8", "replace").splitlines(keepends=True)
                           if not line.startswith("strace: "))
            checks.equal(f"{what}: the message", said, stderr)
            if stdout is not None:
                checks.equal(f"{what}: nothing on standard output", done.stdout, stdout)
            checks.equal(f"{what}: the catalogue after", file_bytes(catalogue), after)
            checks.equal(f"{what}: no file written beside it",
                         sorted(set(os.listdir(work)) - {"ZOLMIRA.REL", "in.csv", "trace.txt"}),
                         ["out.csv"] if "out.csv" in arguments and status == 0 else [])
            checks.equal(f"{what}: the calls that failed", injected_count(trace), len(injections))
        finally:
            shutil.rmtree(work, ignore_errors=True)


def main():
    program = program_under_test()
    if program is None or not tracing_allowed():
        return SKIP
    sessions = [
        ("listing, no fault", functools.partial(listing_on_screen, injections=[], note="")),
        ("listing, record 2 unreadable", functools.partial(
            listing_on_screen, injections=eio_at(2), note="Record 2 illeggibile: " + EIO_TEXT + KEY)),
        ("listing on row 24 with the printer's note", listing_scrolled_with_printer),
        ("least-cost run", optimisation),
        ("command line", command_line),
    ]
    return run_side_by_side(program, [s for _, s in sessions], [Checks(t, buffered=True) for t, _ in sessions])


if __name__ == "__main__":
    sys.exit(main())
