// The report page's style sheet.
#include "host/cli/report/ReportPage.h"

namespace tq3host::report {

// ReportPage::Begin writes this text as it stands into the page's style element, so it must hold
// neither a closing style tag nor the characters that end the raw string. The page's content
// policy allows inline styles and data: images and nothing else from elsewhere, so a web font or
// an imported sheet would not load. The row states marked, failure or unreadable, and open weigh
// the same as selectors, so the later rule wins: a marked failure row takes the failure background
// but keeps the coloured bar in its first cell, and an open row takes the open background. Keep
// that order when adding a state.
const char* const kPageStyle = R"css(
:root { --line: #d8dce3; --muted: #5b6472; --look: #c25e00; --look-bg: #fff4e8; --fail: #b3261e;
  --fail-bg: #fdecea; --odd-bg: #f6f7f9; --accent: #1f5fa8; }
* { box-sizing: border-box; }
body { margin: 0; font: 14px/1.4 system-ui, -apple-system, "Segoe UI", Roboto, sans-serif; color: #1d2330;
  background: #fff; }
header { padding: 16px 24px 8px; border-bottom: 1px solid var(--line); background: #fafbfc; }
h1 { margin: 0 0 4px; font-size: 20px; }
.span { font-size: 15px; margin-bottom: 8px; }
.facts { display: flex; flex-wrap: wrap; gap: 8px 32px; }
.facts section { min-width: 180px; }
.facts h2, .details h3 { font-size: 12px; text-transform: uppercase; letter-spacing: .04em;
  color: var(--muted); }
.facts h2 { margin: 8px 0 4px; }
.facts ul { list-style: none; margin: 0; padding: 0; }
.facts ul.long { columns: 2; column-gap: 24px; }
.facts li { white-space: nowrap; }
.count { color: var(--muted); font-variant-numeric: tabular-nums; }
.notice { padding: 12px 24px; color: var(--fail); }
#controls { position: sticky; top: 0; z-index: 2; display: flex; flex-wrap: wrap; gap: 8px 16px;
  align-items: center; padding: 10px 24px; background: #fff; border-bottom: 1px solid var(--line); }
#controls label { display: flex; gap: 6px; align-items: center; }
#controls input[type=search] { width: 240px; padding: 4px 6px; }
#controls select, #controls button { padding: 3px 6px; }
#shown { color: var(--muted); margin-left: auto; }
table { border-collapse: collapse; width: 100%; }
th, td { text-align: left; padding: 5px 8px; border-bottom: 1px solid var(--line); vertical-align: top; }
th { font-size: 12px; color: var(--muted); font-weight: 600; background: #fafbfc; }
tr.row { cursor: pointer; }
tr.row.odd { background: var(--odd-bg); }
tr.row:hover, tr.row:focus { background: #e9f0fa; outline: none; }
tr.row.marked td:first-child { box-shadow: inset 4px 0 0 var(--look); }
tr.row.marked { background: var(--look-bg); }
tr.row.failure, tr.row.unreadable { background: var(--fail-bg); }
tr.row.open { background: #dde8f7; }
td.num, td.sum { font-variant-numeric: tabular-nums; white-space: nowrap; }
td.sum { text-align: right; }
td.time { white-space: nowrap; }
.sub { display: block; color: var(--muted); font-size: 12px; }
.mark { display: inline-block; margin: 0 4px 2px 0; padding: 0 6px; border-radius: 8px; font-size: 12px;
  background: var(--look); color: #fff; white-space: nowrap; }
.mark.failure, .mark.unreadable { background: var(--fail); }
tr.details > td { background: #fbfcfe; padding: 12px 16px 16px; }
.details h3 { margin: 10px 0 4px; }
.details pre { margin: 0; padding: 8px 10px; background: #fff; border: 1px solid var(--line);
  border-radius: 4px; font: 12px/1.45 ui-monospace, "SFMono-Regular", Menlo, Consolas, monospace;
  white-space: pre-wrap; overflow-wrap: anywhere; max-height: 480px; overflow: auto; }
.details .notes { color: var(--fail); margin: 4px 0; padding-left: 20px; }
.details .where { color: var(--muted); }
.details .columns { display: grid; grid-template-columns: repeat(auto-fit, minmax(380px, 1fr)); gap: 12px; }
nav.pages { display: flex; gap: 8px; align-items: center; padding: 10px 24px; }
.empty { padding: 24px; color: var(--muted); }
@media (max-width: 800px) {
  th.person, td.person, th.sum, td.sum { display: none; }
  #controls input[type=search] { width: 100%; }
}
)css";

}  // namespace tq3host::report
