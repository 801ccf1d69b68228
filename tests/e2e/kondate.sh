# A menu plan made from scratch in the main program, saved, and opened again by its
# name and from the list, on the demo kitchen.
source "$(dirname "$0")/lib.sh"

make_kitchen
plans="$WORK/data/KONDATE"
plan=AG261103
files="$plans/$plan"
[ ! -e "$files.KDT" ] || fail "the demo kitchen already has $plan"

# The diners of the six categories of 内訳.dat, and what they come to as servings.
counts=(10 20 30 40 120 5)
factors=($(iconv -f CP932 -t UTF-8 "$WORK/data/内訳.dat" | tr -d '\r' | awk '{print $2}'))
[ "${#factors[@]}" = 6 ] || fail "内訳.dat does not hold six categories"
for k in 0 1 2 3 4 5; do echo "${counts[k]} ${factors[k]}"; done > "$WORK/diners"
servings=$(awk '{s += $1 * $2} END {printf "%d", s}' "$WORK/diners")

# The screen, into $WORK/screen, once it stops changing: a page is never read half drawn.
settle() {
  local before now
  before=$(screen_text)
  for _ in $(seq 50); do
    sleep 0.1
    now=$(screen_text)
    if [ "$now" = "$before" ]; then
      printf '%s\n' "$now" > "$WORK/screen"
      return 0
    fi
    before=$now
  done
  fail "the screen never settled"
}

# Row n of the screen begins with the text, after the window's left border.
row_starts() {
  local got
  got=$(screen_row "$1")
  [ "${got:1:${#2}}" = "$2" ] || fail "row $1 is '$got', wanted it to begin with '$2'"
}

# Waits until row n is no longer the text.
wait_row_change() {
  for _ in $(seq 100); do
    [ "$(screen_row "$1")" != "$2" ] && return 0
    sleep 0.1
  done
  fail "row $1 stayed '$2'"
}

# The list cell highlighted by the bar.
wait_bar_on() {
  for _ in $(seq 100); do
    tm capture-pane -p -e | grep -qF $'\033[30m\033[47m'"$1" && return 0
    sleep 0.1
  done
  fail "the bar never stood on $1"
}

# The 25 values of the TOTAL row (row 7) into a file, page by page with →, then ← back.
total_row=7
totals() {
  local first page heading
  first=$(screen_row 1)
  : > "$1"
  for page in 0 1 2 3 4; do
    if [ "$page" -gt 0 ]; then
      heading=$(screen_row 1)
      keys Right
      wait_row_change 1 "$heading"
    fi
    settle
    sed -n "$((total_row + 1))p" "$WORK/screen" | sed 's/^.*=//; s/│//g' | tr -s ' ' '\n' | sed '/^$/d' >> "$1"
  done
  keys Left Left Left Left
  for _ in $(seq 100); do
    [ "$(screen_row 1)" = "$first" ] && return 0
    sleep 0.1
  done
  fail "← did not bring back the first page"
}

# Each value on the screen is the .CMR's sum, rounded to the digits shown.
expect_totals_saved() {
  local shown=$1
  [ "$(wc -l < "$shown")" = 25 ] || fail "the TOTAL row shows $(wc -l < "$shown") values, not 25: $(tr '\n' ' ' < "$shown")"
  tr -d '\r' < "$files.CMR" | paste "$shown" - | awk '
    { d = index($1, ".") ? length($1) - index($1, ".") : 0
      if (($2 - $1) ^ 2 > (0.5 * 10 ^ -d + 1e-4) ^ 2) { print NR ": shown " $1 ", saved " $2; bad = 1 } }
    END { exit bad }' > "$WORK/totals.diff" || fail "the TOTAL row and $plan.CMR differ: $(cat "$WORK/totals.diff")"
}

# The editor's title with the plan's name, servings and date.
weekday=$(echo 日 月 火 水 木 金 土 | cut -d' ' -f$(($(date -d 2026-11-03 +%w) + 1)))
title="献立編集[$plan]  給食人数:$(printf '%4d' "$servings")  2026/11/ 3($weekday)の献立"

start_shell
keys "$BIN/zorv" Enter
wait_for 'ZORV VAXEL Q&J ['
keys 3 Enter
wait_for '[献立作成]'

