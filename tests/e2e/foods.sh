# The main program from the launcher, and the food table kept with it, on the demo kitchen.
source "$(dirname "$0")/lib.sh"

make_kitchen
names="$WORK/data/FNAME40.DAT"
table="$WORK/data/FTABLE25.DAT"
foods=$(($(stat -c %s "$names") / 42))
new=$((foods + 1))

start_shell
keys "$BIN/mzorv" Enter
wait_for '栄養計算 <VAXEL>'
keys 1 Enter
wait_for 'ZORV VAXEL Q&J ['
expect_row 0 "ZORV VAXEL Q&J [$(date '+%a %b %d %Y')] EMS_off"
expect_row 1 ' [mainﾒﾆｭｰ]'
expect_row 7 ' 6 終了'

# Submenus stand at column 15; ESC goes back to the main menu.
keys 1 Enter
wait_for '[食品登録]'
row=$(screen_row 1)
[ "${row:15}" = '[食品登録]' ] || fail "the foods submenu is not at column 15: '$row'"
keys Escape
wait_gone '[食品登録]'

# A new food: name, values, Return.
keys 1 Enter 1 Enter
wait_for "${new}番に登録する食品名入力>"
keys 'テスト食品' Enter
wait_for '[栄養素入力]'
keys 1 2 3 Enter
wait_for '[食品登録]'
[ "$(stat -c %s "$names")" = $((new * 42)) ] || fail "FNAME40.DAT did not grow by one 42-byte line"
[ "$(stat -c %s "$table")" = $((new * 106)) ] || fail "FTABLE25.DAT did not grow by one 106-byte record"
want_line=$(printf 'テスト食品%30s\r' '')
[ "$(tail -c 42 "$names" | iconv -f CP932 -t UTF-8 | head -1)" = "$want_line" ] || fail "the new name line is wrong"
[ "$(float_at "$table" $(((new - 1) * 106)))" = 123 ] || fail "the new record does not hold 123"

# Correcting it, found by number: the values stand in the two blocks.
keys 2 Enter
wait_for "食品番号or検索文字[現在${new}件]"
keys "$new" Enter
wait_for '[栄養素入力]'
screen_row 0 | grep -qF "$new テスト食品" || fail "the food line is missing"
screen_row 1 | grep -qF '123' || fail "the first value is not shown"
screen_row 1 | grep -qF 'ﾋﾞﾀB6' || fail "the second block is not shown"
keys Down 4 5 Enter
wait_for '[食品登録]'
[ "$(float_at "$table" $(((new - 1) * 106 + 4)))" = 45 ] || fail "the corrected value is not at its offset"

# Found by a piece of its name; ESC leaves both files as they were.
cp "$names" "$WORK/names.before"
cp "$table" "$WORK/table.before"
keys 2 Enter
wait_for '食品番号or検索文字'
keys 'テスト' Enter
wait_for '検索した結果1件です'
keys Enter
wait_for '[栄養素入力]'
keys 9 9 Tab '別名' Enter Escape
wait_for '[食品登録]'
cmp -s "$names" "$WORK/names.before" || fail "ESC changed FNAME40.DAT"
cmp -s "$table" "$WORK/table.before" || fail "ESC changed FTABLE25.DAT"

# The classification ratios come with the demo's foods from the official table: rice is
# all 5群.
keys 3 Enter
wait_for '食品番号or検索文字'
keys 1 Enter
wait_for '[構成別分類比]'
screen_text | grep -qF '5群(穀類･いも･砂糖) 100.0' || fail "rice is not 100 % 5群"
keys Escape
wait_for '[食品登録]'

# 終了 twice: back in the launcher on the item last used.
keys 4 Enter
wait_gone '[食品登録]'
keys 6 Enter
wait_for '栄養計算 <VAXEL>'
tm capture-pane -p -e | sed -n 3p | grep -qF $'\033[30m\033[47m1 ' || fail "the launcher does not highlight item 1"
keys 4 Enter
wait_for 'おつかれさま!'
echo PASS
