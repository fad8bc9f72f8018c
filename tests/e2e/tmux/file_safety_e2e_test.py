#!/usr/bin/env python3
"""What the command line reads and writes can harm nobody, end to end: the
real program run as a process.  Text cells that a spreadsheet would run
as formulas are guarded and come back unchanged; escapes in a file never
reach the terminal; the catalogue is replaced only when it is one, keeping
its owner, group and mode; an export is replaced whole; a file size limit,
a directory read error or an endless input end in a said failure; and
every command under faults injected at its system calls ends with a status
of 0 to 3, never an abort.

Usage: file_safety_e2e_test.py [PROGRAM]; PROGRAM defaults to $ZOLMIRA_BINARY.
ZOLMIRA_LONG_TESTS=1 injects each fault at many more of its calls.
Exit 0 passed, 1 failed, 77 skipped (no program)."""

import ctypes
import fcntl
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from command_process import read, write  # noqa: E402
from tmux_session import SKIP, Checks, Failure, catalogue_record as record, program_under_test  # noqa: E402
from fault_injection import tracing_allowed  # noqa: E402

LONG = os.environ.get("ZOLMIRA_LONG_TESTS") == "1"
HEADER = "numero;nome;N pronto;N medio;N lento;P medio;P lento;K clor.;K solf.;costo"
PROGRAM = program_under_test()
# A program built with AddressSanitizer maps terabytes of shadow memory: no
# address-space limit for it.  Traced, it cannot check for leaks (the check
# stops the world with ptrace); the other tests do.
SANITIZED = PROGRAM is not None and b"__asan_init" in open(PROGRAM, "rb").read()
TRACED_ENV = dict(os.environ, LC_ALL="C.UTF-8",
                  ASAN_OPTIONS=":".join(o for o in [os.environ.get("ASAN_OPTIONS", ""), "detect_leaks=0"] if o))


def run(work, *args, stdin=b"", shell_prefix=None, env_extra=None):
    """The program's status, stdout and stderr (as text).  `shell_prefix`
    runs it through the shell after that command (a ulimit)."""
    env = dict(os.environ, LC_ALL="C.UTF-8", **(env_extra or {}))
    if shell_prefix is None:
        words = [PROGRAM, *args]
    else:
        quoted = " ".join("'" + a.replace("'", "'\\''") + "'" for a in [PROGRAM, *args])
        words = ["sh", "-c", f"{shell_prefix}; exec {quoted}"]
    done = subprocess.run(words, cwd=work, input=stdin, capture_output=True, timeout=120, env=env)
    return done.returncode, done.stdout, done.stderr.decode("utf-8", "replace")


def leftovers(work):
    return sorted(name for name in os.listdir(work) if ".nuovo-" in name)


# ---------------------------------------------------------------- formulas

# Names as the catalogue stores them (code page 437 text) and the cell the
# export must write for each: guarded where a spreadsheet would compute.
GUARDED_NAMES = [
    ("=1+1", "'=1+1"),
    ("=ROW()*1000", "'=ROW()*1000"),
    ("+39 Urea", "'+39 Urea"),
    ("-Urea", "'-Urea"),
    ("@SUM(A1)", "'@SUM(A1)"),
    ("'=1+1", "''=1+1"),
    ("Urea 46", "Urea 46"),
    ("'Urea", "'Urea"),
    ("Urea=46", "Urea=46"),
]


