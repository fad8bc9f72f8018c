"""What the results screen must hold for a question within limits, worked
out apart from the program: each linear programme written out as text and
solved by coinor-cbc run as a process, the rows laid out as the results
screen lays them (the quantities, costs and units through their display
templates, the totals, the objective line, then the explanation and the
binding limits' lines in the words the program's manual gives them).

Every kind of limit: dose ranges, exclusions, caps per form, an over-run
allowance, and the switches of a mixed-integer question (a least dose
when used, at most K fertilisers).  Python 3 standard library and the cbc
program only."""

import math
import os
import re
import struct
import subprocess
import tempfile
from decimal import ROUND_HALF_UP, Decimal

FORMS = ["NP", "NM", "NL", "PM", "PL", "KC", "KS"]
# The forms as the limits' words and the entry lines name them.
FORM_WORDS = {"NP": "N Pronto", "NM": "N Medio", "NL": "N Lento", "PM": "P Medio", "PL": "P Lento",
              "KC": "K Clor.", "KS": "K Solf."}
# Code page 437's "à", "ù" and "ε" as the terminal shows them.
EXACT_LINE = " Obiettivi rispettati esattamente."
MINIMUMS_LINE = " Obiettivi esatti impossibili: rispettati come minimi."

# Totals are equal when they differ by less than this share (cbc's round-off).
SAME_TOTAL = 1e-7
# The most of any fertiliser in a mixed-integer question, Ql/ha.
LARGEST_DOSE = 10000.0


def single(value):
    """A double stored into a 32-bit float, as the results store quantities and costs."""
    return struct.unpack("f", struct.pack("f", value))[0]


class Fertiliser:
    def __init__(self, number, name, contents, cost):
        self.number, self.name, self.contents, self.cost = number, name, list(contents), cost


class Limits:
    """Limits in the order given, each as (kind, key, value) so that one can
    be relaxed or dropped on its own: "dose-min", "dose-max", "escludi" and
    "dose-minima" by catalogue number (0: every fertiliser), "massimo" by
    form, "scarto" and "max-concimi" with no key."""

    def __init__(self, items):
        self.items = list(items)

    def replaced(self, index, item):
        items = list(self.items)
        if item is None:
            del items[index]
        else:
            items[index] = item
        return Limits(items)


def lp_text(fertilisers, targets, limits, pass_, prices=None):
    """The question as a CPLEX LP text; None when a row can never hold
    (a target above 0 that no fertiliser brings)."""
    prices = prices or {}
    cost = " + ".join(f"{prices.get(f.number, f.cost)!r} x{f.number}" for f in fertilisers)
    rows, bounds = [], []
    overrun = next((v for kind, _, v in limits.items if kind == "scarto"), None)
    caps = {key: v for kind, key, v in limits.items if kind == "massimo"}
    for i, form in enumerate(FORMS):
        terms = " + ".join(f"{f.contents[i]} x{f.number}" for f in fertilisers if f.contents[i])
        target = targets.get(form, 0)
        if not terms:
            if target > 0:
                return None
            continue
        if pass_ == 1:
            rows.append(f" {form}: {terms} = {target}")
        else:
            rows.append(f" {form}: {terms} >= {target}")
            if overrun is not None and target > 0:
                rows.append(f" over{form}: {terms} <= {target * (1 + overrun / 100)!r}")
        if form in caps:
            rows.append(f" cap{form}: {terms} <= {caps[form]!r}")
    most = next((v for kind, _, v in limits.items if kind == "max-concimi"), None)
    when_used_for_all = next((v for kind, key, v in limits.items if kind == "dose-minima" and key == 0), None)
    switched = most is not None or any(kind == "dose-minima" for kind, _, _ in limits.items)
    for f in fertilisers:
        low, high = 0.0, None
        when_used = when_used_for_all
        for kind, key, value in limits.items:
            if key != f.number:
                continue
            if kind == "dose-min":
                low = value
            elif kind == "dose-max":
                high = value
            elif kind == "escludi":
                high = 0.0
            elif kind == "dose-minima":
                when_used = value  # a fertiliser's own, in place of the one for all
        bounds.append(f" {low!r} <= x{f.number}" + (f" <= {high!r}" if high is not None else ""))
        if switched:
            # y: the fertiliser used at all; then between its least dose
            # when used and its most (every dose at most 10000 Ql).
            rows.append(f" on{f.number}: x{f.number} - {high if high is not None else LARGEST_DOSE!r} y{f.number} <= 0")
            if when_used:
                rows.append(f" least{f.number}: x{f.number} - {when_used!r} y{f.number} >= 0")
            if low > 0:
                rows.append(f" forced{f.number}: y{f.number} = 1")
    if most is not None:
        rows.append(" most: " + " + ".join(f"y{f.number}" for f in fertilisers) + f" <= {most!r}")
    binaries = "Binaries\n" + " ".join(f"y{f.number}" for f in fertilisers) + "\n" if switched else ""
    return ("Minimize\n obj: " + cost + "\nSubject To\n" + "\n".join(rows) + "\nBounds\n" + "\n".join(bounds) + "\n" +
            binaries + "End\n")


