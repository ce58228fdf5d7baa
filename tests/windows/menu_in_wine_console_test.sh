#!/usr/bin/env bash
# The Windows program's interactive menu in its own console, which Wine draws
# on a terminal (tmux); the screen is read back with capture-pane.
set -u
exe=$(realpath "$1")
work=$(mktemp -d)
socket="brindlemark-wine-$$"
failures=0
passes=0
trap 'tmux -L "$socket" kill-server 2>/dev/null; rm -rf "$work"' EXIT

tm() { tmux -L "$socket" "$@"; }
screen() { tm capture-pane -p -t wine; }
row() { screen | sed -n "$(($1 + 1))p"; }
row_is() { [ "$(row "$1")" = "$2" ]; }
shows() { screen | grep -qF -- "$1"; }
check() {
    local name=$1; shift
    if "$@"; then passes=$((passes + 1)); else failures=$((failures + 1)); echo "FAIL: $name"; screen | sed 's/^/    | /'; fi
}
wait_until() {  # Wine starts slowly: up to 60 s
    for _ in $(seq 1 600); do "$@" && return 0; sleep 0.1; done
    return 1
}

tm new-session -d -s wine -x 100 -y 30 -c "$work" \
    "env WINEDEBUG=-all DISPLAY= wine '$exe'; echo done > '$work/ended.txt'; sleep 60"
wait_until row_is 23 "Your choice :"
check "banner box"          shows "╔═══════════════════════════════════════╗"
check "banner title"        shows "║  Brindlemark for Elektronika MK61/52  ║░"
check "no source"           row_is 20 "  No source defined"
check "default editor"      row_is 21 "  Editor is notepad.exe"
check "instruction count"   row_is 22 "  105 instructions."

tm send-keys -t wine -l "x"; tm send-keys -t wine BSpace; tm send-keys -t wine -l "2"
wait_until row_is 23 "Your choice : 2"
tm send-keys -t wine Enter
wait_until row_is 20 "  No source selected!"
check "backspace, then compile without source" row_is 20 "  No source selected!"
check "status rows emptied"  row_is 21 ""

tm send-keys -t wine -l "q"; tm send-keys -t wine Enter
wait_until test -f "$work/ended.txt"
check "settings saved"      test "$(od -c < "$work/brindlemark.inf")" = "$(printf '\r\n\r\nnotepad.exe\r\n\r\n' | od -c)"

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
