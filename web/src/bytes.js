// The engine's texts are bytes; the page shows them as UTF-8, as the window
// does. A byte that is not part of valid UTF-8 stays a character of its own:
// it becomes U+DC00 plus the byte (a lone surrogate, which no UTF-8 text can
// hold), and goes back to the same byte, so every file survives unchanged.

const strict = new TextDecoder('utf-8', { fatal: true });

export function textOf(bytes) {
  let ascii = true;
  for (let i = 0; i < bytes.length; i++) if (bytes[i] >= 0x80) { ascii = false; break; }
  if (ascii) {
    let s = '';
    for (let i = 0; i < bytes.length; i += 8192) s += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
    return s;
  }
  try {
    return strict.decode(bytes);
  } catch (e) {
    // mixed text: sequence by sequence
  }
  let s = '';
  for (let i = 0; i < bytes.length;) {
    const b = bytes[i];
    let length = 0, min = 0, cp = 0;
    if (b < 0x80) { s += String.fromCharCode(b); i++; continue; }
    if (b >= 0xc2 && b < 0xe0) { length = 2; min = 0x80; cp = b & 0x1f; }
    else if (b >= 0xe0 && b < 0xf0) { length = 3; min = 0x800; cp = b & 0x0f; }
    else if (b >= 0xf0 && b < 0xf5) { length = 4; min = 0x10000; cp = b & 0x07; }
    let ok = length > 0 && i + length <= bytes.length;
    for (let k = 1; ok && k < length; k++) {
      const c = bytes[i + k];
      if ((c & 0xc0) !== 0x80) ok = false;
      else cp = (cp << 6) | (c & 0x3f);
    }
    if (ok && cp >= min && cp <= 0x10ffff && !(cp >= 0xd800 && cp <= 0xdfff)) {
      s += String.fromCodePoint(cp);
      i += length;
    } else {
      s += String.fromCharCode(0xdc00 + b);
      i++;
    }
  }
  return s;
}

export function bytesOf(text) {
  const out = [];
  for (let i = 0; i < text.length; i++) {
    let c = text.charCodeAt(i);
    if (c < 0x80) { out.push(c); continue; }
    if (c >= 0xdc80 && c <= 0xdcff) { out.push(c - 0xdc00); continue; }  // a byte of its own
    if (c >= 0xd800 && c <= 0xdbff && i + 1 < text.length) {
      const d = text.charCodeAt(i + 1);
      if (d >= 0xdc00 && d <= 0xdfff) {
        c = 0x10000 + ((c - 0xd800) << 10) + (d - 0xdc00);
        i++;
      }
    }
    if (c >= 0xd800 && c <= 0xdfff) { out.push(63); continue; }  // a lone half of a pair: '?'
    if (c < 0x800) out.push(0xc0 | (c >> 6), 0x80 | (c & 63));
    else if (c < 0x10000) out.push(0xe0 | (c >> 12), 0x80 | ((c >> 6) & 63), 0x80 | (c & 63));
    else out.push(0xf0 | (c >> 18), 0x80 | ((c >> 12) & 63), 0x80 | ((c >> 6) & 63), 0x80 | (c & 63));
  }
  return Uint8Array.from(out);
}
