"""The search's 10^x chain, with the parameters the model took, gives the
model's results: a search whose chain has drifted from the model ranks
candidates for a core that is not the model's.

    python3 power_of_ten_search_test.py MODEL_VALUES
"""
import os
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import power_of_ten_search as search  # noqa: E402

MODEL = None
# calculator/exponential_cores.cpp: nine decimals, k = 0..5, the constants to
# the nearest, each product rounded up, the whole digit first, once per unit.
CHOSEN = (9, 5, "nearest", "up", "up", "repeat")


class Chain(unittest.TestCase):
    def test_the_chosen_parameters_give_the_models_results(self):
        rows = search.training()[::40]
        xs = [x for x, _ in rows] + [x for x, _ in search.HELD_BY_TESTS]
        out = subprocess.run([MODEL], input="".join(f"15 radians {x}\n" for x in xs), capture_output=True, text=True,
                             check=True).stdout.split()
        differ = [(x, m, search.power_of_ten(x, CHOSEN)) for x, m in zip(xs, out) if m != search.power_of_ten(x, CHOSEN)]
        self.assertEqual(differ, [])

    def test_the_results_the_tests_hold(self):
        for x, result in search.HELD_BY_TESTS:
            self.assertEqual(search.power_of_ten(x, CHOSEN), result, x)


if __name__ == "__main__":
    MODEL = sys.argv.pop(1)
    unittest.main()
