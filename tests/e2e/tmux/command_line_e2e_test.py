#!/usr/bin/env python3
"""The command line end to end: the real program run as a process for each
command, its exit status, stdout and stderr checked; a table of bad
arguments and one of bad CSV lines; the export-import round trip; imports
killed by SIGKILL at random moments; an import while the interactive
program (in tmux) holds the catalogue.

Usage: command_line_e2e_test.py [PROGRAM]; PROGRAM defaults to $ZOLMIRA_BINARY.
ZOLMIRA_LONG_TESTS=1 kills many more imports.
Exit 0 passed, 1 failed, 77 skipped (no program)."""

import json
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from command_process import command_program, run_command, read, write  # noqa: E402
from tmux_session import Checks, Failure, Pane, catalogue_record as record, SKIP  # noqa: E402

HEADER = "numero;nome;N pronto;N medio;N lento;P medio;P lento;K clor.;K solf.;costo"
LONG = os.environ.get("ZOLMIRA_LONG_TESTS") == "1"


PROGRAM = command_program()


def run(work, *args, stdin=b""):
    return run_command(PROGRAM, work, *args, stdin=stdin)


def catalogue_of(*records):
    return b"".join(records)


def blank_record(status="V"):
    return record(status, "", "", "")


# ---------------------------------------------------------------- arguments

BAD_ARGUMENTS = [
    (["foo"], 2, "argomento inatteso: foo"),
    (["esporta", "a.csv", "b.csv"], 2, "argomento inatteso"),
    (["importa"], 2, "importa vuole il FILE"),
    (["calcola", "XX=3"], 2, "XX=3: non è un obiettivo"),
    (["calcola", "NP"], 2, "NP: non è un obiettivo"),
    (["calcola", "NP=1000"], 2, "zolmira: NP=1000: fuori da -99..999\n"),
    (["calcola", "NP=-100"], 2, "zolmira: NP=-100: fuori da -99..999\n"),
    (["calcola", "NP=00001000"], 2, "zolmira: NP=00001000: fuori da -99..999\n"),
    (["calcola", "NM=3O"], 2, "zolmira: NM=3O: non è un numero intero\n"),
    (["calcola", "NP=abc"], 2, "zolmira: NP=abc: non è un numero intero\n"),
    (["calcola", "NP=12abc"], 2, "zolmira: NP=12abc: non è un numero intero\n"),
    (["calcola", "NP=12.5"], 2, "zolmira: NP=12.5: non è un numero intero\n"),
    (["calcola", "NP=1e2"], 2, "zolmira: NP=1e2: non è un numero intero\n"),
    (["calcola", "NP=&H10"], 2, "zolmira: NP=&H10: non è un numero intero\n"),
    (["calcola", "NP=*"], 2, "zolmira: NP=*: non è un numero intero\n"),
    (["calcola", "NP=1,5"], 2, "zolmira: NP=1,5: non è un numero intero\n"),
    (["calcola", "NP=--5"], 2, "zolmira: NP=--5: non è un numero intero\n"),
    (["calcola", "NP="], 2, "zolmira: NP=: manca il valore\n"),
    (["calcola", "ZZ=5"], 2, "zolmira: ZZ=5: non è un obiettivo"),
    (["calcola", "NP=1", "np=2"], 2, "NP è già stato dato"),
    (["--formato", "xml", "calcola"], 2, "--formato vale testo, csv, json o jsonl"),
    (["importa", "a.csv", "--codifica", "latin1"], 2, "--codifica vale utf-8 o cp1252"),
    (["esporta", "--bom", "--codifica", "cp1252"], 2, "--bom vale solo per UTF-8"),
    (["calcola", "NP=1", "--codifica", "cp1252"], 2, "--codifica vale per calcola solo con --da FILE"),
    (["--versione"], 2, "zolmira: argomento inatteso: --versione (forse --version?)\n"),
    (["--catalgo", "x.rel"], 2, "(forse --catalogo?)"),
    (["esportaa"], 2, "argomento inatteso: esportaa (forse esporta?)"),
    (["importa", "a.csv", "--sostituire"], 2, "(forse --sostituisci?)"),
    (["--xyzzy"], 2, "zolmira: argomento inatteso: --xyzzy\n"),
    (["--formato", "json", "esporta"], 2, "--formato vale solo per calcola"),
    (["calcola", "NP=1", "--da", "campi.csv"], 2, "non entrambi"),
    (["calcola", "--da", "campi.csv", "--formato", "testo"], 2, "--formato testo non vale"),
    (["--catalogo"], 2, "manca il valore"),
    (["--catalogo"], 2, "zolmira: manca il valore di --catalogo\n"),
    (["calcola", "--da"], 2, "zolmira: manca il valore di --da\n"),
    (["calcola", "--formato"], 2, "zolmira: manca il valore di --formato\n"),
    (["calcola", "--da", "a.csv", "--da", "b.csv"], 2, "zolmira: --da è dato più di una volta\n"),
    (["--catalogo", "a.rel", "--catalogo", "b.rel", "esporta"], 2, "zolmira: --catalogo è dato più di una volta\n"),
    (["esporta", "--sostituisci"], 2, "argomento inatteso"),
]


