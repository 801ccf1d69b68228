# The demo kitchen put back as shipped in a real terminal: the working directory as
# `bash tools/dev.sh run` prepares it, changed, then tools/prepare-run.sh --reset (what
# `bash tools/dev.sh reset` runs once mkdemo is built). Return alone keeps the kitchen;
# y builds it afresh, and DATA.ENV, PRINTER.ENV and the printouts stay.
source "$(dirname "$0")/lib.sh"

ROOT=$(cd "$(dirname "$0")/../.." && pwd)
BUILD=$(cd "$BIN/.." && pwd)
RUN=$WORK/run

"$ROOT/tools/prepare-run.sh" "$BUILD" "$RUN" >/dev/null
"$BIN/mkdemo" "$ROOT/demo" "$WORK/shipped"
cp "$RUN/DATA.ENV" "$WORK/DATA.ENV.before"

# A kitchen in use: a category changed, a plan deleted and one added, a printout made.
printf '大人 1.0\r\n' >"$RUN/data/内訳.dat"
rm "$RUN/data/KONDATE/HS261001.KDT"
cp "$RUN/data/KONDATE/HS261002.KDT" "$RUN/data/KONDATE/HS261099.KDT"
printf 'lp -d kitchen\r\n' >"$RUN/PRINTER.ENV"
mkdir "$RUN/print"
printf 'MENU\r\n' >"$RUN/print/20261001-120000-001.prn"

start_shell
reset_kitchen="bash '$ROOT/tools/prepare-run.sh' --reset '$BUILD' run"

keys "$reset_kitchen" Enter
wait_for 'Put the demo kitchen back? [y/N]'
keys Enter
wait_for 'The demo kitchen stays as it is.'
[ "$(cat "$RUN/data/内訳.dat")" = $'大人 1.0\r' ] || fail "Return alone changed 内訳.dat"
[ -e "$RUN/data/KONDATE/HS261099.KDT" ] || fail "Return alone removed the added plan"
[ ! -e "$RUN/data/KONDATE/HS261001.KDT" ] || fail "Return alone brought the deleted plan back"

keys clear Enter
keys "$reset_kitchen" Enter
wait_for 'Put the demo kitchen back? [y/N]'
keys y Enter
wait_for 'The demo kitchen is as shipped again.'
diff -r "$WORK/shipped" "$RUN/data" >"$WORK/diff.txt" || fail "the kitchen is not as shipped: $(head -5 "$WORK/diff.txt")"
cmp -s "$WORK/DATA.ENV.before" "$RUN/DATA.ENV" || fail "DATA.ENV changed"
[ "$(cat "$RUN/PRINTER.ENV")" = $'lp -d kitchen\r' ] || fail "PRINTER.ENV changed"
[ -e "$RUN/print/20261001-120000-001.prn" ] || fail "the printout went"
echo PASS
