#!/usr/bin/env python3
"""Files as spreadsheets give them, through the real program: the CSV files
LibreOffice Calc made of the same catalogue in six dialects (this folder,
made by make-fixtures.sh; made again and compared when LibreOffice is
installed, and a round trip through its xlsx), Excel's dialects written to
its documented rules, broken files with the hint each refusal gives, the
export for the user's program, what importa says and --prova, negative
values, and calcola --da with the columns of a farm plan.

Usage: spreadsheet_e2e_test.py [PROGRAM]; PROGRAM defaults to $ZOLMIRA_BINARY.
Exit 0 passed, 1 failed, 77 skipped (no program)."""

import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tmux"))
from command_process import command_program, run_command, read, write  # noqa: E402
from tmux_session import Checks, catalogue_record as record, SKIP  # noqa: E402

HEADER = "numero;nome;N pronto;N medio;N lento;P medio;P lento;K clor.;K solf.;costo"
COLUMNS = HEADER.split(";")

# The catalogue both .fods files hold, as the insert screen stores it.
FODS_CATALOGUE = (record("P", "Urea agricola", "46", "60.00") + record("P", "Perfosfato è triplo", "      46", "1234.50")
                  + record("P", "Solfato potassico", "            50", "1250.75")
                  + record("P", "Calciocianamide", "    20", "-3.50"))
LIBREOFFICE_FILES = ["libreoffice-it-punto-e-virgola-utf8.csv", "libreoffice-it-virgola-utf8.csv",
                     "libreoffice-it-tabulatore-utf16.csv", "libreoffice-it-punto-e-virgola-cp1252.csv",
                     "libreoffice-en-virgola-utf8.csv", "libreoffice-en-punto-e-virgola-cp1252.csv"]


PROGRAM = command_program()


def run(work, *args, stdin=b""):
    return run_command(PROGRAM, work, *args, stdin=stdin)


def imported(work, data, *options):
    """The catalogue an import of `data` into an empty catalogue leaves, with the exit and stderr."""
    catalogue = os.path.join(work, "ZOLMIRA.REL")
    if os.path.exists(catalogue):
        os.unlink(catalogue)
    write(os.path.join(work, "in.csv"), data)
    code, out, err = run(work, "importa", "in.csv", *options)
    return code, (read(catalogue) if os.path.exists(catalogue) else None), err + out.decode()


# ---------------------------------------------------------------- LibreOffice

def check_libreoffice_files(checks, work):
    for name in LIBREOFFICE_FILES:
        code, catalogue, err = imported(work, read(os.path.join(HERE, name)))
        checks.that(f"{name}: the catalogue the spreadsheet shows, byte for byte, and the import said",
                    code == 0 and catalogue == FODS_CATALOGUE and "4 concimi aggiunti, 0 modificati, 0 cancellati" in err,
                    f"  exit {code} {err}\n  got {catalogue!r}")
    soffice = shutil.which("soffice")
    if soffice is None:
        checks.note("   LibreOffice missing: its files not made again, no round trip through xlsx")
        return
    remade = os.path.join(work, "rifatti")
    os.mkdir(remade)
    subprocess.run([os.path.join(HERE, "make-fixtures.sh"), remade], check=True, timeout=300)
    for name in LIBREOFFICE_FILES:
        checks.that(f"{name}: LibreOffice makes it again the same", read(os.path.join(remade, name)) ==
                    read(os.path.join(HERE, name)))
    # The catalogue exported, opened in LibreOffice, saved as xlsx, that saved as CSV again, imported back.
    catalogue = os.path.join(work, "ZOLMIRA.REL")
    write(catalogue, FODS_CATALOGUE + record("P", "Nitrato ammonico", " 0-9 1", "0.01") + record("P", " ", "", ""))
    original = read(catalogue)
    run(work, "esporta", "listino.csv")
    profile = os.path.join(work, "profilo")
    for locale in ("it_IT.UTF-8", "en_US.UTF-8"):
        env = dict(os.environ, HOME=profile, LANG=locale, LC_ALL=locale)
        for target, infilter, source in (("xlsx", "CSV:59,34,76,1", "listino.csv"),
                                         ("csv:Text - txt - csv (StarCalc):59,34,76,1", None, "listino.xlsx")):
            command = [soffice, "--headless", "--norestore"] + (["--infilter=" + infilter] if infilter else [])
            subprocess.run(command + ["--convert-to", target, "--outdir", os.path.join(work, "lo"), source],
                           cwd=work, env=env, capture_output=True, check=True, timeout=120)
            shutil.copy(os.path.join(work, "lo", os.path.basename(source).rsplit(".", 1)[0] + "."
                                     + ("xlsx" if target == "xlsx" else "csv")),
                        os.path.join(work, "listino." + ("xlsx" if target == "xlsx" else "lo.csv")))
        write(catalogue, b"")
        code, _, err = run(work, "importa", "listino.lo.csv")
        checks.that(f"esporta, LibreOffice ({locale}) to xlsx and back to CSV, importa: the same catalogue",
                    code == 0 and read(catalogue) == original, f"  {err}\n  {read(catalogue)!r}")


