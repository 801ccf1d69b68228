# Without MNAME.DAT the main program says so, waits 2 seconds and ends; the terminal is
# restored and the message stays readable.
source "$(dirname "$0")/lib.sh"

make_kitchen
rm "$WORK/data/MNAME.DAT"
start_shell
save_terminal_modes
keys "$BIN/zorv; echo status=\$?" Enter
wait_for 'data\MNAME.DATがありません'
wait_for 'status=0'
expect_terminal_modes_restored
screen_text | grep -qF 'data\MNAME.DATがありません' || fail "the message did not stay"
echo PASS
