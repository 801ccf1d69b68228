# The programs a user works in load none of the PDF libraries: their dynamic sections
# name no cairo, pango, fontconfig or freetype. Arguments: the built programs.
status=0
for program in "$@"; do
  needed=$(readelf -d "$program" | grep -F '(NEEDED)') || { echo "FAIL: cannot read $program"; exit 1; }
  if echo "$needed" | grep -Ei 'lib(cairo|pango|fontconfig|freetype)'; then
    echo "FAIL: $(basename "$program") links a PDF library"
    status=1
  fi
done
[ "$status" = 0 ] && echo PASS
exit "$status"
