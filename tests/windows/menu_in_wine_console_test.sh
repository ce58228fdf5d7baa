#!/usr/bin/env bash
# The Windows program's interactive menu in its own console, which Wine draws
# on a terminal (tmux); the screen is read back with capture-pane.
set -u
exe=$(realpath "$1")
wait_tenths=600  # Wine starts slowly
source "$(dirname "$0")/../support/screen_checks.sh"
session=wine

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

finish
