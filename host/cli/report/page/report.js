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
  // Paper takes at most this many rows; the CSV holds them all.
  var PRINT_ROWS = 5000;
  var SORTS = ['number', 'time', 'station', 'event', 'person', 'table', 'sum', 'worth', 'changes', 'marks'];
  var COLUMNS = [['#', 'num', 'number'], ['Event time', 'time', 'time'], ['Station', 'station', 'station'],
    ['Event', 'event', 'event'], ['Person', 'person', 'person'], ['Table / order', 'table', 'table'],
    ['Sum', 'sum', 'sum'], ['Worth', 'worth', 'worth'], ['What changed', 'changes', 'changes'],
    ['Marks', 'marks', 'marks']];

  // What the page was given, read once: the rows, the summary and the
  // tables made from it.
  var rows = [];
  var docBlocks = [];
  var summary = null;
  var markTable = [];
  var markLabels = {};
  var defaultLook = [];
  var kindNames = {};
  var stationNames = {};
  var WORTH = [];
  var worthField = {};
  // What the reader chose, and the rows it keeps.
  var state = null;
  var filtered = [];
  var printing = false;
  // The page's parts that change with the view.
  var ui = {};

  // ---- Data

  function readRows() {
    Array.prototype.forEach.call(document.querySelectorAll('script.rows'), function (block) {
      var part = JSON.parse(block.textContent);
      for (var i = 0; i < part.length; i++) rows.push(part[i]);
      block.remove();
    });
  }
  // The documents stay compressed, out of the page, until a row is opened.
  function takeDocBlocks() {
    docBlocks = Array.prototype.slice.call(document.querySelectorAll('script.docs'));
    docBlocks.forEach(function (block) { block.remove(); });
  }
  function readSummary() {
    var block = document.getElementById('summary-data');
    summary = JSON.parse(block.textContent);
    block.remove();
  }
  function readTables() {
    markTable = summary[SUMMARY.marks];
    markTable.forEach(function (m) {
      markLabels[m[MARK.id]] = m[MARK.label];
      if (m[MARK.secondLook]) defaultLook.push(m[MARK.id]);
    });
    summary[SUMMARY.kinds].forEach(function (k) { kindNames[k[KIND.key]] = k[KIND.name]; });
    summary[SUMMARY.stations].forEach(function (s) { stationNames[s[STATION.code]] = s[STATION.name]; });
    WORTH = [['takings', ROW.takings, 'Takings'], ['voids', ROW.voids, 'Voids'],
      ['discounts', ROW.discounts, 'Discounts'], ['surcharges', ROW.surcharges, 'Surcharges'],
      ['deletedOrder', ROW.deletedOrder, 'Deleted orders'],
      ['deletedPrecheck', ROW.deletedPrecheck, 'Deleted pre-checks']];
    WORTH.forEach(function (w) { worthField[w[0]] = w[1]; });
  }
  function readData() {
    readRows();
    takeDocBlocks();
    readSummary();
    readTables();
  }

  // ---- Texts. Names are isolated for direction so that a right-to-left
  // name cannot move the text around it.

  function el(tag, className, text) {
    var e = document.createElement(tag);
    if (className) e.className = className;
    if (text !== undefined && text !== null) e.textContent = String(text);
    return e;
  }
  function bdi(text, className) { return el('bdi', className || null, text); }
  function isolated(text) { return '\u2068' + text + '\u2069'; }
  // A plain-language text from the writer marks each name in it with U+2068
  // and U+2069 (PlainWords.h); each name goes into a bdi of its own, the
  // isolates a name holds itself staying inside it.
  function textParts(text) {
    var parts = [];
    var plain = '';
    var name = '';
    var depth = 0;
    for (var i = 0; i < text.length; i++) {
      var c = text.charAt(i);
      var opens = c >= '\u2066' && c <= '\u2068';
      if (depth === 0 && c === '\u2068') {
        if (plain) parts.push([plain, false]);
        plain = '';
        depth = 1;
      } else if (depth === 1 && c === '\u2069') {
        parts.push([name, true]);
        name = '';
        depth = 0;
      } else if (depth > 0) {
        depth += opens ? 1 : c === '\u2069' ? -1 : 0;
        name += c;
      } else {
        plain += c;
      }
    }
    if (name) parts.push([name, true]);
    if (plain) parts.push([plain, false]);
    return parts;
  }
  function plainWords(text) {
    return textParts(text).map(function (p) { return p[0]; }).join('');
  }
  function wordsElement(tag, className, text) {
    var e = el(tag, className);
    textParts(text).forEach(function (p) {
      e.appendChild(p[1] ? bdi(p[0]) : document.createTextNode(p[0]));
    });
    return e;
  }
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

  // ---- The view, as the fragment holds it

  function emptyState() {
    return { station: '', noStation: false, kind: '', person: '', noPerson: false, mark: '', worth: '', look: false,
      second: defaultLook.slice(), min: '', max: '', q: '', sort: '', page: 1, row: 0 };
  }
  function wholeNumber(text, limit) {
    if (typeof text !== 'string' || !/^[0-9]{1,9}$/.test(text)) return 0;
    var n = Number(text);
    return n <= limit ? n : 0;
  }
  // An amount as people write it: "100.50", "100,50", "1 000", "1 000,50",
  // "1,000.50". A point or comma before one or two last digits marks the
  // cents; blanks, or points and commas before groups of three digits,
  // group the thousands. Gives the amount as "1000.50", "" for no amount,
  // null for a text that is none.
  function readAmount(text) {
    if (typeof text !== 'string') return '';
    var t = text.trim();
    if (t === '') return '';
    var m = /^(-?)([0-9]{1,3}(?:[ \u00a0\u202f.,'][0-9]{3})*|[0-9]+)(?:[.,]([0-9]{1,2}))?$/.exec(t);
    if (!m) return null;
    var whole = m[2].replace(/[^0-9]/g, '').replace(/^0+(?=[0-9])/, '');
    if (whole.length > 9) return null;
    return m[1] + whole + (m[3] ? '.' + m[3] : '');
  }
  function amountText(text) { return readAmount(text) || ''; }
  function toHundredths(text) { return text === '' ? null : Math.round(Number(text) * 100); }
  function fragmentParameters() {
    try {
      return new URLSearchParams(location.hash.replace(/^#/, ''));
    } catch {
      return new URLSearchParams();
    }
  }
  function readFragment() {
    var p = fragmentParameters();
    state = emptyState();
    state.noStation = p.get('nostation') === '1';
    state.station = state.noStation ? '' : p.get('station') || '';
    state.kind = p.get('kind') || '';
    state.noPerson = p.get('noperson') === '1';
    state.person = state.noPerson ? '' : p.get('person') || '';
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
    if (s.noStation) p.set('nostation', '1');
    if (s.kind) p.set('kind', s.kind);
    if (s.person) p.set('person', s.person);
    if (s.noPerson) p.set('noperson', '1');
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
    } catch {
      location.replace('#' + fragment);
    }
  }
  function linkTo(filters) {
    var s = emptyState();
    s.second = state.second.slice();
    Object.keys(filters).forEach(function (k) { s[k] = filters[k]; });
    return '#' + fragmentOf(s);
  }

  // ---- Filters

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
      parts = parts.concat(r[ROW.changes].map(plainWords), r[ROW.notes],
        r[ROW.marks].map(function (m) { return markLabels[m]; }));
      shownText[i] = parts.join('\n').toLowerCase();
    }
    return shownText[i];
  }
  function inAmount(r, min, max) {
    if (min === null && max === null) return true;
    var worth = r[ROW.worth];
    if (worth === null) return false;
    if (min !== null && Math.abs(worth) < min) return false;
    return max === null || Math.abs(worth) <= max;
  }
  function matches(i, needle, min, max) {
    var r = rows[i];
    if (state.station && r[ROW.station] !== state.station) return false;
    if (state.noStation && r[ROW.station]) return false;
    if (state.noPerson && r[ROW.person]) return false;
    if (state.kind && r[ROW.key] !== state.kind) return false;
    if (state.person && r[ROW.person] !== state.person) return false;
    if (state.mark && r[ROW.marks].indexOf(state.mark) < 0) return false;
    if (state.worth && !r[worthField[state.worth]]) return false;
    if (state.look && !looks(r)) return false;
    if (!inAmount(r, min, max)) return false;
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
      case 'changes': return r[ROW.changes].map(plainWords).join('\n').toLowerCase();
      case 'marks': return r[ROW.marks].filter(function (m) { return state.second.indexOf(m) >= 0; }).length;
      default: return r[ROW.number];
    }
  }
  function sorted(list) {
    if (!state.sort) return list;
    var down = state.sort.charAt(0) === '-';
    var column = state.sort.replace(/^-/, '');
    var keyed = list.map(function (r) { return [sortKey(r, column), r[ROW.number], r]; });
    keyed.sort(function (a, b) {
      if (a[0] < b[0]) return down ? 1 : -1;
      if (a[0] > b[0]) return down ? -1 : 1;
      return a[1] - b[1];
    });
    return keyed.map(function (k) { return k[2]; });
  }
  function filter() {
    var needle = state.q.toLowerCase();
    var min = toHundredths(state.min), max = toHundredths(state.max);
    var kept = [];
    for (var i = 0; i < rows.length; i++) if (matches(i, needle, min, max)) kept.push(rows[i]);
    filtered = sorted(kept);
  }

  // ---- Totals

  // Every row counts in one total of each table: its person's (station's),
  // or the one of rows without a person (station), keyed "".
  function emptyTotal() {
    var t = { rows: 0, drawer: 0 };
    WORTH.forEach(function (w) { t[w[0]] = 0; t[w[0] + 'Rows'] = 0; });
    return t;
  }
  function addToTotal(t, r) {
    t.rows++;
    if (r[ROW.key] === '6') t.drawer++;
    WORTH.forEach(function (w) {
      if (r[w[1]]) {
        t[w[0]] += r[w[1]];
        t[w[0] + 'Rows']++;
      }
    });
  }
  function totalsOf(keyOf) {
    var totals = {};
    var order = [];
    rows.forEach(function (r) {
      var key = keyOf(r) || '';
      if (!totals[key]) {
        totals[key] = emptyTotal();
        order.push(key);
      }
      addToTotal(totals[key], r);
    });
    return { totals: totals, order: order };
  }
  function shiftTotal() {
    var t = emptyTotal();
    rows.forEach(function (r) { addToTotal(t, r); });
    return t;
  }
  var NOBODY = { person: ['noPerson', 'no person'], station: ['noStation', 'no station'] };
  // The filter of one total's rows.
  function onlyOf(filterName, key) {
    var only = {};
    if (key === null) return only;
    only[key === '' ? NOBODY[filterName][0] : filterName] = key === '' ? true : key;
    return only;
  }
  function totalsHead(column) {
    var head = el('tr');
    [column, 'Rows'].concat(WORTH.map(function (w) { return w[2]; }), ['Drawer openings'])
      .forEach(function (title) { head.appendChild(el('th', null, title)); });
    var thead = el('thead');
    thead.appendChild(head);
    return thead;
  }
  function countCell(worth, label, value, filters) {
    var td = el('td', 'num');
    td.dataset.worth = worth;
    td.dataset.label = label;
    td.dataset.value = String(value);
    if (value) td.appendChild(el('a', null, value)).href = linkTo(filters);
    return td;
  }
  function moneyCell(w, t, filters) {
    var td = el('td', 'money');
    td.dataset.worth = w[0];
    td.dataset.label = w[2];
    td.dataset.value = String(t[w[0]]);
    if (t[w[0] + 'Rows']) {
      var a = el('a', null, money(t[w[0]]));
      var f = Object.assign({ worth: w[0] }, filters);
      a.href = linkTo(f);
      td.appendChild(a);
      td.appendChild(el('span', 'count', ' (' + t[w[0] + 'Rows'] + ')'));
    }
    return td;
  }
  function totalsRow(filterName, key, t, name) {
    var tr = el('tr', key === '' ? 'nobody' : key === null ? 'shift-total' : null);
    if (key !== null) tr.dataset.key = key;
    var only = onlyOf(filterName, key);
    var nameCell = el('td', 'name');
    nameCell.appendChild(el('a')).appendChild(bdi(name));
    nameCell.firstChild.href = linkTo(only);
    tr.appendChild(nameCell);
    tr.appendChild(countCell('rows', 'Rows', t.rows, only));
    WORTH.forEach(function (w) { tr.appendChild(moneyCell(w, t, only)); });
    tr.appendChild(countCell('drawer', 'Drawer openings', t.drawer, Object.assign({ kind: '6' }, only)));
    return tr;
  }
  function totalsTable(caption, filterName, column, keyOf, nameOf, sortKeys) {
    var all = totalsOf(keyOf);
    var keys = all.order.slice();
    keys.sort(sortKeys);
    var table = el('table', 'totals');
    table.id = 'totals-' + filterName;
    table.appendChild(el('caption', null, caption));
    table.appendChild(totalsHead(column));
    var body = el('tbody');
    keys.forEach(function (key) {
      var name = key === '' ? NOBODY[filterName][1] : nameOf(key);
      body.appendChild(totalsRow(filterName, key, all.totals[key], name));
    });
    table.appendChild(body);
    var foot = el('tfoot');
    foot.appendChild(totalsRow(filterName, null, shiftTotal(), 'Whole shift'));
    table.appendChild(foot);
    return table;
  }
  // Rows without a person (station) come after every named one.
  function namedFirst(order) {
    return function (a, b) { return (a === '') - (b === '') || order(a, b); };
  }
  function byText(a, b) { return a < b ? -1 : a > b ? 1 : 0; }
  function totalsSection() {
    var section = el('section', 'totals-section');
    var heading = section.appendChild(el('h2', null, 'Totals'));
    if (summary[SUMMARY.incomplete]) {
      var note = el('span', 'incomplete', ': voids and discounts are incomplete, as part of the log was written ' +
        'at level 1, which keeps only the titles');
      note.id = 'incomplete';
      heading.appendChild(note);
    }
    section.appendChild(totalsTable('By person', 'person', 'Person', function (r) { return r[ROW.person]; },
      function (key) { return key; }, namedFirst(byText)));
    section.appendChild(totalsTable('By station', 'station', 'Station', function (r) { return r[ROW.station]; },
      stationText, namedFirst(function (a, b) { return (Number(a) || 0) - (Number(b) || 0) || byText(a, b); })));
    return section;
  }

  // ---- The header: what the report covers, then the totals

  function span(label, from, to) {
    var p = el('p', 'span');
    p.appendChild(el('span', 'clock', label + ' '));
    p.appendChild(document.createTextNode(from ? from + ' \u2013 ' + to : 'none in the log'));
    return p;
  }
  // What the log level leaves in the log, in words.
  var LEVEL_WORDS = { 0: 'no money', 1: 'titles only', 2: 'the documents', 256: 'the documents' };
  function levelWords(level) {
    return String(level) + (LEVEL_WORDS[level] ? ' (' + LEVEL_WORDS[level] + ')' : '');
  }
  // The level of every start read, one word for each run of the same level.
  function levelsLine() {
    var levels = summary[SUMMARY.levels];
    var runs = levels.filter(function (level, i) { return i === 0 || levels[i - 1] !== level; });
    var p = el('p', 'span');
    p.id = 'levels';
    p.appendChild(el('span', 'clock', (runs.length > 1 ? 'Log levels' : 'Log level') + ' '));
    p.appendChild(document.createTextNode(runs.length ? runs.map(levelWords).join(', then ')
      : 'not known: the logs read hold no start of the module'));
    return p;
  }
  function noticeList() {
    var list = el('ul', 'notices');
    list.id = 'notices';
    summary[SUMMARY.notices].forEach(function (text) { list.appendChild(wordsElement('li', 'notice', text)); });
    return list;
  }
  function coverageNotice() {
    var coverage = wordsElement('p', 'notice', summary[SUMMARY.coverage]);
    coverage.id = 'coverage';
    return coverage;
  }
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
    return section;
  }
  function facts() {
    var details = el('details', 'facts');
    details.appendChild(el('summary', null, 'Events, marks and logs read'));
    details.appendChild(factList('Rows', [['rows', summary[SUMMARY.rows]], ['title commands', summary[SUMMARY.commands]],
      ['failures', summary[SUMMARY.failures]], ['unreadable log text', summary[SUMMARY.unreadable]]]));
    details.appendChild(factList('Events', summary[SUMMARY.kinds].map(function (k) {
      return [kindLabel(k[KIND.key], k[KIND.name]), k[KIND.rows]];
    })));
    details.appendChild(factList('Marks', markTable.filter(function (m) { return m[MARK.rows]; }).map(function (m) {
      return [m[MARK.label], m[MARK.rows]];
    })));
    details.appendChild(factList('Logs read, oldest first', summary[SUMMARY.parts].map(function (p) { return [p, '']; })
      .concat([['module starts', summary[SUMMARY.starts]]])));
    return details;
  }
  function buildHeader() {
    var header = document.getElementById('summary');
    header.appendChild(span('Event time', summary[SUMMARY.first], summary[SUMMARY.last]));
    header.appendChild(span('Written', summary[SUMMARY.firstWritten], summary[SUMMARY.lastWritten]));
    header.appendChild(levelsLine());
    if (summary[SUMMARY.coverage]) header.appendChild(coverageNotice());
    if (summary[SUMMARY.notices].length) header.appendChild(noticeList());
    if (summary[SUMMARY.first]) {
      document.title = 'Shift report ' + summary[SUMMARY.first] + ' \u2013 ' + summary[SUMMARY.last];
    }
    header.appendChild(totalsSection());
    header.appendChild(facts());
  }

  // ---- The controls

  function labelled(controls, text, input, id) {
    var label = el('label', null, text + ' ');
    label.appendChild(input);
    input.id = id;
    controls.appendChild(label);
    return input;
  }
  function select(controls, text, id, options) {
    var s = labelled(controls, text, el('select'), id);
    s.appendChild(new Option('all', ''));
    options.forEach(function (o) { s.appendChild(new Option(o[0], o[1])); });
    return s;
  }
  function amountInput(controls, text, id) {
    var input = labelled(controls, text, el('input'), id);
    input.type = 'text';
    input.inputMode = 'decimal';
    input.size = 7;
    var problem = el('span', 'problem');
    problem.id = id + '-problem';
    problem.setAttribute('role', 'alert');
    input.setAttribute('aria-describedby', problem.id);
    input.parentNode.after(problem);
    return input;
  }
  // An amount typed: its value, or in place a word that it is none.
  function takeAmount(input) {
    var amount = readAmount(input.value);
    var problem = document.getElementById(input.id + '-problem');
    if (amount === null) {
      input.setAttribute('aria-invalid', 'true');
      problem.textContent = 'cannot read \u201c' + input.value.trim() +
        '\u201d as an amount (write 100.50, 100,50 or 1 000); not filtered by it';
      return '';
    }
    input.removeAttribute('aria-invalid');
    problem.textContent = '';
    return amount;
  }
  function personOptions() {
    var persons = {};
    rows.forEach(function (r) { if (r[ROW.person]) persons[r[ROW.person]] = (persons[r[ROW.person]] || 0) + 1; });
    return Object.keys(persons).sort().map(function (p) { return [isolated(p) + ' (' + persons[p] + ')', p]; });
  }
  // The choice of the rows without a person (station): an option of its
  // own, told apart from "all" by its mark, not by a value a name could have.
  function noneOption(s, field, filterName) {
    var count = rows.filter(function (r) { return !r[field]; }).length;
    if (!count) return;
    var option = new Option(NOBODY[filterName][1] + ' (' + count + ')', '');
    option.dataset.none = '1';
    s.appendChild(option);
  }
  function chooseIn(s, value, none) {
    if (!none) {
      s.value = value;
      return;
    }
    var option = s.querySelector('option[data-none]');
    s.selectedIndex = option ? option.index : 0;
  }
  function chosenNone(s) {
    var option = s.options[s.selectedIndex];
    return !!(option && option.dataset.none);
  }
  function selects(controls) {
    ui.person = select(controls, 'Person', 'person', personOptions());
    noneOption(ui.person, ROW.person, 'person');
    ui.station = select(controls, 'Station', 'station', summary[SUMMARY.stations].map(function (s) {
      return [isolated(stationText(s[STATION.code])) + ' (' + s[STATION.rows] + ')', s[STATION.code]];
    }));
    noneOption(ui.station, ROW.station, 'station');
    ui.kind = select(controls, 'Event', 'kind', summary[SUMMARY.kinds].map(function (k) {
      return [kindLabel(k[KIND.key], k[KIND.name]) + ' (' + k[KIND.rows] + ')', k[KIND.key]];
    }));
    ui.mark = select(controls, 'Mark', 'mark', markTable.filter(function (m) { return m[MARK.rows]; }).map(function (m) {
      return [m[MARK.label] + ' (' + m[MARK.rows] + ')', m[MARK.id]];
    }));
    ui.worth = select(controls, 'Worth', 'worth', WORTH.map(function (w) { return [w[2], w[0]]; }));
  }
  function lookControl(controls) {
    ui.look = el('input');
    ui.look.type = 'checkbox';
    ui.look.id = 'look';
    var label = el('label');
    label.appendChild(ui.look);
    ui.lookCount = el('span');
    label.appendChild(ui.lookCount);
    controls.appendChild(label);
  }
  function secondLookChoice(controls) {
    var box = el('details', 'second');
    box.appendChild(el('summary', null, 'What counts as a second look'));
    ui.second = {};
    markTable.forEach(function (m) {
      var input = el('input');
      input.type = 'checkbox';
      input.value = m[MARK.id];
      ui.second[m[MARK.id]] = input;
      var label = el('label');
      label.appendChild(input);
      label.appendChild(document.createTextNode(' ' + m[MARK.label] + ' (' + m[MARK.rows] + ')'));
      box.appendChild(label);
    });
    controls.appendChild(box);
  }
  function buildControls(main) {
    var controls = el('div');
    controls.id = 'controls';
    selects(controls);
    ui.min = amountInput(controls, 'At least', 'min');
    ui.max = amountInput(controls, 'at most', 'max');
    lookControl(controls);
    secondLookChoice(controls);
    ui.search = labelled(controls, 'Find', el('input'), 'q');
    ui.search.type = 'search';
    ui.search.placeholder = 'names, tables, dishes ...';
    ui.clear = el('button', null, 'Clear filters');
    ui.clear.type = 'button';
    controls.appendChild(ui.clear);
    ui.shown = el('span');
    ui.shown.id = 'shown';
    controls.appendChild(ui.shown);
    main.appendChild(controls);
  }
  function showControls() {
    chooseIn(ui.person, state.person, state.noPerson);
    chooseIn(ui.station, state.station, state.noStation);
    ui.kind.value = state.kind;
    ui.mark.value = state.mark;
    ui.worth.value = state.worth;
    ui.look.checked = state.look;
    [ui.min, ui.max].forEach(function (input) {
      input.value = state[input.id];
      takeAmount(input);
    });
    Object.keys(ui.second).forEach(function (id) { ui.second[id].checked = state.second.indexOf(id) >= 0; });
    if (ui.search.value !== state.q) ui.search.value = state.q;
  }

  // ---- The rows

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
  function whereLines(r) {
    var where = el('div', 'where');
    if (r[ROW.eventTime]) labelledLine(where, 'Event time', r[ROW.eventTime]);
    if (r[ROW.written]) labelledLine(where, 'Written', r[ROW.written]);
    else if (r[ROW.writtenAfter]) labelledLine(where, 'Written after', r[ROW.writtenAfter]);
    labelledLine(where, 'Log', r[ROW.place]);
    if (r[ROW.documentName]) labelledLine(where, 'The cash server calls this event', r[ROW.documentName]);
    if (r[ROW.manager]) labelledLine(where, 'Confirmed by', r[ROW.manager]);
    return where;
  }
  function documentBlock(columns, title, text) {
    var section = el('section');
    section.appendChild(el('h3', null, title));
    section.appendChild(el('pre', null, text));
    columns.appendChild(section);
  }
  function showDocuments(tr, td, r) {
    var columns = el('div', 'columns');
    var status = el('p', 'opening', 'Opening the documents \u2026');
    td.appendChild(status);
    td.appendChild(columns);
    documentsOf(r[ROW.number]).then(function (docs) {
      status.remove();
      if (r[ROW.kind] === 'command') {
        documentBlock(columns, 'Situation title',
          docs[DOC.title] || '(no title: the module sent an empty one, or the log level does not show it)');
        documentBlock(columns, 'Back-office record',
          docs[DOC.record] || '(not in the log: empty title, test mode or log level 0)');
      }
      if (docs[DOC.logText]) documentBlock(columns, 'As the log holds it', docs[DOC.logText]);
      tr.dataset.opened = '1';
    }, function (error) {
      status.textContent = 'The documents cannot be shown: ' + error.message;
      tr.dataset.opened = '1';
    });
  }
  function details(r) {
    var tr = el('tr', 'details');
    var td = el('td');
    td.colSpan = COLUMNS.length;
    td.appendChild(whereLines(r));
    if (r[ROW.reason]) td.appendChild(el('p', 'reason', r[ROW.reason]));
    if (r[ROW.changes].length) {
      var changes = el('ul', 'changes');
      r[ROW.changes].forEach(function (c) { changes.appendChild(wordsElement('li', null, c)); });
      td.appendChild(changes);
    }
    if (r[ROW.notes].length) {
      td.appendChild(el('h3', null, 'As the log has it'));
      var notes = el('ul', 'notes');
      r[ROW.notes].forEach(function (n) { notes.appendChild(el('li', null, n)); });
      td.appendChild(notes);
    }
    showDocuments(tr, td, r);
    tr.appendChild(td);
    return tr;
  }
  function timeCell(tr, r) {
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
  }
  function personCell(tr, r) {
    var person = cell(tr, 'person', 'Person');
    person.appendChild(bdi(r[ROW.person]));
    if (r[ROW.manager]) {
      var by = el('span', 'sub', 'confirmed by ');
      by.appendChild(bdi(r[ROW.manager]));
      person.appendChild(by);
    }
  }
  function marksCell(tr, r) {
    var marks = cell(tr, 'marks', 'Marks');
    r[ROW.marks].forEach(function (m) {
      var counted = state.second.indexOf(m) >= 0;
      marks.appendChild(el('span', 'mark ' + m + (counted ? ' look' : ''), markLabels[m]));
    });
  }
  function rowElement(r, i) {
    var tr = el('tr', 'row ' + r[ROW.kind] + (looks(r) ? ' marked' : '') + (i % 2 ? '' : ' odd') +
      (r[ROW.number] === state.row ? ' open' : ''));
    tr.tabIndex = 0;
    tr.dataset.n = String(r[ROW.number]);
    tr.dataset.key = r[ROW.key];
    tr.dataset.marks = r[ROW.marks].join('|');
    cell(tr, 'num', '#').textContent = r[ROW.number];
    timeCell(tr, r);
    cell(tr, 'station', 'Station').appendChild(bdi(rowStation(r)));
    var event = cell(tr, 'event', 'Event');
    event.textContent = eventText(r);
    sub(event, r[ROW.reason]);
    personCell(tr, r);
    var tableCell = cell(tr, 'table', 'Table');
    tableCell.appendChild(bdi(r[ROW.table]));
    sub(tableCell, r[ROW.order] ? 'order ' + r[ROW.order] : '');
    cell(tr, 'sum', 'Sum').textContent = money(r[ROW.sum]);
    cell(tr, 'worth', 'Worth').textContent = money(r[ROW.worth]);
    var changes = cell(tr, 'changes', 'What changed');
    r[ROW.changes].forEach(function (c) { changes.appendChild(wordsElement('span', 'change', c)); });
    marksCell(tr, r);
    return tr;
  }

  // ---- Layout: the table of rows, its pages, and what redraws them

  // Paper says which rows it holds: the filters in words and the count.
  function buildPrintView(main) {
    ui.printView = el('div', 'print-only');
    ui.printView.id = 'print-view';
    main.appendChild(ui.printView);
  }
  function filterWords() {
    var words = [];
    function add(label, text, name) {
      var part = el('span', null, label + ' ');
      part.appendChild(name ? bdi(text) : document.createTextNode(text));
      words.push(part);
    }
    if (state.person) add('person', state.person, true);
    if (state.noPerson) add('no', 'person', false);
    if (state.station) add('station', stationText(state.station), true);
    if (state.noStation) add('no', 'station', false);
    if (state.kind) add('event', kindLabel(state.kind, kindNames[state.kind]), false);
    if (state.mark) add('mark', markLabels[state.mark], false);
    if (state.worth) {
      add('with', WORTH.filter(function (w) { return w[0] === state.worth; })[0][2].toLowerCase(), false);
    }
    if (state.min) add('worth at least', money(toHundredths(state.min)), false);
    if (state.max) add('worth at most', money(toHundredths(state.max)), false);
    if (state.look) {
      add('second look only:', state.second.map(function (m) { return markLabels[m]; }).join(', ') || 'no mark',
        false);
    }
    if (state.q) add('text', '\u201c' + state.q + '\u201d', true);
    return words;
  }
  function renderPrintView() {
    var words = filterWords();
    var line = el('p', 'view');
    if (!words.length) {
      line.textContent = 'All ' + rows.length + ' rows of the shift, unfiltered.';
    } else {
      line.appendChild(document.createTextNode(filtered.length + ' of ' + rows.length + ' rows, filtered by '));
      words.forEach(function (w, i) {
        if (i) line.appendChild(document.createTextNode('; '));
        line.appendChild(w);
      });
      line.appendChild(document.createTextNode('. The totals above are the whole shift\'s.'));
    }
    var sortedBy = state.sort.replace(/^-/, '');
    if (sortedBy) {
      var column = COLUMNS.filter(function (c) { return c[2] === sortedBy; })[0][0];
      line.appendChild(document.createTextNode(' Sorted by ' + column.toLowerCase() +
        (state.sort.charAt(0) === '-' ? ', highest first.' : ', lowest first.')));
    }
    ui.printView.replaceChildren(line);
  }
  // The rows paper leaves out, in a line after the last printed one.
  function notPrintedRow() {
    var more = filtered.length - PRINT_ROWS;
    var tr = el('tr', 'not-printed');
    var td = el('td', null, 'The first ' + PRINT_ROWS + ' of these ' + filtered.length + ' rows are printed; ' +
      more + ' more ' + (more === 1 ? 'is' : 'are') + ' not. The CSV of this report (tq3host report --csv) ' +
      'holds every row.');
    td.colSpan = COLUMNS.length;
    tr.appendChild(td);
    return tr;
  }

  function buildTable(main) {
    var table = el('table', 'rows');
    ui.headRow = el('tr');
    ui.headCells = {};
    COLUMNS.forEach(function (c) {
      var th = el('th', c[1]);
      var button = el('button', 'sort', c[0]);
      button.type = 'button';
      button.dataset.sort = c[2];
      th.appendChild(button);
      ui.headCells[c[2]] = th;
      ui.headRow.appendChild(th);
    });
    table.appendChild(el('thead')).appendChild(ui.headRow);
    ui.body = el('tbody');
    table.appendChild(ui.body);
    main.appendChild(table);
  }
  function buildPages(main) {
    var nav = el('nav', 'pages');
    ui.prev = el('button', null, '\u2039 previous');
    ui.pageText = el('span');
    ui.pageText.id = 'page';
    ui.next = el('button', null, 'next \u203a');
    nav.appendChild(ui.prev);
    nav.appendChild(ui.pageText);
    nav.appendChild(ui.next);
    main.appendChild(nav);
  }
  function emptyRow() {
    var empty = el('tr');
    var td = el('td', 'empty', 'No row matches these filters.');
    td.colSpan = COLUMNS.length;
    empty.appendChild(td);
    return empty;
  }
  function renderRows(part) {
    var fragment = document.createDocumentFragment();
    part.forEach(function (r, i) {
      fragment.appendChild(rowElement(r, i));
      if (r[ROW.number] === state.row) fragment.appendChild(details(r));
    });
    ui.body.replaceChildren(fragment);
    if (!part.length) ui.body.appendChild(emptyRow());
  }
  function renderCounts(pages) {
    ui.shown.textContent = filtered.length + ' of ' + rows.length + ' rows';
    ui.pageText.textContent = 'page ' + state.page + ' of ' + pages;
    ui.prev.disabled = state.page <= 1;
    ui.next.disabled = state.page >= pages;
    var lookRows = 0;
    for (var k = 0; k < rows.length; k++) if (looks(rows[k])) lookRows++;
    ui.lookCount.textContent = ' second look only (' + lookRows + ')';
  }
  function renderSort() {
    Object.keys(ui.headCells).forEach(function (column) {
      var on = state.sort.replace(/^-/, '') === column;
      ui.headCells[column].setAttribute('aria-sort', !on ? 'none'
        : state.sort.charAt(0) === '-' ? 'descending' : 'ascending');
    });
  }
  function render() {
    var pages = Math.max(1, Math.ceil(filtered.length / PAGE_ROWS));
    if (state.page > pages) state.page = pages;
    renderRows(printing ? filtered.slice(0, PRINT_ROWS)
      : filtered.slice((state.page - 1) * PAGE_ROWS, state.page * PAGE_ROWS));
    if (printing && filtered.length > PRINT_ROWS) ui.body.appendChild(notPrintedRow());
    renderCounts(pages);
    renderPrintView();
    renderSort();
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
  function turn(by) {
    state.page += by;
    render();
    writeFragment();
    window.scrollTo(0, 0);
  }
  function toggle(tr) {
    var n = Number(tr.dataset.n);
    state.row = state.row === n ? 0 : n;
    render();
    writeFragment();
  }

  // ---- What the reader does

  function onChange(input, apply) { input.addEventListener('change', function () { apply(); refresh(); }); }
  function listenToFilters() {
    onChange(ui.person, function () {
      state.noPerson = chosenNone(ui.person);
      state.person = state.noPerson ? '' : ui.person.value;
    });
    onChange(ui.station, function () {
      state.noStation = chosenNone(ui.station);
      state.station = state.noStation ? '' : ui.station.value;
    });
    onChange(ui.kind, function () { state.kind = ui.kind.value; });
    onChange(ui.mark, function () { state.mark = ui.mark.value; });
    onChange(ui.worth, function () { state.worth = ui.worth.value; });
    onChange(ui.look, function () { state.look = ui.look.checked; });
    onChange(ui.min, function () { state.min = takeAmount(ui.min); });
    onChange(ui.max, function () { state.max = takeAmount(ui.max); });
    Object.keys(ui.second).forEach(function (id) {
      onChange(ui.second[id], function () {
        state.second = markTable.map(function (m) { return m[MARK.id]; })
          .filter(function (m) { return ui.second[m].checked; });
      });
    });
    var typing = 0;
    ui.search.addEventListener('input', function () {
      clearTimeout(typing);
      typing = setTimeout(function () { state.q = ui.search.value; refresh(); }, 200);
    });
    ui.clear.addEventListener('click', function () {
      state = emptyState();
      showControls();
      refresh();
    });
  }
  function listenToTable() {
    ui.headRow.addEventListener('click', function (event) {
      var button = event.target.closest('button.sort');
      if (!button) return;
      var column = button.dataset.sort;
      state.sort = state.sort === column ? '-' + column : state.sort === '-' + column ? '' : column;
      refresh();
    });
    ui.prev.addEventListener('click', function () { turn(-1); });
    ui.next.addEventListener('click', function () { turn(1); });
    ui.body.addEventListener('click', function (event) {
      if (event.target.closest('a')) return;
      var tr = event.target.closest('tr.row');
      if (tr && !window.getSelection().toString()) toggle(tr);
    });
    ui.body.addEventListener('keydown', function (event) {
      var tr = event.target.closest('tr.row');
      if (tr && (event.key === 'Enter' || event.key === ' ')) {
        event.preventDefault();
        toggle(tr);
      }
    });
  }
  function listenToWindow() {
    window.addEventListener('hashchange', function () {
      readFragment();
      showControls();
      filter();
      pageOfRow();
      render();
    });
    // Print gives every row the filters keep (up to PRINT_ROWS), not only
    // the page shown.
    window.addEventListener('beforeprint', function () {
      printing = true;
      render();
    });
    window.addEventListener('afterprint', function () {
      printing = false;
      render();
    });
  }

  function start() {
    readData();
    state = emptyState();
    buildHeader();
    var main = document.getElementById('report');
    buildControls(main);
    buildPrintView(main);
    buildTable(main);
    buildPages(main);
    listenToFilters();
    listenToTable();
    listenToWindow();
    readFragment();
    showControls();
    filter();
    if (!/[#&]page=/.test(location.hash)) pageOfRow();
    render();
    document.body.dataset.ready = String(rows.length);
  }
  start();
})();