def check_formulas(checks, work):
    catalogue = os.path.join(work, "ZOLMIRA.REL")
    records = [record("P", name, "    " + str(n).rjust(2), "10.00") for n, (name, _) in enumerate(GUARDED_NAMES, 1)]
    write(catalogue, b"".join(records))
    code, out, err = run(work, "esporta")
    lines = out.decode().split("\r\n")
    for n, (name, cell) in enumerate(GUARDED_NAMES, 1):
        checks.that(f"esporta writes the name {name!r} as {cell!r}", code == 0 and lines[n].split(";")[1] == cell,
                    lines[n] if n < len(lines) else err)
    write(os.path.join(work, "listino.csv"), out)
    old = read(catalogue)
    code, _, err = run(work, "importa", "listino.csv", "--sostituisci")
    checks.that("esporta then importa --sostituisci: the guarded names come back unchanged, byte for byte",
                code == 0 and read(catalogue) == old, err)
    code, again, _ = run(work, "esporta")
    checks.equal("and the export again is the same", again, out)
    # A content stored negative, as the screen may store one: a number, never guarded.
    write(catalogue, record("P", "Calce", "-3", "5.00"))
    code, out, _ = run(work, "esporta")
    checks.that("esporta writes a negative content as the number it is", out.endswith(b"\r\n1;Calce;-3;;;;;;;5,00\r\n"),
                out.decode())

    # The least-cost answer as CSV: one fertiliser per name, each the only one with its form.
    write(catalogue, record("P", "=1+1", "10", "10.00") + record("P", "@x", "  10", "20.00"))
    code, out, err = run(work, "calcola", "NP=10", "NM=10", "--formato", "csv")
    lines = [line.split(";") for line in out.decode().split("\r\n")[1:4]]
    checks.that("calcola --formato csv guards the names, not the numbers",
                code == 0 and [cells[1] for cells in lines] == ["'=1+1", "'@x", "totale"]
                and not any("'" in cell for cells in lines for cell in cells[2:]), out.decode() + err)

    write(os.path.join(work, "campi.csv"),
          "campo;NP\r\n\"=HYPERLINK(\"\"http://x\"\")\";10\r\n-Nord;10\r\n\tSud;10\r\n'=Est;10\r\nOvest;10\r\n")
    code, out, err = run(work, "calcola", "--da", "campi.csv")
    fields = [line.split(";")[0] for line in out.decode().split("\r\n")[1:-1]]
    checks.equal("calcola --da guards the field names it copies, and takes the guard of one already guarded",
                 (code, fields), (0, ['"\'=HYPERLINK(""http://x"")"', "'-Nord", "'\tSud", "'=Est", "Ovest"]))


# ---------------------------------------------------------------- escapes

TERMINAL_ESCAPES = [
    ("an escape sequence", b"\x1b]0;PWNED\x07\x1b[2J", "U+001B"),
    ("a bell", b"Nord\x07", "U+0007"),
    ("a C1 control", "Nord\u009b2J".encode(), "U+009B"),
    ("DEL", b"Nord\x7f", "U+007F"),
]


def check_escapes(checks, work):
    write(os.path.join(work, "ZOLMIRA.REL"), record("P", "Urea", "46", "62.00"))
    for what, name, why in TERMINAL_ESCAPES:
        write(os.path.join(work, "c.csv"), b"campo;NP\n\"" + name + b"\";10\nSud;5\n")
        code, out, err = run(work, "calcola", "--da", "c.csv")
        checks.that(f"calcola --da with {what} in a field name: exit 3, its line and column said, nothing written",
                    code == 3 and out == b"" and 'c.csv, riga 2, colonna "campo"' in err and why in err
                    and "\x1b" not in err and "\x07" not in err, repr(err))
        # The same in a target, where the field would make a number of what it reads.
        write(os.path.join(work, "c.csv"), b"campo;NP\nNord;\"1" + name + b"\"\n")
        code, out, err = run(work, "calcola", "--da", "c.csv")
        checks.that(f"calcola --da with {what} in a target: exit 3, its line and column said",
                    code == 3 and out == b"" and 'c.csv, riga 2, colonna "NP"' in err and why in err, repr(err))
    # A byte that is no UTF-8 makes the file Windows-1252, where it is a letter;
    # asked to be UTF-8, the file is refused at that line.
    write(os.path.join(work, "c.csv"), b"campo;NP\n\"Nord\xe8\";10\n")
    code, out, err = run(work, "calcola", "--da", "c.csv")
    checks.that("calcola --da with a byte that is no UTF-8: the file read as Windows-1252",
                code == 0 and "\r\nNordè;ottimo;".encode() in out, repr(out) + err)
    code, out, err = run(work, "calcola", "--da", "c.csv", "--codifica", "utf-8")
    checks.that("calcola --da --codifica utf-8 with a byte that is no UTF-8: exit 3, its line said, nothing written",
                code == 3 and out == b"" and "c.csv, riga 2: non è testo UTF-8: salvare come CSV UTF-8" in err, repr(err))
    write(os.path.join(work, "c.csv"), b"campo;N\x1bP\nNord;10\n")
    code, out, err = run(work, "calcola", "--da", "c.csv")
    checks.that("calcola --da with an escape in the header: exit 3, said", code == 3 and out == b""
                and "riga 1" in err and "U+001B" in err, err)
    write(os.path.join(work, "c.csv"), "campo;NP\n\"Nord\tEst\";10\n")
    code, out, err = run(work, "calcola", "--da", "c.csv")
    checks.that("a tab inside a field name is text", code == 0 and b"\r\nNord\tEst;ottimo;" in out, err)

    # The lock held by a process that names itself with escapes.
    catalogue = os.path.join(work, "ZOLMIRA.REL")
    holder = subprocess.Popen([sys.executable, "-c", HOLD_LOCK, catalogue], stdout=subprocess.PIPE)
    try:
        holder.stdout.readline()  # "locked"
        started = subprocess.run([PROGRAM], cwd=work, capture_output=True, timeout=30, stdin=subprocess.DEVNULL)
        err = started.stderr
        checks.that("the interactive program names the lock's holder with its escapes shown, not sent",
                    started.returncode == 1 and b"in uso da \\x1B]0;X\\x07" in err and b"\x1b" not in err, repr(err))
        one_line_csv(work)
        code, _, err = run(work, "importa", "one.csv")
        checks.that("so does importa", code == 3 and "in uso da \\x1B]0;X\\x07" in err and "\x1b" not in err, err)
    finally:
        holder.kill()
        holder.wait()


