/*
 * Draws one hand-filled chart with svg_text and compares the whole document with a literal, so a
 * changed coordinate, colour, digit or newline fails the test. The heading fields of the Gurafu
 * end up in the title, which is written twice, once as the title element and once as visible text.
 * Each Bou becomes one row, in the order in which it was pushed. The rows between them cover
 * rounding ties, the colour bands, clipping of long bars and a row that has no standard.
 */
#include <gtest/gtest.h>

#include <string>

#include "kurvex/svg.h"
#include "platform/testhost.h"

using pc::test::u8;

namespace {

// A chart of a few bars whose widths round every way, one without a standard, and the
// standards file missing: the drawing byte for byte.
TEST(GraphSvg, IsTheChartByteForByte) {
  Gurafu g;
  g.sentaku = "??2610*";
  g.heikin = Heikin::Ichishoku;
  g.kazu = 92;
  // This only adds the closing note at y 400. Rows that carry a standard of their own are still
  // measured against it, as the bars below show.
  g.kijun_found = false;
  // With a standard of 100 each value is its own percentage, and a bar is 1.8 units long per
  // percent: 1/3 gives 0.60 and 99.99 gives 179.98. Exact ties in the percentage go to the even
  // digit, so 2.5 prints 2%, 12.5 prints 12% and 137.5 prints 138%. Past 200% the bar stops at 360
  // units, where the axis ends, while the text goes on up to 9999%. 100.005 prints as 100.00
  // because its binary value lies just under the tie.
  const double values[] = {0, 0.004, 1.0 / 3, 2.5, 12.5, 50, 99.99, 100.005, 137.5, 250, 12345.678};
  // The name holds the markup characters <, & and >, which must come out as entities or the SVG
  // would not parse. The digit after the point in "6.2" matches the decimals printed; the 6 does
  // not cut anything off, as 12345.68 shows.
  for (const double v : values) g.bou.push_back(Bou{"栄養<&>", "6.2", v, 100});
  // A standard of 0 must not be divided by: the row gets neither percentage nor bar, and says 基準なし
  // instead. One decimal turns 3.25, an exact tie in binary, into 3.2.
  g.bou.push_back(Bou{"廃棄率", "5.1", 3.25, 0});
  // Rows stand 24 apart from y 100, so the twelfth is at 364. The raw literal keeps every space
  // and line break, including the newline after the closing tag, so it must not be reindented.
  EXPECT_EQ(svg_text(g), u8(u8R"svg(<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="800" height="412" viewBox="0 0 800 412" font-family="IPAGothic, 'IPA Gothic', sans-serif" font-size="14">
<title>栄養素グラフ  ??2610*  92献立の一食平均  基準:１食栄養素基準</title>
<rect width="100%" height="100%" fill="#ffffff"/>
<text x="16" y="28" font-size="18">栄養素グラフ  ??2610*  92献立の一食平均  基準:１食栄養素基準</text>
<text x="16.00" y="72" text-anchor="start">栄養素名</text>
<text x="250.00" y="72" text-anchor="end">値</text>
<text x="330.00" y="72" text-anchor="end">基準</text>
<text x="395.00" y="72" text-anchor="end">比率</text>
<line x1="410.00" y1="58" x2="410.00" y2="372" stroke="#b0b0b0" stroke-width="1"/>
<text x="410.00" y="52" text-anchor="middle">0%</text>
<line x1="500.00" y1="58" x2="500.00" y2="372" stroke="#b0b0b0" stroke-width="1"/>
<text x="500.00" y="52" text-anchor="middle">50%</text>
<line x1="590.00" y1="58" x2="590.00" y2="372" stroke="#000000" stroke-width="2"/>
<text x="590.00" y="52" text-anchor="middle">100%</text>
<line x1="680.00" y1="58" x2="680.00" y2="372" stroke="#b0b0b0" stroke-width="1"/>
<text x="680.00" y="52" text-anchor="middle">150%</text>
<line x1="770.00" y1="58" x2="770.00" y2="372" stroke="#b0b0b0" stroke-width="1"/>
<text x="770.00" y="52" text-anchor="middle">200%</text>
<text x="16.00" y="100" text-anchor="start">栄養&lt;&amp;&gt;</text>
<text x="250.00" y="100" text-anchor="end">0.00</text>
<text x="330.00" y="100" text-anchor="end">100.00</text>
<text x="395.00" y="100" text-anchor="end">0%</text>
<rect class="bou" x="410.00" y="87" width="0.00" height="16" fill="#2a9fd6"/>
<text x="16.00" y="124" text-anchor="start">栄養&lt;&amp;&gt;</text>
<text x="250.00" y="124" text-anchor="end">0.00</text>
<text x="330.00" y="124" text-anchor="end">100.00</text>
<text x="395.00" y="124" text-anchor="end">0%</text>
<rect class="bou" x="410.00" y="111" width="0.01" height="16" fill="#2a9fd6"/>
<text x="16.00" y="148" text-anchor="start">栄養&lt;&amp;&gt;</text>
<text x="250.00" y="148" text-anchor="end">0.33</text>
<text x="330.00" y="148" text-anchor="end">100.00</text>
<text x="395.00" y="148" text-anchor="end">0%</text>
<rect class="bou" x="410.00" y="135" width="0.60" height="16" fill="#2a9fd6"/>
<text x="16.00" y="172" text-anchor="start">栄養&lt;&amp;&gt;</text>
<text x="250.00" y="172" text-anchor="end">2.50</text>
<text x="330.00" y="172" text-anchor="end">100.00</text>
<text x="395.00" y="172" text-anchor="end">2%</text>
<rect class="bou" x="410.00" y="159" width="4.50" height="16" fill="#2a9fd6"/>
<text x="16.00" y="196" text-anchor="start">栄養&lt;&amp;&gt;</text>
<text x="250.00" y="196" text-anchor="end">12.50</text>
<text x="330.00" y="196" text-anchor="end">100.00</text>
<text x="395.00" y="196" text-anchor="end">12%</text>
<rect class="bou" x="410.00" y="183" width="22.50" height="16" fill="#2a9fd6"/>
<text x="16.00" y="220" text-anchor="start">栄養&lt;&amp;&gt;</text>
<text x="250.00" y="220" text-anchor="end">50.00</text>
<text x="330.00" y="220" text-anchor="end">100.00</text>
<text x="395.00" y="220" text-anchor="end">50%</text>
<rect class="bou" x="410.00" y="207" width="90.00" height="16" fill="#2a9fd6"/>
<text x="16.00" y="244" text-anchor="start">栄養&lt;&amp;&gt;</text>
<text x="250.00" y="244" text-anchor="end">99.99</text>
<text x="330.00" y="244" text-anchor="end">100.00</text>
<text x="395.00" y="244" text-anchor="end">100%</text>
<rect class="bou" x="410.00" y="231" width="179.98" height="16" fill="#3a9d3a"/>
<text x="16.00" y="268" text-anchor="start">栄養&lt;&amp;&gt;</text>
<text x="250.00" y="268" text-anchor="end">100.00</text>
<text x="330.00" y="268" text-anchor="end">100.00</text>
<text x="395.00" y="268" text-anchor="end">100%</text>
<rect class="bou" x="410.00" y="255" width="180.01" height="16" fill="#3a9d3a"/>
<text x="16.00" y="292" text-anchor="start">栄養&lt;&amp;&gt;</text>
<text x="250.00" y="292" text-anchor="end">137.50</text>
<text x="330.00" y="292" text-anchor="end">100.00</text>
<text x="395.00" y="292" text-anchor="end">138%</text>
<rect class="bou" x="410.00" y="279" width="247.50" height="16" fill="#d64541"/>
<text x="16.00" y="316" text-anchor="start">栄養&lt;&amp;&gt;</text>
<text x="250.00" y="316" text-anchor="end">250.00</text>
<text x="330.00" y="316" text-anchor="end">100.00</text>
<text x="395.00" y="316" text-anchor="end">250%</text>
<rect class="bou" x="410.00" y="303" width="360.00" height="16" fill="#d64541"/>
<text x="16.00" y="340" text-anchor="start">栄養&lt;&amp;&gt;</text>
<text x="250.00" y="340" text-anchor="end">12345.68</text>
<text x="330.00" y="340" text-anchor="end">100.00</text>
<text x="395.00" y="340" text-anchor="end">9999%</text>
<rect class="bou" x="410.00" y="327" width="360.00" height="16" fill="#d64541"/>
<text x="16.00" y="364" text-anchor="start">廃棄率</text>
<text x="250.00" y="364" text-anchor="end">3.2</text>
<text x="416.00" y="364" text-anchor="start">基準なし</text>
<text x="16.00" y="400" text-anchor="start">XGRAPH.DATがありません:基準なし</text>
</svg>
)svg"));
}

}  // namespace
