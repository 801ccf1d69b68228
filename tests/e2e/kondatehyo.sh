# 献立表設定 and 献立表 in the utility program on the demo kitchen: the kitchen's name typed
# into KONDHYO.DAT, then the October lunches become a PDF in
# print/ that vaxel-kondatehyo draws beside the program, its name said in a box; a pattern
# nothing matches is said and starts nothing; ｱﾚﾙｷﾞｰ対応表 starts the same child for the
# allergy table; what kept the child from its PDF comes up in
# a box at the next key wait.
source "$(dirname "$0")/lib.sh"

make_kitchen
cat > "$WORK/edit.sh" <<'SCRIPT'
#!/bin/sh
sed -i '1s/^[^\r]*/みどり学園給食センター/' "$1"
SCRIPT
chmod +x "$WORK/edit.sh"
start_shell
keys "export VISUAL=$WORK/edit.sh" Enter
keys "$BIN/zorvut" Enter
wait_for 'ZORV_Utility ['

# 献立表設定: KONDHYO.DAT made with the defaults, then the kitchen's name typed in SE3.
keys 3 Enter 8 Enter
for _ in $(seq 100); do iconv -f CP932 -t UTF-8 "$WORK/data/KONDHYO.DAT" 2>/dev/null | grep -q 'みどり' && break; sleep 0.1; done
printf '%s\r\n' 'みどり学園給食センター' '献立は都合により変更することがあります。' | iconv -f UTF-8 -t CP932 > "$WORK/want.dat"
cmp -s "$WORK/data/KONDHYO.DAT" "$WORK/want.dat" || fail "KONDHYO.DAT holds $(od -c "$WORK/data/KONDHYO.DAT" | head -3)"
wait_for '[設定]'
keys Escape
wait_gone '[設定]'

keys 1 Enter
wait_for '[月集計]'
expect_row 7 '               6 献立表'
keys 6 Enter
wait_for '??YYMM*(ﾜｲﾙﾄﾞｶｰﾄﾞ)(ﾘﾀｰﾝのみ:終了)>'
keys 'HS2610*' Enter
wait_for '献立表を書いています'
wait_for 'print/'
for _ in $(seq 100); do ls "$WORK"/print/*-献立表-HS2610_.pdf >/dev/null 2>&1 && break; sleep 0.1; done
pdf=$(ls "$WORK"/print/*-献立表-HS2610_.pdf) || fail "no PDF of the October lunches in print/"
text=$(pdftotext -layout "$pdf" -)
echo "$text" | grep -qF '令和8年10月（2026年）給食献立表（昼食）' || fail "the PDF lacks its title"
echo "$text" | grep -qF '鶏のから揚げ' || fail "the PDF lacks the dishes of 1 October"
echo "$text" | grep -qF 'みどり学園給食センター' || fail "the PDF lacks the kitchen's name"
echo "$text" | grep -qF '献立は都合により変更することがあります。' || fail "the PDF lacks the note"
pdffonts "$pdf" | grep -qF IPAexGothic || fail "the PDF does not embed IPAex Gothic"

# Nothing matches: the listing's message, and no child.
wait_for '??YYMM*(ﾜｲﾙﾄﾞｶｰﾄﾞ)(ﾘﾀｰﾝのみ:終了)>'
keys 'HS9901*' Enter
wait_for 'HS9901*で検索しても該当ﾌｧｲﾙありません'
[ "$(ls "$WORK"/print | wc -l)" = 1 ] || fail "a pattern nothing matches left a file in print/"
keys Enter
wait_gone '??YYMM*(ﾜｲﾙﾄﾞｶｰﾄﾞ)'

# ｱﾚﾙｷﾞｰ対応表: the same pattern, the same child with --allergy, the diners it concerns.
expect_row 8 '               7 ｱﾚﾙｷﾞｰ対応表'
keys 7 Enter
wait_for '??YYMM*(ﾜｲﾙﾄﾞｶｰﾄﾞ)(ﾘﾀｰﾝのみ:終了)>'
keys 'HS2610*' Enter
wait_for 'アレルギー対応表を書いています'
for _ in $(seq 100); do ls "$WORK"/print/*-アレルギー対応表-HS2610_.pdf >/dev/null 2>&1 && break; sleep 0.1; done
pdf=$(ls "$WORK"/print/*-アレルギー対応表-HS2610_.pdf) || fail "no allergy table of the October lunches in print/"
text=$(pdftotext -layout "$pdf" -)
echo "$text" | grep -qF '令和8年10月（2026年）アレルギー対応表（昼食）' || fail "the allergy table lacks its title"
echo "$text" | grep -qF '八宝菜：ブラックタイガー(えび)' || fail "the allergy table lacks B-01's shrimp of 20 October"
wait_for '??YYMM*(ﾜｲﾙﾄﾞｶｰﾄﾞ)(ﾘﾀｰﾝのみ:終了)>'
keys Enter
wait_gone '??YYMM*(ﾜｲﾙﾄﾞｶｰﾄﾞ)'
keys 8 Enter
wait_gone '[月集計]'
keys 5 Enter
keys 'echo left > left.txt' Enter
wait_for_file "$WORK/left.txt"

# The child cannot draw (no font): the program goes on, and a later key shows why.
keys "VAXEL_KONDATEHYO_FONT=/nonexistent/ipaexg.ttf $BIN/zorvut" Enter
wait_for 'ZORV_Utility ['
keys 1 Enter 6 Enter
wait_for '??YYMM*(ﾜｲﾙﾄﾞｶｰﾄﾞ)(ﾘﾀｰﾝのみ:終了)>'
keys 'HS2610*' Enter
wait_for '献立表を書いています'
# The child has failed long before the name's box goes: the next key wait shows why.
wait_for '/nonexistent/ipaexg.ttfがありません'
keys Escape
wait_gone 'ipaexg.ttfがありません'
[ "$(ls "$WORK"/print/*.pdf | wc -l)" = 2 ] || fail "the child that failed left a PDF"
echo PASS
