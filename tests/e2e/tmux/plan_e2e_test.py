#!/usr/bin/env python3
"""piano end to end: the real program run as a process on the README's
maize fields, its report, CSV and JSON checked against the figures of the
whole-bag plan; a table of bad lines in the fields and the packs files,
each named with its line, column and why (exit 3, nothing on stdout); a
field without answer (exit 1); bad arguments (exit 2).

Usage: plan_e2e_test.py [PROGRAM]; PROGRAM defaults to $ZOLMIRA_BINARY.
Exit 0 passed, 1 failed, 77 skipped (no program)."""

import json
import os
import shutil
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tmux_session import Checks, SKIP  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
EXAMPLES = os.path.join(ROOT, "examples")
PROGRAM = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.environ.get("ZOLMIRA_BINARY", "")) if len(sys.argv) > 1 or os.environ.get("ZOLMIRA_BINARY") else ""
FIELDS_HEADER = "campo;ettari;NP;NM;NL;PM;PL;KC;KS"
MAIZE = "50;100;100;100;0;120;30"


def run(work, *args):
    done = subprocess.run([PROGRAM, *args], cwd=work, capture_output=True, timeout=120,
                          env=dict(os.environ, LC_ALL="C.UTF-8"))
    return done.returncode, done.stdout.decode("utf-8", "replace"), done.stderr.decode("utf-8", "replace")


def write(path, text):
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def maize_fields(work):
    shutil.copy(os.path.join(EXAMPLES, "campi-esempio.csv"), os.path.join(work, "campi.csv"))


def packs_of(work, bag_kg, extra=""):
    write(os.path.join(work, "sacchi.csv"),
          "numero;sacco kg;scorta kg\n" + "".join(f"{n};{bag_kg};\n" for n in range(1, 8)) + extra)


# The figures of the three maize fields: whole bags for the farm, bags in
# fractions, each field bought alone, each field rounded up.
FIGURES = {25: ("3,901.75", "3,888.73", "3,967.50", "4,050.75"), 50: ("3,917.00", "3,888.73", "4,061.00", "4,190.50")}


def check_maize(checks, work):
    maize_fields(work)
    for bag_kg, figures in FIGURES.items():
        packs_of(work, bag_kg)
        code, out, err = run(work, "piano", "campi.csv", "--sacchi", "sacchi.csv")
        cost_lines = [line for line in out.splitlines() if line.endswith(" ε")]
        shown = tuple(line.split(":")[1].split()[0] for line in cost_lines)
        checks.that(f"{bag_kg} kg bags: exit 0, the four figures {figures}", code == 0 and err == "" and shown == figures,
                    out + err)
        checks.that(f"{bag_kg} kg bags: no line beyond 80 columns",
                    all(len(line) <= 80 for line in out.splitlines()), out)
        code, out, err = run(work, "piano", "campi.csv", "--sacchi", "sacchi.csv", "--formato", "json")
        plan = json.loads(out) if code == 0 else {}
        keys = ["versione", "campi", "acquisti", "costo", "costo_dosi_libere", "costo_sacchi_per_campo",
                "costo_arrotondando_i_campi"]
        checks.that(f"{bag_kg} kg bags, json: the layout's keys and the figures",
                    list(plan.keys()) == keys and plan["versione"] == 1
                    and round(plan["costo"], 2) == float(figures[0].replace(",", ""))
                    and round(plan["costo_dosi_libere"], 2) == 3888.73
                    and round(plan["costo_arrotondando_i_campi"], 2) == float(figures[3].replace(",", "")), out + err)
        if not plan:
            continue
        field = plan["campi"][0]
        checks.that("json: a field's name, area, pass, its own column and its lines",
                    field["campo"] == "Mais nord" and field["ettari"] == 3.4 and field["passo"] == 2
                    and field["colonne"] == {"coltura": "mais da granella"}
                    and set(field["righe"][0]) == {"numero", "nome", "quintali_ha", "kg"}, field)
        spread = {}
        for f in plan["campi"]:
            for line in f["righe"]:
                spread[line["numero"]] = spread.get(line["numero"], 0.0) + line["kg"]
        covered = all(p["sacchi"] * p["sacco_kg"] == p["kg"] and p["kg"] + p["scorta_usata_kg"] >= spread[p["numero"]] - 1e-6
                      and abs(p["kg"] - spread[p["numero"]] - p["avanzo_kg"]) < 1e-6 for p in plan["acquisti"])
        checks.that("json: whole bags cover what the fields' lines spread, the leftover is the difference", covered,
                    plan["acquisti"])
        checks.that("json: the cost is the sum of the purchases",
                    abs(sum(p["costo"] for p in plan["acquisti"]) - plan["costo"]) < 1e-9, plan["acquisti"])
    packs_of(work, 25)
    code, out, err = run(work, "piano", "campi.csv", "--sacchi", "sacchi.csv", "--formato", "csv")
    lines = out.split("\r\n")
    checks.that("csv: the header with the user's column, one line per field and fertiliser",
                code == 0 and lines[0] == "campo;ettari;passo;numero;nome;quintali/ha;kg;coltura"
                and lines[1].startswith("Mais nord;3,4;2;1;Urea 46;2,17") and lines[1].endswith(";mais da granella")
                and len([line for line in lines if line]) == 1 + 3 * 5, out + err)
    code, out, err = run(work, "piano", "campi.csv")
    checks.that("without --sacchi everything is loose: the four figures all the plan in fractions",
                code == 0 and out.count("3,888.73") == 4, out + err)


