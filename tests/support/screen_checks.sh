# Shared by the terminal tests: a tmux server of the test's own, the screen of
# one session read back with capture-pane, and named checks counted.
# Before sourcing, set exe; afterwards set session to the session to read.
work=$(mktemp -d)
socket="brindlemark-test-$$"
session=none
failures=0
passes=0
wait_tenths=${wait_tenths:-100}
trap 'tmux -L "$socket" kill-server 2>/dev/null; rm -rf "$work"' EXIT

tm() { tmux -L "$socket" "$@"; }
screen() { tm capture-pane -p -t "$session"; }
row() { screen | sed -n "$(($1 + 1))p"; }
# capture-pane drops trailing blanks, so texts are looked for without them.
shows() { screen | grep -qF -- "$1"; }
row_is() { [ "$(row "$1")" = "$2" ]; }
row_blank() { [ -z "$(row "$1" | tr -d ' ')" ]; }

check() {  # check NAME COMMAND...: one named expectation
    local name=$1; shift
    if "$@"; then passes=$((passes + 1)); else failures=$((failures + 1)); echo "FAIL: $name"; screen | sed 's/^/    | /'; fi
}
# Waits, a bounded number of tenths of a second, until the command succeeds.
wait_until() {
    for _ in $(seq 1 "$wait_tenths"); do "$@" && return 0; sleep 0.1; done
    return 1
}
wait_for() { wait_until shows "$1"; }

finish() {
    echo "$passes passed, $failures failed"
    [ "$failures" -eq 0 ]
}