def check_arguments(checks, work):
    for args, status, message in BAD_ARGUMENTS:
        code, out, err = run(work, *args)
        checks.that(f"{' '.join(args)}: exit {status}, {message!r} and where the help is, nothing on stdout",
                    code == status and message in err and out == b"" and err.count("\n") == 2
                    and err.endswith("\nUsare 'zolmira --help' per l'aiuto.\n"),
                    f"  exit {code}\n  stdout {out!r}\n  stderr {err!r}")
    for flag in ("--help", "-h"):
        code, out, err = run(work, flag)
        checks.that(f"{flag}: the usage on stdout, exit 0",
                    code == 0 and out.startswith(b"Uso:") and b"calcola --da FILE" in out and err == "")
    for args in (["--help"], ["--version"]):
        with open("/dev/full", "wb") as full:
            done = subprocess.run([PROGRAM, *args], cwd=work, stdout=full, capture_output=False,
                                  stderr=subprocess.PIPE, timeout=60, env=dict(os.environ, LC_ALL="C.UTF-8"))
        err = done.stderr.decode("utf-8", "replace")
        checks.that(f"{args[0]} onto a full device: exit 3, the failure named on stderr",
                    done.returncode == 3 and "uscita standard: Disco pieno" in err, f"  exit {done.returncode} {err!r}")
    code, out, err = run(work, "--version")
    lines = out.decode().split("\n")
    checks.that("--version: 'zolmira <version>', the copyright and the licence on stdout, exit 0",
                code == 0 and re.fullmatch(r"zolmira \d+\.\d+\.\d+", lines[0]) is not None
                and re.fullmatch(r"Copyright \(C\) 20\d\d Gruppo di sviluppo Zolmira", lines[1]) is not None
                and lines[2].startswith("Licenza GPLv3+: GNU GPL versione 3 o successiva") and err == "", repr(out))
    for args in (["esporta"], ["calcola", "NP=1"], ["--catalogo", "altro.rel", "esporta"]):
        code, out, err = run(work, *args)
        checks.that(f"{' '.join(args)} without a catalogue: exit 3, the file named, none created",
                    code == 3 and "non esiste" in err and out == b"" and not os.listdir(work), err)
    os.mkdir(os.path.join(work, "ZOLMIRA.REL"))
    write(os.path.join(work, "in.csv"), HEADER + "\n1;A;;;;;;;;1\n")
    for args in (["esporta"], ["calcola", "NP=1"], ["importa", "in.csv"], ["importa", "--prova", "in.csv"]):
        code, out, err = run(work, *args)
        checks.that(f"{' '.join(args)} with a folder for the catalogue: exit 3, said to be a folder",
                    code == 3 and "zolmira: catalogo ZOLMIRA.REL: è una cartella, non un file\n" == err and out == b"", err)


# ---------------------------------------------------------------- import checks

def good_line(number="1", name="Urea", contents=";46;;;;;", cost="62,00"):
    return f"{number};{name}{';' + contents if contents else ''};{cost}"


# Each: a line after the header, the column and the reason the import names.
BAD_LINES = [
    ("0;Urea;;;;;;;;1", "numero", "fuori da 1-100"),
    ("101;Urea;;;;;;;;1", "numero", "fuori da 1-100"),
    ("x;Urea;;;;;;;;1", "numero", "non è un numero intero"),
    ("2,5;Urea;;;;;;;;1", "numero", "non è un numero intero"),
    (";Urea;;;;;;;;1", "numero", "manca il numero"),
    ("1;Nitrato ammonico 27 %;;;;;;;;1", "nome", "più di 20 caratteri"),
    ("1;Urea: 46;;;;;;;;1", "nome", "non è ammesso nel nome"),
    ('1;"Urea, 46";;;;;;;;1', "nome", "non è ammesso nel nome"),
    ('1;"Urea ""46""";;;;;;;;1', "nome", "non è ammesso nel nome"),
    ("1;Urea 46 €;;;;;;;;1", "nome", "non ha un codice nella code page 437"),
    ("1;Urea\t46;;;;;;;;1", "nome", "non ha un codice nella code page 437"),
    ("1;Urea;100;;;;;;;1", "N pronto", "fuori da -9..99"),
    ("1;Urea;;-10;;;;;;1", "N medio", "fuori da -9..99"),
    ("1;Urea;;;4,5;;;;;1", "N lento", "non è un numero intero"),
    ("1;Urea;;;;abc;;;;1", "P medio", "non è un numero"),
    ("1;Urea;;;;;12a;;;1", "P lento", "non è un numero"),
    ("1;Urea;;;;;;1e2;;1", "K clor.", "non è un numero"),
    ("1;Urea;;;;;;;99,5;1", "K solf.", "non è un numero intero"),
    ("1;Urea;;;;;;;;-1000000", "costo", "non entra nel campo del costo"),
    ("1;Urea;;;;;;;;12345678", "costo", "non entra nel campo del costo"),
    ("1;Urea;;;;;;;;9999999,995", "costo", "non entra nel campo del costo"),
    ("1;Urea;;;;;;;;1.234", "costo", '"1.234" è ambiguo, migliaia o decimali'),
    ("1;Urea;;;;;;;;12 34", "costo", "separatore delle migliaia fuori posto"),
    ("1;Urea;;;;;;;", "", "una riga con 9 campi: controllare il separatore (l'intestazione ne ha 10)"),
    ("1", "", "una riga con 1 campo: controllare il separatore"),
]