# A process that calls itself ESC ] 0 ; X BEL and holds the catalogue's lock until killed.
HOLD_LOCK = r"""
import ctypes, fcntl, sys, time
ctypes.CDLL(None).prctl(15, b"\x1b]0;X\x07\x1b[2J", 0, 0, 0)  # PR_SET_NAME
f = open(sys.argv[1], "rb")
fcntl.flock(f, fcntl.LOCK_EX)
print("locked", flush=True)
time.sleep(60)
"""


# ---------------------------------------------------------------- what is replaced

def one_line_csv(work):
    write(os.path.join(work, "one.csv"), HEADER + "\n1;Urea;46;;;;;;;62\n")


def check_only_a_catalogue_replaced(checks, work):
    one_line_csv(work)
    catalogue = os.path.join(work, "ZOLMIRA.REL")
    good = record("P", "Urea", "46", "62.00")
    not_catalogues = [
        ("a link to notes", None, "è lungo 13 byte, non un multiplo di 47"),
        ("a length not a multiple of 47", good + b"x", "non un multiplo di 47"),
        ("a record not ending in 10, 13", good[:-2] + b"\r\n", "il record 1 non comincia"),
        ("a record starting with neither P nor V", b"p" + good[1:], "il record 1 non comincia"),
        ("a spreadsheet saved under its name", (HEADER + "\r\n").encode().ljust(94, b" "), "il record 1 non comincia"),
        ("more than 100 records", good * 101, "più dei 4700"),
    ]
    for what, content, why in not_catalogues:
        for name in os.listdir(work):
            if name not in ("one.csv",):
                os.unlink(os.path.join(work, name))
        if content is None:
            write(os.path.join(work, "notes.txt"), "my notes here")
            os.symlink("notes.txt", catalogue)
            kept, before = os.path.join(work, "notes.txt"), b"my notes here"
        else:
            write(catalogue, content)
            kept, before = catalogue, content
        code, _, err = run(work, "importa", "one.csv")
        checks.that(f"importa over {what}: exit 3, the reason named, nothing written",
                    code == 3 and why in err and "nulla è stato importato" in err and read(kept) == before
                    and leftovers(work) == [], err)
    for name in os.listdir(work):
        if name != "one.csv":
            os.unlink(os.path.join(work, name))
    write(catalogue, good + b"\0" * 47 + record("V", "", "", ""))
    code, _, err = run(work, "importa", "one.csv")
    checks.that("a catalogue with a record never written and a vacant one is replaced", code == 0, err)

    # A second hard link would go on naming the old file.
    os.link(catalogue, os.path.join(work, "copia.rel"))
    before = read(catalogue)
    code, _, err = run(work, "importa", "one.csv")
    checks.that("importa into a catalogue with two hard links: exit 3, said, both names still the one file",
                code == 3 and "2 collegamenti fisici" in err and read(catalogue) == before
                and os.stat(catalogue).st_ino == os.stat(os.path.join(work, "copia.rel")).st_ino, err)


