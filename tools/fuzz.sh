#!/usr/bin/env bash
# Runs every fuzz target for a while on seeds cut from the demo kitchen's files and
# tells how many inputs each one ran. The corpus a target grows stays in the build
# folder for the next run; a crash stops the run with the fuzzer's report.
#   tools/fuzz.sh FUZZ_BUILD SECONDS DEMO_DATA
set -euo pipefail

fuzz_build=$1
seconds=$2
demo=$3
seeds=$fuzz_build/seeds

# Seeds of a few lines or records each: libFuzzer grows them, and small inputs keep
# every target at ten thousand runs a second or more. A reader of several files (a plan,
# a dish) takes one input cut at its 0xFF bytes, which no Shift-JIS text holds.
make_seeds() {
  rm -rf "$seeds"
  mkdir -p "$seeds"/{data_env,mname,sonmo,datax_rows,fname40,ftable25,bunrname,bunruihi,uchiwake,gyoretu,lprint}
  mkdir -p "$seeds"/{chumon,misename,bai,kondate,ryo,ryorilist,group,kondatelist,ichinichi,kijun,editor}
  mkdir -p "$seeds"/{ftable,foodname,oldchumon,junjo,cmr,cmrname,heikin,chumonsakusei}
  mkdir -p "$seeds"/{chumongyo,chugyo,klprint,printjob,printer_env,kurvex,se3_sjis,se3_kakimodoshi,journal,seibundat,seibunmap}
  mkdir -p "$seeds"/{xlsx,csv,kondhyo,kondatehyo,allergnm,allergen,allergy}
  printf 'data\\\r\n' >"$seeds/data_env/relative"
  printf 'A:\\DATA\\\r\n' >"$seeds/data_env/drive"
  printf 'C:\\ZORV\\DATA\\\r\n' >"$seeds/data_env/folder"
  printf '/srv/kitchen/data/\r\n' >"$seeds/data_env/host"
  split -l 3 -a 3 -d "$demo/MNAME.DAT" "$seeds/mname/lines"
  cp "$seeds"/mname/* "$seeds/sonmo/"
  cp "$seeds"/mname/* "$seeds/datax_rows/"
  split -l 10 -a 3 -d "$demo/FNAME40.DAT" "$seeds/fname40/lines"
  split -b 212 -a 3 -d "$demo/FTABLE25.DAT" "$seeds/ftable25/records"
  cp "$demo/BUNRNAME.DAT" "$seeds/bunrname/"
  head -c 200 /dev/zero >"$seeds/bunruihi/zeros"
  head -c 300 "$demo/FTABLE25.DAT" >"$seeds/bunruihi/values"
  cp "$demo/内訳.dat" "$seeds/uchiwake/"
  printf '1\r\n2\r\n' >"$seeds/gyoretu/default"
  printf '0\r\n-3\r\n' >"$seeds/gyoretu/edges"
  { head -c 250 /dev/zero | tr '\0' a; printf '\r\n'; head -c 300 "$demo/FNAME40.DAT"; } >"$seeds/lprint/lines"
  head -c 400 "$demo/CHUMON.DAT" >"$seeds/chumon/first"
  tail -c 400 "$demo/CHUMON.DAT" >"$seeds/chumon/last"
  cp "$demo/MISENAME.dat" "$seeds/misename/"
  cp "$demo/KONDATE/HS261001.BAI" "$seeds/bai/plan"
  cp "$demo/主菜/1.BAI" "$seeds/bai/dish"
  for plan in HS261001 AS261010; do
    { cat "$demo/KONDATE/$plan.KDT"; printf '\377'; cat "$demo/KONDATE/$plan.BAI"; printf '\377'
      cat "$demo/KONDATE/$plan.NIN"; } >"$seeds/kondate/$plan"
  done
  { cat "$demo/主菜/1.RYO"; printf '\377'; cat "$demo/主菜/1.BAI"; } >"$seeds/ryo/hamburg"
  cp "$demo/主菜/料理一覧.DAT" "$seeds/ryorilist/"
  cp "$demo/環境設定.DAT" "$seeds/group/"
  printf 'A?9502*\nAG950215.KDT\nag950215.kdt\nLONGNAME1.KDT\n' >"$seeds/kondatelist/patterns"
  (cd "$demo/KONDATE" && ls) >"$seeds/kondatelist/demo"
  for plan in HS261001 AS261010; do
    { cat "$demo/KONDATE/$plan.CMR"; printf '\377'; cat "$demo/KONDATE/$plan.NIN"; printf '\377'
      cat "$demo/KONDATE/$plan.KDT"; printf '\377'; printf '  めし               150.0   4.5kg\r\n[主菜]1,ハンバーグ*\r\n'; } \
      >"$seeds/ichinichi/$plan"
  done
  cp "$demo/KURVEX.DAT" "$seeds/kijun/standards"
  printf '850\r\n30\r\n' >"$seeds/kijun/short"
  printf 'SE3\r\n' >"$seeds/editor/default"
  printf '  \r\nvi\r\n' >"$seeds/editor/blank"
  head -c 258 "$demo/FTABLE25.DAT" >"$seeds/ftable/records"
  { head -n 5 "$demo/FNAME40.DAT"; head -c 100 /dev/zero | tr '\0' a; printf '\r\n'; } >"$seeds/foodname/lines"
  printf '1\r\n15\r\n\r\n\377480\r\n25\r\n\377###.#kg,1\r\n##\214\302,16.6667\r\n,1\r\n' >"$seeds/oldchumon/lines"
  cp "$demo/MNAME.DAT" "$seeds/junjo/"
  cp "$demo/KONDATE/HS261001.CMR" "$seeds/cmr/plan"
  printf '??9502*\nAG950215\nHG950215\nBG950215\nHX950215\nHA950215\nAG950216\n' >"$seeds/cmrname/month"
  printf '..\\*\nA1910401\nA1910501\nA2910401\n' >"$seeds/cmrname/pairs"
  { printf 'A?2610*\n'; (cd "$demo/KONDATE" && ls *.CMR | sed 's/\.CMR$//'); } >"$seeds/cmrname/demo"
  { cat "$demo/MNAME.DAT"; printf '\377'; cat "$demo/KONDATE/AS261010.CMR"; printf '\377'
    cat "$demo/KONDATE/HS261001.CMR"; printf '\377'; cat "$demo/KONDATE/AS261011.CMR"; } >"$seeds/heikin/demo"
  for plan in HS261001 AS261010; do
    { cat "$demo/KONDATE/$plan.NIN"; printf '\377'; cat "$demo/KONDATE/$plan.BAI"; printf '\377'
      cat "$demo/KONDATE/$plan.KDT"; } >"$seeds/chumonsakusei/$plan"
  done
  { printf 'H\0\351\003\001\0\0\0\310\102\144\0\0\0\026\103A\0\362\003\002\0\0\0\327\102\170\0\0\0\110\102\377'
    head -n 10 "$demo/FNAME40.DAT"; printf '\377'; head -c 400 "$demo/CHUMON.DAT"; printf '\377'
    head -c 1060 "$demo/FTABLE25.DAT"; } >"$seeds/chumongyo/two_lines"
  printf '30\r\n' >"$seeds/chugyo/default"
  printf '0\r\n' >"$seeds/chugyo/below_one"
  sheet_lines() {
    printf '納入者 八百屋                                2023年11月14日\r\n'
    printf '月 日 食        食　品　名             注文量  単価  価格  印\r\n'
    printf '10  1 昼 精白米                          4.0kg  400   1600     \r\n'
    printf '10  1 昼 キャベツ                        2.5kg                 \r\n'
    printf '10 10 朝 卵                               50個   25   1250     \r\n'
  }
  { printf '\002'; sheet_lines | iconv -f UTF-8 -t CP932; } >"$seeds/klprint/sheet"
  { printf '\201'; sheet_lines | iconv -f UTF-8 -t CP932; } >"$seeds/klprint/short_pages"
  local root
  root=$(cd "$(dirname "$0")/.." && pwd)
  cp "$root"/tests/utility/expected/chumon_shokei.prn "$root"/tests/screen/expected/ichinichi_lunch.prn \
    "$seeds/printjob/"
  printf 'lp -d kitchen\r\nsecond\r\n' >"$seeds/printer_env/lp"
  { printf '2610\r\n\377'; seq -f '%g.5' 25 | sed 's/$/\r/'; printf '\377'; cat "$demo/KURVEX.DAT"; printf '\377'
    cat "$demo/MNAME.DAT"; printf '\377'; cat "$demo/KONDATE/HS261001.CMR"; } >"$seeds/kurvex/month"
  { printf '??2610*\r\n\377'; printf '1.0,2.0\r\n\377'; cat "$demo/XGRAPH.DAT"; printf '\377'
    sed '1s/100\r$/G\r/' "$demo/MNAME.DAT"; printf '\377'; cat "$demo/KONDATE/HS261001.CMR"; printf '\377'
    cat "$demo/KONDATE/AS261010.CMR"; } >"$seeds/kurvex/pattern"
  printf 'abc\r\n\223\372\226\173\261\262\r\n\355\100\372\134\207\220\201\340\r\nlast\032\032' >"$seeds/se3_sjis/text"
  { printf 'a\r\n\355\100\r\nold\n\207\220\r\nlast\032\377'; printf '\357\273\277a\n挿入\n纊\nnew〜\n≒\nlast\ncafé\n'; } \
    >"$seeds/se3_kakimodoshi/edit"
  printf 'VAXEL JOURNAL 1\r\nREPLACE\r\nKONDATE\\.A.KDT.x1Y2z3\r\nKONDATE\\A.KDT\r\nMOVE\r\nT.DAT\r\nT.OLD\r\nEND\r\n' \
    >"$seeds/journal/rewrites"
  printf 'VAXEL JOURNAL 1\r\nCUTBACK\r\n-1\r\n0.CHU\r\nCUTBACK\r\n4096\r\n12.CHU\r\nEND\r\n' >"$seeds/journal/appends"
  { printf '#food\tbango\r\n3\t01083\t\t\xb2\xdd\t\x82\xb1\x82\xdf\tMEZATNmezatn-MEZATNmezatn-M\r\n'
    printf '7 04032\r\n12\t01001\t\x83\x41\x83\x7d\t\t\t\r\n'; } >"$seeds/seibundat/lines"
  head -n 8 "$demo/SEIBUN.MAP" 2>/dev/null >"$seeds/seibunmap/demo" || true
  printf 'ENERC_KCAL E\r\n- x\r\nPROT- p\r\nVITK \r\n' >"$seeds/seibunmap/lines"
  printf '%s\r\n' 'みどり学園' '牛乳は毎日つきます。' '' '献立は都合により変更することがあります。' |
    iconv -f UTF-8 -t CP932 >"$seeds/kondhyo/notes"
  printf '\r\n\tお知らせ\r\n' >"$seeds/kondhyo/blank_name"
  printf '%s\r\n' '; 名' 'えび	義務' '卵　義務' 'ごま' '- 推奨' 'ごま 推奨' | iconv -f UTF-8 -t CP932 >"$seeds/allergnm/lines"
  printf '%s\r\n' '; 食品' '26	推定	小麦	; 食パン' '140 確認 卵・乳' '141 乳　小麦' '142' 'x 卵' |
    iconv -f UTF-8 -t CP932 >"$seeds/allergen/lines"
  printf '%s\r\n' '; 対象者' 'A-01	小学生	卵・乳	除去' '山田 教職員 えび かに 代替 ; 甲殻類' 'E-05 小学生 - 弁当持参' 'C 小学生 卵' |
    iconv -f UTF-8 -t CP932 >"$seeds/allergy/lines"
  cp "$demo/KONDATE/HS261001.CMR" "$seeds/kondatehyo/plan"
  printf '[主菜]12,ハンバーグ*\r\n1.0\r\n' | iconv -f UTF-8 -t CP932 >"$seeds/kondatehyo/header"
  printf '豚肉(もも)　生\r\n' | iconv -f UTF-8 -t CP932 >"$seeds/kondatehyo/food"
  workbook_seeds
  printf '\357\273\277食品番号,食品名,"備考, 注"\r\n01001,アマランサス　玄穀,"(11.3) ""Tr""\r\nc"\r\n,,-\r\n' >"$seeds/csv/utf8"
  printf '食品番号\t食品名\t備考\n01026\tこむぎ　［パン類］　角形食パン　食パン\t"a\tb"\n' | iconv -f UTF-8 -t CP932 >"$seeds/csv/sjis"
}

# A workbook in the table's layout: its parts one after the other, cut at 0xFF bytes as
# xlsx_fuzz takes them (once with the whole-table sheet), and the same packed as a zip.
workbook_seeds() {
  local book=$fuzz_build/seed-book main=http://schemas.openxmlformats.org/spreadsheetml/2006/main
  local rel=http://schemas.openxmlformats.org/officeDocument/2006/relationships
  rm -rf "$book"
  mkdir -p "$book/xl/_rels" "$book/xl/worksheets"
  printf '<workbook xmlns="%s" xmlns:r="%s"><sheets><sheet name="1 穀類" sheetId="4" r:id="rId1"/>' "$main" "$rel" \
    >"$book/xl/workbook.xml"
  printf '<sheet name="2 いも" sheetId="5" r:id="rId2"/></sheets></workbook>' >>"$book/xl/workbook.xml"
  { printf '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
    printf '<Relationship Id="rId1" Type="%s/worksheet" Target="worksheets/sheet1.xml"/>' "$rel"
    printf '<Relationship Id="rId2" Type="%s/worksheet" Target="/xl/worksheets/sheet2.xml"/>' "$rel"
    printf '<Relationship Id="rId3" Type="%s/sharedStrings" Target="sharedStrings.xml"/>' "$rel"
    printf '<Relationship Id="rId4" Type="%s/styles" Target="styles.xml"/></Relationships>' "$rel"
  } >"$book/xl/_rels/workbook.xml.rels"
  { printf '<sst xmlns="%s"><si><t>01001</t></si><si><t>アマランサス　玄穀</t><phoneticPr fontId="1"/></si>' "$main"
    printf '<si><t>こむぎ　［パン類］　角形食パン　食パン</t><rPh sb="11" eb="12"><t>カタチ</t></rPh></si>'
    printf '<si><r><t>20.3</t></r><r><rPr><vertAlign val="superscript"/></rPr><t>†</t></r></si>'
    printf '<si><t xml:space="preserve">VITK </t></si><si><t>(11.3)</t></si></sst>'
  } >"$book/xl/sharedStrings.xml"
  { printf '<styleSheet xmlns="%s"><numFmts count="2"><numFmt numFmtId="177" formatCode="0_);\\(0\\)"/>' "$main"
    printf '<numFmt numFmtId="178" formatCode="0.0_);\\(0.0\\)"/></numFmts><cellXfs count="4"><xf numFmtId="0"/>'
    printf '<xf numFmtId="49"/><xf numFmtId="178"/><xf numFmtId="39"/></cellXfs>'
    printf '<dxfs count="1"><dxf><numFmt numFmtId="180" formatCode="0;(0)"/></dxf></dxfs></styleSheet>'
  } >"$book/xl/styles.xml"
  { printf '<worksheet xmlns="%s"><dimension ref="A11:J13"/><sheetData><row r="11">' "$main"
    printf '<c r="D11" t="inlineStr"><is><t>成分識別子</t></is></c><c r="E11" t="s"><v>4</v></c></row>'
    printf '<row r="12" spans="1:62"><c r="A12" s="1" t="str"><f>LEFT(B12,2)</f><v>01</v></c><c r="B12" t="s"><v>0</v></c>'
    printf '<c r="C12"><v>1</v></c><c r="D12" t="s"><v>1</v></c><c r="E12" s="2"><v>-6.1</v></c>'
    printf '<c r="F12"><v>10.199999999999999</v></c><c r="G12" t="s"><v>5</v></c><c r="H12" t="b"><v>1</v></c>'
    printf '<c r="I12" t="e"><v>#N/A</v></c><c r="J12" s="3"/></row><row><c t="s"><v>2</v></c>'
    printf '<c><f t="shared" si="0"/><v>7.0000000000000007E-2</v></c></row></sheetData></worksheet>'
  } >"$book/xl/worksheets/sheet1.xml"
  printf '<x:worksheet xmlns:x="%s"><x:sheetData><x:row r="1"><x:c r="A1" t="s"><x:v>3</x:v></x:c>' "$main" \
    >"$book/xl/worksheets/sheet2.xml"
  printf '<x:c r="XFD1"><x:v>2</x:v></x:c></x:row></x:sheetData></x:worksheet>' >>"$book/xl/worksheets/sheet2.xml"
  local packed
  packed=$(cd "$seeds/xlsx" && pwd)/book.xlsx
  (cd "$book" && zip -q -X -r "$packed" xl)
  { for part in workbook.xml _rels/workbook.xml.rels sharedStrings.xml styles.xml worksheets/sheet1.xml; do
      cat "$book/xl/$part"; printf '\377'
    done
    cat "$book/xl/worksheets/sheet2.xml"; } >"$seeds/xlsx/parts"
  LC_ALL=C sed 's/2 いも/表全体/' "$seeds/xlsx/parts" >"$seeds/xlsx/whole_table"
  rm -rf "$book"
}

make_seeds
for target in data_env mname sonmo datax_rows fname40 ftable25 bunrname bunruihi uchiwake gyoretu lprint chumon \
  misename bai kondate ryo ryorilist group kondatelist ichinichi kijun editor ftable foodname oldchumon junjo cmr \
  cmrname heikin chumonsakusei chumongyo chugyo klprint printjob printer_env kurvex \
  se3_sjis se3_kakimodoshi journal seibundat seibunmap xlsx csv kondhyo kondatehyo allergnm allergen allergy; do
  corpus=$fuzz_build/corpus/$target
  log=$fuzz_build/fuzz-$target.log
  mkdir -p "$corpus"
  max_len=4096
  [ "$target" = data_env ] && max_len=512  # a path, not a table
  if ! "$fuzz_build/bin/${target}_fuzz" -max_len="$max_len" -max_total_time="$seconds" -print_final_stats=1 \
      -artifact_prefix="$fuzz_build/crash-$target-" "$corpus" "$seeds/$target" >"$log" 2>&1; then
    tail -n 40 "$log"
    echo "fuzz: $target failed; the input is in $fuzz_build/crash-$target-*"
    exit 1
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  echo "fuzz: $target: $runs runs in $seconds s, $((runs / seconds)) a second"
done