# 献立新規作成: an empty plan; TAB names it, the full field ends by itself.
keys 1 Enter
wait_for '献立編集[]  給食人数:   0'
keys Tab
wait_for '献立名(8字)入力'
keys "$plan"
wait_for "献立編集[$plan]"
wait_gone '献立名(8字)入力'
screen_row 0 | grep -qF "献立編集[$plan]  給食人数:   0  2026/11/ 3($weekday)の献立" || fail "the title does not give the plan's date"

# F1 reads 主食 dish 2 and 主菜 dish 4: group by its number, dish by its number.
keys F1
wait_for 'ｸﾞﾙｰﾌﾟ番号> 1'
keys 1 Enter
wait_for 'ｸﾞﾙｰﾌﾟ[主食    ]の料理名一覧'
keys 2
wait_for '料理名一覧─> 2'
keys Enter
wait_for ' 1/2,玄米ごはん'
keys Escape
wait_gone '料理名一覧'
keys 2
wait_for 'ｸﾞﾙｰﾌﾟ番号> 2'
keys Enter
wait_for 'ｸﾞﾙｰﾌﾟ[主菜    ]の料理名一覧'
keys 4
wait_for '料理名一覧─> 4'
keys Enter
wait_for ' 2/4,鮭の塩焼き*'
keys Escape
wait_gone '料理名一覧'
keys Escape
wait_gone '料理ｸﾞﾙｰﾌﾟ一覧'
wait_for '[主菜]4,鮭の塩焼き*'
row_starts 2 '[主食]2,玄米ごはん'
row_starts 3 '   4 めし(玄米)         150.0'
row_starts 4 '[主菜]4,鮭の塩焼き*'
row_starts 5 ' 146 塩ざけ              60.0'
row_starts 6 '======= 合     計 ==='

# INS on the TOTAL row: a food found by a piece of its name comes behind the last dish.
kiwi=$(iconv -f CP932 -t UTF-8 "$WORK/data/FNAME40.DAT" | grep -n '^キウイフルーツ ' | cut -d: -f1)
[ -n "$kiwi" ] || fail "the demo kitchen has no キウイフルーツ"
keys Down Down Down Down IC
wait_for '食品番号or検索文字[現在'
keys 'キウイ' Enter
wait_for '検索した結果1件です'
screen_text | grep -qF "$(printf '%4d キウイフルーツ' "$kiwi")" || fail "the search does not list キウイフルーツ as food $kiwi"
keys Enter
wait_for "$(printf '%4d キウイフルーツ     100.0' "$kiwi")"
keys Escape
wait_gone '食品番号または検索文字入力'
row_starts 6 "$(printf '%4d キウイフルーツ     100.0' "$kiwi")"
row_starts 7 '======= 合     計 ==='

# Typed digits on its row set its quantity.
keys Up 7 5
wait_for "$(printf '%4d キウイフルーツ      75.0' "$kiwi")"
row_starts 6 "$(printf '%4d キウイフルーツ      75.0' "$kiwi")"
row_starts 5 ' 146 塩ざけ              60.0'

# F2: a count in each field, ↓ to the next; three digits end a field by themselves.
keys F2
wait_for '給食人数入力(換算)'
keys 1 0 Down 2 0 Down 3 0 Down 4 0 Down 1 2 0 Down 5
wait_for '  5   0.0'
for k in 0 1 2 3 4; do
  shown=$(sed -n "$((k + 1))p" "$WORK/diners" | awk '{printf "%3d %5.1f", $1, $1 * $2}')
  screen_text | grep -qF "$shown" || fail "category $((k + 1)) does not show '$shown'"
done
keys Enter
wait_gone '給食人数入力(換算)'
wait_for "給食人数:$(printf '%4d' "$servings") "
screen_row 0 | grep -qF "$title" || fail "the title is not '$title'"

# Space: the TOTAL row gets the sums.
zero_total='合     計 ========================    0   0.0   0.0'
screen_text | grep -qF "$zero_total" || fail "the TOTAL row has sums before Space"
keys Space
wait_gone "$zero_total"
settle
sed -n 1,8p "$WORK/screen" > "$WORK/made.rows"
totals "$WORK/made.totals"

