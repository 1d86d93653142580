// The editor's colours for Quorva programs. A line is recognised as the
// runner recognises it, by its beginning, in the order of the engine's
// statement table: comment lines in the comment colour, statement keywords,
// the parameter keys of block lines (":rows 2"), numbers, and the text of
// ";" lines.
import { StreamLanguage, HighlightStyle } from '@codemirror/language';
import { tags } from '@lezer/highlight';

// statements: the engine's table ({test, prefix, kind}) and the keywords of
// the statements' help topics ({test: 'keyword', prefix}).
export function quorvaLanguage(statements) {
  const table = statements.filter((s) => s.test !== 'keyword');
  const keywords = new Set(statements.filter((s) => s.test === 'keyword').map((s) => s.prefix));

  // What the line is: {kind: 'comment' | 'statement' | 'key' | 'text' | 'other', length}.
  function classify(line) {
    for (const entry of table) {
      let hit = false;
      if (entry.test === 'prefix') hit = line.startsWith(entry.prefix);
      else if (entry.test === 'equal') hit = line === entry.prefix;
      else if (entry.test === 'empty') hit = line === '';
      if (!hit) continue;
      if (entry.kind === 'comment') return { kind: 'comment', length: line.length };
      if (entry.prefix === ';') return { kind: 'text', length: 1 };
      return { kind: 'statement', length: entry.prefix.trimEnd().length };
    }
    if (line.startsWith(':')) {
      const end = line.indexOf(' ');
      return { kind: 'key', length: end < 0 ? line.length : end };
    }
    const word = line.split(/[ =]/, 1)[0];
    if (keywords.has(word)) return { kind: 'statement', length: word.length };
    return { kind: 'other', length: 0 };
  }

  return StreamLanguage.define({
    name: 'quorva',
    startState: () => ({ kind: 'other' }),
    token(stream, state) {
      if (stream.sol()) {
        const c = classify(stream.string);
        state.kind = c.kind;
        if (c.kind === 'comment') {
          stream.skipToEnd();
          return 'comment';
        }
        if (c.length > 0) {
          stream.pos += c.length;
          return c.kind === 'key' ? 'propertyName' : c.kind === 'text' ? 'keyword' : 'keyword';
        }
      }
      if (state.kind === 'text') {
        stream.skipToEnd();
        return 'string';
      }
      if (stream.match(/^[A-Za-z_][A-Za-z0-9_]*/)) return null;
      if (stream.match(/^(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?/)) return 'number';
      stream.next();
      return null;
    },
  });
}

export const quorvaHighlight = HighlightStyle.define([
  { tag: tags.keyword, class: 'tok-statement' },
  { tag: tags.propertyName, class: 'tok-key' },
  { tag: tags.comment, class: 'tok-comment' },
  { tag: tags.number, class: 'tok-number' },
  { tag: tags.string, class: 'tok-text' },
]);
