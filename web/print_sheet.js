// The printed listing: what a person keys the program in from, on one sheet.
// Ten steps a row with the keys as the calculator labels them and their codes,
// the registers to set, and how to start.
const PrintSheet = (() => {
  'use strict';
  // Key words of a check as the calculator's keys are labelled.
  const KEY_LABELS = { RTN: 'В/О', 'R/S': 'С/П', ENTER: 'В↑', CX: 'Сx', 'X<>Y': '↔', EE: 'ВП', STO: 'П', RCL: 'ИП',
                       GOTO: 'БП', GOSUB: 'ПП', CHS: '/-/', '/-/': '/-/' };

  // The comment lines the source starts with, but its checks: what the program is.
  function description(source) {
    const lines = [];
    for (const line of source.split('\n')) {
      const text = line.trim();
      if (!text) { if (lines.length) break; continue; }
      if (!text.startsWith(';')) break;
      if (/^;\s*check/i.test(text)) continue;
      lines.push(text.replace(/^;+\s*/, ''));
    }
    return lines;
  }

  // The first check of the source, as an example of a start: its keys and what it shows.
  function example(source) {
    const match = /^\s*;\s*check[^:\n]*:\s*([^\n]*?)\s*=>\s*(\S+)/im.exec(source);
    if (!match) return null;
    const keys = match[1].split(/\s+/).filter(Boolean).map((word) => KEY_LABELS[word.toUpperCase()] ?? word);
    return { keys: keys.join(' ') || 'В/О С/П', shows: match[2] };
  }

  // The names #reg gives registers, by register ("R5" -> "rate").
  function registerNames(source) {
    const names = new Map();
    for (const match of source.matchAll(/^\s*#reg\s+(\S+)\s+(\S+)/gim)) {
      const r = match[1].toLowerCase();
      const index = /^\d+$/.test(r) ? Number(r) : 'abcde'.indexOf(r) + 10;
      if (index >= 0 && index < 15) names.set(`R${'0123456789abcde'[index]}`, match[2]);
    }
    return names;
  }

  // program: {source, rows, inputs, steps, error}; rows as the listing has them.
  function draw(element, { source, rows, inputs, steps, error }) {
    const lines = description(source);
    if (error) {
      element.innerHTML = `<h1>${escapeHtml(lines[0] || 'Program')}</h1><p>The source does not compile: ${escapeHtml(error)}.</p>`;
      return;
    }
    const names = registerNames(source);
    const start = example(source);
    let html = `<h1>${escapeHtml(lines[0] || 'Program')}</h1>`;
    for (const line of lines.slice(1)) html += `<p>${escapeHtml(line)}</p>`;
    html += `<p class="keying">Key it in: F ПРГ, the keys below from step 00, then F АВТ. ${steps} steps.</p>`;
    html += '<table class="sheet-steps"><thead><tr><th></th>';
    for (let column = 0; column < 10; ++column) html += `<th>${column}</th>`;
    html += '</tr></thead><tbody>';
    for (let first = 0; first < rows.length; first += 10) {
      html += `<tr><th>${String(first).padStart(2, '0')}</th>`;
      for (let column = 0; column < 10; ++column) {
        const row = rows[first + column];
        html += row ? `<td><b>${escapeHtml(row.cyrillic.trim())}</b><small>${escapeHtml(row.code)}</small></td>` : '<td></td>';
      }
      html += '</tr>';
    }
    html += '</tbody></table>';
    html += inputs.length
      ? `<p class="registers">Registers to set: ${inputs.map((r) => escapeHtml(names.has(r) ? `${r} (${names.get(r)})` : r)).join(', ')}.</p>`
      : '<p class="registers">No register needs setting before the start.</p>';
    html += `<p class="start">To start: В/О С/П.${start ? ` For example: ${escapeHtml(start.keys)} shows ${escapeHtml(start.shows)}.` : ''}</p>`;
    element.innerHTML = html;
  }

  return { draw, description };
})();