# How many programmes cbc has solved, for the test's report.
solves = 0


def cbc(text):
    """(cost, {number: dose}) of cbc's optimum, None when it has none."""
    global solves
    if text is None:
        return None
    solves += 1
    with tempfile.TemporaryDirectory() as folder:
        model, solution = os.path.join(folder, "q.lp"), os.path.join(folder, "q.sol")
        with open(model, "w") as f:
            f.write(text)
        subprocess.run(["cbc", model, "-ratio", "0", "-allowableGap", "0", "-integerTolerance", "1e-9", "-solve",
                        "-solu", solution], capture_output=True, timeout=60, check=False)
        with open(solution) as f:
            lines = f.read().splitlines()
    if not lines or not lines[0].startswith("Optimal"):
        if lines and "nfeasible" in lines[0]:
            return None
        raise RuntimeError("cbc: " + (lines[0] if lines else "no answer"))
    cost = float(re.search(r"objective value\s+(\S+)", lines[0]).group(1))
    doses = {}
    for line in lines[1:]:
        fields = line.replace("**", " ").split()
        if len(fields) >= 3 and fields[1].startswith("x"):
            doses[int(fields[1][1:])] = float(fields[2])
    return cost, doses


def answer(fertilisers, targets, limits, prices=None):
    """(pass, total, doses) as the program answers: the exact targets if
    they have an answer, else as minimums; None when neither has one."""
    for pass_ in (1, 2):
        solved = cbc(lp_text(fertilisers, targets, limits, pass_, prices))
        if solved is not None:
            return pass_, solved[0], solved[1]
    return None


def only_doses(fertilisers, targets, limits, pass_, total):
    """The doses of the one optimum, each fertiliser's dose taken as low and
    as high as any mix at that total allows: every optimum must show the
    same quantities to the hundredth, or the question is no test of them."""
    text = lp_text(fertilisers, targets, limits, pass_)
    objective = text[text.index("obj: ") + 5:text.index("\nSubject To")]
    at_optimum = f" optimum: {objective} <= {total * (1 + SAME_TOTAL)!r}\n"
    doses = {}
    for f in fertilisers:
        ends = []
        for sense in ("Minimize", "Maximize"):
            bounded = text.replace("Minimize\n obj: " + objective, f"{sense}\n obj: x{f.number}")
            bounded = bounded.replace("Subject To\n", "Subject To\n" + at_optimum)
            ends.append(cbc(bounded)[0])
        if abs(ends[1] - ends[0]) >= 0.001:
            raise AssertionError(f"fertiliser {f.number}: optimal doses from {ends[0]} to {ends[1]}")
        doses[f.number] = (ends[0] + ends[1]) / 2
    return doses