def check_ownership(checks, work):
    if os.geteuid() != 0 or shutil.which("setpriv") is None:
        checks.note("   not root, or no setpriv: owner and group not checked")
        return
    one_line_csv(work)
    catalogue = os.path.join(work, "ZOLMIRA.REL")
    write(catalogue, b"")
    os.chown(catalogue, 65534, 65534)
    os.chmod(catalogue, 0o640)
    code, _, err = run(work, "importa", "one.csv")
    status = os.stat(catalogue)
    checks.that("importa by root keeps the catalogue's owner, group and mode",
                code == 0 and (status.st_uid, status.st_gid, status.st_mode & 0o7777) == (65534, 65534, 0o640)
                and read(catalogue).startswith(b"PUrea"), err)

    # Another user with the right to write the folder and the file, but not to give a file to root.
    os.chmod(work, 0o777)
    os.chown(catalogue, 0, 0)
    os.chmod(catalogue, 0o666)
    write(catalogue, b"")
    os.chmod(os.path.join(work, "one.csv"), 0o644)
    done = subprocess.run(["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", PROGRAM, "importa",
                           "one.csv"], cwd=work, capture_output=True, timeout=60, env=dict(os.environ, LC_ALL="C.UTF-8"))
    err = done.stderr.decode("utf-8", "replace")
    status = os.stat(catalogue)
    checks.that("an import that may not give the new file the old one's owner: exit 3, why said, nothing written",
                done.returncode == 3 and "proprietario" in err and "Permesso negato" in err and read(catalogue) == b""
                and (status.st_uid, status.st_gid) == (0, 0) and leftovers(work) == [], err)


def check_export_replaced_whole(checks, work):
    catalogue = os.path.join(work, "ZOLMIRA.REL")
    write(catalogue, b"".join(record("P", "Concime %d" % n, "10", "1.00") for n in range(1, 101)))
    old = b"x" * 100000
    write(os.path.join(work, "listino.csv"), old)
    os.chmod(os.path.join(work, "listino.csv"), 0o600)
    # The limit below the export's size: the disk is full for it.
    code, _, err = run(work, "esporta", "listino.csv", shell_prefix="ulimit -f 4")
    checks.that("esporta FILE past the file size limit: Disco pieno, exit 3, the old export whole, nothing left",
                code == 3 and "Disco pieno" in err and read(os.path.join(work, "listino.csv")) == old
                and leftovers(work) == [], f"{code} {err}")
    code, out, err = run(work, "esporta", "listino.csv")
    checks.that("esporta FILE replaces it, keeping its mode", code == 0 and read(os.path.join(work, "listino.csv"))
                .startswith(HEADER.encode()) and os.stat(os.path.join(work, "listino.csv")).st_mode & 0o777 == 0o600
                and leftovers(work) == [], err)
    os.symlink("listino.csv", os.path.join(work, "link.csv"))
    code, _, err = run(work, "esporta", "link.csv")
    checks.that("esporta through a link writes the file it names and keeps the link",
                code == 0 and os.path.islink(os.path.join(work, "link.csv")), err)
    code, _, err = run(work, "esporta", "/dev/null")
    checks.that("esporta onto a device writes to it", code == 0 and err == "", err)


def check_file_size_limit(checks, work):
    catalogue = os.path.join(work, "ZOLMIRA.REL")
    write(catalogue, b"")
    lines = [HEADER] + ["%d;Concime numero %d;1;2;3;4;5;6;7;100" % (n, n) for n in range(1, 101)]
    write(os.path.join(work, "y.csv"), "\n".join(lines) + "\n")
    code, _, err = run(work, "importa", "y.csv", "--sostituisci", shell_prefix="ulimit -f 4")
    checks.that("importa past the file size limit: Disco pieno, exit 3, the catalogue as it was, nothing left",
                code == 3 and "Disco pieno" in err and read(catalogue) == b"" and leftovers(work) == [],
                f"{code} {err}")
    write(catalogue, record("P", "Urea", "46", "62.00"))
    write(os.path.join(work, "campi.csv"), "campo;NP\n" + "".join("campo %d;%d\n" % (n, n % 90) for n in range(20000)))
    code, _, err = run(work, "calcola", "--da", "campi.csv", shell_prefix="ulimit -f 4; exec > out.csv")
    checks.that("calcola --da into a file past the file size limit: Disco pieno, exit 3",
                code == 3 and "Disco pieno" in err, f"{code} {err}")
    code, _, err = run(work, "--help", shell_prefix="ulimit -f 0; exec > out.txt")
    checks.that("--help into a file past the file size limit: exit 3, said", code == 3 and "Disco pieno" in err,
                f"{code} {err}")


