# The launcher against what a real terminal brings: pastes, characters Shift-JIS
# cannot hold, a window too small, Ctrl-C while a child has the terminal, job control.
source "$(dirname "$0")/lib.sh"

start_shell
save_terminal_modes
keys "$BIN/mzorv" Enter
wait_for ' [メインﾒﾆｭｰ]'
launcher=$(pgrep -P "$(tm display -p '#{pane_pid}')" -x mzorv) || fail "no launcher process"

# A paste with a line end in it: the line end does not run the command.
keys 3 Enter
wait_for 'ｺﾏﾝﾄﾞを入力してください(EXITで終了)>'
tm set-buffer -- $'echo pasted > paste.txt\rrm -f paste.txt'
tm paste-buffer -p
wait_for 'paste.txtrm -f'
[ ! -e "$WORK/paste.txt" ] || fail "the line end inside the paste ran the command"
keys Escape
wait_gone 'paste.txtrm -f'
keys 'echo caf' 'é' ' > cafe.txt' Enter
wait_for_file "$WORK/cafe.txt"
[ "$(cat "$WORK/cafe.txt")" = caf ] || fail "a character without a Shift-JIS code became '$(cat "$WORK/cafe.txt")'"
wait_for 'ｺﾏﾝﾄﾞを入力してください(EXITで終了)>'
keys exit Enter
wait_for ' 4 終了'

# Keys typed while the window is too small are dropped.
tm resize-window -x 60 -y 20
wait_for '端末を 80×25 以上に広げてください'
keys 4 Enter
sleep 0.3
tm resize-window -x 80 -y 25
wait_for ' [メインﾒﾆｭｰ]'
sleep 0.3
kill -0 "$launcher" 2>/dev/null || fail "a key typed during the notice was carried out"
screen_text | grep -qF 'おつかれさま!' && fail "a key typed during the notice was carried out"

# Ctrl-C at any moment of a child's run, and an interrupt sent while it runs, leave the
# launcher running.
keys 3 Enter
wait_for 'ｺﾏﾝﾄﾞを入力してください(EXITで終了)>'
for delay in 0 0.002 0.004 0.006 0.008 0.010 0.012 0.015 0.020 0.030; do
  for _ in 1 2 3; do
    keys 'sleep 0.01' Enter
    sleep "$delay"
    keys C-c
    sleep 0.05
  done
done
wait_for 'ｺﾏﾝﾄﾞを入力してください(EXITで終了)>'
keys 'kill -INT $PPID; kill -QUIT $PPID; echo alive > alive.txt' Enter
wait_for_file "$WORK/alive.txt"
keys exit Enter
wait_for ' 4 終了'
kill -0 "$launcher" 2>/dev/null || fail "an interrupt during a child's run ended the launcher"

# A job-control stop gives the shell back its screen and cursor; fg repaints the menu.
kill -TSTP "$launcher"
wait_for 'Stopped'
[ "$(tm display -p '#{alternate_on} #{cursor_flag}')" = "0 1" ] || fail "the stopped program kept the terminal"
keys fg Enter
wait_for ' [メインﾒﾆｭｰ]'
[ "$(tm display -p '#{alternate_on}')" = 1 ] || fail "fg did not take the terminal back"
keys 4 Enter
wait_for 'おつかれさま!'
expect_terminal_modes_restored
echo PASS