def check_bad_lines(checks, work):
    catalogue = os.path.join(work, "ZOLMIRA.REL")
    old = catalogue_of(record("P", "Vecchio", " 1 2 3 4 5 6 7", "10.00"))
    for line, column, why in BAD_LINES:
        write(catalogue, old)
        write(os.path.join(work, "in.csv"), HEADER + "\r\n2;Buono;;;;;;;;1\r\n" + line + "\r\n")
        code, out, err = run(work, "importa", "in.csv")
        where = f"in.csv, riga 3, colonna \"{column}\"" if column else "in.csv, riga 3"
        checks.that(f"bad line {line!r}: exit 3, {where}: {why}; nothing written",
                    code == 3 and where in err and why in err and "1 errore" in err and read(catalogue) == old
                    and out == b"", err)


def check_values_shown_safely(checks, work):
    """A bad value is quoted in the message, but its control characters and
    the bytes that are no UTF-8 are written as \\xNN: a file can never act on
    the terminal that shows the message."""
    lines = (b"1;\x1b]0:titolo\x07\x1b[2J;;;;;;;;1", b"3;Urea;;;;;;;;1\x1b[31m")
    expected = ('riga 2, colonna "nome", valore "\\x1B]0:titolo\\x07\\x1B[2J"',
                'riga 3, colonna "costo", valore "1\\x1B[31m"')
    write(os.path.join(work, "in.csv"), HEADER.encode() + b"\n" + b"\n".join(lines) + b"\n")
    code, out, err = run(work, "importa", "in.csv")
    checks.that("bad values with control characters and stray bytes: shown as \\xNN, nothing raw on stderr",
                code == 3 and all(e in err for e in expected) and "\x1b" not in err and "\x07" not in err
                and "\ufffd" not in err, repr(err))
    write(os.path.join(work, "ZOLMIRA.REL"), record("P", "Urea", "46", "62.00"))
    write(os.path.join(work, "campi.csv"), b"campo;NP\n\x1b[2J;abc\x1b[0m\n")
    code, out, err = run(work, "calcola", "--da", "campi.csv")
    checks.that("calcola --da: a bad value shown as \\xNN too",
                code == 3 and 'valore "abc\\x1B[0m"' in err and "\x1b" not in err, repr(err))


def check_every_bad_line_listed(checks, work):
    catalogue = os.path.join(work, "ZOLMIRA.REL")
    if os.path.exists(catalogue):
        os.unlink(catalogue)
    text = HEADER + "\n1;A;;;;;;;;1\n0;B;;;;;;;;1\n3;C;;;;;;;;x\n1;D;;;;;;;;1\n101;E;200;;;;;;;1\n"
    write(os.path.join(work, "in.csv"), text)
    code, _, err = run(work, "importa", "in.csv")
    expected = ['riga 3, colonna "numero", valore "0": fuori da 1-100',
                'riga 4, colonna "costo", valore "x": non è un numero',
                'riga 5, colonna "numero", valore "1": numero ripetuto (già alla riga 2)',
                'riga 6, colonna "numero", valore "101": fuori da 1-100',
                'riga 6, colonna "N pronto", valore "200": fuori da -9..99',
                "5 errori"]
    checks.that("a file with several bad lines lists every one, creates no catalogue",
                code == 3 and all(e in err for e in expected) and not os.path.exists(catalogue), err)
    for text, why in (("", "manca l'intestazione"),
                      ("1;Urea;;46;;;;;;62\n", "riga 1: manca la riga d'intestazione: " + HEADER + "\n"),
                      ("numero nome costo\n1 Urea 62\n", "riga 1: separatore non riconosciuto: l'intestazione è un campo solo"),
                      (HEADER.replace(";costo", "") + "\n", "manca nell'intestazione"),
                      (HEADER.replace("costo", "prezzo") + "\n", "colonna sconosciuta"),
                      (HEADER + ";;\n1;A;;;;;;;;;;x\n", 'riga 2, valore "x": la colonna 12 non ha nome e deve restare vuota'),
                      (HEADER.replace(";nome;", ";;nome;") + "\n1; ;A;;;;;;;;\n2;5;B;;;;;;;;\n",
                       'riga 3, valore "5": la colonna 2 non ha nome e deve restare vuota'),
                      (HEADER + ";;prezzo\n1;A;;;;;;;;;;\n", 'valore "prezzo": colonna sconosciuta'),
                      (HEADER + ";nome\n", "colonna ripetuta"),
                      (HEADER + '\n1;"Urea;;;;;;;;1\n', "CSV non valido")):
        write(os.path.join(work, "in.csv"), text)
        code, _, err = run(work, "importa", "in.csv")
        checks.that(f"{why}: exit 3, nothing written", code == 3 and why in err and not os.path.exists(catalogue), err)