def template(value, before, decimals, grouped):
    """A number through a "#" display template: `before` positions before the
    point (each "," counted), half away from zero on the exact binary value."""
    exact = Decimal(value)
    rounded = exact.quantize(Decimal(1).scaleb(-decimals), rounding=ROUND_HALF_UP)
    digits = f"{abs(rounded):,.{decimals}f}" if grouped else f"{abs(rounded):.{decimals}f}"
    whole = digits.split(".")[0]
    if whole == "0":
        digits = digits[1:]
    text = ("-" if exact < 0 else "") + digits
    width = before + (decimals + 1 if decimals else 0)
    if len(text) > width:
        return "%" + text
    if whole == "0" and len(text) < width:
        text = "0" + text
    return text.rjust(width)


def units(content, quantity):
    """content x quantity to the nearest whole unit, halves to the even one."""
    return round(content * quantity)


def money(value):
    """A sum as the limit lines write it: two decimals, thousands grouped."""
    return template(single(value), 16, 2, True).strip()


def shown_cents(total):
    return float(money(total).replace(",", ""))


def marginal_text(value):
    """One more unit's cost in its five columns: two decimals when they fit
    in four characters, else one, else none; "n.d." without an answer."""
    if value is None:
        return " n.d."
    for decimals in (2, 1, 0):
        scaled = Decimal(repr(value)).quantize(Decimal(1).scaleb(-decimals), rounding=ROUND_HALF_UP)
        text = "0.00" if scaled == 0 else f"{scaled:.{decimals}f}"
        if len(text) <= 4:
            return text.rjust(5)
    return " ****"


def mixed_integer(limits):
    return any(kind in ("max-concimi", "dose-minima") for kind, _, _ in limits.items)


def entry_price(fertilisers, targets, limits, unused, total):
    """The price below which the answer takes `unused`: the highest price
    at which the question re-asked costs less than `total`, found to a
    hundred-thousandth of a cent by halving; None when even at 0 it does not."""
    def cheaper(price):
        again = answer(fertilisers, targets, limits, {unused.number: price})
        return again is not None and again[1] < total - SAME_TOTAL * max(1.0, total)
    if not cheaper(0.0):
        return None
    low, high = 0.0, unused.cost
    while high - low > 1e-7:
        middle = (low + high) / 2
        low, high = (middle, high) if cheaper(middle) else (low, middle)
    return low


def limit_words(item, by_number):
    kind, key, value = item
    if kind == "max-concimi":
        return f"Al più {value:g} " + ("concime" if value == 1 else "concimi")
    if kind == "dose-minima":
        return f"Dose minima {value:.2f} Ql per tutti" if key == 0 else f"Dose minima {by_number[key].name} {value:.2f} Ql"
    if kind == "dose-max":
        return f"Dose max {by_number[key].name} {value:.2f} Ql"
    if kind == "dose-min":
        return f"Dose min {by_number[key].name} {value:.2f} Ql"
    if kind == "escludi":
        return f"Escluso {by_number[key].name}"
    if kind == "massimo":
        return f"{FORM_WORDS[key]} max {value:g}"
    return f"Scarto {value:g}%"


# The change a limit's line names, when it is relaxed by one.
CHANGE_WORDS = {"dose-max": "+1 Ql", "dose-min": "-1 Ql", "scarto": "+1%"}


def relaxed(item):
    """The limit one unit looser, for its line's figure; None: dropped."""
    kind, key, value = item
    if kind in ("dose-max", "massimo", "scarto"):
        return kind, key, value + 1
    if kind == "dose-min":
        return kind, key, max(0.0, value - 1)
    return None