def check_bounded_reading(checks, work):
    write(os.path.join(work, "ZOLMIRA.REL"), record("P", "Urea", "46", "62.00"))
    code, out, err = run(work, "calcola", "--da", "/dev/zero", shell_prefix="true" if SANITIZED else "ulimit -v 1500000")
    checks.that("calcola --da /dev/zero: exit 3, the endless line said, nothing written",
                code == 3 and "riga 1: più di" in err and out == b"", f"{code} {err}")
    write(os.path.join(work, "long.csv"), "campo;NP\nNord;10\n" + "x" * 100000 + "\n")
    code, out, err = run(work, "calcola", "--da", "long.csv")
    checks.that("calcola --da with a line too long: exit 3, its line named", code == 3 and "riga 3: più di" in err
                and out == b"", err)
    with open(os.path.join(work, "big.csv"), "wb") as f:
        f.write(b"campo;NP\n")
        f.write(b"Nord;10\n" * (9 << 20))
    code, out, err = run(work, "calcola", "--da", "big.csv")
    checks.that("calcola --da with a file beyond the largest batch: exit 3, said, nothing written",
                code == 3 and "byte: non è un file di obiettivi" in err and out == b"", err)
    done = subprocess.run(f"yes 'Nord;10' | head -n 200000 | (echo 'campo;NP'; cat) | '{PROGRAM}' calcola --da -",
                          shell=True, cwd=work, capture_output=True, timeout=120)
    checks.that("a large batch within the bounds is answered line by line",
                done.returncode == 0 and done.stdout.count(b"\r\n") == 200001, done.stderr.decode())


def check_directory_read_error(checks, work):
    if not tracing_allowed():
        checks.note("   no tracing here: the directory read error not checked")
        return
    one_line_csv(work)
    write(os.path.join(work, "ZOLMIRA.REL"), b"")
    trace = os.path.join(work, "trace.txt")
    done = subprocess.run(["strace", "-f", "-qq", "-o", trace, "-e", "trace=getdents64",
                           "-e", "inject=getdents64:error=EIO:when=2", PROGRAM, "importa", "one.csv"],
                          cwd=work, capture_output=True, timeout=60, env=TRACED_ENV)
    err = done.stderr.decode("utf-8", "replace")
    checks.that("a directory read error while clearing stale temporary files is said, and the import goes on",
                done.returncode == 0 and "file temporanei" in err and "Errore di I/O su periferica" in err
                and read(os.path.join(work, "ZOLMIRA.REL")).startswith(b"PUrea") and "(INJECTED)" in
                open(trace).read(), err)
    write(os.path.join(work, "ZOLMIRA.REL"), record("P", "Urea", "46", "62.00"))
    done = subprocess.run(["strace", "-f", "-qq", "-o", trace, "-P", "ZOLMIRA.REL", "-e", "trace=fstat,newfstatat",
                           "-e", "inject=fstat,newfstatat:error=EIO:when=1", PROGRAM, "esporta"],
                          cwd=work, capture_output=True, timeout=60, env=TRACED_ENV)
    err = done.stderr.decode("utf-8", "replace")
    checks.that("an I/O error on the catalogue's fstat is said as one", done.returncode == 3 and
                "catalogo ZOLMIRA.REL: Errore di I/O su periferica" in err, err)


# ---------------------------------------------------------------- no abort

# Every command, each with the setting that makes it fail or succeed.
COMMANDS = [
    ["esporta"], ["esporta", "out.csv"], ["importa", "y.csv"], ["importa", "y.csv", "--sostituisci"],
    ["calcola", "NP=10", "PM=20"], ["calcola", "NP=10", "--formato", "csv"], ["calcola", "NP=10", "--formato", "json"],
    ["calcola", "--da", "campi.csv"], ["--help"], ["--version"], ["calcola", "KS=10"],
]
# The same on a catalogue whose figures overflow every field of the screen.
OVERFLOWING = [["calcola", "NL=999"], ["calcola", "NL=999", "--formato", "json"],
               ["calcola", "NL=999", "--formato", "csv"], ["calcola", "--da", "campi.csv"], ["esporta"]]