def check_files_too_large(checks, work):
    """A file far beyond any catalogue is refused at once, naming the file
    and the bound; a file of many bad lines lists the first hundred only."""
    catalogue = os.path.join(work, "ZOLMIRA.REL")
    old = record("P", "Vecchio", " 1", "1.00")
    lines = "".join(f"{n % 100 + 1};Concime {n};1;2;3;4;5;6;7;10,00\n" for n in range(60000))
    for what, args, stdin in (("a file", ["importa", "grande.csv"], b""), ("standard input", ["importa", "-"], None)):
        write(catalogue, old)
        write(os.path.join(work, "grande.csv"), HEADER + "\n" + lines)
        data = read(os.path.join(work, "grande.csv"))
        code, out, err = run(work, *args, stdin=data if stdin is None else stdin)
        name = args[-1]
        checks.that(f"importa of {len(data)} bytes from {what}: exit 3 at once, the file and the bound named, "
                    "the catalogue untouched",
                    code == 3 and err.startswith(f"zolmira: {name}: più di 1048576 byte (1 MB)") and err.count("\n") == 1
                    and read(catalogue) == old and out == b"", err[:300])
    write(catalogue, old)
    write(os.path.join(work, "righe.csv"), HEADER + "\n" + lines[:2500 * 36])
    code, _, err = run(work, "importa", "righe.csv")
    checks.that("importa of more than 2000 data lines: exit 3, the line beyond the bound named, nothing else read",
                code == 3 and "righe.csv, riga 2002: più di 2000 righe di dati" in err and "1 errore" in err
                and err.count("\n") == 2 and read(catalogue) == old, err[:300])
    write(os.path.join(work, "cattive.csv"), HEADER + "\n" + "".join(f"{n};Nome;;;;;;;;x\n" for n in range(1, 101))
          + "".join(f"0;Nome;;;;;;;;\n" for n in range(50)))
    code, _, err = run(work, "importa", "cattive.csv")
    listed = [line for line in err.splitlines() if ", riga " in line]
    checks.that("importa of 150 bad lines: the first 100 listed, then how many more, then the count",
                code == 3 and len(listed) == 100 and listed[-1].startswith("zolmira: cattive.csv, riga 101,")
                and err.endswith("zolmira: cattive.csv: ... e altri 50 errori\n"
                                 "zolmira: cattive.csv: 150 errori, il catalogo non è stato toccato\n"), err[-300:])
    write(os.path.join(work, "campi.csv"), "campo;NP\n" + "".join(f"c{n};x,y\n" for n in range(101)))
    code, out, err = run(work, "calcola", "--da", "campi.csv")
    listed = [line for line in err.splitlines() if ", riga " in line]
    checks.that("calcola --da of 101 bad lines: 100 listed, then one more said",
                code == 3 and len(listed) == 100 and out == b""
                and err.endswith("zolmira: campi.csv: ... e un altro errore\n"
                                 "zolmira: campi.csv: 101 errori, nulla è stato calcolato\n"), err[-300:])


# What the editor stores for the same answers (a new entry, status P).
ACCEPTED = [
    ("LF, decimal comma", HEADER + "\n1;Urea 46;;46;;;;;;62,5\n",
     {1: record("P", "Urea 46", "  46", "62.50")}),
    ("CR LF and a byte-order mark", "\ufeff" + HEADER + "\r\n7;Letame;;;2;;1;;2;4\r\n",
     {7: record("P", "Letame", "     2   1   2", "4.00")}),
    ("',' with decimal points, header in another case, order and spacing",
     "Costo,NOME,numero,n pronto,N  Medio,n lento,P Medio,p lento,K Clor.,K SOLF.\n1.25,Pollina,100,0,1,3,1,2,0,2\n",
     {100: record("P", "Pollina", " 0 1 3 1 2 0 2", "1.25")}),
    ("quotes around a name holding ';' and around numbers",
     HEADER + '\n3;"Perfosfato; triplo";"";;;"42";4;;;"58,00"\n',
     {3: record("P", "Perfosfato; triplo", "      42 4", "58.00")}),
    ("a 20-character name with à è ì ò ù", HEADER + "\n5;Città èìòù àèìòùàèì;;;;;;;;\n",
     {5: record("P", "Città èìòù àèìòùàèì", "", "")}),
    ("a leading blank kept, the cost rounded as the field rounds it", HEADER + "\n2; Urea;5;;;;;;;12,3449\n",
     {2: record("P", " Urea", " 5", "12.35")}),
    ("only the number: vacant and blank, as the editor saves a number confirmed without any field",
     HEADER + "\n4;;;;;;;;;\n", {4: blank_record()}),
    ("the number and blank number cells only: vacant too", HEADER + "\n4;;  ; ;;;;;;  \n", {4: blank_record()}),
    ("a name of blanks: an answer, as blanks typed into the name field are",
     HEADER + "\n4;   ;  ; ;;;;;;  \n", {4: blank_record("P")}),
    ("empty columns without a name, as spreadsheets end their lines with, ignored",
     HEADER + ";;\r\n1;A;;;;;;;;;;\r\n2;B;;;;;;;;1; ;\r\n;;;;;;;;;;;\r\n",
     {1: record("P", "A", "", ""), 2: record("P", "B", "", "1.00")}),
    ("an empty column without a name between two named ones, ignored",
     HEADER.replace(";costo", ";;costo") + "\n3;C;;;;;;;;;2\n", {3: record("P", "C", "", "2.00")}),
    ("numbers 1 and 100, a blank line and a line of empty cells skipped",
     HEADER + "\n1;A;;;;;;;;\n\n;;;;;;;;;\n100;B;;;;;;;;0\n",
     {1: record("P", "A", "", ""), 100: record("P", "B", "", "0.00")}),
]