# ---------------------------------------------------------------- Excel

def excel(lines, encoding, separator, mark=b""):
    """A file as Excel writes it: CR LF after every line, the cells joined by
    the separator, quoted only when they hold it, a quote or a line break."""
    def cell(text):
        return '"' + text.replace('"', '""') + '"' if (separator in text or '"' in text) else text
    text = "".join(separator.join(cell(c) for c in line) + "\r\n" for line in lines)
    return mark + text.encode(encoding)


ITALIAN_ROWS = [COLUMNS,
                ["1", "Urea agricola", "46%", "", "", "", "", "", "", "€ 60,00"],
                ["2", "Perfosfato è triplo", "", "", "", "46", "", "", "", "1.234,50"],
                ["3", "Solfato potassico", "", "", "", "", "", "", "50", "1.250,75 €"],
                ["4", "Calciocianamide", "", "", "20", "", "", "", "", "-3,50"]]
AMERICAN_ROWS = [COLUMNS,
                 ["1", "Urea agricola", "46%", "", "", "", "", "", "", "€60.00"],
                 ["2", "Perfosfato è triplo", "", "", "", "46", "", "", "", "1,234.50"],
                 ["3", "Solfato potassico", "", "", "", "", "", "", "50", "€1,250.75"],
                 ["4", "Calciocianamide", "", "", "20", "", "", "", "", "-3.50"]]

# Excel's dialects: "CSV (delimitato dal separatore di elenco)" in Italy is
# Windows-1252 with ";" (the list separator) and the decimal comma; "CSV UTF-8"
# the same in UTF-8 after a byte-order mark; "Testo Unicode" UTF-16
# little-endian after its mark, tab-separated; the American CSV has ",".
ONLY_2 = b"\0" * 47 + FODS_CATALOGUE[47:94]
ONLY_2_3 = b"\0" * 47 + FODS_CATALOGUE[47:141]
EXCEL_FILES = [
    ("Excel, CSV (delimitato dal separatore di elenco), Italian", excel(ITALIAN_ROWS, "cp1252", ";"), FODS_CATALOGUE),
    ("Excel, CSV UTF-8, Italian", excel(ITALIAN_ROWS, "utf-8", ";", b"\xef\xbb\xbf"), FODS_CATALOGUE),
    ("Excel, Testo Unicode, Italian", excel(ITALIAN_ROWS, "utf-16-le", "\t", b"\xff\xfe"), FODS_CATALOGUE),
    ("Excel, Testo Unicode, big-endian", excel(ITALIAN_ROWS, "utf-16-be", "\t", b"\xfe\xff"), FODS_CATALOGUE),
    ("Excel, CSV, American", excel(AMERICAN_ROWS, "cp1252", ","), FODS_CATALOGUE),
    ("Excel, CSV UTF-8, American", excel(AMERICAN_ROWS, "utf-8", ",", b"\xef\xbb\xbf"), FODS_CATALOGUE),
    ("thousands grouped by no-break spaces",
     excel([COLUMNS, ["2", "Perfosfato è triplo", "", "", "", "46", "", "", "", "1\u00a0234,50"]], "utf-8", ";"), ONLY_2),
    ("thousands grouped by narrow no-break spaces and plain ones, percent after a blank",
     excel([COLUMNS, ["2", "Perfosfato è triplo", "", "", "", "46 %", "", "", "", "1\u202f234,50"],
            ["3", "Solfato potassico", "", "", "", "", "", "", "50", "1 250,75"]], "utf-8", ";"), ONLY_2_3),
]


