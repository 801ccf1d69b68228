# The utility program from the launcher, on the demo kitchen: its title and menus, ESC,
# the command loop, a setting kept, and 終了 back to the launcher.
source "$(dirname "$0")/lib.sh"

make_kitchen
start_shell
keys "$BIN/mzorv" Enter
wait_for '栄養計算 <VAXEL>'
keys 2 Enter
wait_for 'ZORV_Utility ['
expect_row 0 "ZORV_Utility [$(date '+%a %b %d %Y')] EMS_off"
expect_row 1 ' [集計注文関連]'
expect_row 6 ' 5 終了'

# The submenus stand beside the main menu, from column 15; ESC goes back to it.
keys 1 Enter
wait_for '[月集計]'
expect_row 1 ' [集計注文関連][月集計]'
expect_row 6 ' 5 終了        5 献立グラフ'
expect_row 8 '               7 ｱﾚﾙｷﾞｰ対応表'
expect_row 9 '               8 終了'

# 月平均 prints the month of the demo's plans; 月グラフ hands the same month to the graph
# program, which shows it and gives the screen back.
keys 1 Enter
wait_for 'YYMM(ﾘﾀｰﾝのみ:終了)>'
keys 2610 Enter
wait_for_file "$WORK/print"
for _ in $(seq 100); do ls "$WORK"/print/*.pdf >/dev/null 2>&1 && break; sleep 0.1; done
job=$(ls "$WORK"/print/*.prn | head -1)
iconv -f CP932 -t UTF-8 "$job" | grep -qF '献立月平均（26年10月）' || fail "the monthly report is not the month's"
pdftotext "${job%.prn}.pdf" - | grep -qF '献立月平均（26年10月）' || fail "the PDF beside the job lacks the report's title"
keys Enter
wait_gone 'YYMM(ﾘﾀｰﾝのみ:終了)>'
keys 3 Enter
wait_for 'YYMM(ﾘﾀｰﾝのみ:終了)>'
keys 2610 Enter
wait_for '栄養素グラフ  2610  26年10月の一日平均  基準:１日栄養素基準'
[ "$(cat "$WORK/data/GRAPHFLG.TMP")" = "$(printf '2610\r')" ] || fail "GRAPHFLG.TMP does not hold the month"
[ "$(wc -l < "$WORK/data/MAVG.DAT")" = 25 ] || fail "MAVG.DAT does not hold 25 day values"
screen_row 2 | grep -qE '^ｴﾈﾙｷﾞｰ（kcal） +[0-9]+ +1775 +[0-9]+%' || fail "no energy bar against the day's 1775 kcal"
svg=$(ls "$WORK"/print/graph-2610-*.svg) || fail "no SVG of the month"
grep -qF 'ｴﾈﾙｷﾞｰ（kcal）' "$svg" || fail "the SVG lacks the nutrient names"
screen_text | grep -qF "SVG:print/$(basename "$svg")" || fail "the SVG's name is not shown"
[ "$(ls "$WORK"/print/*.prn | wc -l)" = 1 ] || fail "the graph printed something"
keys Escape
wait_for 'YYMM(ﾘﾀｰﾝのみ:終了)>'
screen_text | grep -qF '栄養素グラフ' && fail "the graph's screen stayed behind the menu"
keys Enter
wait_gone 'YYMM(ﾘﾀｰﾝのみ:終了)>'
keys Escape
wait_gone '[月集計]'
keys 3 Enter
wait_for '[設定]'
expect_row 8 '               7 成分表対応'
expect_row 9 '               8 献立表設定'
expect_row 10 '               9 ｱﾚﾙｹﾞﾝ名'
expect_row 11 '               10 食品ｱﾚﾙｹﾞﾝ'
expect_row 12 '               11 ｱﾚﾙｷﾞｰ対象者'
expect_row 13 '               12 終了'

# The print origin: 3 rows, 5 columns, Return keeps both.
keys 6 Enter
wait_for '印刷開始行/列'
keys 3 Tab 5 Enter
wait_gone '行:'
[ "$(cat "$WORK/data/GYORETU.DAT")" = "$(printf '3\r\n5\r')" ] || fail "GYORETU.DAT holds '$(od -c "$WORK/data/GYORETU.DAT")'"
keys Escape
wait_gone '[設定]'

# The command loop prompts at column 1 of line 1.
keys 4 Enter
wait_for 'ｺﾏﾝﾄﾞを入力してください(EXITで終了)>'
expect_row 1 ' ｺﾏﾝﾄﾞを入力してください(EXITで終了)>'
keys 'echo 集計 > out.txt' Enter
wait_for_file "$WORK/out.txt"
[ "$(cat "$WORK/out.txt")" = '集計' ] || fail "the typed command wrote '$(cat "$WORK/out.txt")'"
keys exit Enter
wait_for ' [集計注文関連]'

# 終了 goes back to the launcher.
keys 5 Enter
wait_for ' [メインﾒﾆｭｰ]'
keys 4 Enter
wait_for 'おつかれさま!'
echo PASS
