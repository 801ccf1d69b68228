# A print command that fails, in the main program on the demo kitchen: the screen goes on
# while vaxel-print works, what failed comes up in a box at the next key wait, a key takes
# the box and the screen under it comes back; the job and its PDF stay.
source "$(dirname "$0")/lib.sh"

make_kitchen
printf "sh -c 'echo no printer >&2; exit 4'\r\n" > "$WORK/PRINTER.ENV"
start_shell
keys "$BIN/zorv" Enter
wait_for 'ZORV VAXEL Q&J ['

# 料理訂正: the first dish of 主菜, F3; its PDF is made, then the command fails.
keys 2 Enter 3 Enter
wait_for 'ﾘﾀｰﾝ:選択'
keys 2 Enter
wait_for 'の料理名一覧'
keys Enter
wait_for '料理データ編集['
keys F3
for _ in $(seq 100); do ls "$WORK"/print/*.pdf >/dev/null 2>&1 && break; sleep 0.1; done
ls "$WORK"/print/*-料理-主菜-*.pdf >/dev/null || fail "no PDF named after the dish"
# The box waits for the key after vaxel-print has ended, which the test cannot see: a key
# at a time until it shows.
for _ in $(seq 100); do
  keys Down
  sleep 0.1
  screen_text | grep -qF '印刷コマンドが失敗しました(4): no printer' && break
done
wait_for '印刷コマンドが失敗しました(4): no printer'
keys Escape
wait_gone '印刷コマンドが失敗しました'
screen_text | grep -qF '料理データ編集[' || fail "the key that took the box left the editor"
ls "$WORK"/print/*.prn >/dev/null || fail "the job went"
echo PASS