# The calls a command makes and their likely failures, each injected at the
# command's first, second and fifth such call (the long mode: each of the
# first twelve).  Calls the dynamic loader
# makes too are failed only on the command's own files (strace -P), so that
# the program is always started.
FAULTS = [("write", "ENOSPC"), ("write", "EIO"), ("fsync", "EIO"), ("fsync", "EINTR"), ("fdatasync", "EIO"),
          ("rename", "EXDEV"), ("rename", "EACCES"), ("flock", "ENOLCK"), ("flock", "EINTR"), ("getdents64", "EIO"),
          ("fchown", "EPERM"), ("fchmod", "EPERM"), ("unlink", "EIO"), ("ftruncate", "EIO")]
FILE_FAULTS = [("openat", "ENOENT"), ("openat", "EACCES"), ("openat", "EMFILE"), ("openat", "ENOSPC"),
               ("read", "EIO"), ("read", "EISDIR"), ("pread64", "EIO"), ("newfstatat", "EIO"), ("close", "EIO"),
               ("lseek", "EIO")]
OWN_FILES = ["ZOLMIRA.REL", "y.csv", "campi.csv", "out.csv", "."]


def check_no_abort(checks, work):
    write(os.path.join(work, "y.csv"), HEADER + "\n1;Urea;46;;;;;;;62\n2;=1+1;;10;;;;;;5\n")
    write(os.path.join(work, "campi.csv"), "campo;NP;PM;NL\nNord;10;20;\nSud;5;;\nCaro;;;999\n")
    catalogue = record("P", "Urea", "46", "62.00") + record("P", "Perfosfato", "      19", "12.00")
    # A cost of ten digits, as another writer may store one: figures too wide for any field of the screen.
    overflowing = b"P" + b"Caro".ljust(20) + b"     1".ljust(14) + b"9999999999\n\r"
    if not tracing_allowed():
        checks.note("   no tracing here: only the commands without faults run")
    commands = [(command, catalogue) for command in COMMANDS] + [(command, overflowing) for command in OVERFLOWING]
    cases = [(command, stored, None, []) for command, stored in commands]
    if tracing_allowed():
        on_files = [word for name in OWN_FILES for word in ("-P", name)]
        cases += [(command, stored, f"{call}:error={error}:when={when}", paths) for command, stored in commands
                  for faults, paths in ((FAULTS, []), (FILE_FAULTS, on_files))
                  for call, error in faults for when in (range(1, 13) if LONG else (1, 2, 5))]
    bad = []
    for command, stored, injection, paths in cases:
        write(os.path.join(work, "ZOLMIRA.REL"), stored)
        words = [PROGRAM, *command]
        if injection:
            words = ["strace", "-f", "-qq", "-o", "/dev/null", *paths, "-e", "inject=" + injection, *words]
        done = subprocess.run(words, cwd=work, capture_output=True, timeout=60, env=TRACED_ENV)
        err = done.stderr.decode("utf-8", "replace")
        if done.returncode not in (0, 1, 2, 3) or "terminate called" in err or "AddressSanitizer" in err \
                or "runtime error" in err:
            bad.append(f"{' '.join(command)} [{injection}]: status {done.returncode}: {err[-300:]}")
        for name in leftovers(work):
            os.unlink(os.path.join(work, name))
    checks.that(f"{len(cases)} runs of every command, faults injected: every status 0-3, no abort", bad == [],
                "\n".join(bad[:20]))


def main():
    if PROGRAM is None:
        return SKIP
    checks = Checks()
    sessions = [check_formulas, check_escapes, check_only_a_catalogue_replaced, check_ownership,
                check_export_replaced_whole, check_file_size_limit, check_bounded_reading,
                check_directory_read_error, check_no_abort]
    try:
        for session in sessions:
            work = tempfile.mkdtemp(prefix="zolmira-safety-")
            try:
                session(checks, work)
            finally:
                shutil.rmtree(work, ignore_errors=True)
    except Failure as failure:
        print(f"FAIL: {failure}")
        return 1
    return 1 if checks.failed else 0


if __name__ == "__main__":
    sys.exit(main())
