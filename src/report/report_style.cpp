/*
 * Holds the whole look of the report as one string, which the report's writer puts into the page's
 * style element. The selectors name classes written in report_html.cpp, such as provenance,
 * number, opportunity, keywords and note, so a class must be renamed in both places.
 */
#include "report/report_style.h"

namespace report {

QString report_style() {
    // A raw string, so quotes need no escape. The print block must stay after the rules for the
    // screen: its selectors weigh the same, and the later one wins, which is how the body's 1100px
    // limit is lifted on paper.
    return QStringLiteral(R"(
:root { color-scheme: light; }
* { box-sizing: border-box; -webkit-print-color-adjust: exact; print-color-adjust: exact; }
body { margin: 0 auto; max-width: 1100px; padding: 24px; color: #212121; background: #fff;
       font: 14px/1.55 "Microsoft YaHei", "PingFang SC", "Noto Sans CJK SC", "WenQuanYi Micro Hei", sans-serif; }
h1 { font-size: 24px; margin: 0 0 8px; }
h2 { font-size: 19px; margin: 32px 0 8px; padding-bottom: 4px; border-bottom: 2px solid #253494; }
h3 { font-size: 15px; margin: 20px 0 6px; }
dl.provenance { display: grid; grid-template-columns: max-content 1fr; gap: 2px 16px; margin: 8px 0 16px;
                padding: 10px 14px; background: #f5f7fb; border: 1px solid #dde3ee; }
dl.provenance dt { color: #555; }
dl.provenance dd { margin: 0; overflow-wrap: anywhere; }
nav ol { margin: 4px 0 0; }
table { border-collapse: collapse; margin: 6px 0 12px; }
th, td { border: 1px solid #d0d5dd; padding: 3px 8px; text-align: left; vertical-align: top; }
th { background: #eef1f6; }
td.number { text-align: right; font-variant-numeric: tabular-nums; }
tr.opportunity td { background: #fff6d6; }
.verdict-opportunity { color: #a04000; font-weight: bold; }
.mark { color: #c77700; }
ul.keywords { columns: 3 12em; margin: 4px 0 12px; padding-left: 20px; }
figure { margin: 8px 0 16px; }
figure svg { max-width: 100%; height: auto; }
figcaption { color: #555; font-size: 13px; }
p.note { color: #555; }
footer { margin-top: 40px; color: #777; font-size: 12px; }
@media print {
  body { max-width: none; padding: 0; font-size: 10pt; }
  nav { display: none; }
  section + section { break-before: page; }
  h2, h3 { break-after: avoid; }
  tr, figure { break-inside: avoid; }
  thead { display: table-header-group; }
}
@page { margin: 15mm; }
)");
}

} // namespace report