def check_accepted(checks, work):
    catalogue = os.path.join(work, "ZOLMIRA.REL")
    for what, text, records in ACCEPTED:
        if os.path.exists(catalogue):
            os.unlink(catalogue)
        write(os.path.join(work, "in.csv"), text)
        code, out, err = run(work, "importa", "in.csv")
        data = read(catalogue) if os.path.exists(catalogue) else b""
        expected = bytearray(47 * max(records))
        for number, data_record in records.items():
            expected[47 * (number - 1):47 * number] = data_record
        said = re.fullmatch(r"zolmira: in\.csv: \d+ concim[ei] aggiunt[oi], 0 modificati, 0 cancellati\n", err)
        checks.that(f"{what}: exit 0, the editor's bytes", code == 0 and said is not None and out == b""
                    and data == bytes(expected), f"  {err}\n  got      {data!r}\n  expected {bytes(expected)!r}")


def check_import_keeps_and_replaces(checks, work):
    catalogue = os.path.join(work, "ZOLMIRA.REL")
    old = catalogue_of(record("P", "Uno", " 1", "1.00"), record("V", "Cancellato", " 2", "2.00"),
                       b"\0" * 47, record("P", "Quattro", " 4", "4.00"))
    write(catalogue, old)
    write(os.path.join(work, "in.csv"), HEADER + "\n4;Nuovo;;;;;;;;9\n6;Sei;;;;;;;;\n")
    run(work, "importa", "in.csv")
    new4, new6 = record("P", "Nuovo", "", "9.00"), record("P", "Sei", "", "")
    checks.equal("importa writes its numbers and leaves the others untouched",
                 read(catalogue), old[:3 * 47] + new4 + b"\0" * 47 + new6)
    write(catalogue, old)
    run(work, "importa", "--sostituisci", "in.csv")
    checks.equal("importa --sostituisci: every other present or vacant number vacant, blank",
                 read(catalogue), blank_record() + blank_record() + b"\0" * 47 + new4 + b"\0" * 47 + new6)
    write(catalogue, old)
    write(os.path.join(work, "in.csv"), HEADER + "\n1;;;;;;;;;\n2;;;;;;;;;\n")
    code, _, err = run(work, "importa", "in.csv")
    checks.that("the number alone over a present fertiliser deletes it as the editor does (V, its fields kept), "
                "over a vacant one leaves it vacant and blank",
                code == 0 and read(catalogue) == record("V", "Uno", " 1", "1.00") + blank_record() + old[2 * 47:],
                f"  {err}\n  got {read(catalogue)!r}")
    write(os.path.join(work, "in.csv"), HEADER + "\n4;Nuovo;;;;;;;;9\n6;Sei;;;;;;;;\n")
    os.chmod(catalogue, 0o640)
    run(work, "importa", "in.csv")
    checks.equal("the new catalogue keeps the old one's permissions", os.stat(catalogue).st_mode & 0o777, 0o640)
    code, _, _ = run(work, "importa", "-", stdin=(HEADER + "\n9;Da stdin;;;;;;;;\n").encode())
    checks.that("importa - reads standard input", code == 0 and read(catalogue)[8 * 47:9 * 47] == record("P", "Da stdin", "", ""))


def check_import_through_a_link(checks, work):
    """A catalogue reached through a symbolic link (a shared one, say) is the
    file the new catalogue replaces; the link stays a link."""
    shared = os.path.join(work, "condiviso")
    os.mkdir(shared)
    target = os.path.join(shared, "ZOLMIRA.REL")
    write(target, record("P", "Uno", " 1", "1.00"))
    os.symlink(os.path.join("condiviso", "ZOLMIRA.REL"), os.path.join(work, "ZOLMIRA.REL"))
    os.symlink(target, os.path.join(work, "altro.rel"))
    write(os.path.join(work, "in.csv"), HEADER + "\n2;Due;;;;;;;;\n")
    for args in (["importa", "in.csv"], ["--catalogo", "altro.rel", "importa", "--sostituisci", "in.csv"]):
        before = read(target)
        code, _, err = run(work, *args)
        links = [os.path.islink(os.path.join(work, name)) for name in ("ZOLMIRA.REL", "altro.rel")]
        checks.that(f"{' '.join(args)} through a symbolic link: the linked file changed, the links kept",
                    code == 0 and read(target) != before and links == [True, True]
                    and not [name for name in os.listdir(work) if name.startswith(".")],
                    f"  exit {code} {err}\n  links {links}\n  target {read(target)!r}")
    checks.equal("the linked file holds the last import", read(target), blank_record() + record("P", "Due", "", ""))


# ---------------------------------------------------------------- round trip

def round_trip_catalogue():
    return catalogue_of(
        record("P", "Urea 46", "  46", "62.00"),
        record("V", "Cancellato", " 5 5", "10.00"),
        b"\0" * 47,
        record("P", "Città èìòù àèìòùàèì", " 1 2 3 4 5 6 7", "9999999.99"),
        record("P", "Perfosfato; triplo", "      42 4", "58.50"),
        record("P", " Spazio davanti", "", ""),
        record("P", "", " 0", "0.00"),
        record("V", "", "", ""),
        record("P", "Prezzo*", "99999999999999", "0.01"))


