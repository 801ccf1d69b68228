# The main program's printouts on the demo kitchen come out as job files with a PDF of
# each beside them: a dish sheet, a plan sheet and, in a Japanese locale, a one-day menu.
source "$(dirname "$0")/lib.sh"

locale -a | grep -qix 'ja_JP\.utf-\?8' || fail "the locale ja_JP.UTF-8 is not there (bash tools/dev.sh test makes it)"
make_kitchen
start_shell
keys "$BIN/zorv" Enter
wait_for 'ZORV VAXEL Q&J ['

# The number of PDFs in print/ once it reaches n.
wait_for_pdfs() {
  for _ in $(seq 100); do
    [ "$(ls "$WORK"/print/*.pdf 2>/dev/null | wc -l)" -ge "$1" ] && return 0
    sleep 0.1
  done
  fail "print/ never held $1 PDFs"
}
newest_pdf() { ls "$WORK"/print/*.pdf | tail -1; }  # names run in time order

# 料理訂正: the first dish of 主菜, F3.
keys 2 Enter 3 Enter
wait_for 'ﾘﾀｰﾝ:選択'
keys 2 Enter
wait_for 'の料理名一覧'
keys Enter
wait_for '料理データ編集['
keys F3
wait_for_pdfs 1
pdftotext "$(newest_pdf)" - | grep -qF 'ハンバーグ' || fail "the dish sheet's PDF does not name the dish"
keys Escape Escape Escape
wait_gone '料理データ編集['
keys Escape
wait_for ' [mainﾒﾆｭｰ]'

# 献立訂正: the lunch of 1 October, F3.
keys 3 Enter 2 Enter
wait_for 'FILE名(ﾜｲﾙﾄｶｰﾄﾞ可)'
keys HS261001
wait_for '献立編集[HS261001]'
keys F3
wait_for_pdfs 2
pdftotext "$(newest_pdf)" - | grep -qF '昼食献立[HS261001]' || fail "the plan sheet's PDF lacks its heading"
keys Escape Escape
wait_gone '献立編集[HS261001]'

# 一日献立 of 10 October, breakfast, lunch and dinner, in a zorv started under ja_JP.UTF-8,
# where fontconfig names the printer's font IPAゴシック before IPAGothic.
wait_for '[献立作成]'
keys 5 Enter
wait_for ' 6 終了'
keys 6 Enter
keys 'echo left > left.txt' Enter
wait_for_file "$WORK/left.txt"
keys "LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 $BIN/zorv" Enter
wait_for 'ZORV VAXEL Q&J ['
keys 3 Enter 4 Enter
wait_for 'YYMM(DD)'
keys 261010
wait_for '印刷中'
wait_for_pdfs 3
text=$(pdftotext "$(newest_pdf)" -)
echo "$text" | grep -qF '一日献立表' || fail "the one-day menu's PDF lacks its title"
echo "$text" | grep -qF '[朝食]' || fail "the one-day menu's PDF lacks breakfast"
pdffonts "$(newest_pdf)" | grep -qF IPAGothic || fail "the one-day menu's PDF does not embed IPA Gothic"
[ "$(ls "$WORK"/print/*.prn | wc -l)" = 3 ] || fail "not one job a printout"
echo PASS