def check_excel_files(checks, work):
    for what, data, expected in EXCEL_FILES:
        code, catalogue, err = imported(work, data)
        checks.that(f"{what}: the catalogue it shows", code == 0 and catalogue == expected,
                    f"  exit {code} {err}\n  got      {catalogue!r}\n  expected {expected!r}")


# ---------------------------------------------------------------- broken files

BROKEN = [
    ("a byte neither UTF-8 nor Windows-1252", (HEADER + "\n1;Urea;;;;;;;;1\n").encode() + b"2;Caf\x81;;;;;;;;1\n", [],
     "in.csv, riga 3: non è testo UTF-8 né Windows-1252: salvare come CSV UTF-8"),
    ("Windows-1252 read as UTF-8 when forced", (HEADER + "\n1;Caffè;;;;;;;;1\n").encode("cp1252"),
     ["--codifica", "utf-8"], "in.csv, riga 2: non è testo UTF-8: salvare come CSV UTF-8"),
    ("UTF-8 read as Windows-1252 when forced", HEADER + "\n1;Caffè;;;;;;;;1\n", ["--codifica", "CP1252"],
     'valore "CaffÃ¨": il carattere "Ã" non ha un codice nella code page 437'),
    ("UTF-16 cut in the middle of a character", b"\xff\xfe" + (HEADER + "\n").encode("utf-16-le") + b"1", [],
     "non è testo UTF-16 valido: salvare come CSV UTF-8"),
    ("the first line is data", "1;Urea;46;;;;;;;60\n2;Perfosfato;;;;46;;;;70\n", [],
     "in.csv, riga 1: manca la riga d'intestazione: " + HEADER),
    ("the header splits into one field", "numero|nome|costo\n1|Urea|60\n", [],
     "in.csv, riga 1: separatore non riconosciuto: l'intestazione è un campo solo"),
    ("a data line with an extra separator", HEADER + "\n1;Urea;46;;;;;;;60;00\n", [],
     "in.csv, riga 2: una riga con 11 campi: controllare il separatore (l'intestazione ne ha 10)"),
    ("a data line of one field", HEADER + "\n1,Urea,46,,,,,,,60\n", [],
     "in.csv, riga 2: una riga con 1 campo: controllare il separatore"),
    ("an ambiguous thousands separator", HEADER + "\n1;Urea;;;;;;;;1.234\n", [],
     'colonna "costo", valore "1.234": "1.234" è ambiguo, migliaia o decimali: scrivere 1234 senza separatore, '
     "o i decimali con una cifra in più (1.2340)"),
    ("a comma before three digits in a file of commas", ",".join(COLUMNS) + '\n1,Urea,,,,,,,,"1,234"\n', [],
     '"1,234" è ambiguo'),
]


def check_broken_files(checks, work):
    for what, data, options, why in BROKEN:
        code, catalogue, err = imported(work, data, *options)
        checks.that(f"{what}: exit 3, {why!r}, no catalogue", code == 3 and why in err and catalogue is None, err)


# ---------------------------------------------------------------- export, importa's words, negatives

def check_export_for_the_users_program(checks, work):
    catalogue = os.path.join(work, "ZOLMIRA.REL")
    write(catalogue, FODS_CATALOGUE)
    _, plain, _ = run(work, "esporta")
    code, marked, _ = run(work, "esporta", "--bom")
    checks.that("esporta --bom: the byte-order mark, then the same UTF-8", code == 0 and marked == b"\xef\xbb\xbf" + plain)
    code, western, _ = run(work, "esporta", "--codifica", "cp1252")
    checks.that("esporta --codifica cp1252: the same text in Windows-1252",
                code == 0 and western == plain.decode("utf-8").encode("cp1252") and b"\xe8" in western)
    for data, how in ((marked, "--bom"), (western, "cp1252")):
        write(catalogue, b"")
        write(os.path.join(work, "giro.csv"), data)
        code, _, err = run(work, "importa", "giro.csv")
        checks.that(f"the export {how} imports back to the same bytes", code == 0 and read(catalogue) == FODS_CATALOGUE, err)
    write(catalogue, FODS_CATALOGUE + record("P", "Letame \u2592", "", ""))
    code, out, err = run(work, "esporta", "listino.csv", "--codifica", "cp1252")
    checks.that("esporta --codifica cp1252 of a name Windows-1252 cannot write: exit 3, the line and character said",
                code == 3 and 'riga 6: il carattere "\u2592" non ha un codice in Windows-1252' in err
                and not os.path.exists(os.path.join(work, "listino.csv")), err)
    code, out, _ = run(work, "esporta")
    checks.that("the default export stays UTF-8 without a mark", code == 0 and out.startswith(b"numero;")
                and "Letame \u2592".encode() in out)