def check_round_trip(checks, work):
    catalogue = os.path.join(work, "ZOLMIRA.REL")
    old = round_trip_catalogue()
    write(catalogue, old)
    code, exported, err = run(work, "esporta")
    checks.that("esporta: exit 0, CR LF lines, UTF-8, ';' and the decimal comma",
                code == 0 and err == "" and exported.startswith(HEADER.encode() + b"\r\n")
                and "4;Città èìòù àèìòùàèì;1;2;3;4;5;6;7;9999999,99\r\n".encode() in exported
                and b'5;"Perfosfato; triplo";;;;42;4;;;58,50\r\n' in exported
                and b'6;" Spazio davanti";;;;;;;;\r\n' in exported and b"\n2;" not in exported, exported.decode())
    code, _, _ = run(work, "esporta", "listino.csv")
    checks.that("esporta FILE writes the same as stdout", code == 0 and read(os.path.join(work, "listino.csv")) == exported)
    code, _, err = run(work, "importa", "--sostituisci", "listino.csv")
    expected = old[:47] + blank_record() + old[2 * 47:7 * 47] + blank_record() + old[8 * 47:]
    checks.that("esporta then importa --sostituisci: byte for byte, vacant records blank",
                code == 0 and read(catalogue) == expected, err)
    leftovers = [name for name in os.listdir(work) if name.startswith(".ZOLMIRA.REL")]
    checks.equal("no temporary file left beside the catalogue", leftovers, [])
    for args in (["importa", "manca.csv"], ["calcola", "--da", "manca.csv"], ["esporta", "manca/listino.csv"]):
        code, out, err = run(work, *args)
        missing = args[-1]
        checks.that(f"{' '.join(args)}: exit 3, the missing file said not to exist",
                    code == 3 and f"zolmira: {missing}: non esiste\n" == err and out == b"", err)
    os.mkdir(os.path.join(work, "cartella"))
    code, out, err = run(work, "esporta", "cartella")
    checks.that("esporta onto a folder: exit 3, the folder named as such",
                code == 3 and "zolmira: cartella: è una cartella, non un file\n" == err and out == b"", err)
    os.symlink("ZOLMIRA.REL", os.path.join(work, "collegamento.rel"))
    kept = read(catalogue)
    for args in (["esporta", "ZOLMIRA.REL"], ["esporta", "./collegamento.rel"],
                 ["--catalogo", "collegamento.rel", "esporta", "ZOLMIRA.REL"]):
        code, out, err = run(work, *args)
        checks.that(f"{' '.join(args)}: the catalogue itself is no export file: exit 3, said, the catalogue kept",
                    code == 3 and "è il catalogo stesso" in err and out == b"" and read(catalogue) == kept, err)


def check_damaged_records(checks, work):
    """A present record whose number field holds no number (a foreign or
    damaged file) is no free fertiliser for the command line: esporta and
    calcola name it and give nothing; blank fields, which the screen itself
    stores, still read as nothing filled in."""
    catalogue = os.path.join(work, "ZOLMIRA.REL")
    for damaged, why in ((record("P", "Strano", " 4 x", "1.00"), 'record 2: N medio non numerico: "x"'),
                         (record("P", "Strano", "", "12,5"), 'record 2: costo non numerico: "12,5"'),
                         (record("P", "Strano", "", "1.2.3"), 'record 2: costo non numerico: "1.2.3"')):
        write(catalogue, record("P", "Urea", "46", "60.00") + damaged)
        for args in (["esporta"], ["calcola", "NP=46"]):
            code, out, err = run(work, *args)
            checks.that(f"{' '.join(args)} over a {why.split(': ')[1]}: exit 3, the record named, nothing on stdout",
                        code == 3 and out == b"" and f"catalogo ZOLMIRA.REL: {why}; correggerlo" in err, err)
    write(catalogue, record("P", "Urea", "46", "60.00") + record("P", "Solo nome", "", "") + record("V", "Via", "xx", "yy"))
    code, out, err = run(work, "esporta")
    checks.that("blank fields and a vacant record's leftovers are no damage", code == 0 and b"\r\n2;Solo nome;;;;;;;;\r\n" in out,
                err)


# ---------------------------------------------------------------- killed imports

