"""Observes +, -, x, / on operands with digits above 9 on the simulator's
driver and writes them as fixture lines (codes | keys | display | registers),
the form tests/data/calculator/observations.txt uses.

    python3 tools/reference/nibbles/observe.py --driver /work/sim/mk61-driver \
        --group sums --seed 1 --count 300 --jobs 3 > lines.txt

An operand with digits above 9 is made by K xor of two numbers typed (the
logical operations give 8 and seven nibbles); both operands go to registers
1 and 2 and are recalled, so Y holds the first and X the second.
"""
import argparse
import concurrent.futures
import random
import re
import subprocess

HEX = "0123456789ABCDEF"
OPERATIONS = {"+": 0x10, "-": 0x11, "*": 0x12, "/": 0x13}


def typed(text):
    """The codes that type a number such as '-1.25E-3'."""
    codes = []
    negative = text.startswith("-")
    mantissa, _, exponent = text.lstrip("-").partition("E")
    codes += [0x0A if ch == "." else int(ch) for ch in mantissa]
    if negative:
        codes.append(0x0B)
    if exponent:
        codes.append(0x0C)
        codes += [int(ch) for ch in exponent.lstrip("-")]
        if exponent.startswith("-"):
            codes.append(0x0B)
    return codes


def with_nibbles(nibbles, negative=False):
    """The codes that leave 8.nnnnnnn in X: 1.aaaaaaa xor 1.bbbbbbb, a digit
    above 9 as 8 xor (digit - 8)."""
    first = "".join("8" if int(c, 16) >= 10 else c for c in nibbles)
    second = "".join(str(int(c, 16) - 8) if int(c, 16) >= 10 else "0" for c in nibbles)
    codes = typed("1." + first) + [0x0E] + typed("1." + second) + [0x39]
    return codes + ([0x0B] if negative else [])


def operand(text):
    """'8.ABCDEF0' (digits above 9, '-' in front for a negative one) or a number."""
    match = re.fullmatch(r"(-?)8\.([0-9A-F]{7})", text)
    if match and re.search("[A-F]", text):
        return with_nibbles(match.group(2), match.group(1) == "-")
    return typed(text)


def program(y, x, operation):
    return operand(y) + [0x41] + operand(x) + [0x42, 0x61, 0x62, OPERATIONS[operation], 0x50]


def observe(driver, codes):
    text = " ".join("%02X" % c for c in codes)
    script = "code " + text + "\nrun\ndisplay\nstate\n"
    try:
        out = subprocess.run([driver], input=script, capture_output=True, text=True, check=True, timeout=60).stdout
    except subprocess.TimeoutExpired:
        return "# does not stop: " + text  # the calculator hangs on some of these
    display, registers = "", []
    for line in out.splitlines():
        if line.startswith("display "):
            display = " ".join(line[8:].split())
            # The simulator's glyphs: its error word reads ERR0R, the digit 13 R.
            display = "ERROR" if "ERR0R" in display else display.replace("R", "\u0413")
        else:
            parts = line.split()
            if len(parts) == 4 and (parts[0] == "X" or parts[2] != "00000000" or parts[3] != "0"):
                registers.append(" ".join(parts))
    return text + " | RTN RS | " + display + " | " + "; ".join(registers)


def number(rng, exponents):
    digits = rng.choice("123456789") + "".join(rng.choice("0123456789") for _ in range(7))
    return digits[0] + "." + digits[1:] + "E" + str(rng.choice(exponents))


def nibbles(rng):
    return "8." + "".join(rng.choice(HEX) for _ in range(7))


def sums(rng, count):
    """Positive operands, at least one with digits above 9, exponents near and far."""
    cases = []
    for _ in range(count):
        x = nibbles(rng)
        y = nibbles(rng) if rng.random() < 0.3 else number(rng, [0, 0, -1, -2, -7, -8, 1, 2, 7])
        if rng.random() < 0.5:
            x, y = y, x
        cases.append((y, x, "+"))
    return cases