def check_import_says_what_it_did(checks, work):
    catalogue = os.path.join(work, "ZOLMIRA.REL")
    old = record("P", "Uno", " 1", "1.00") + record("P", "Due", " 2", "2.00") + record("P", "Tre", " 3", "3.00")
    text = HEADER + "\n1;Uno;1;;;;;;;1\n2;Due bis;2;;;;;;;2\n3;;;;;;;;;\n5;Cinque;;;;;;;;\n6;Sei;;;;;;;;\n"
    write(os.path.join(work, "in.csv"), text)
    write(catalogue, old)
    before = os.stat(catalogue)
    code, out, err = run(work, "importa", "--prova", "in.csv")
    checks.that("importa --prova: what would change, said; the catalogue untouched",
                code == 0 and out == b"" and read(catalogue) == old and os.stat(catalogue).st_mtime_ns == before.st_mtime_ns
                and err == "zolmira: in.csv (prova, UTF-8): 2 concimi aggiunti, 1 modificato, 1 cancellato; "
                           "nulla è stato scritto\n", err)
    code, _, err = run(work, "importa", "in.csv")
    checks.that("importa: the same said, the catalogue written",
                code == 0 and err == "zolmira: in.csv: 2 concimi aggiunti, 1 modificato, 1 cancellato\n"
                and read(catalogue)[47:94] == record("P", "Due bis", " 2", "2.00"), err)
    os.unlink(catalogue)
    code, _, err = run(work, "importa", "--prova", "--sostituisci", "in.csv")
    checks.that("importa --prova with no catalogue yet: counted from an empty one, none created",
                code == 0 and "4 concimi aggiunti, 0 modificati, 0 cancellati" in err and not os.path.exists(catalogue), err)
    write(os.path.join(work, "in.csv"), HEADER + "\n1;Uno;1;x;;;;;;1\n")
    code, _, err = run(work, "importa", "--prova", "in.csv")
    checks.that("importa --prova of a bad file: exit 3, the problem listed as the import lists it",
                code == 3 and 'riga 2, colonna "N medio", valore "x": non è un numero' in err, err)


def check_negative_values(checks, work):
    """Every value the insert screen stores comes in, the negative ones with a word."""
    text = HEADER + "\n1;Correttivo;-9;-0;;;;;;-5\n2;Sconto;;;;;;;;-999999,99\n3;Zero;;;;;;;;-0,00\n"
    code, catalogue, err = imported(work, text)
    expected = (record("P", "Correttivo", "-9-0", "-5.00") + record("P", "Sconto", "", "-999999.99")
                + record("P", "Zero", "", "-0.00"))
    warned = [line for line in err.splitlines() if "negativo" in line]
    checks.that("negative contents and costs: the screen's bytes, a warning for each below zero",
                code == 0 and catalogue == expected and len(warned) == 3
                and 'riga 2, colonna "N pronto", valore "-9": negativo' in err, err + repr(catalogue))
    code, out, _ = run(work, "esporta")
    write(os.path.join(work, "giro.csv"), out)
    write(os.path.join(work, "ZOLMIRA.REL"), b"")
    code, _, _ = run(work, "importa", "giro.csv")
    checks.that("their export comes back to the same bytes", code == 0 and read(os.path.join(work, "ZOLMIRA.REL")) == expected)


# ---------------------------------------------------------------- calcola --da

