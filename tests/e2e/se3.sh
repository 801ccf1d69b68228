# 内訳名･換算率 in the utility program opens 内訳.dat through SE3 in the user's own editor
# (here a script in $VISUAL that renames a category); the file keeps its Shift-JIS and
# CR LF, and the main program reads the change.
source "$(dirname "$0")/lib.sh"

make_kitchen
table="$WORK/data/内訳.dat"
cp "$table" "$WORK/before.dat"
cat > "$WORK/edit.sh" <<'SCRIPT'
#!/bin/sh
locale charmap > "$(dirname "$0")/charmap"
sed -i 's/^幼児 0.70$/園児 0.75/' "$1"
SCRIPT
chmod +x "$WORK/edit.sh"

start_shell
keys "export VISUAL=$WORK/edit.sh LC_ALL= LANG=C" Enter
keys "$BIN/zorvut" Enter
wait_for 'ZORV_Utility ['
keys 3 Enter
wait_for '[設定]'
keys 4 Enter
for _ in $(seq 100); do cmp -s "$table" "$WORK/before.dat" || break; sleep 0.1; done
wait_for '[設定]'
[ "$(cat "$WORK/charmap")" = UTF-8 ] || fail "the editor ran with the character map $(cat "$WORK/charmap")"
printf '\x89\x80\x8e\x99 0.75\r\n' > "$WORK/want.dat"
tail -n +2 "$WORK/before.dat" >> "$WORK/want.dat"
cmp -s "$table" "$WORK/want.dat" || fail "内訳.dat holds $(od -c "$table" | head -3)"
ls "$WORK/data" | grep -q 'utf8-edit' && fail "an edit was kept aside"
keys Escape
wait_gone '[設定]'
keys 5 Enter
wait_for '$'

# The plan editor's diners window reads the renamed category.
keys "$BIN/zorv" Enter
wait_for 'ZORV VAXEL Q&J ['
keys 3 Enter
wait_for '[献立作成]'
keys 1 Enter
wait_for '献立編集[]'
keys F2
wait_for '給食人数入力(換算)'
screen_text | grep -qF '園児' || fail "the diners window does not name 園児"
screen_text | grep -qF '幼児' && fail "the diners window still names 幼児"
echo PASS
