"""The committed tables of function times are what their generators make
from the committed observations: a fixture changed without its table, or a
generator broken, fails here.

    python3 function_tables_test.py
"""
import pathlib
import subprocess
import sys

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parents[2]
DATA = ROOT / "tests" / "data" / "calculator"

TABLES = [
    ("function_tables.py", ["timing_function_arguments.txt", "timing_function_arguments_exponential.txt"],
     "function_times.inc"),
    ("function_tables_mk54.py", ["timing_mk54_function_arguments.txt"], "function_times_mk54.inc"),
]


def main():
    failed = False
    for generator, fixtures, table in TABLES:
        # The generators name their fixtures as given: run them where the committed header was made.
        made = subprocess.run([sys.executable, str(HERE / generator)] + ["tests/data/calculator/" + f for f in fixtures],
                              cwd=ROOT, capture_output=True, text=True, check=False)
        committed = (ROOT / "calculator" / table).read_text(encoding="utf-8")
        if made.returncode != 0 or made.stdout != committed:
            print("%s from %s is not calculator/%s%s" % (generator, ", ".join(fixtures), table,
                                                          ": " + made.stderr.strip() if made.stderr else ""))
            failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