BAD_FIELDS = [
    (f"{FIELDS_HEADER}\nNord;0;{MAIZE}\n", 'riga 2, colonna "ettari", valore "0": la superficie deve essere sopra 0'),
    (f"{FIELDS_HEADER}\nNord;-1,5;{MAIZE}\n", 'riga 2, colonna "ettari", valore "-1,5": la superficie deve essere sopra 0'),
    (f"{FIELDS_HEADER}\nNord;1,234;{MAIZE}\n", 'riga 2, colonna "ettari", valore "1,234": più di due decimali'),
    (f"{FIELDS_HEADER}\nNord;;{MAIZE}\n", 'riga 2, colonna "ettari", valore "": manca la superficie'),
    (f"{FIELDS_HEADER}\nNord;1;;;;;;;\n", "riga 2: nessun obiettivo sopra 0"),
    (f"{FIELDS_HEADER}\nNord;1;50;x;100;100;0;120;30\n", 'riga 2, colonna "NM", valore "x": non è un numero'),
    (f"{FIELDS_HEADER}\nNord;1;50;-1;100;100;0;120;30\n", 'riga 2, colonna "NM", valore "-1": fuori da 0-999'),
    (f"{FIELDS_HEADER}\n{'x' * 41};1;{MAIZE}\n", 'riga 2, colonna "campo", valore "' + "x" * 41 + '": più di 40 caratteri'),
    (f"{FIELDS_HEADER}\n;1;{MAIZE}\n", 'riga 2, colonna "campo", valore "": manca il nome del campo'),
    (f"{FIELDS_HEADER}\nNord;1;{MAIZE}\nNord;2;{MAIZE}\n", 'riga 3, colonna "campo", valore "Nord": campo già dato alla riga 2'),
    (f"{FIELDS_HEADER}\nNord;1;50\n", "riga 2: ha 3 campi invece di 9"),
    (f"ettari;NP\n1;50\n", "riga 1: manca la colonna campo"),
    (f"{FIELDS_HEADER};dose\nNord;1;{MAIZE};2=x\n", 'riga 2, colonna "dose", valore "2=x": '),
    (f"{FIELDS_HEADER};escludi\nNord;1;{MAIZE};\nSud;1;{MAIZE};1,0\n", 'riga 3, colonna "escludi", valore "1,0": '),
    (f"{FIELDS_HEADER};max-concimi\nNord;1;{MAIZE};-2\n", 'riga 2, colonna "max-concimi", valore "-2": '),
    (f"{FIELDS_HEADER};dose\nNord;1;{MAIZE};9=:1\n", 'riga 2, valore "9": vincolo su un concime che non è nel catalogo'),
    (f"{FIELDS_HEADER};vincoli\nNord;1;{MAIZE};manca.csv\n", 'riga 2, colonna "vincoli", valore "manca.csv": '),
    (f"{FIELDS_HEADER};vincoli\nNord;1;{MAIZE};rotto.csv\n",
     'riga 2, colonna "vincoli", valore "rotto.csv": rotto.csv, riga 3: '),
    (f"{FIELDS_HEADER}\n", "riga 1: nessun campo sotto l'intestazione"),
]

BAD_PACKS = [
    ("numero;sacco kg;scorta kg\n1;-25;\n", 'riga 2, colonna "sacco kg", valore "-25": è negativo'),
    ("numero;sacco kg;scorta kg\n1;25;-3\n", 'riga 2, colonna "scorta kg", valore "-3": è negativo'),
    ("numero;sacco kg;scorta kg\n9;25;\n", 'riga 2, colonna "numero", valore "9": nessun concime con questo numero'),
    ("numero;sacco kg;scorta kg\n101;25;\n", 'riga 2, colonna "numero", valore "101": fuori da 1-100'),
    ("numero;sacco kg;scorta kg\n1;25;\n1;50;\n", 'riga 3, colonna "numero", valore "1": numero già dato alla riga 2'),
    ("numero;sacchi\n1;25\n", 'riga 1, valore "sacchi": colonna sconosciuta'),
]


