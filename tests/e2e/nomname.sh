# Without MNAME.DAT the main program says so, waits 2 seconds and ends; the terminal is
# restored and the message stays readable.
source "$(dirname "$0")/lib.sh"

make_kitchen
rm "$WORK/data/MNAME.DAT"
start_shell
keys 'stty -g > stty.before' Enter
wait_for_file "$WORK/stty.before"
keys "$BIN/zorv; echo status=\$?" Enter
wait_for 'data\MNAME.DATがありません'
wait_for 'status=0'
keys 'stty -g > stty.after' Enter
wait_for_file "$WORK/stty.after"
cmp -s "$WORK/stty.before" "$WORK/stty.after" || fail "the terminal modes were not restored"
screen_text | grep -qF 'data\MNAME.DATがありません' || fail "the message did not stay"
echo PASS