def results_rows(fertilisers, targets, limits):
    """Rows 1 to 24 of the results screen for the question, as texts."""
    found = answer(fertilisers, targets, limits)
    if found is None:
        raise AssertionError("the question has no answer")
    pass_, total, _ = found
    doses = only_doses(fertilisers, targets, limits, pass_, total)
    rows = [" " * 34 + "RISULTATI:", "",
            "     Zolmira          Ql. x Ha.   Costo ε.     NP   NM   NL   PM   PL   KC   KS", "-" * 79]
    supplied = [0] * 7
    unused = []
    for f in fertilisers:
        quantity = single(doses[f.number])
        if quantity <= single(0.01):
            unused.append(f)
            continue
        line_units = [units(c, quantity) for c in f.contents]
        supplied = [s + u for s, u in zip(supplied, line_units)]
        rows.append(" " + f.name.ljust(20) + " " + template(quantity, 6, 2, True) +
                    template(single(quantity * f.cost), 8, 2, True) + "  " +
                    "".join(template(u, 5, 0, False) for u in line_units))
    rows.append("-" * 79)
    rows.append(" Unità totali apportate/Ha. :   " + template(single(total), 7, 2, True) + "  " +
                "".join(template(u, 5, 0, False) for u in supplied))
    rows.append(" Unità        Obiettivo/Ha. :" + " " * 15 +
                "".join(template(targets.get(form, 0), 5, 0, False) for form in FORMS))
    rows.append("")
    rows.append(EXACT_LINE if pass_ == 1 else MINIMUMS_LINE)

    marginal, other_pass = "", []
    for form in FORMS:
        raised = dict(targets, **{form: targets.get(form, 0) + 1})
        again = answer(fertilisers, raised, limits)
        marginal += marginal_text(None if again is None else again[1] - total)
        if again is not None and again[0] != pass_:
            other_pass.append(form)
    rows.append(" Costo di un'unità in più   :" + " " * 15 + marginal)
    if other_pass:
        rows.append(" Con un'unità in più cambia il passo: " + ", ".join(other_pass))

    excluded = {key for kind, key, value in limits.items if kind == "escludi" or (kind == "dose-max" and value == 0)}
    entries = []
    for f in unused:
        if f.number in excluded:
            continue
        price = entry_price(fertilisers, targets, limits, f, total)
        entries.append((f, price))
    # Smallest share of its price to go first (the price over the entry price), those with none after them.
    entries.sort(key=lambda e: (e[1] is None, -(e[1] or 0) / e[0].cost if e[0].cost else 0, e[0].number))
    if entries:
        rows.append(" Per entrare nella miscela:")
    for f, price in entries[:4]:
        line = " " + f.name.ljust(20) + "  ora " + template(single(f.cost), 8, 2, True) + " ε/Ql  "
        if price is None or price <= 0:
            rows.append(line + "non conviene a nessun prezzo")
        else:
            # A linear answer's price down to the cent, so that below it the
            # answer takes the fertiliser; a mixed-integer one's is the cent
            # at which it does not, while a cent less it does.
            cents = math.ceil(price * 100 - 1e-4) if mixed_integer(limits) else math.floor(price * 100 + 1e-4)
            rows.append(line + "conviene sotto " + template(cents / 100, 8, 2, True) + " ε/Ql")

    by_number = {f.number: f for f in fertilisers}
    for index, item in enumerate(limits.items):
        loosened = relaxed(item)
        again = answer(fertilisers, targets, limits.replaced(index, loosened))
        words = limit_words(item, by_number)
        if loosened:
            line = f" Limite: {words}: {CHANGE_WORDS.get(item[0], '+1')} "
        else:
            line = f" Limite: Senza '{words[0].lower() + words[1:]}': "
        if again is None:
            rows.append(line + "n.d.")
            continue
        saving = shown_cents(total) - shown_cents(again[1])
        if abs(saving) < 0.005 and again[0] == pass_:
            continue  # not binding: no line
        if saving >= 0:
            line += ("risparmio " if not loosened else "risparmia ") + money(saving) + " ε/Ha"
        else:
            line += "costa " + money(-saving) + " ε/Ha in più"
        rows.append(line + (" (cambia il passo)" if again[0] != pass_ else ""))
    return rows[:24] + [""] * (24 - len(rows))