def check_bad_lines(checks, work):
    maize_fields(work)
    write(os.path.join(work, "rotto.csv"), "tipo;numero o forma;valore\nescludi;4;\ndose;3;x:y\n")
    packs_of(work, 25)
    for text, message in BAD_FIELDS:
        write(os.path.join(work, "bad.csv"), text)
        code, out, err = run(work, "piano", "bad.csv", "--sacchi", "sacchi.csv")
        checks.that(f"fields {message!r}: exit 3, named, nothing on stdout",
                    code == 3 and f"bad.csv, {message}" in err and out == "", err)
    for text, message in BAD_PACKS:
        write(os.path.join(work, "bad.csv"), text)
        code, out, err = run(work, "piano", "campi.csv", "--sacchi", "bad.csv")
        checks.that(f"packs {message!r}: exit 3, named, nothing on stdout",
                    code == 3 and f"bad.csv, {message}" in err and out == "", err)
    write(os.path.join(work, "bad.csv"), f"{FIELDS_HEADER}\nNord;0;{MAIZE}\nSud;1;50;x;0;0;0;0;0\n")
    code, out, err = run(work, "piano", "bad.csv")
    checks.that("every bad line listed, then the count",
                code == 3 and "riga 2" in err and "riga 3" in err and "2 errori, nulla è stato calcolato" in err, err)


def field_doses(plan, name):
    field = next(f for f in plan["campi"] if f["campo"] == name)
    return {line["numero"]: line["quintali_ha"] for line in field["righe"]}, field


def purchases(plan):
    return {p["numero"]: p["sacchi"] for p in plan["acquisti"]}


def check_field_limits(checks, work):
    packs_of(work, 25)
    fields = f"{FIELDS_HEADER};dose;escludi;vincoli\nNord;3,40;{MAIZE};%s;%s;%s\nSud;2,10;{MAIZE};;;\n"

    def plan_of(dose="", exclude="", limits_file=""):
        write(os.path.join(work, "campi.csv"), fields % (dose, exclude, limits_file))
        code, out, err = run(work, "piano", "campi.csv", "--sacchi", "sacchi.csv", "--formato", "json")
        return (json.loads(out) if code == 0 else {}), code, err

    free, code, err = plan_of()
    checks.that("fields without limits in the limit columns: planned", code == 0 and free, err)
    if not free:
        return
    free_nord, _ = field_doses(free, "Nord")
    cap = round(free_nord[2] / 2, 2)
    capped, code, err = plan_of(dose=f"2=:{cap:.2f}".replace(".", ","))
    doses, nord = field_doses(capped, "Nord") if capped else ({}, {})
    checks.that("a dose maximum on one field holds there, changes the purchase and costs no less",
                code == 0 and doses.get(2, 0) <= cap + 1e-9 and purchases(capped) != purchases(free)
                and capped["costo"] >= free["costo"] and nord["vincoli"][0]["tipo"] == "dose massima"
                and field_doses(capped, "Sud")[1]["vincoli"] == [], (err, capped))
    excluded, code, err = plan_of(exclude="6")
    doses, nord = field_doses(excluded, "Nord") if excluded else ({}, {})
    checks.that("an excluded fertiliser is not spread on that field, still on the other",
                code == 0 and 6 not in doses and 6 in field_doses(excluded, "Sud")[0]
                and nord["vincoli"][0]["numero"] == 6, (err, excluded))
    os.makedirs(os.path.join(work, "vincoli"), exist_ok=True)
    write(os.path.join(work, "vincoli", "tre.csv"), "tipo;numero o forma;valore\nmax-concimi;;3\nmassimo;KC;150\n")
    os.makedirs(os.path.join(work, "altrove"), exist_ok=True)
    shutil.move(os.path.join(work, "sacchi.csv"), os.path.join(work, "altrove", "sacchi.csv"))
    write(os.path.join(work, "altrove", "campi.csv"), fields % ("", "", "../vincoli/tre.csv"))
    code, out, err = run(work, "piano", "altrove/campi.csv", "--sacchi", "altrove/sacchi.csv", "--formato", "json")
    named = json.loads(out) if code == 0 else {}
    doses, nord = field_doses(named, "Nord") if named else ({}, {})
    kinds = [limit["tipo"] for limit in nord.get("vincoli", [])]
    checks.that("a limits file named beside the fields file: at most 3 fertilisers, K chloride capped",
                code == 0 and 0 < len(doses) <= 3 and kinds == ["max-concimi", "massimo"], (err, named))
    code, out, err = run(work, "piano", "altrove/campi.csv", "--sacchi", "altrove/sacchi.csv")
    checks.that("the report names the field's limits",
                code == 0 and "vincolo: Al più 3 concimi" in out, out + err)
    shutil.move(os.path.join(work, "altrove", "sacchi.csv"), os.path.join(work, "sacchi.csv"))
    write(os.path.join(work, "campi.csv"), f"{FIELDS_HEADER};escludi\nNord;1;{MAIZE};1 2 3 7\n")
    code, out, err = run(work, "piano", "campi.csv")
    checks.that("a field whose limits leave no answer: exit 1, the field named",
                code == 1 and out == "" and 'campo "Nord" (riga 2)' in err, err)


