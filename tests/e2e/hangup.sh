# The terminal closed while the nutrients are reordered: the program ends on the hang-up,
# and the next start finds the food table, MNAME.DAT, their .OLD copies and the plans'
# nutrient files as they were or all reordered, never a mix, and no temporary.
source "$(dirname "$0")/lib.sh"

make_kitchen
sed -i '1s/ 01 Y/ 02 Y/; 2s/ 02 Y/ 01 Y/' "$WORK/data/MNAME.DAT"  # energy and protein change places
cp -a "$WORK/data" "$WORK/before"

restore() {
  rm -rf "$WORK/data"
  cp -a "$WORK/before" "$WORK/data"
}

close_terminal() { tm kill-server >/dev/null 2>&1 || true; }

# zorv in the shell's place, so the hang-up reaches it; its pid in zorv.pid. Each
# terminal is a tmux server of its own: a new one starts at once where the last is gone.
start_zorv() {
  SOCKET=vaxel-e2e-$$-$RANDOM
  start_shell
  keys "echo \$\$ > zorv.pid; exec $BIN/zorv" Enter
  wait_for 'ZORV VAXEL Q&J ['
}

reorder() {
  keys 4 Enter
  wait_for '[設定]'
  keys 2 Enter
}

# Ended, or a zombie that no one has reaped yet.
wait_ended() {
  local pid
  pid=$(cat "$WORK/zorv.pid")
  local state
  for _ in $(seq 200); do
    state=$(sed -n 's/^State:[[:space:]]*\(.\).*/\1/p' "/proc/$pid/status" 2>/dev/null || true)
    [ -z "$state" ] || [ "$state" = Z ] && return 0
    sleep 0.05
  done
  echo "FAIL: zorv did not end on the hang-up"
  exit 1
}

# The next program's start finishes what the hang-up cut off.
next_start() {
  start_zorv
  keys 6 Enter
  wait_ended
  close_terminal
}

same_as() { diff -r "$WORK/data" "$1" >/dev/null; }

start_zorv
reorder
wait_for '並び替え終了しました'
keys Escape 6 Enter
wait_ended
close_terminal
cp -a "$WORK/data" "$WORK/after"
same_as "$WORK/before" && { echo "FAIL: the reordering changed nothing"; exit 1; }
[ -e "$WORK/after/FTABLE25.OLD" ] || { echo "FAIL: no FTABLE25.OLD after the reordering"; exit 1; }

for delay in 0 0.02 0.1 0.3 1 1.5; do
  restore
  start_zorv
  reorder
  sleep "$delay"
  close_terminal
  wait_ended
  next_start
  temporaries=$(find "$WORK/data" -name '.*.??????' -o -name JOURNAL.DAT)
  [ -z "$temporaries" ] || { echo "FAIL: left after a hang-up at ${delay}s: $temporaries"; exit 1; }
  same_as "$WORK/before" || same_as "$WORK/after" ||
    { echo "FAIL: a hang-up at ${delay}s left a mix:"; diff -r "$WORK/data" "$WORK/after"; exit 1; }
done
echo PASS