def check_farm_plan(checks, work):
    write(os.path.join(work, "ZOLMIRA.REL"), record("P", "Urea", "46", "60.00") + record("P", "Perfosfato", "      46", "70.00"))
    plan = ("campo;ettari;coltura;NP;PM;note\r\nNord;3,5;mais;92;46;\r\nSud;2;grano;;10;concimare presto\r\n"
            "Est;1;orzo;0;0;\r\nOvest;4;vite;10;;\"KS, no\"\r\n")
    write(os.path.join(work, "piano.csv"), plan.encode("cp1252"))
    code, out, err = run(work, "calcola", "--da", "piano.csv")
    lines = out.decode().split("\r\n")
    checks.that("calcola --da of a farm plan (Windows-1252): its other columns carried first, motivo last",
                code == 0 and lines[0] == "campo;ettari;coltura;note;esito;passo;costo totale;1 Urea;2 Perfosfato;motivo"
                and lines[1] == "Nord;3,5;mais;;ottimo;1;190,00;2,00;1,00;"
                and lines[2] == "Sud;2;grano;concimare presto;ottimo;1;15,22;;0,22;"
                and lines[4] == 'Ovest;4;vite;KS, no;ottimo;1;13,04;0,22;;' and err == "", out.decode() + err)
    write(os.path.join(work, "piano.csv"), "campo;ettari;NP;KS\nNord;3;92;\nSud;2;;10\nEst;1;;20\n")
    code, out, err = run(work, "calcola", "--da", "piano.csv")
    lines = out.decode().split("\r\n")
    checks.that("calcola --da with lines that have no answer: exit 1, motivo said, their count on stderr",
                code == 1 and lines[2] == "Sud;2;impossibile;;;;;Nessun concime contiene: K Solf."
                and err == "zolmira: piano.csv: 2 su 3 righe senza soluzione (il motivo è nella colonna motivo)\n",
                out.decode() + err)
    code, out, err = run(work, "calcola", "--da", "piano.csv", "--formato", "jsonl")
    objects = [json.loads(line) for line in out.decode().splitlines()]
    same = True
    for obj, targets in zip(objects, (["NP=92"], ["KS=10"], ["KS=20"])):
        _, single, _ = run(work, "calcola", *targets, "--formato", "json")
        expected = json.loads(single)
        got = {k: v for k, v in obj.items() if k not in ("riga", "colonne")}
        same = same and got == expected and list(got) == list(expected)
    checks.that("calcola --da --formato jsonl: one object a line, calcola --formato json's own, after riga and colonne",
                code == 1 and len(objects) == 3 and same and len(out.decode().splitlines()) == 3
                and objects[0]["riga"] == 2 and objects[0]["colonne"] == {"campo": "Nord", "ettari": "3"}
                and objects[1]["motivo"] == "Nessun concime contiene: K Solf.", out.decode())
    code, out, _ = run(work, "calcola", "--da", "piano.csv", "--formato", "json")
    array = json.loads(out)
    checks.that("calcola --da --formato json: the same objects in one array", code == 1 and array == objects)
    write(os.path.join(work, "vuoto.csv"), "campo;NP\n")
    code, out, _ = run(work, "calcola", "--da", "vuoto.csv", "--formato", "json")
    checks.that("calcola --da --formato json of no line: an empty array", code == 0 and json.loads(out) == [], out)
    write(os.path.join(work, "piano.csv"), b"\xff\xfe" + "campo\tNP\r\nNord\t46\r\n".encode("utf-16-le"))
    code, out, err = run(work, "calcola", "--da", "piano.csv")
    checks.that("calcola --da of UTF-16 tab-separated text", code == 0 and b"\r\nNord;ottimo;1;60,00;1,00;;\r\n" in out,
                out.decode() + err)
    for cell, why in (("3O", "non è un numero intero"), ("1000", "fuori da -99..999"), ("1e2", "non è un numero intero")):
        write(os.path.join(work, "piano.csv"), f"campo;NM\nNord;{cell}\n")
        code, out, err = run(work, "calcola", "--da", "piano.csv")
        checks.that(f"calcola --da with {cell!r}: exit 3, {why}", code == 3 and f'valore "{cell}": {why}' in err
                    and out == b"", err)


def main():
    if PROGRAM is None:
        return SKIP
    checks = Checks()
    for session in (check_libreoffice_files, check_excel_files, check_broken_files, check_export_for_the_users_program,
                    check_import_says_what_it_did, check_negative_values, check_farm_plan):
        work = tempfile.mkdtemp(prefix="zolmira-spreadsheet-")
        try:
            session(checks, work)
        finally:
            shutil.rmtree(work, ignore_errors=True)
    return 1 if checks.failed else 0


if __name__ == "__main__":
    sys.exit(main())
