// The listing: it draws only the rows in view, so that a keystroke in a long
// source costs the same as in a short one.
const ListingView = (() => {
  'use strict';
  class ListingView {
    // rows(first, count) gives the rows {step, code, keys, cyrillic, line} of the program.
    constructor(scroller, rows) {
      this.scroller = scroller;
      this.rows = rows;
      this.spacer = scroller.querySelector('.spacer');
      this.body = scroller.querySelector('tbody');
      this.table = scroller.querySelector('table');
      this.count = 0;
      this.current = -1;
      this.cyrillic = true;
      this.drawn = '';
      scroller.addEventListener('scroll', () => this.draw());
      new ResizeObserver(() => this.draw()).observe(scroller);
    }

    rowHeight() { return 20; }

    update(count) { this.count = count; this.drawn = ''; this.draw(); }

    setCyrillic(cyrillic) { this.cyrillic = cyrillic; this.drawn = ''; this.draw(); }

    setCurrent(step) {
      if (step === this.current) return;
      this.current = step;
      this.drawn = '';
      this.draw();
    }

    draw() {
      const height = this.rowHeight();
      this.spacer.style.height = `${this.count * height}px`;
      const first = Math.max(0, Math.floor(this.scroller.scrollTop / height) - 1);
      const shown = Math.ceil(this.scroller.clientHeight / height) + 3;
      const key = `${first}:${shown}:${this.count}:${this.current}:${this.cyrillic}`;
      if (key === this.drawn) return;
      this.drawn = key;
      let html = '';
      for (const row of this.count ? this.rows(first, shown) : []) {
        const keys = (this.cyrillic ? row.cyrillic : row.keys).trim();
        html += `<tr data-step="${row.step}" data-line="${row.line}"${row.step === this.current ? ' class="current"' : ''}>` +
          `<td>${String(row.step).padStart(3, '0')}</td><td>${escapeHtml(row.code)}</td><td>${escapeHtml(keys)}</td></tr>`;
      }
      this.body.innerHTML = html;
      this.table.style.transform = `translateY(${first * height}px)`;
    }

    reveal(step) {
      const height = this.rowHeight();
      const top = step * height;
      const view = this.scroller;
      if (top < view.scrollTop || top + 2 * height > view.scrollTop + view.clientHeight)
        view.scrollTop = Math.max(0, top - view.clientHeight / 2);
      this.draw();
    }
  }
  return ListingView;
})();

function escapeHtml(text) {
  return String(text).replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');
}