def check_encodings(checks, work):
    packs_of(work, 25)
    fields = f"{FIELDS_HEADER}\nCampo città;1;{MAIZE}\n"
    packs = "numero;sacco kg;scorta kg\n1;50;\n"
    cases = [("utf-8", fields.encode("utf-8"), []), ("utf-8 with BOM", b"\xef\xbb\xbf" + fields.encode("utf-8"), []),
             ("utf-16 with BOM", fields.encode("utf-16"), []), ("windows-1252 guessed", fields.encode("cp1252"), []),
             ("windows-1252 asked", fields.encode("cp1252"), ["--codifica", "cp1252"])]
    for name, data, args in cases:
        with open(os.path.join(work, "campi.csv"), "wb") as f:
            f.write(data)
        with open(os.path.join(work, "bags.csv"), "wb") as f:
            f.write(packs.encode("utf-16") if name.startswith("utf-16") else packs.encode("utf-8"))
        code, out, err = run(work, "piano", "campi.csv", "--sacchi", "bags.csv", "--formato", "json", *args)
        plan = json.loads(out) if code == 0 else {}
        checks.that(f"fields in {name}: the field's name read, the packs file too",
                    plan and plan["campi"][0]["campo"] == "Campo città" and plan["acquisti"][0]["sacco_kg"] == 50,
                    (err, out))
    with open(os.path.join(work, "campi.csv"), "wb") as f:
        f.write(fields.encode("cp1252"))
    code, out, err = run(work, "piano", "campi.csv", "--codifica", "utf-8")
    checks.that("Windows-1252 bytes read as UTF-8 when asked: exit 3, the line named",
                code == 3 and out == "" and "campi.csv, riga 2" in err, err)
    code, out, err = run(work, "piano", "campi.csv", "--codifica", "latin9")
    checks.that("an unknown encoding: exit 2", code == 2 and "--codifica" in err, err)


def check_no_answer(checks, work):
    write(os.path.join(work, "campi.csv"), f"{FIELDS_HEADER}\nNord;1;{MAIZE}\nFosforo;1;0;0;0;0;20;0;0\n")
    code, out, err = run(work, "piano", "campi.csv")
    checks.that("a field whose targets have no answer: exit 1, the field and why",
                code == 1 and out == "" and 'campo "Fosforo" (riga 3): Soluzione Impossibile !!' in err
                and "Nessun concime contiene: P Lento" in err, err)
    write(os.path.join(work, "zero.csv"), "tipo;numero o forma;valore\nmassimo;NP;0\n")
    write(os.path.join(work, "campi.csv"), f"{FIELDS_HEADER};vincoli\nNord;1;{MAIZE};zero.csv\n")
    code, out, err = run(work, "piano", "campi.csv")
    checks.that("a field whose limits leave no answer: exit 1, the field and that its limits leave none",
                code == 1 and out == "" and 'campo "Nord" (riga 2): Soluzione Impossibile !!' in err
                and 'campo "Nord" (riga 2): nessuna risposta entro i vincoli del campo' in err, err)


def check_arguments(checks, work):
    maize_fields(work)
    for args, message in [(["piano"], "piano vuole il FILE dei campi"),
                          (["piano", "campi.csv", "--stampa", "--formato", "csv"], "--formato non vale"),
                          (["piano", "campi.csv", "--formato", "xml"], "--formato"),
                          (["piano", "campi.csv", "--formato", "jsonl"], "piano scrive testo, csv o json")]:
        code, out, err = run(work, *args)
        checks.that(f"{' '.join(args)}: exit 2, {message!r}", code == 2 and message in err and out == "", err)
    code, out, err = run(work, "piano", "mancante.csv")
    checks.that("a fields file that is not there: exit 3, named", code == 3 and "mancante.csv" in err, err)


def main():
    if not PROGRAM or not os.access(PROGRAM, os.X_OK):
        print("program not built: %r" % PROGRAM)
        return SKIP
    checks = Checks()
    for session in [check_maize, check_bad_lines, check_field_limits, check_encodings, check_no_answer, check_arguments]:
        work = tempfile.mkdtemp(prefix="zolmira-plan-")
        try:
            code, _, err = run(work, "importa", os.path.join(EXAMPLES, "catalogo-esempio.csv"))
            checks.that("the example catalogue imported", code == 0, err)
            session(checks, work)
        finally:
            shutil.rmtree(work, ignore_errors=True)
    return 1 if checks.failed else 0


if __name__ == "__main__":
    sys.exit(main())
