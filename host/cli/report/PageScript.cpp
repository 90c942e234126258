// The report page's script. It reads the rows from the page's data blocks
// and shows one page of them at a time; every text from the log goes into
// the page through textContent, never as markup. The filters live in the
// address's fragment (#station=1&kind=14&look=1&q=text&page=2&row=17), so a
// filtered view can be sent as a link.
#include "host/cli/report/ReportPage.h"

namespace tq3host::report {

const char* const kPageScript = R"js(
(function () {
  'use strict';
  var PAGE_ROWS = 200;

  var rows = [];
  Array.prototype.forEach.call(document.querySelectorAll('script.rows'), function (block) {
    var part = JSON.parse(block.textContent);
    for (var i = 0; i < part.length; i++) rows.push(part[i]);
    block.remove();
  });
  var summaryBlock = document.getElementById('summary-data');
  var summary = JSON.parse(summaryBlock.textContent);
  summaryBlock.remove();

  function el(tag, className, text) {
    var e = document.createElement(tag);
    if (className) e.className = className;
    if (text !== undefined && text !== null) e.textContent = String(text);
    return e;
  }
  function kindLabel(key, name) {
    if (key === 'failure') return 'Failures';
    if (key === 'unreadable') return 'Unreadable log text';
    if (key === '?') return 'Events the log does not name';
    return (key + ' ' + (name || '')).trim();
  }
  function station(code, name) { return (code + ' ' + (name || '')).trim(); }

  // The header: the span of the shift, its stations and what happened.
  var header = document.getElementById('summary');
  header.appendChild(el('p', 'span', summary.first
    ? summary.first + ' \u2013 ' + summary.last : 'No times in the log'));
  var facts = el('div', 'facts');
  function factList(title, items) {
    var section = el('section');
    section.appendChild(el('h2', null, title));
    var list = el('ul', items.length > 8 ? 'long' : null);
    items.forEach(function (item) {
      var li = el('li', null, item[0] + ' ');
      li.appendChild(el('span', 'count', item[1]));
      list.appendChild(li);
    });
    section.appendChild(list);
    facts.appendChild(section);
  }
  factList('Rows', [['title commands', summary.commands], ['failures', summary.failures],
    ['unreadable log text', summary.unreadable], ['second look', summary.marked]]);
  factList('Stations', summary.stations.map(function (s) { return [station(s.code, s.name), s.rows]; }));
  factList('Events', summary.kinds.map(function (k) { return [kindLabel(k.key, k.name), k.rows]; }));
  factList('Second look', summary.marks.map(function (m) { return [m.mark, m.rows]; }));
  factList('Log', summary.parts.map(function (p) { return [p, '']; })
    .concat([['module starts', summary.starts]]));
  header.appendChild(facts);
  if (summary.first) document.title = 'Shift report ' + summary.first + ' \u2013 ' + summary.last;

  // The controls.
  var main = document.getElementById('report');
  var controls = el('div');
  controls.id = 'controls';
  function labelled(text, input) {
    var label = el('label', null, text + ' ');
    label.appendChild(input);
    controls.appendChild(label);
    return input;
  }
  var stationSelect = labelled('Station', el('select'));
  stationSelect.id = 'station';
  stationSelect.appendChild(new Option('all', ''));
  summary.stations.forEach(function (s) {
    stationSelect.appendChild(new Option(station(s.code, s.name) + ' (' + s.rows + ')', s.code));
  });
  var kindSelect = labelled('Event', el('select'));
  kindSelect.id = 'kind';
  kindSelect.appendChild(new Option('all', ''));
  summary.kinds.forEach(function (k) {
    kindSelect.appendChild(new Option(kindLabel(k.key, k.name) + ' (' + k.rows + ')', k.key));
  });
  var lookBox = el('input');
  lookBox.type = 'checkbox';
  lookBox.id = 'look';
  var lookLabel = el('label', null, '');
  lookLabel.appendChild(lookBox);
  lookLabel.appendChild(document.createTextNode(' second look only (' + summary.marked + ')'));
  controls.appendChild(lookLabel);
  var search = labelled('Find', el('input'));
  search.type = 'search';
  search.id = 'q';
  search.placeholder = 'names, tables, dishes, XML ...';
  var clear = el('button', null, 'Clear filters');
  clear.type = 'button';
  controls.appendChild(clear);
  var shown = el('span', null, '');
  shown.id = 'shown';
  controls.appendChild(shown);
  main.appendChild(controls);

  var table = el('table');
  var head = el('thead');
  var headRow = el('tr');
  [['#', 'num'], ['Time', 'time'], ['Station', 'station'], ['Event', 'event'], ['Person', 'person'],
    ['Table / order', 'table'], ['Sum', 'sum'], ['Second look', 'marks']].forEach(function (c) {
    headRow.appendChild(el('th', c[1], c[0]));
  });
  head.appendChild(headRow);
  table.appendChild(head);
  var body = el('tbody');
  table.appendChild(body);
  main.appendChild(table);
  var nav = el('nav', 'pages');
  var prev = el('button', null, '\u2039 previous');
  var pageText = el('span');
  pageText.id = 'page';
  var next = el('button', null, 'next \u203a');
  nav.appendChild(prev);
  nav.appendChild(pageText);
  nav.appendChild(next);
  main.appendChild(nav);

  // The view, as the fragment holds it.
  var state = { station: '', kind: '', look: false, q: '', page: 1, row: 0 };
  function readFragment() {
    var p = new URLSearchParams(location.hash.replace(/^#/, ''));
    state.station = p.get('station') || '';
    state.kind = p.get('kind') || '';
    state.look = p.get('look') === '1';
    state.q = p.get('q') || '';
    state.page = Math.max(1, parseInt(p.get('page'), 10) || 1);
    state.row = parseInt(p.get('row'), 10) || 0;
  }
  function writeFragment() {
    var p = new URLSearchParams();
    if (state.station) p.set('station', state.station);
    if (state.kind) p.set('kind', state.kind);
    if (state.look) p.set('look', '1');
    if (state.q) p.set('q', state.q);
    if (state.page > 1) p.set('page', String(state.page));
    if (state.row) p.set('row', String(state.row));
    var fragment = p.toString();
    var address = location.pathname + location.search + (fragment ? '#' + fragment : '');
    try {
      history.replaceState(null, '', address);
    } catch (e) {
      location.replace('#' + fragment);
    }
  }

  function escapeForPattern(text) { return text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&'); }
  var SEARCHED = ['t', 'sc', 'sn', 's', 'e', 'dn', 'p', 'm', 'tb', 'o', 'sum', 'ti', 're', 'tx', 'pl', 'lt'];
  function matches(r, pattern) {
    if (state.station && r.sc !== state.station) return false;
    if (state.kind && r.key !== state.kind) return false;
    if (state.look && r.mk.length === 0) return false;
    if (!pattern) return true;
    for (var i = 0; i < SEARCHED.length; i++) if (pattern.test(r[SEARCHED[i]])) return true;
    return pattern.test(r.mk.join(' ')) || pattern.test(r.no.join(' '));
  }

  var filtered = rows;
  function filter() {
    var pattern = state.q ? new RegExp(escapeForPattern(state.q), 'i') : null;
    filtered = rows.filter(function (r) { return matches(r, pattern); });
  }

  function eventText(r) {
    if (r.k === 'failure') return r.s ? 'Failure of ' + (r.s + ' ' + r.e).trim() : 'Failure';
    if (r.k === 'unreadable') return 'Unreadable log text';
    return (r.s + ' ' + r.e).trim() || '(unknown event)';
  }
  function cell(tr, className, text, sub) {
    var td = el('td', className, text);
    if (sub) td.appendChild(el('span', 'sub', sub));
    tr.appendChild(td);
    return td;
  }
  function details(r) {
    var tr = el('tr', 'details');
    var td = el('td');
    td.colSpan = 8;
    var where = el('p', 'where', 'Log: ' + r.pl + (r.lt ? ', written ' + r.lt : '') +
      (r.dn ? ' \u00b7 the host calls this event \u201c' + r.dn + '\u201d' : ''));
    td.appendChild(where);
    if (r.no.length) {
      var notes = el('ul', 'notes');
      r.no.forEach(function (n) { notes.appendChild(el('li', null, n)); });
      td.appendChild(notes);
    }
    var columns = el('div', 'columns');
    function block(title, text) {
      var section = el('section');
      section.appendChild(el('h3', null, title));
      section.appendChild(el('pre', null, text));
      columns.appendChild(section);
    }
    if (r.k === 'command') {
      block('Situation title',
        r.ti || '(no title: the module sent an empty one, or the log level does not show it)');
      block('Back-office record', r.re || '(not in the log: empty title, test mode or log level 0)');
    }
    if (r.tx) block('As the log holds it', r.tx);
    td.appendChild(columns);
    tr.appendChild(td);
    return tr;
  }

  function render() {
    var pages = Math.max(1, Math.ceil(filtered.length / PAGE_ROWS));
    if (state.page > pages) state.page = pages;
    var from = (state.page - 1) * PAGE_ROWS;
    var part = filtered.slice(from, from + PAGE_ROWS);
    var fragment = document.createDocumentFragment();
    part.forEach(function (r, i) {
      var tr = el('tr', 'row ' + r.k + (r.mk.length ? ' marked' : '') + (i % 2 ? '' : ' odd') +
        (r.n === state.row ? ' open' : ''));
      tr.tabIndex = 0;
      tr.dataset.n = String(r.n);
      tr.dataset.key = r.key;
      tr.dataset.marks = r.mk.join('|');
      cell(tr, 'num', r.n);
      cell(tr, 'time', r.t);
      cell(tr, 'station', station(r.sc, r.sn));
      cell(tr, 'event', eventText(r), r.k === 'command' ? '' : (r.no[0] || ''));
      cell(tr, 'person', r.p, r.m ? 'confirmed by ' + r.m : '');
      cell(tr, 'table', r.tb, r.o ? 'order ' + r.o : '');
      cell(tr, 'sum', r.sum);
      var marks = cell(tr, 'marks', '');
      r.mk.forEach(function (m) {
        var kind = m === 'Failure' ? ' failure' : m === 'Unreadable log text' ? ' unreadable' : '';
        marks.appendChild(el('span', 'mark' + kind, m));
      });
      fragment.appendChild(tr);
      if (r.n === state.row) fragment.appendChild(details(r));
    });
    body.replaceChildren(fragment);
    if (!part.length) {
      var empty = el('tr');
      var td = el('td', 'empty', 'No row matches these filters.');
      td.colSpan = 8;
      empty.appendChild(td);
      body.appendChild(empty);
    }
    shown.textContent = filtered.length + ' of ' + rows.length + ' rows';
    pageText.textContent = 'page ' + state.page + ' of ' + pages;
    prev.disabled = state.page <= 1;
    next.disabled = state.page >= pages;
  }

  function showControls() {
    stationSelect.value = state.station;
    kindSelect.value = state.kind;
    lookBox.checked = state.look;
    if (search.value !== state.q) search.value = state.q;
  }
  // A row asked for by the fragment is shown on its page.
  function pageOfRow() {
    if (!state.row) return;
    for (var i = 0; i < filtered.length; i++) {
      if (filtered[i].n === state.row) {
        state.page = Math.floor(i / PAGE_ROWS) + 1;
        return;
      }
    }
  }
  function refresh(keepPage) {
    filter();
    if (!keepPage) state.page = 1;
    render();
    writeFragment();
  }

  stationSelect.addEventListener('change', function () { state.station = stationSelect.value; refresh(); });
  kindSelect.addEventListener('change', function () { state.kind = kindSelect.value; refresh(); });
  lookBox.addEventListener('change', function () { state.look = lookBox.checked; refresh(); });
  var typing = 0;
  search.addEventListener('input', function () {
    clearTimeout(typing);
    typing = setTimeout(function () { state.q = search.value; refresh(); }, 200);
  });
  clear.addEventListener('click', function () {
    state = { station: '', kind: '', look: false, q: '', page: 1, row: 0 };
    showControls();
    refresh();
  });
  function turn(by) {
    state.page += by;
    render();
    writeFragment();
    window.scrollTo(0, 0);
  }
  prev.addEventListener('click', function () { turn(-1); });
  next.addEventListener('click', function () { turn(1); });
  function toggle(tr) {
    var n = parseInt(tr.dataset.n, 10);
    state.row = state.row === n ? 0 : n;
    render();
    writeFragment();
  }
  body.addEventListener('click', function (event) {
    var tr = event.target.closest('tr.row');
    if (tr && !window.getSelection().toString()) toggle(tr);
  });
  body.addEventListener('keydown', function (event) {
    var tr = event.target.closest('tr.row');
    if (tr && (event.key === 'Enter' || event.key === ' ')) {
      event.preventDefault();
      toggle(tr);
    }
  });
  window.addEventListener('hashchange', function () {
    readFragment();
    showControls();
    filter();
    pageOfRow();
    render();
  });

  readFragment();
  showControls();
  filter();
  if (!/[#&]page=/.test(location.hash)) pageOfRow();
  render();
  document.body.dataset.ready = String(rows.length);
})();
)js";

}  // namespace tq3host::report
