# Helpers for the end-to-end tests: the built programs in a real terminal (tmux, 80x25).
# Usage: source this with the build's bin directory as $1.
set -euo pipefail

BIN=$(cd "$1" && pwd)
export LANG=C.UTF-8 LC_ALL=C.UTF-8
SOCKET=vaxel-e2e-$$-$RANDOM
WORK=$(mktemp -d)

tm() { tmux -u -L "$SOCKET" "$@"; }

cleanup() {
  tm kill-server >/dev/null 2>&1 || true
  rm -rf "$WORK" 2>/dev/null || { sleep 0.5; rm -rf "$WORK" || true; }
}
trap cleanup EXIT

# A plain shell in an 80x25 window, working in $WORK.
start_shell() {
  tm -f /dev/null new-session -d -x 80 -y 25 -c "$WORK" \
    "env -i PATH=$PATH HOME=$WORK TERM=xterm-256color LANG=C.UTF-8 LC_ALL=C.UTF-8 PS1='$ ' HISTFILE=/dev/null bash --norc --noprofile"
  tm set-option -s escape-time 20
  wait_for '$'
}

screen_text() { tm capture-pane -p; }
screen_row() { screen_text | sed -n "$(($1 + 1))p"; }

fail() {
  echo "FAIL: $*"
  echo "--- screen ---"
  screen_text
  exit 1
}

# Waits up to 10 s for the screen to show the text.
wait_for() {
  local text=$1
  for _ in $(seq 100); do
    screen_text | grep -qF -- "$text" && return 0
    sleep 0.1
  done
  fail "the screen never showed: $text"
}

# Waits up to 10 s for a file to exist.
wait_for_file() {
  for _ in $(seq 100); do
    [ -e "$1" ] && return 0
    sleep 0.1
  done
  fail "no file $1"
}

expect_row() {
  local row=$1 want=$2 got
  got=$(screen_row "$row" | sed 's/ *$//')
  [ "$got" = "$want" ] || fail "row $row is '$got', wanted '$want'"
}

keys() { tm send-keys "$@"; }

# The demo kitchen as data directory of $WORK.
make_kitchen() {
  "$BIN/mkdemo" "$(dirname "${BASH_SOURCE[0]}")/../../demo" "$WORK/data"
  printf 'data\\\r\n' > "$WORK/DATA.ENV"
}

# The float at a byte offset of a file.
float_at() { od -A n -t f4 -j "$2" -N 4 "$1" | tr -d ' '; }

# Waits up to 10 s until the screen no longer shows the text.
wait_gone() {
  for _ in $(seq 100); do
    screen_text | grep -qF -- "$1" || return 0
    sleep 0.1
  done
  fail "the screen still shows: $1"
}

# The shell's terminal modes before a program, and the check that it gave them back.
# Each file appears whole (written aside, then renamed), never half written.
save_terminal_modes() {
  keys 'stty -g > stty.part && mv stty.part stty.before' Enter
  wait_for_file "$WORK/stty.before"
}
expect_terminal_modes_restored() {
  keys 'stty -g > stty.part && mv stty.part stty.after' Enter
  wait_for_file "$WORK/stty.after"
  cmp -s "$WORK/stty.before" "$WORK/stty.after" ||
    fail "the terminal modes were not restored: $(cat "$WORK/stty.before") became $(cat "$WORK/stty.after")"
}
