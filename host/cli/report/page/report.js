// The shift report's script. The writer puts before it the tables of
// positions ROW, SUMMARY, STATION, KIND, MARK and DOC (PageFormat.h), reads
// the rows from the page's data blocks and shows one page of them at a time;
// every text from the log goes into the page through textContent, never as
// markup, and nothing is ever fetched. The view lives in the address's
// fragment (#person=Anna&mark=removed&min=10&q=text&sort=-worth&row=17), so
// a view can be sent as a link; any fragment, of any length, gives a working
// page.
/* global ROW, SUMMARY, STATION, KIND, MARK, DOC */
(function () {
  'use strict';
  var PAGE_ROWS = 200;

  var rows = [];
  Array.prototype.forEach.call(document.querySelectorAll('script.rows'), function (block) {
    var part = JSON.parse(block.textContent);
    for (var i = 0; i < part.length; i++) rows.push(part[i]);
    block.remove();
  });
  // The documents stay compressed, out of the page, until a row is opened.
  var docBlocks = Array.prototype.slice.call(document.querySelectorAll('script.docs'));
  docBlocks.forEach(function (block) { block.remove(); });
  var summaryBlock = document.getElementById('summary-data');
  var summary = JSON.parse(summaryBlock.textContent);
  summaryBlock.remove();

  var markTable = summary[SUMMARY.marks];
  var markLabels = {};
  var defaultLook = [];
  markTable.forEach(function (m) {
    markLabels[m[MARK.id]] = m[MARK.label];
    if (m[MARK.secondLook]) defaultLook.push(m[MARK.id]);
  });
  var kindNames = {};
  summary[SUMMARY.kinds].forEach(function (k) { kindNames[k[KIND.key]] = k[KIND.name]; });
  var stationNames = {};
  summary[SUMMARY.stations].forEach(function (s) { stationNames[s[STATION.code]] = s[STATION.name]; });
  var WORTH = [['takings', ROW.takings, 'Takings'], ['voids', ROW.voids, 'Voids'],
    ['discounts', ROW.discounts, 'Discounts'], ['surcharges', ROW.surcharges, 'Surcharges'],
    ['deletedOrder', ROW.deletedOrder, 'Deleted orders'],
    ['deletedPrecheck', ROW.deletedPrecheck, 'Deleted pre-checks']];
  var worthField = {};
  WORTH.forEach(function (w) { worthField[w[0]] = w[1]; });

  // Helpers. Names are isolated for direction so that a right-to-left name
  // cannot move the text around it.
  function el(tag, className, text) {
    var e = document.createElement(tag);
    if (className) e.className = className;
    if (text !== undefined && text !== null) e.textContent = String(text);
    return e;
  }
  function bdi(text, className) { return el('bdi', className || null, text); }
  function isolated(text) { return '\u2068' + text + '\u2069'; }
  function money(hundredths) {
    if (hundredths === null || hundredths === undefined) return '';
    var minus = hundredths < 0;
    var value = Math.abs(hundredths);
    var cents = String(value % 100);
    return (minus ? '-' : '') + Math.floor(value / 100) + '.' + (cents.length < 2 ? '0' : '') + cents;
  }
  function stationText(code, name) {
    return (code + ' ' + (name || stationNames[code] || '')).trim();
  }
  function rowStation(r) { return stationText(r[ROW.station], r[ROW.stationName]); }
  function eventText(r) {
    if (r[ROW.kind] === 'failure') return 'Failure';
    if (r[ROW.kind] === 'unreadable') return 'Unreadable log text';
    var name = r[ROW.event] || kindNames[r[ROW.key]];
    return name || (r[ROW.key] === '?' ? 'Event the log does not name' : 'Situation ' + r[ROW.key]);
  }
  function kindLabel(key, name) {
    if (key === 'failure') return 'Failures';
    if (key === 'unreadable') return 'Unreadable log text';
    if (key === '?') return 'Events the log does not name';
    return (key + ' ' + (name || '')).trim();
  }
  function rowTime(r) { return r[ROW.eventTime] || r[ROW.written] || r[ROW.writtenAfter]; }

  // The view, as the fragment holds it.
  var SORTS = ['number', 'time', 'station', 'event', 'person', 'table', 'sum', 'worth', 'changes', 'marks'];
  function emptyState() {
    return { station: '', kind: '', person: '', mark: '', worth: '', look: false, second: defaultLook.slice(),
      min: '', max: '', q: '', sort: '', page: 1, row: 0 };
  }
  var state = emptyState();
  function wholeNumber(text, limit) {
    if (typeof text !== 'string' || !/^[0-9]{1,9}$/.test(text)) return 0;
    var n = Number(text);
    return n <= limit ? n : 0;
  }
  function amountText(text) {
    return typeof text === 'string' && /^-?[0-9]{1,9}([.][0-9]{1,2})?$/.test(text) ? text : '';
  }
  function toHundredths(text) { return text === '' ? null : Math.round(Number(text) * 100); }
  function readFragment() {
    var p;
    try {
      p = new URLSearchParams(location.hash.replace(/^#/, ''));
    } catch (e) {
      p = new URLSearchParams();
    }
    state = emptyState();
    state.station = p.get('station') || '';
    state.kind = p.get('kind') || '';
    state.person = p.get('person') || '';
    state.mark = markLabels[p.get('mark')] ? p.get('mark') : '';
    state.worth = worthField[p.get('worth')] !== undefined ? p.get('worth') : '';
    state.look = p.get('look') === '1';
    if (p.has('second')) {
      state.second = (p.get('second') || '').split(',').filter(function (id, i, all) {
        return markLabels[id] && all.indexOf(id) === i;
      });
    }
    state.min = amountText(p.get('min'));
    state.max = amountText(p.get('max'));
    state.q = p.get('q') || '';
    var sort = p.get('sort') || '';
    state.sort = SORTS.indexOf(sort.replace(/^-/, '')) >= 0 ? sort : '';
    state.page = Math.max(1, wholeNumber(p.get('page'), 1e7));
    state.row = wholeNumber(p.get('row'), rows.length);
  }
  function fragmentOf(s) {
    var p = new URLSearchParams();
    if (s.station) p.set('station', s.station);
    if (s.kind) p.set('kind', s.kind);
    if (s.person) p.set('person', s.person);
    if (s.mark) p.set('mark', s.mark);
    if (s.worth) p.set('worth', s.worth);
    if (s.look) p.set('look', '1');
    if (s.second && s.second.join(',') !== defaultLook.join(',')) p.set('second', s.second.join(','));
    if (s.min) p.set('min', s.min);
    if (s.max) p.set('max', s.max);
    if (s.q) p.set('q', s.q);
    if (s.sort) p.set('sort', s.sort);
    if (s.page > 1) p.set('page', String(s.page));
    if (s.row) p.set('row', String(s.row));
    return p.toString();
  }
  function writeFragment() {
    var fragment = fragmentOf(state);
    var address = location.pathname + location.search + (fragment ? '#' + fragment : '');
    try {
      history.replaceState(null, '', address);
    } catch (e) {
      location.replace('#' + fragment);
    }
  }
  function linkTo(filters) {
    var s = emptyState();
    s.second = state.second.slice();
    Object.keys(filters).forEach(function (k) { s[k] = filters[k]; });
    return '#' + fragmentOf(s);
  }

  // Which of a row's marks count as a second look.
  function looks(r) {
    var marks = r[ROW.marks];
    for (var i = 0; i < marks.length; i++) if (state.second.indexOf(marks[i]) >= 0) return true;
    return false;
  }

  // Search runs over the texts as the page shows them, lower-cased once.
  var shownText = [];
  function searchText(i) {
    if (shownText[i] === undefined) {
      var r = rows[i];
      var parts = [r[ROW.number], r[ROW.eventTime], r[ROW.written], r[ROW.writtenAfter], rowStation(r),
        eventText(r), r[ROW.documentName], r[ROW.person], r[ROW.manager], r[ROW.table], r[ROW.order],
        money(r[ROW.sum]), money(r[ROW.worth]), r[ROW.reason], r[ROW.place]];
      parts = parts.concat(r[ROW.changes], r[ROW.notes], r[ROW.marks].map(function (m) { return markLabels[m]; }));
      shownText[i] = parts.join('\n').toLowerCase();
    }
    return shownText[i];
  }
  function matches(i, needle, min, max) {
    var r = rows[i];
    if (state.station && r[ROW.station] !== state.station) return false;
    if (state.kind && r[ROW.key] !== state.kind) return false;
    if (state.person && r[ROW.person] !== state.person) return false;
    if (state.mark && r[ROW.marks].indexOf(state.mark) < 0) return false;
    if (state.worth && !r[worthField[state.worth]]) return false;
    if (state.look && !looks(r)) return false;
    if (min !== null || max !== null) {
      var worth = r[ROW.worth];
      if (worth === null) return false;
      if (min !== null && Math.abs(worth) < min) return false;
      if (max !== null && Math.abs(worth) > max) return false;
    }
    return !needle || searchText(i).indexOf(needle) >= 0;
  }

  function sortKey(r, column) {
    switch (column) {
      case 'time': return rowTime(r);
      case 'station': return Number(r[ROW.station]) || 0;
      case 'event': return eventText(r).toLowerCase();
      case 'person': return r[ROW.person].toLowerCase();
      case 'table': return r[ROW.table].toLowerCase();
      case 'sum': return r[ROW.sum] === null ? -Infinity : r[ROW.sum];
      case 'worth': return r[ROW.worth] === null ? -Infinity : Math.abs(r[ROW.worth]);
      case 'changes': return r[ROW.changes].join('\n').toLowerCase();
      case 'marks': return r[ROW.marks].filter(function (m) { return state.second.indexOf(m) >= 0; }).length;
      default: return r[ROW.number];
    }
  }

  var filtered = rows;
  function filter() {
    var needle = state.q.toLowerCase();
    var min = toHundredths(state.min), max = toHundredths(state.max);
    filtered = [];
    for (var i = 0; i < rows.length; i++) if (matches(i, needle, min, max)) filtered.push(rows[i]);
    if (state.sort) {
      var down = state.sort.charAt(0) === '-';
      var column = state.sort.replace(/^-/, '');
      var keyed = filtered.map(function (r) { return [sortKey(r, column), r[ROW.number], r]; });
      keyed.sort(function (a, b) {
        if (a[0] < b[0]) return down ? 1 : -1;
        if (a[0] > b[0]) return down ? -1 : 1;
        return a[1] - b[1];
      });
      filtered = keyed.map(function (k) { return k[2]; });
    }
  }

  // The header: what the report covers, then the totals.
  var header = document.getElementById('summary');
  function span(label, from, to) {
    var p = el('p', 'span');
    p.appendChild(el('span', 'clock', label + ' '));
    p.appendChild(document.createTextNode(from ? from + ' \u2013 ' + to : 'none in the log'));
    return p;
  }
  header.appendChild(span('Event time', summary[SUMMARY.first], summary[SUMMARY.last]));
  header.appendChild(span('Written', summary[SUMMARY.firstWritten], summary[SUMMARY.lastWritten]));
  if (summary[SUMMARY.levels].length) {
    header.appendChild(el('p', 'span', 'Log level ' + summary[SUMMARY.levels].join(', ')));
  }
  if (summary[SUMMARY.incomplete]) {
    header.appendChild(el('p', 'notice', 'A part of the log keeps only the titles and records: ' +
      'its voids and discounts are what the titles show.'));
  }
  if (summary[SUMMARY.coverage]) {
    var coverage = el('p', 'notice', summary[SUMMARY.coverage]);
    coverage.id = 'coverage';
    header.appendChild(coverage);
  }
  if (summary[SUMMARY.first]) {
    document.title = 'Shift report ' + summary[SUMMARY.first] + ' \u2013 ' + summary[SUMMARY.last];
  }

  function totalsOf(keyOf) {
    var totals = {};
    var order = [];
    rows.forEach(function (r) {
      var key = keyOf(r);
      if (!key) return;
      var t = totals[key];
      if (!t) {
        t = totals[key] = { rows: 0, drawer: 0 };
        WORTH.forEach(function (w) { t[w[0]] = 0; t[w[0] + 'Rows'] = 0; });
        order.push(key);
      }
      t.rows++;
      if (r[ROW.key] === '6') t.drawer++;
      WORTH.forEach(function (w) {
        if (r[w[1]]) {
          t[w[0]] += r[w[1]];
          t[w[0] + 'Rows']++;
        }
      });
    });
    return { totals: totals, order: order };
  }
  function totalsTable(caption, filterName, column, keyOf, nameOf, sortKeys) {
    var all = totalsOf(keyOf);
    var keys = all.order.slice();
    keys.sort(sortKeys);
    var table = el('table', 'totals');
    table.id = 'totals-' + filterName;
    table.appendChild(el('caption', null, caption));
    var head = el('tr');
    [column, 'Rows'].concat(WORTH.map(function (w) { return w[2]; }), ['Drawer openings'])
      .forEach(function (title) { head.appendChild(el('th', null, title)); });
    table.appendChild(el('thead')).appendChild(head);
    var body = el('tbody');
    keys.forEach(function (key) {
      var t = all.totals[key];
      var tr = el('tr');
      tr.dataset.key = key;
      var only = {};
      only[filterName] = key;
      var name = el('td', 'name');
      name.appendChild(el('a')).appendChild(bdi(nameOf(key)));
      name.firstChild.href = linkTo(only);
      tr.appendChild(name);
      var count = el('td', 'num');
      count.dataset.worth = 'rows';
      count.dataset.value = String(t.rows);
      count.appendChild(el('a', null, t.rows)).href = linkTo(only);
      tr.appendChild(count);
      WORTH.forEach(function (w) {
        var td = el('td', 'money');
        td.dataset.worth = w[0];
        td.dataset.value = String(t[w[0]]);
        if (t[w[0] + 'Rows']) {
          var a = el('a', null, money(t[w[0]]));
          var f = {};
          f[filterName] = key;
          f.worth = w[0];
          a.href = linkTo(f);
          td.appendChild(a);
          td.appendChild(el('span', 'count', ' (' + t[w[0] + 'Rows'] + ')'));
        }
        tr.appendChild(td);
      });
      var drawer = el('td', 'num');
      drawer.dataset.worth = 'drawer';
      drawer.dataset.value = String(t.drawer);
      if (t.drawer) {
        var f = { kind: '6' };
        f[filterName] = key;
        var a = el('a', null, t.drawer);
        a.href = linkTo(f);
        drawer.appendChild(a);
      }
      tr.appendChild(drawer);
      body.appendChild(tr);
    });
    table.appendChild(body);
    return table;
  }
  var totals = el('section', 'totals-section');
  totals.appendChild(el('h2', null, 'Totals'));
  totals.appendChild(totalsTable('By person', 'person', 'Person', function (r) { return r[ROW.person]; },
    function (key) { return key; }, function (a, b) { return a < b ? -1 : a > b ? 1 : 0; }));
  totals.appendChild(totalsTable('By station', 'station', 'Station', function (r) { return r[ROW.station]; }, stationText,
    function (a, b) { return (Number(a) || 0) - (Number(b) || 0) || (a < b ? -1 : a > b ? 1 : 0); }));
  header.appendChild(totals);

  var facts = el('details', 'facts');
  facts.appendChild(el('summary', null, 'Events, marks and logs read'));
  function factList(title, items) {
    var section = el('section');
    section.appendChild(el('h3', null, title));
    var list = el('ul', items.length > 8 ? 'long' : null);
    items.forEach(function (item) {
      var li = el('li');
      li.appendChild(bdi(item[0]));
      li.appendChild(el('span', 'count', ' ' + item[1]));
      list.appendChild(li);
    });
    section.appendChild(list);
    facts.appendChild(section);
  }
  factList('Rows', [['rows', summary[SUMMARY.rows]], ['title commands', summary[SUMMARY.commands]],
    ['failures', summary[SUMMARY.failures]], ['unreadable log text', summary[SUMMARY.unreadable]]]);
  factList('Events', summary[SUMMARY.kinds].map(function (k) {
    return [kindLabel(k[KIND.key], k[KIND.name]), k[KIND.rows]];
  }));
  factList('Marks', markTable.filter(function (m) { return m[MARK.rows]; }).map(function (m) {
    return [m[MARK.label], m[MARK.rows]];
  }));
  factList('Logs read, oldest first', summary[SUMMARY.parts].map(function (p) { return [p, '']; })
    .concat([['module starts', summary[SUMMARY.starts]]]));
  header.appendChild(facts);

  // The controls.
  var main = document.getElementById('report');
  var controls = el('div');
  controls.id = 'controls';
  function labelled(text, input, id) {
    var label = el('label', null, text + ' ');
    label.appendChild(input);
    input.id = id;
    controls.appendChild(label);
    return input;
  }
  function select(text, id, options) {
    var s = labelled(text, el('select'), id);
    s.appendChild(new Option('all', ''));
    options.forEach(function (o) { s.appendChild(new Option(o[0], o[1])); });
    return s;
  }
  var persons = {};
  rows.forEach(function (r) { if (r[ROW.person]) persons[r[ROW.person]] = (persons[r[ROW.person]] || 0) + 1; });
  var personSelect = select('Person', 'person', Object.keys(persons).sort().map(function (p) {
    return [isolated(p) + ' (' + persons[p] + ')', p];
  }));
  var stationSelect = select('Station', 'station', summary[SUMMARY.stations].map(function (s) {
    return [isolated(stationText(s[STATION.code])) + ' (' + s[STATION.rows] + ')', s[STATION.code]];
  }));
  var kindSelect = select('Event', 'kind', summary[SUMMARY.kinds].map(function (k) {
    return [kindLabel(k[KIND.key], k[KIND.name]) + ' (' + k[KIND.rows] + ')', k[KIND.key]];
  }));
  var markSelect = select('Mark', 'mark', markTable.filter(function (m) { return m[MARK.rows]; }).map(function (m) {
    return [m[MARK.label] + ' (' + m[MARK.rows] + ')', m[MARK.id]];
  }));
  var worthSelect = select('Worth', 'worth', WORTH.map(function (w) { return [w[2], w[0]]; }));
  function amountInput(text, id) {
    var input = labelled(text, el('input'), id);
    input.type = 'text';
    input.inputMode = 'decimal';
    input.size = 7;
    return input;
  }
  var minInput = amountInput('At least', 'min');
  var maxInput = amountInput('at most', 'max');
  var lookBox = el('input');
  lookBox.type = 'checkbox';
  lookBox.id = 'look';
  var lookLabel = el('label');
  lookLabel.appendChild(lookBox);
  var lookCount = el('span');
  lookLabel.appendChild(lookCount);
  controls.appendChild(lookLabel);
  var secondBox = el('details', 'second');
  secondBox.appendChild(el('summary', null, 'What counts as a second look'));
  var secondInputs = {};
  markTable.forEach(function (m) {
    var box = el('input');
    box.type = 'checkbox';
    box.value = m[MARK.id];
    secondInputs[m[MARK.id]] = box;
    var label = el('label');
    label.appendChild(box);
    label.appendChild(document.createTextNode(' ' + m[MARK.label] + ' (' + m[MARK.rows] + ')'));
    secondBox.appendChild(label);
  });
  controls.appendChild(secondBox);
  var search = labelled('Find', el('input'), 'q');
  search.type = 'search';
  search.placeholder = 'names, tables, dishes ...';
  var clear = el('button', null, 'Clear filters');
  clear.type = 'button';
  controls.appendChild(clear);
  var shown = el('span');
  shown.id = 'shown';
  controls.appendChild(shown);
  main.appendChild(controls);

  var COLUMNS = [['#', 'num', 'number'], ['Event time', 'time', 'time'], ['Station', 'station', 'station'],
    ['Event', 'event', 'event'], ['Person', 'person', 'person'], ['Table / order', 'table', 'table'],
    ['Sum', 'sum', 'sum'], ['Worth', 'worth', 'worth'], ['What changed', 'changes', 'changes'],
    ['Marks', 'marks', 'marks']];
  var table = el('table', 'rows');
  var headRow = el('tr');
  var headCells = {};
  COLUMNS.forEach(function (c) {
    var th = el('th', c[1]);
    if (c[2]) {
      var button = el('button', 'sort', c[0]);
      button.type = 'button';
      button.dataset.sort = c[2];
      th.appendChild(button);
      headCells[c[2]] = th;
    } else {
      th.textContent = c[0];
    }
    headRow.appendChild(th);
  });
  table.appendChild(el('thead')).appendChild(headRow);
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

  // The documents of a row: its block is opened with the browser's own
  // decompression, the last few blocks kept.
  var opened = {};
  var openedOrder = [];
  function documentsOf(n) {
    var perBlock = summary[SUMMARY.docsPerBlock];
    var index = Math.floor((n - 1) / perBlock);
    if (!opened[index]) {
      if (typeof DecompressionStream === 'undefined') {
        return Promise.reject(new Error('this browser cannot open compressed text (DecompressionStream)'));
      }
      var block = docBlocks[index];
      if (!block) return Promise.reject(new Error('the page holds no documents for this row'));
      var bytes = Uint8Array.from(atob(block.textContent), function (c) { return c.charCodeAt(0); });
      var stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('deflate'));
      opened[index] = new Response(stream).text().then(JSON.parse);
      openedOrder.push(index);
      if (openedOrder.length > 8) delete opened[openedOrder.shift()];
    }
    return opened[index].then(function (docs) { return docs[(n - 1) % perBlock]; });
  }

  function videoLink(r) {
    var template = summary[SUMMARY.video];
    var time = r[ROW.eventTime];
    if (!template || !time || !r[ROW.station]) return null;
    var iso = time.replace(' ', 'T');
    var start = Date.parse(String(summary[SUMMARY.first]).replace(' ', 'T'));
    var at = Date.parse(iso);
    var offset = isNaN(start) || isNaN(at) ? '' : String(Math.max(0, Math.round((at - start) / 1000)));
    var a = el('a', 'video', 'video');
    a.href = template.split('{station}').join(encodeURIComponent(r[ROW.station]))
      .split('{time}').join(encodeURIComponent(iso)).split('{offset}').join(offset);
    a.target = '_blank';
    a.rel = 'noopener noreferrer';
    return a;
  }

  function cell(tr, className, label) {
    var td = el('td', className);
    td.dataset.label = label;
    tr.appendChild(td);
    return td;
  }
  function sub(td, text) {
    if (text) td.appendChild(el('span', 'sub', text));
  }
  function labelledLine(parent, label, text) {
    var p = el('p', 'line');
    p.appendChild(el('span', 'clock', label + ' '));
    p.appendChild(bdi(text));
    parent.appendChild(p);
  }
  function details(r) {
    var tr = el('tr', 'details');
    var td = el('td');
    td.colSpan = COLUMNS.length;
    var where = el('div', 'where');
    if (r[ROW.eventTime]) labelledLine(where, 'Event time', r[ROW.eventTime]);
    if (r[ROW.written]) labelledLine(where, 'Written', r[ROW.written]);
    else if (r[ROW.writtenAfter]) labelledLine(where, 'Written after', r[ROW.writtenAfter]);
    labelledLine(where, 'Log', r[ROW.place]);
    if (r[ROW.documentName]) labelledLine(where, 'The cash server calls this event', r[ROW.documentName]);
    if (r[ROW.manager]) labelledLine(where, 'Confirmed by', r[ROW.manager]);
    td.appendChild(where);
    if (r[ROW.reason]) td.appendChild(el('p', 'reason', r[ROW.reason]));
    if (r[ROW.changes].length) {
      var changes = el('ul', 'changes');
      r[ROW.changes].forEach(function (c) { changes.appendChild(el('li')).appendChild(bdi(c)); });
      td.appendChild(changes);
    }
    if (r[ROW.notes].length) {
      td.appendChild(el('h3', null, 'As the log has it'));
      var notes = el('ul', 'notes');
      r[ROW.notes].forEach(function (n) { notes.appendChild(el('li', null, n)); });
      td.appendChild(notes);
    }
    var columns = el('div', 'columns');
    var status = el('p', 'opening', 'Opening the documents \u2026');
    td.appendChild(status);
    td.appendChild(columns);
    function block(title, text) {
      var section = el('section');
      section.appendChild(el('h3', null, title));
      section.appendChild(el('pre', null, text));
      columns.appendChild(section);
    }
    documentsOf(r[ROW.number]).then(function (docs) {
      status.remove();
      if (r[ROW.kind] === 'command') {
        block('Situation title',
          docs[DOC.title] || '(no title: the module sent an empty one, or the log level does not show it)');
        block('Back-office record', docs[DOC.record] || '(not in the log: empty title, test mode or log level 0)');
      }
      if (docs[DOC.logText]) block('As the log holds it', docs[DOC.logText]);
      tr.dataset.opened = '1';
    }, function (error) {
      status.textContent = 'The documents cannot be shown: ' + error.message;
      tr.dataset.opened = '1';
    });
    tr.appendChild(td);
    return tr;
  }

  function rowElement(r, i) {
    var look = looks(r);
    var tr = el('tr', 'row ' + r[ROW.kind] + (look ? ' marked' : '') + (i % 2 ? '' : ' odd') +
      (r[ROW.number] === state.row ? ' open' : ''));
    tr.tabIndex = 0;
    tr.dataset.n = String(r[ROW.number]);
    tr.dataset.key = r[ROW.key];
    tr.dataset.marks = r[ROW.marks].join('|');
    cell(tr, 'num', '#').textContent = r[ROW.number];
    var time = cell(tr, 'time', 'Event time');
    if (r[ROW.eventTime]) {
      time.textContent = r[ROW.eventTime];
    } else {
      var clock = r[ROW.written] ? 'written ' + r[ROW.written] : r[ROW.writtenAfter] ? 'written after ' +
        r[ROW.writtenAfter] : '';
      time.appendChild(el('span', 'written', clock));
    }
    var video = videoLink(r);
    if (video) time.appendChild(video);
    cell(tr, 'station', 'Station').appendChild(bdi(rowStation(r)));
    var event = cell(tr, 'event', 'Event');
    event.textContent = eventText(r);
    sub(event, r[ROW.reason]);
    var person = cell(tr, 'person', 'Person');
    person.appendChild(bdi(r[ROW.person]));
    if (r[ROW.manager]) {
      var by = el('span', 'sub', 'confirmed by ');
      by.appendChild(bdi(r[ROW.manager]));
      person.appendChild(by);
    }
    var tableCell = cell(tr, 'table', 'Table');
    tableCell.appendChild(bdi(r[ROW.table]));
    sub(tableCell, r[ROW.order] ? 'order ' + r[ROW.order] : '');
    cell(tr, 'sum', 'Sum').textContent = money(r[ROW.sum]);
    cell(tr, 'worth', 'Worth').textContent = money(r[ROW.worth]);
    var changes = cell(tr, 'changes', 'What changed');
    r[ROW.changes].forEach(function (c) { changes.appendChild(el('span', 'change')).appendChild(bdi(c)); });
    var marks = cell(tr, 'marks', 'Marks');
    r[ROW.marks].forEach(function (m) {
      var counted = state.second.indexOf(m) >= 0;
      marks.appendChild(el('span', 'mark ' + m + (counted ? ' look' : ''), markLabels[m]));
    });
    return tr;
  }

  var printing = false;
  function render() {
    var pages = Math.max(1, Math.ceil(filtered.length / PAGE_ROWS));
    if (state.page > pages) state.page = pages;
    var part = printing ? filtered : filtered.slice((state.page - 1) * PAGE_ROWS, state.page * PAGE_ROWS);
    var fragment = document.createDocumentFragment();
    part.forEach(function (r, i) {
      fragment.appendChild(rowElement(r, i));
      if (r[ROW.number] === state.row) fragment.appendChild(details(r));
    });
    body.replaceChildren(fragment);
    if (!part.length) {
      var empty = el('tr');
      var td = el('td', 'empty', 'No row matches these filters.');
      td.colSpan = COLUMNS.length;
      empty.appendChild(td);
      body.appendChild(empty);
    }
    shown.textContent = filtered.length + ' of ' + rows.length + ' rows';
    pageText.textContent = 'page ' + state.page + ' of ' + pages;
    prev.disabled = state.page <= 1;
    next.disabled = state.page >= pages;
    var lookRows = 0;
    for (var k = 0; k < rows.length; k++) if (looks(rows[k])) lookRows++;
    lookCount.textContent = ' second look only (' + lookRows + ')';
    Object.keys(headCells).forEach(function (column) {
      var sorted = state.sort.replace(/^-/, '') === column;
      headCells[column].setAttribute('aria-sort', !sorted ? 'none'
        : state.sort.charAt(0) === '-' ? 'descending' : 'ascending');
    });
  }

  function showControls() {
    personSelect.value = state.person;
    stationSelect.value = state.station;
    kindSelect.value = state.kind;
    markSelect.value = state.mark;
    worthSelect.value = state.worth;
    lookBox.checked = state.look;
    minInput.value = state.min;
    maxInput.value = state.max;
    Object.keys(secondInputs).forEach(function (id) { secondInputs[id].checked = state.second.indexOf(id) >= 0; });
    if (search.value !== state.q) search.value = state.q;
  }
  // A row asked for by the fragment is shown on its page.
  function pageOfRow() {
    if (!state.row) return;
    for (var i = 0; i < filtered.length; i++) {
      if (filtered[i][ROW.number] === state.row) {
        state.page = Math.floor(i / PAGE_ROWS) + 1;
        return;
      }
    }
  }
  function refresh() {
    filter();
    state.page = 1;
    render();
    writeFragment();
  }

  function onChange(input, apply) { input.addEventListener('change', function () { apply(); refresh(); }); }
  onChange(personSelect, function () { state.person = personSelect.value; });
  onChange(stationSelect, function () { state.station = stationSelect.value; });
  onChange(kindSelect, function () { state.kind = kindSelect.value; });
  onChange(markSelect, function () { state.mark = markSelect.value; });
  onChange(worthSelect, function () { state.worth = worthSelect.value; });
  onChange(lookBox, function () { state.look = lookBox.checked; });
  onChange(minInput, function () { state.min = amountText(minInput.value.trim()); });
  onChange(maxInput, function () { state.max = amountText(maxInput.value.trim()); });
  Object.keys(secondInputs).forEach(function (id) {
    onChange(secondInputs[id], function () {
      state.second = markTable.map(function (m) { return m[MARK.id]; })
        .filter(function (m) { return secondInputs[m].checked; });
    });
  });
  var typing = 0;
  search.addEventListener('input', function () {
    clearTimeout(typing);
    typing = setTimeout(function () { state.q = search.value; refresh(); }, 200);
  });
  clear.addEventListener('click', function () {
    state = emptyState();
    showControls();
    refresh();
  });
  headRow.addEventListener('click', function (event) {
    var button = event.target.closest('button.sort');
    if (!button) return;
    var column = button.dataset.sort;
    state.sort = state.sort === column ? '-' + column : state.sort === '-' + column ? '' : column;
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
    var n = Number(tr.dataset.n);
    state.row = state.row === n ? 0 : n;
    render();
    writeFragment();
  }
  body.addEventListener('click', function (event) {
    if (event.target.closest('a')) return;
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
  // Print gives every row the filters keep, not only the page shown.
  window.addEventListener('beforeprint', function () {
    printing = true;
    render();
  });
  window.addEventListener('afterprint', function () {
    printing = false;
    render();
  });

  readFragment();
  showControls();
  filter();
  if (!/[#&]page=/.test(location.hash)) pageOfRow();
  render();
  document.body.dataset.ready = String(rows.length);
})();
