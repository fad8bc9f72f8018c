#!/bin/sh
# Smoke test of the program in a real terminal multiplexer: start it in an
# 80x25 detached session, end the title with a key, wait for the main screen,
# check title and colours in the captured pane, leave with Esc.
# Usage: tmux_smoke_test.sh PROGRAM.  Exit 77 (skipped) without tmux or program.
program=$1
command -v tmux >/dev/null 2>&1 || { echo "tmux missing"; exit 77; }
[ -x "$program" ] || { echo "program not built"; exit 77; }

work=$(mktemp -d) || exit 1
socket="$work/tmux.sock"
tmux_() { tmux -S "$socket" "$@"; }
cleanup() { tmux_ kill-server >/dev/null 2>&1; rm -rf "$work"; }
trap cleanup EXIT

tmux_ -f /dev/null new-session -d -x 80 -y 25 -c "$work" \
  "env LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=tmux-256color '$program'; echo \"exit=\$?\" > '$work/status'; sleep 30" \
  || { echo "tmux cannot start"; exit 77; }

capture() { tmux_ capture-pane -p -t 0 "$@" 2>/dev/null; }

# Up to 40 s for the main screen; a space ends the title on the way.
pressed=no
i=0
while [ $i -lt 200 ]; do
  if capture | sed -n 4p | grep -q 'Z O L M I R A'; then break; fi
  if [ $pressed = no ] && [ -n "$(capture | tr -d ' \n')" ]; then
    tmux_ send-keys -t 0 ' '
    pressed=yes
  fi
  sleep 0.2
  i=$((i + 1))
done
capture | sed -n 4p | grep -q 'Z O L M I R A' || { echo "no main screen:"; capture; exit 1; }
sleep 0.3

fail=0
check() { if eval "$2"; then echo "ok: $1"; else echo "FAIL: $1"; fail=1; fi; }
plain=$(capture)
coloured=$(capture -e)
check "title on row 4" 'echo "$plain" | sed -n 4p | grep -q "^ \{33\}Z O L M I R A"'
check "box corner on row 9" 'echo "$plain" | sed -n 9p | grep -q "╔════════════════════╗"'
check "first entry" 'echo "$plain" | sed -n 10p | grep -q "Ins. / Mod."'
check "description on row 19" 'echo "$plain" | sed -n 19p | grep -q "^ \{11\}Inserimento o Modifica"'
check "shadow on row 16" 'echo "$plain" | sed -n 16p | grep -q "▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄"'
check "colour escapes in capture" 'echo "$coloured" | grep -q "$(printf "\033")\["'
if capture -N >/dev/null 2>&1; then
  check "capture -N" 'capture -N -e | sed -n 4p | grep -q "Z O L M I R A"'
fi

tmux_ send-keys -t 0 Escape
i=0
while [ $i -lt 50 ] && [ ! -s "$work/status" ]; do sleep 0.2; i=$((i + 1)); done
check "exit status 0" 'grep -q "exit=0" "$work/status" 2>/dev/null'
exit $fail