# Return saves the four files and leaves the editor.
keys Enter
wait_gone '献立編集['
wait_for '[献立作成]'
for extension in KDT BAI NIN CMR; do wait_for_file "$files.$extension"; done
want_kdt=$(printf '0000[主食]2,玄米ごはん\r\n0004\r\n0000[主菜]4,鮭の塩焼き*\r\n0146\r\n%04d\r\n' "$kiwi" | od -c)
[ "$(iconv -f CP932 -t UTF-8 "$files.KDT" | od -c)" = "$want_kdt" ] ||
  fail "$plan.KDT is: $(iconv -f CP932 -t UTF-8 "$files.KDT" | tr '\r\n' '|~')"
[ "$(od -c < "$files.BAI")" = "$(printf '1.000000\r\n1.500000\r\n1.000000\r\n0.600000\r\n0.750000\r\n' | od -c)" ] ||
  fail "$plan.BAI is: $(tr '\r\n' '|~' < "$files.BAI")"
[ "$(wc -l < "$files.KDT")" = "$(wc -l < "$files.BAI")" ] || fail ".KDT and .BAI have different numbers of lines"
[ "$(od -c < "$files.NIN")" = "$(printf '%s\r\n' "${counts[@]}" | od -c)" ] ||
  fail "$plan.NIN is: $(tr '\r\n' '|~' < "$files.NIN")"
[ "$(wc -l < "$files.CMR")" = 25 ] || fail "$plan.CMR has $(wc -l < "$files.CMR") lines, not 25"
expect_totals_saved "$WORK/made.totals"
energy=$(sed -n "$((total_row + 1))p" "$WORK/made.rows" | sed 's/^.*=//' | awk '{print $1}')
awk -v e="$energy" 'BEGIN {exit !(e > 0)}' || fail "the energy sum shown is '$energy'"
for extension in KDT BAI NIN CMR; do cp "$files.$extension" "$WORK/saved.$extension"; done

# The same plan again, each time: its rows, quantities, title and sums as saved.
expect_plan_as_made() {
  wait_for "$title"
  settle
  sed -n 1,8p "$WORK/screen" > "$WORK/opened.rows"
  diff "$WORK/made.rows" "$WORK/opened.rows" > "$WORK/rows.diff" || fail "the plan opens otherwise: $(cat "$WORK/rows.diff")"
  totals "$WORK/opened.totals"
  expect_totals_saved "$WORK/opened.totals"
}

# 献立訂正 by its typed name (the full field ends by itself); ESC leaves the files alone.
prompt='FILE名(ﾜｲﾙﾄｶｰﾄﾞ可)(ﾘﾀｰﾝのみ:一覧)>'
keys 2 Enter
wait_for "$prompt"
keys "$plan"
expect_plan_as_made
keys Escape
wait_gone '献立編集['
wait_for "$prompt"
for extension in KDT BAI NIN CMR; do
  cmp -s "$files.$extension" "$WORK/saved.$extension" || fail "ESC changed $plan.$extension"
done

# Return alone lists the plans; the arrows move the bar away and back, Return opens it.
keys Enter
wait_for '献立ﾌｧｲﾙ一覧'
screen_text | grep -qF "│$plan " || fail "$plan is not the first cell of the list"
wait_bar_on "$plan"
keys Right Down
row=$(screen_row 7)
wait_bar_on "${row:10:8}"
keys Up Left
wait_bar_on "$plan"
keys Enter
wait_gone '献立ﾌｧｲﾙ一覧'
expect_plan_as_made

# ESC twice and 終了 twice: out of the editor, the choice, the menus and the program.
keys Escape
wait_gone '献立編集['
wait_for "$prompt"
keys Escape
wait_gone "$prompt"
wait_for '[献立作成]'
keys 5 Enter
wait_gone '[献立作成]'
wait_for ' 6 終了'
keys 6 Enter
for _ in $(seq 100); do
  screen_text | grep -qx '\$ *' && break
  sleep 0.1
done
keys 'echo left > left.txt' Enter
wait_for_file "$WORK/left.txt"
for extension in KDT BAI NIN CMR; do
  cmp -s "$files.$extension" "$WORK/saved.$extension" || fail "opening it changed $plan.$extension"
done
echo PASS
