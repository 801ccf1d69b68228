# Frames and ambiguous-width glyphs in a real terminal: the graphic codes come out as
# box-drawing characters, and a glyph the terminal draws narrow (※ ① ▲ ―) is followed
# by the blank of its right half, so every later cell keeps its column. tmux answers
# the width probe as a terminal that draws ambiguous characters narrow.
source "$(dirname "$0")/lib.sh"

# Display width of a row, as the terminal counts columns.
row_width() { screen_row "$1" | sed 's/ *$//' | tr -d '\n' | wc -L; }

start_shell
keys "$BIN/toolkit_showcase" Enter
wait_for 'press a key'

expect_row 0 '※ ① ABC|'
expect_row 1 '▲ △ ― … X|'
expect_row 3 '         ┌─────────── 確  認 ──────────┐    ╭──────────────╮'
expect_row 4 '         │                             │    │              │'
expect_row 5 '         │ 献立① の※ 印                │    │              │'
expect_row 6 '         │                             │    ╰──────────────╯'
expect_row 8 '         └─────────────────────────────┘'
[ "$(row_width 0)" = 8 ] || fail "row 0 is $(row_width 0) columns wide, not 8"
[ "$(row_width 1)" = 10 ] || fail "row 1 is $(row_width 1) columns wide, not 10"
[ "$(row_width 5)" = 60 ] || fail "row 5 is $(row_width 5) columns wide, not 60"

keys x
wait_for '$'
screen_text | grep -qF '┌' && fail "the window was not closed"

# Where ambiguous characters are drawn wide (VAXEL_AMBIGUOUS=wide stands in for xterm
# -cjk_width here), the frame lines come in DEC line drawing, which tmux keeps as their
# letters: every line keeps its columns, corners come out square, and the shell gets
# its own character set back.
keys clear Enter
keys "VAXEL_AMBIGUOUS=wide $BIN/toolkit_showcase" Enter
wait_for 'press a key'
expect_row 3 '         lqqqqqqqqqqq 確  認 qqqqqqqqqqk    lqqqqqqqqqqqqqqk'
expect_row 5 '         x 献立① の※ 印                x    x              x'
expect_row 6 '         x                             x    mqqqqqqqqqqqqqqj'
expect_row 8 '         mqqqqqqqqqqqqqqqqqqqqqqqqqqqqqj'
[ "$(row_width 5)" = 60 ] || fail "row 5 is $(row_width 5) columns wide, not 60"
keys x
wait_for '$'
keys 'echo text-after-qx' Enter
wait_for 'text-after-qx'
tm capture-pane -p -e | grep -q $'\x0e' && fail "the shell was left in line drawing"
echo PASS