def digit_tables(rng, count):
    """Each digit against each at one place: without a carry in, with one, and the carry out of the first digit."""
    cases = [("8.00%s0000" % p, "8.00%s0000" % q, "+") for p in HEX for q in HEX]
    cases += [("8.00%s5000" % p, "8.00%s5000" % q, "+") for p in HEX[::3] for q in HEX]
    cases += [("8.0000000", "8.00000%s%s" % (k, low), "+") for low in HEX for k in "09AF"]
    return [(y, x, op) for y, x, op in cases if re.search("[A-F]", y + x)]


def hexadecimal_value(rng):
    """Codes that leave a value with digits above 9 in X, as a program meets one:
    from a logical operation, negated, its fraction, or through a register."""
    nibbles = "".join(rng.choice(HEX) for _ in range(7))
    codes = with_nibbles(nibbles, rng.random() < 0.3)
    if rng.random() < 0.2:
        codes.append(0x35)
    if rng.random() < 0.4:
        codes += [0x40, 0x0D, 0x60]
    return codes


ENTRY_KEYS = [0x00, 0x05, 0x09, 0x0A, 0x0A, 0x0B, 0x0B, 0x0C, 0x0C, 0x0E]


def entry(rng, count):
    """Digits, the point, the sign and EE typed after such a value."""
    cases = []
    for _ in range(count):
        codes = hexadecimal_value(rng) + [rng.choice(ENTRY_KEYS) for _ in range(rng.randint(1, 5))]
        cases.append(codes + [0x50])
    return cases


def counters(rng, count):
    """F L0 to L3 and K ИП through a register holding such a value."""
    cases = []
    for _ in range(count):
        codes = hexadecimal_value(rng)
        r = rng.choice([0, 1, 2, 3, 4, 5, 6, 7])
        codes.append(0x40 + r)
        if r <= 3 and rng.random() < 0.5:
            codes += [[0x5D, 0x5B, 0x58, 0x5A][r]]
            target = len(codes) + 2
            codes += [target // 10 * 16 + target % 10, 0x50]
        else:
            codes.append(0xD0 + r)
        cases.append(codes + [0x50])
    return cases


def signed(rng, count):
    """Differences, and sums with one operand negative, at least one with digits above 9."""
    cases = []
    for _, (y, x, _) in zip(range(count), sums(rng, count)):
        operation = rng.choice("+-")
        if operation == "+":
            if rng.random() < 0.5:
                y = "-" + y
            else:
                x = "-" + x
        cases.append((y, x, operation))
    return cases


def difference_tables(rng, count):
    """Y - X digit against digit at one place, without a borrow in and with one."""
    cases = [("8.00%s0000" % p, "8.00%s0000" % q, "-") for p in HEX for q in HEX]
    cases += [("8.00%s0000" % p, "8.00%s0001" % q, "-") for p in HEX for q in HEX]
    return [(y, x, op) for y, x, op in cases if re.search("[A-F]", y + x)]


GROUPS = {"sums": sums, "tables": digit_tables, "differences": difference_tables, "signed": signed}
# Groups of whole programs rather than operand pairs.
PROGRAMS = {"entry": entry, "counters": counters}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--driver", required=True)
    parser.add_argument("--group", choices=sorted(GROUPS) + sorted(PROGRAMS), required=True)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--count", type=int, default=200)
    parser.add_argument("--jobs", type=int, default=3)
    args = parser.parse_args()
    if args.group in PROGRAMS:
        programs = PROGRAMS[args.group](random.Random(args.seed), args.count)
        with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
            for line in pool.map(lambda codes: observe(args.driver, codes), programs):
                print(line)
        return
    cases = GROUPS[args.group](random.Random(args.seed), args.count)
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        lines = pool.map(lambda case: observe(args.driver, program(*case)), cases)
        for case, line in zip(cases, lines):
            print("# %s %s %s" % (case[0], case[2], case[1]))
            print(line)


if __name__ == "__main__":
    main()
