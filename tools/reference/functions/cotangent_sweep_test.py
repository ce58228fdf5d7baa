"""The cotangent a tg pins down, and the runs of one offset in a sweep:

    python3 cotangent_sweep_test.py
"""
import os
import sys
import unittest
from decimal import Decimal

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cotangent_sweep import EIGHT, cotangents_of, offsets, runs, unit  # noqa: E402

SWEEP = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tests", "data", "calculator",
                     "cotangent_sweep.txt")


def sweep():
    with open(SWEEP) as text:
        return [tuple(line.split()) for line in text if not line.startswith("#")]


class Cotangents(unittest.TestCase):
    def test_every_cotangent_a_tangent_allows_and_no_other(self):
        # tg 1.8880829E-1 (of 1.8661151E-1): the reciprocals of three
        # cotangents truncate to it, and binary floats found none of them.
        cases = [
            ("1.8880829E-1", ["5.2963774", "5.2963775", "5.2963776"]),
            ("5.4630249E-1", ["1.8304877"]),
            ("1E-1", ["10"]),
        ]
        for tangent, expected in cases:
            found = cotangents_of(tangent)
            self.assertEqual(found, [Decimal(c) for c in expected], tangent)
            for c in found:
                self.assertEqual(EIGHT.divide(1, c), Decimal(tangent))
            for c in (found[0] - unit(found[0]), found[-1] + unit(found[-1])):
                self.assertNotEqual(EIGHT.divide(1, c), Decimal(tangent))

    def test_the_observed_cotangent_is_within_a_unit_and_a_half_of_the_exact(self):
        for x, tangent in sweep():
            ds = offsets(x, tangent)
            self.assertTrue(ds, x)
            self.assertLess(min(abs(d) for d in ds), 1.5, x)


class Runs(unittest.TestCase):
    def test_a_run_ends_where_no_offset_explains_the_next_cotangent(self):
        # Rounded: offsets 0.25 and 0.75 share e in [0.25, 0.75); -0.75 does not.
        self.assertEqual(runs([[0.25], [0.75], [-0.75], [-0.5]]), [(0, 2, 0.25, 0.75), (2, 2, -1.0, -0.25)])
        self.assertEqual(runs([[0.25], [0.75]], truncated=True), [(0, 2, 0.75, 1.25)])
        # Two cotangents for one tg: either may be the run's.
        self.assertEqual(runs([[0.0, 1.0], [1.25]]), [(0, 2, 0.75, 1.5)])
        self.assertEqual(runs([]), [])

    def test_the_calculator_keeps_one_offset_over_ten_arguments_at_a_time(self):
        rows = sweep()
        found = runs([offsets(x, t) for x, t in rows])
        in_tens = sum(length for _, length, _, _ in found if length == 10)
        self.assertGreater(in_tens, len(rows) // 2)
        self.assertFalse([r for r in found if r[1] > 10])


if __name__ == "__main__":
    unittest.main()
