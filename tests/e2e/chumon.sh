# Supplier orders in the utility program, on the demo kitchen: two lunches marked, their
# order lines made, the greengrocer's sheet opened, a unit price typed, saved, printed.
source "$(dirname "$0")/lib.sh"

make_kitchen
data=$WORK/data
# The SJIS bytes of a text, to look for in the printer job.
sjis() { printf '%s' "$1" | iconv -f UTF-8 -t CP932; }
# The 16-bit number at a byte offset of a file.
int16_at() { od -A n -t d2 -j "$2" -N 2 "$1" | tr -d ' '; }

start_shell
keys "$BIN/zorvut" Enter
wait_for 'ZORV_Utility ['

# 注文書作成: start anew, then F1, the plans of October 2026, the first two lunches marked.
keys 2 Enter 1 Enter
wait_for '新規作成しますか'
keys 1
wait_gone '新規作成しますか'
keys F1
wait_for 'YYMM(DD)[ESC:終了]'
keys 2610 Enter
wait_for 'HS261001 HS261013'
keys Space Down Space Enter
wait_for 'YYMM(DD)[ESC:終了]'
keys Escape
wait_for ' 4有中央青果'

# The greengrocer (shop 4) gets 3.CHU: 16-byte lines of lunch (72, "H") of 1001 and 1002.
sheet=$data/3.CHU
[ -f "$sheet" ] || fail "no order lines for the greengrocer"
size=$(stat -c %s "$sheet")
[ $((size % 16)) = 0 ] && [ "$size" -gt 0 ] || fail "3.CHU is $size bytes, not whole lines"
[ "$(int16_at "$sheet" 0)" = 72 ] || fail "the first line is not of a lunch"
[ "$(int16_at "$sheet" 2)" = 1001 ] || fail "the first line is not of 1 October"
[ "$(int16_at "$sheet" $((size - 14)))" = 1002 ] || fail "the last line is not of 2 October"
food=$(int16_at "$sheet" 4)
[ ! -e "$data/16.CHU" ] || fail "a shop without foods in these plans got a file"

# Its sheet: 1200 yen typed on the first line, saved with Space, printed with F3.
keys 4 Enter
wait_for '注文書[中央青果'
keys 1 2 0 0 Space
wait_for ' 1200    600 '
[ "$(int16_at "$data/CHUMON.DAT" $(((food - 1) * 40 + 10)))" = 1200 ] || fail "the price is not in CHUMON.DAT"
keys F3
wait_for_file "$WORK/print"
for _ in $(seq 100); do ls "$WORK"/print/*.pdf >/dev/null 2>&1 && break; sleep 0.1; done
job=$(ls "$WORK"/print/*.prn | head -1)
pdftotext "${job%.prn}.pdf" - | grep -qF '※朝の分は前日の夕の分と一緒に納入下さい' || fail "the sheet's PDF lacks its note"
LC_ALL=C grep -a -q -F "$(sjis 中央青果)" "$job" || fail "the job does not name the shop"
LC_ALL=C grep -a -q -F '1200' "$job" || fail "the job does not hold the typed price"
LC_ALL=C grep -a -q -F "$(printf '\033H\033T15')" "$job" || fail "the job does not start with the printer set-up"
total=$(screen_row 0 | sed 's/.*計 *\([0-9]*\)円.*/\1/')
[ "$(LC_ALL=C grep -a -o -F "$total" "$job" | wc -l)" -ge 2 ] || fail "the job lacks the subtotal and total $total"

# Return saves and leaves; ESC leaves the list; 終了 twice ends the program.
keys Enter
wait_gone '注文書[中央青果'
keys Escape
wait_gone '注文書ﾃﾞｰﾀ一覧'
keys 4 Enter 5 Enter
for _ in $(seq 100); do [ "$(tm display -p '#{pane_current_command}')" = bash ] && break; sleep 0.1; done
[ "$(tm display -p '#{pane_current_command}')" = bash ] || fail "zorvut did not end"
echo PASS
