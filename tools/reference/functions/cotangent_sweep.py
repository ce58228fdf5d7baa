"""Looks at the cotangent the calculator's sin, cos and tg come from, on
consecutive arguments: tg of an angle of the first octant is 1 ÷ c, eight
digits truncated, for an eight-digit cotangent c, so each tg the simulator
gives pins c down (to one value, or a few where tg moves slower than c). The
sweep prints, per argument, c less the exact cotangent in units of c's last
digit, and then the runs of arguments over which one offset e explains every
c (c = cot + e, rounded to the nearest, or truncated with --truncated):

    python3 cotangent_sweep.py PROBE START STEP COUNT [--truncated] [--jobs J]

START, STEP: radians, written as the calculator keeps them (STEP at least
the unit of START's eighth digit). The simulator's answers are cached beside
the probe as compare.py caches them. J drivers at a time (3 unless given).

What it showed (tests/data/calculator/cotangent_sweep.txt, 0.5 on in steps
of 1E-8): the offset is constant over runs of ten arguments (none longer)
and grows by about 0.35 of a unit from one run to the next, a unit lost about
every third run; from 0.7 on it grows by about 0.41 over runs of ten to
fourteen, and from 0.3333333 on in steps of 1E-7 it stays within 0.1 of a
unit over 88 to 110 arguments. Within a run c follows the exact cotangent:
the calculator's own error changes only every tenth argument or so. Neither
the exact cotangent rounded nor the pseudo-rotations tried so far (8 to 12
digits, fixed and floating, either order; trig_search.py) show such runs.
"""
import json
import os
import sys
from decimal import ROUND_DOWN, ROUND_HALF_UP, Context, Decimal

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from probe import evaluate  # noqa: E402

EIGHT = Context(prec=8, rounding=ROUND_DOWN)  # the calculator's ÷
EXACT = Context(prec=60, rounding=ROUND_HALF_UP)


def unit(value):
    """The unit of the eighth digit of value."""
    return Decimal(1).scaleb(Decimal(value).adjusted() - 7)


def cotangents_of(tangent):
    """Every eight-digit c with 1 ÷ c = tangent in the calculator's
    arithmetic, in exact decimal (a binary float misses about a third)."""
    tangent = Decimal(tangent)
    first = EIGHT.divide(1, tangent)
    step = unit(first)
    middle = int(EXACT.divide(first, step))
    found = []
    for k in range(middle - 8, middle + 9):
        c = EXACT.multiply(k, step)
        if EIGHT.divide(1, c) == tangent:
            found.append(c)
    return found


def exact_cotangent(x):
    """cos x ÷ sin x to 60 digits, by their series (x of the first octant)."""
    x = Decimal(x)
    sine, cosine, term, n = Decimal(0), Decimal(0), Decimal(1), 0
    while abs(term) > Decimal("1E-70"):  # term = x^n / n!
        if n % 4 == 0:
            cosine = EXACT.add(cosine, term)
        elif n % 4 == 1:
            sine = EXACT.add(sine, term)
        elif n % 4 == 2:
            cosine = EXACT.subtract(cosine, term)
        else:
            sine = EXACT.subtract(sine, term)
        n += 1
        term = EXACT.divide(EXACT.multiply(term, x), n)
    return EXACT.divide(cosine, sine)


def offsets(x, tangent):
    """c less the exact cotangent of x, in units of c's last digit, for each
    c that tangent allows."""
    exact = exact_cotangent(x)
    return [float(EXACT.divide(c - exact, unit(exact))) for c in cotangents_of(tangent)]


def runs(offset_lists, truncated=False):
    """Splits the arguments, in order, into runs over which one offset e
    explains every c: [(first index, length, lowest e, highest e)]. Rounded,
    c = cot + d needs e in [d - 1/2, d + 1/2); truncated, e in [d, d + 1)."""
    found = []
    start, low, high = 0, -99.0, 99.0
    for i, ds in enumerate(offset_lists):
        # Several c: the run may take any of them, so the widest span.
        a = min(ds) - (0 if truncated else 0.5)
        b = max(ds) + (1 if truncated else 0.5)
        if max(low, a) >= min(high, b):
            found.append((start, i - start, low, high))
            start, low, high = i, a, b
        else:
            low, high = max(low, a), min(high, b)
    if offset_lists:
        found.append((start, len(offset_lists) - start, low, high))
    return found


def main():
    args = sys.argv[1:]
    truncated = "--truncated" in args
    if truncated:
        args.remove("--truncated")
    jobs = 3
    if "--jobs" in args:
        i = args.index("--jobs")
        jobs = int(args[i + 1])
        del args[i : i + 2]
    probe, start, step, count = args[0], Decimal(args[1]), Decimal(args[2]), int(args[3])
    xs = [str(start + k * step) for k in range(count)]
    cache_path = os.path.join(os.path.dirname(os.path.abspath(probe)), "observed.json")
    cache = json.load(open(cache_path)) if os.path.exists(cache_path) else {}
    keys = [f"1E radians {x}" for x in xs]
    missing = [x for x, k in zip(xs, keys) if k not in cache]
    if missing:
        for x, r in zip(missing, evaluate(probe, "1E", "radians", missing, jobs)):
            cache[f"1E radians {x}"] = r
        json.dump(cache, open(cache_path, "w"))
    lists = []
    for x, k in zip(xs, keys):
        ds = offsets(x, cache[k])
        lists.append(ds or [float("nan")])
        print(x, cache[k], " ".join(f"{d:+.3f}" for d in ds))
    print("runs: first argument, length, offset from .. to")
    for first, length, low, high in runs(lists, truncated):
        print(f"  {xs[first]} {length} {low:+.3f} {high:+.3f}")


if __name__ == "__main__":
    main()
