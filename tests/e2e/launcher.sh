# The launcher in a real terminal: menu, command loop, farewell, terminal restored.
source "$(dirname "$0")/lib.sh"

start_shell
save_terminal_modes
keys "$BIN/mzorv" Enter

wait_for '栄養計算 <VAXEL>'
expect_row 0 '栄養計算 <VAXEL>'
expect_row 1 ' [メインﾒﾆｭｰ]'
expect_row 2 ' 1 食品･料理･献立関連'
expect_row 3 ' 2 集計･注文関連'
expect_row 4 ' 3 MSDOS'
expect_row 5 ' 4 終了'

keys 3 Enter
wait_for 'ｺﾏﾝﾄﾞを入力してください(EXITで終了)>'
expect_row 1 ' ｺﾏﾝﾄﾞを入力してください(EXITで終了)>'
keys 'echo 献立 > out.txt' Enter
wait_for_file "$WORK/out.txt"
[ "$(cat "$WORK/out.txt")" = '献立' ] || fail "the typed command wrote '$(cat "$WORK/out.txt")'"
wait_for 'ｺﾏﾝﾄﾞを入力してください(EXITで終了)>'
keys exit Enter
wait_for ' [メインﾒﾆｭｰ]'
expect_row 5 ' 4 終了'

# Item 2 runs the utility program; its 終了 comes back here.
keys 2 Enter
wait_for 'ZORV_Utility ['
keys 5 Enter
wait_for ' [メインﾒﾆｭｰ]'

keys 4 Enter
wait_for 'おつかれさま!'
expect_terminal_modes_restored
screen_text | grep -qF ' 4 終了' || fail "the menu did not stay visible after the farewell"
echo PASS
