"""The search over digit recurrences for the core of e^x and 10^x, against the
observations fixture's arguments of 10^x that are not held out:

    python3 power_of_ten_search.py MODEL_VALUES [--jobs J] [--top N] [--sample S]

10^x is taken as the model takes it (calculator/exponential_cores.cpp): the
fraction f of |x|, y = f × 2.3025851; below 1, e^y (1 ÷ e^y, in the
calculator's division, for a negative x); from 1 on, z = 2.3025851 - y with y
to eight digits (a half down) and 10 ÷ e^z (e^z ÷ 10 for a negative x). What
is searched is e^z for 0 <= z < 2, in exact decimal fixed point of D
decimals: 1 plus z's digits beyond the K-th decimal, then for each of z's
digits d_k (k = 0 .. K, in either order) the product by e^(10^-k), d_k times
("repeat"), or once by e^(d_k × 10^-k) ("table"), each product cut, rounded
or rounded up to D decimals; the constants computed here to D decimals
(Python's decimal module, 60 digits), to the nearest, toward zero or up,
never taken from the calculator; the result to the nearest eight digits.

Each candidate is scored by the share of results it gives exactly, and by
how many of a few results the tests hold exactly (e^1, 10^0.5, 10^-50.5) it
gives; the model as it is (MODEL_VALUES) is scored on the same arguments.
"""
import itertools
import os
import subprocess
import sys
from decimal import ROUND_CEILING, ROUND_DOWN, ROUND_FLOOR, ROUND_HALF_DOWN, ROUND_HALF_UP, Decimal, getcontext
from multiprocessing import Pool

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from arguments import held_out  # noqa: E402
from fixture import load  # noqa: E402
from probe import shown  # noqa: E402

getcontext().prec = 60
FIXTURE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tests", "data", "calculator",
                       "observations")
LN10_KEPT = Decimal("2.3025851")
ROUNDINGS = {"nearest": ROUND_HALF_UP, "toward zero": ROUND_DOWN, "up": ROUND_CEILING}
# Results the tests hold exactly (e^1 is 10^0.43429448 in the model's chain).
HELD_BY_TESTS = [("0.5", "3.1622775"), ("-50.5", "3.1622778E-51"), ("0.43429448", "2.7182818")]


def training():
    return [(x, r) for i, x, r in load(FIXTURE, "10^x", "radians")
            if not held_out(i) and r != "ERROR" and Decimal("0.001") < abs(Decimal(x)) < 100]


def eight(value, rounding):
    exponent = value.adjusted()
    return value.quantize(Decimal(1).scaleb(exponent - 7), rounding=rounding)


def text(value):
    exponent = value.adjusted()
    return shown("-" if value < 0 else "+", str(int(abs(value).scaleb(7 - exponent))), exponent)


_constants = {}


def constant(k, d, decimals, rounding, kind):
    key = (k, d, decimals, rounding, kind)
    if key not in _constants:
        power = (d if kind == "table" else 1) * Decimal(10) ** -k
        _constants[key] = int(power.exp().scaleb(decimals).to_integral_value(rounding=ROUNDINGS[rounding]))
    return _constants[key]


def exponential(z_units, p):
    """e^z, z in units of 10^-15 below 2, to eight digits."""
    decimals, last, rounding, product_rounding, order, kind = p
    digits = [int(c) for c in str(z_units).rjust(16, "0")]
    one = 10**decimals
    y = one + int("".join(map(str, digits[last + 1:])) or "0") * one // 10**15
    for k in range(last, -1, -1) if order == "down" else range(last + 1):
        if digits[k] == 0:
            continue
        factor = constant(k, digits[k], decimals, rounding, kind)
        for _ in range(1 if kind == "table" else digits[k]):
            product = y * factor
            y = {"cut": product // one, "nearest": (product + one // 2) // one,
                 "up": -((-product) // one)}[product_rounding]
    return eight(Decimal(y).scaleb(-decimals), ROUND_HALF_UP)


def power_of_ten(x, p):
    x = Decimal(x)
    whole = int(abs(x))
    y = (abs(x) - whole) * LN10_KEPT
    if y == 0:
        value = Decimal(1)
    elif y < 1:
        value = exponential(int(y.scaleb(15)), p)
        if x < 0:
            value = eight(1 / value, ROUND_DOWN)
    else:
        z = LN10_KEPT - y.quantize(Decimal("1E-7"), rounding=ROUND_HALF_DOWN)
        value = exponential(int(z.scaleb(15)), p)
        value = value / 10 if x < 0 else eight(10 / value, ROUND_DOWN)
    return text(value.scaleb(-whole if x < 0 else whole))


def score(job):
    p, rows = job
    hits = sum(power_of_ten(x, p) == r for x, r in rows)
    held = sum(power_of_ten(x, p) == r for x, r in HELD_BY_TESTS)
    return hits / len(rows), held, p


def candidates():
    return itertools.product(range(8, 11), range(4, 8), ROUNDINGS, ("cut", "nearest", "up"), ("up", "down"),
                             ("repeat", "table"))


def model_score(model, rows):
    out = subprocess.run([model], input="".join(f"15 radians {x}\n" for x, _ in rows), capture_output=True, text=True,
                         check=True).stdout.split()
    return sum(g == r for g, (_, r) in zip(out, rows)) / len(rows)


def main():
    args = sys.argv[1:]
    options = {"--jobs": 3, "--top": 15, "--sample": 6000}
    for option in list(options):
        if option in args:
            i = args.index(option)
            options[option] = int(args[i + 1])
            del args[i : i + 2]
    rows = training()
    # Every n-th training argument, so that a run takes minutes.
    rows = rows[:: max(1, len(rows) // options["--sample"])]
    with Pool(options["--jobs"]) as pool:
        ranked = sorted(pool.map(score, [(p, rows) for p in candidates()], chunksize=4), key=lambda t: -t[0])
    print(f"10^x: {len(rows)} arguments; the model as it is gives {100 * model_score(args[0], rows):.1f} %")
    for share, held, p in ranked[: options["--top"]]:
        print(f"  {100 * share:.1f} %  {held} of {len(HELD_BY_TESTS)} held  {p}")


if __name__ == "__main__":
    main()
