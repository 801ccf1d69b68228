# A new kitchen on the official table: vaxel-import --new from the 2020 workbook, and zorv
# starts on it and finds a food by a piece of its name.
source "$(dirname "$0")/lib.sh"

table=$(cd "$(dirname "$0")/../../demo" && pwd)/20201225-mxt_kagsei-mext_01110_012.xlsx
"$BIN/vaxel-import" --new "$WORK/data" "$table" >"$WORK/report.txt" 2>"$WORK/errors.txt" ||
  { cat "$WORK/errors.txt"; echo "FAIL: vaxel-import --new"; exit 1; }
grep -qF '読んだ食品: 2478' "$WORK/report.txt" || { cat "$WORK/report.txt"; echo "FAIL: not the whole table"; exit 1; }
printf 'data\\\r\n' >"$WORK/DATA.ENV"

start_shell
keys "$BIN/zorv" Enter
wait_for 'ZORV VAXEL Q&J ['
keys 1 Enter
wait_for '[食品登録]'
keys 2 Enter
wait_for '食品番号or検索文字[現在2478件]'
keys 'アマランサス' Enter
wait_for 'アマランサス 玄穀'
echo PASS