def check_killed_imports(checks, work):
    catalogue = os.path.join(work, "ZOLMIRA.REL")
    old = catalogue_of(*[record("P", f"Vecchio {n}", " 1 2 3 4 5 6 7", f"{n}.00") for n in range(1, 101)])
    lines = [HEADER] + [f"{n};Nuovo {n};9;8;7;6;5;4;3;{n},50" for n in range(1, 101)]
    write(os.path.join(work, "in.csv"), "\r\n".join(lines) + "\r\n")
    write(catalogue, old)
    started = time.monotonic()
    run(work, "importa", "in.csv")
    duration = time.monotonic() - started
    new = read(catalogue)
    kills = 1000 if LONG else 40
    seen = {"old": 0, "new": 0}
    mixed = []
    for _ in range(kills):
        write(catalogue, old)
        process = subprocess.Popen([PROGRAM, "importa", "in.csv"], cwd=work,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(random.uniform(0, duration * 1.2))
        process.send_signal(signal.SIGKILL)
        process.wait()
        data = read(catalogue)
        if data == old:
            seen["old"] += 1
        elif data == new:
            seen["new"] += 1
        else:
            mixed.append(len(data))
    checks.note(f"   {kills} kills: {seen['old']} left the old catalogue, {seen['new']} the new one")
    checks.that(f"{kills} imports killed at random moments: always the old or the new file, never a mix",
                not mixed, f"  mixed files of {mixed} bytes")
    write(catalogue, old)
    code, _, _ = run(work, "importa", "in.csv")
    leftovers = [name for name in os.listdir(work) if name.startswith(".ZOLMIRA.REL")]
    checks.that("the next import removes what killed ones left", code == 0 and leftovers == [] and read(catalogue) == new,
                repr(leftovers))


# ---------------------------------------------------------------- the lock

def check_lock(checks, work):
    # On another file than ZOLMIRA.REL, which the interactive program opens too.
    catalogue = os.path.join(work, "altro.rel")
    old = catalogue_of(record("P", "Urea 46", "  46", "62.00"))
    write(catalogue, old)
    write(os.path.join(work, "in.csv"), HEADER + "\n1;Nuovo;;;;;;;;1\n")
    if shutil.which("tmux") is None:
        checks.note("   tmux missing: the lock against the interactive program not checked")
        return
    with Pane(work, f"'{PROGRAM}' --catalogo altro.rel") as pane:
        if not pane.reach_main_screen(settle=0.3):
            raise Failure("no main screen:\n" + "\n".join(pane.rows()))
        code, out, err = run(work, "--catalogo", "altro.rel", "importa", "in.csv")
        holder = re.search(r"in uso da zolmira \(pid (\d+)\)", err)
        pid_is_program = holder is not None and read(f"/proc/{holder.group(1)}/comm") == b"zolmira\n"
        checks.that("an import while the interactive program runs: exit 3, the program and its pid named, "
                    "nothing written", code == 3 and pid_is_program and read(catalogue) == old, err)
        second = subprocess.run([PROGRAM, "--catalogo", "altro.rel"], cwd=work, capture_output=True, timeout=30,
                                stdin=subprocess.DEVNULL)
        checks.that("a second interactive program is refused before taking the screen, naming the first",
                    second.returncode == 1 and b"in uso da zolmira (pid " in second.stderr and second.stdout == b"",
                    repr(second))
        code, out, _ = run(work, "--catalogo", "altro.rel", "esporta")
        checks.that("esporta still reads the catalogue meanwhile", code == 0 and b"1;Urea 46;" in out)
        pane.keys("Escape")
        checks.that("the interactive program ends, having opened no other catalogue",
                    pane.exit_status() == "exit=0" and not os.path.exists(os.path.join(work, "ZOLMIRA.REL")))
    code, _, err = run(work, "--catalogo", "altro.rel", "importa", "in.csv")
    checks.that("once it has ended the import goes through", code == 0 and read(catalogue) != old, err)


# ---------------------------------------------------------------- calcola

def check_solve(checks, work):
    catalogue = os.path.join(work, "ZOLMIRA.REL")
    # The worked examples: 20 N quick at 10000; 10 N quick and 20 P medium at 100.
    write(catalogue, catalogue_of(record("P", "Primo", "20", "10000.00"), b"\0" * 47,
                                  record("P", "Secondo", "10    20", "100.00")))
    code, out, err = run(work, "calcola", "np=100", "Pm=200")
    rows = out.decode().split("\n")
    checks.that("calcola testo: the report's rows, UTF-8, exit 0",
                code == 0 and err == "" and rows[0] == " " * 34 + "RISULTATI:" and rows[1] == ""
                and rows[2].startswith("     Zolmira          Ql. x Ha.   Costo ε.     NP")
                and rows[4] == " Secondo                  10.00   1,000.00    100    0    0  200    0    0    0"
                and rows[7].startswith(" Unità        Obiettivo/Ha. :") and rows[8] == ""
                and rows[9] == " Obiettivi rispettati esattamente." and rows[-1] == "", out.decode())
    for spelling in (["NP=+100", "PM=200"], ["NP= 0100", "PM=200", "KS=-0"], ["np=100", "Pm=200", "KC=0"]):
        code, again, err = run(work, "calcola", *spelling)
        checks.that(f"calcola {' '.join(spelling)}: integers in digits, the same answer",
                    code == 0 and again == out, err + again.decode())
    code, out, _ = run(work, "--formato", "csv", "calcola", "NP=100", "PM=200")
    checks.equal("calcola --formato csv: the lines used and the totals, as values", (code, out.decode()),
                 (0, "numero;nome;quintali/ha;costo;NP;NM;NL;PM;PL;KC;KS\r\n"
                     "3;Secondo;10;1000;100;0;0;200;0;0;0\r\n;totale;;1000;100;0;0;200;0;0;0\r\n"))
    code, out, _ = run(work, "calcola", "NP=100", "PM=200", "--formato", "json")
    answer = json.loads(out)
    checks.that("calcola --formato json: version, outcome, pass, lines, totals, figures, targets",
                code == 0 and answer["versione"] == 1 and answer["esito"] == "ottimo" and answer["passo"] == 1
                and answer["righe"] == [{"numero": 3, "nome": "Secondo", "quintali": 10.0, "costo": 1000.0,
                                         "unita": {"NP": 100, "NM": 0, "NL": 0, "PM": 200, "PL": 0, "KC": 0, "KS": 0}}]
                and answer["totali"]["costo"] == 1000.0 and answer["obiettivi"]["PM"] == 200
                and set(answer["costi_marginali"]) == {"NP", "NM", "NL", "PM", "PL", "KC", "KS"}
                and answer["costi_marginali"]["NM"] == {"valore": None, "passo": None}
                and answer["costi_marginali"]["NP"] == {"valore": 500.0, "passo": 1}
                and answer["costi_marginali"]["PM"]["passo"] == 2
                and [e["numero"] for e in answer["prezzi_di_entrata"]] == [1], out.decode())
    # A cost beyond every template's width is a value in JSON and CSV.
    write(catalogue, catalogue_of(record("P", "Caro", "     1", "9999999999")))
    for form in ("json", "csv"):
        code, out, err = run(work, "calcola", "NL=999", "--formato", form)
        total = (json.loads(out)["totali"]["costo"] if form == "json"
                 else float(out.decode().split("\r\n")[-2].split(";")[3].replace(",", ".")))
        checks.that(f"calcola --formato {form}: a cost too wide for the screen written as its value",
                    code == 0 and "%" not in out.decode() and abs(total - 999 * 1e10) < 1e7, out.decode() + err)
    write(catalogue, catalogue_of(record("P", "Primo", "20", "10000.00"), b"\0" * 47,
                                  record("P", "Secondo", "10    20", "100.00")))
    code, out, err = run(work, "calcola", "KS=10")
    checks.that("calcola with no answer: exit 1, the screen's message and its reason on stderr, nothing on stdout",
                code == 1 and err == "zolmira: Soluzione Impossibile !!\nzolmira: Nessun concime contiene: K Solf.\n"
                and out == b"", err)
    code, out, _ = run(work, "calcola", "KS=10", "--formato", "json")
    answer = json.loads(out)
    checks.that("calcola json with no answer: the outcome and its reason still written",
                code == 1 and answer["esito"] == "impossibile" and answer["motivo"] == "Nessun concime contiene: K Solf.")

    write(os.path.join(work, "campi.csv"), "campo;NP;PM\r\nNord;100;\r\nSud;100;200\r\nEst;0;0\r\nOvest;;;\r\n")
    code, out, err = run(work, "calcola", "--da", "campi.csv")
    checks.that("calcola --da with a bad line: exit 3, the line named, nothing on stdout",
                code == 3 and "campi.csv, riga 5" in err and "una riga con 4 campi" in err and out == b"", err)
    write(os.path.join(work, "campi.csv"), "campo;NP;PM;KS\r\nNord;100;;\r\nSud;100;200;\r\nEst;0;0;0\r\nOvest;;5;5\r\n")
    code, out, err = run(work, "calcola", "--da", "campi.csv")
    checks.equal("calcola --da: one line per set of targets, the quintals of each fertiliser",
                 (code, out.decode()),
                 (1, "campo;esito;passo;costo totale;1 Primo;3 Secondo;motivo\r\n"
                     "Nord;ottimo;1;50000,00;5,00;;\r\nSud;ottimo;1;1000,00;;10,00;\r\nEst;ottimo;1;0,00;;;\r\n"
                     "Ovest;impossibile;;;;;Nessun concime contiene: K Solf.\r\n"))
    checks.equal("calcola --da: how many lines have no answer, on stderr", err,
                 "zolmira: campi.csv: 1 su 4 righe senza soluzione (il motivo è nella colonna motivo)\n")
    write(os.path.join(work, "campi.csv"), "campo;NP;;\r\nNord;100;;\r\nSud;5;;\r\n")
    code, out, err = run(work, "calcola", "--da", "campi.csv")
    checks.that("calcola --da: empty columns without a name ignored",
                code == 0 and out.decode().endswith("\r\nNord;ottimo;1;50000,00;5,00;;\r\nSud;ottimo;1;2500,00;0,25;;\r\n")
                and err == "", out.decode() + err)
    write(os.path.join(work, "campi.csv"), "campo;NP;;\r\nNord;100;;\r\nSud;5;;7\r\n")
    code, out, err = run(work, "calcola", "--da", "campi.csv")
    checks.that("calcola --da with a value under a column without a name: exit 3, its line and place",
                code == 3 and 'campi.csv, riga 3, valore "7": la colonna 4 non ha nome e deve restare vuota' in err
                and out == b"", err)
    write(os.path.join(work, "campi.csv"), "NP;Campo\r\n100;Nord\r\n")
    code, out, err = run(work, "calcola", "--da", "campi.csv")
    checks.that("calcola --da with campo elsewhere than first: carried first to the output",
                code == 0 and out.decode().startswith("Campo;esito;") and "\r\nNord;ottimo;1;" in out.decode(), err)
    write(os.path.join(work, "campi.csv"), "np,N Medio\n100,\n")
    code, out, _ = run(work, "calcola", "--da", "campi.csv")
    checks.that("calcola --da without campo: the line number names each line", code == 0 and b"\r\n2;ottimo;1;" in out, out)


def main():
    if PROGRAM is None:
        return SKIP
    checks = Checks()
    sessions = [check_arguments, check_bad_lines, check_values_shown_safely, check_every_bad_line_listed,
                check_files_too_large, check_accepted,
                check_import_keeps_and_replaces, check_import_through_a_link, check_round_trip, check_damaged_records,
                check_killed_imports, check_solve, check_lock]
    try:
        for session in sessions:
            work = tempfile.mkdtemp(prefix="zolmira-cli-")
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
