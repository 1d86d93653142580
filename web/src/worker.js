// The page's worker: holds the engine (quorva.js and quorva.wasm from
// platform/web) and runs it off the page's thread. The engine's waiting
// requests (readvalue, pause, message, the graph wait and the poll of a run)
// suspend the run through WebAssembly's promise integration: the worker then
// takes the page's messages, among them Stop, and resumes the run when the
// page has answered. Texts cross as UTF-8 (bytes.js).
//
// build.mjs bundles this file, and the page starts the worker from that text
// after the engine's loader, so the page works from file:// too.

/* global createQuorvaEngine */
import { textOf, bytesOf } from './bytes.js';

const ASYNC_IMPORTS = ['_web_read_value', '_web_pause', '_web_message', '_web_poll', '_web_graph'];
const ASYNC_EXPORTS = ['quorva_run', 'quorva_evaluate'];

let engine = null;
let calls = {};          // the engine's exports the worker calls, by name
let busy = false;        // a run or an evaluation is in progress
let stopAsked = false;
let answerWaiting = null;  // resolves the request the page is answering
let finished = null;     // the outcome web_finished reported
let fontFamily = 'monospace';

// Calls fn with the text's bytes in the engine's memory (pointer, length).
function withText(texts, fn) {
  const pointers = texts.map((t) => {
    const b = typeof t === 'string' ? bytesOf(t) : t;
    const p = engine._malloc(Math.max(b.length, 1));
    engine.HEAPU8.set(b, p);
    return [p, b.length];
  });
  const free = () => pointers.forEach(([p]) => engine._free(p));
  let result;
  try {
    result = fn(...pointers.flat());
  } catch (e) {
    free();
    throw e;
  }
  if (result && typeof result.then === 'function') return result.finally(free);
  free();
  return result;
}

function resultText() {
  const p = calls.quorva_result(), n = calls.quorva_result_size();
  return textOf(engine.HEAPU8.subarray(p, p + n));
}

// A request the page answers (ask / answer messages); one at a time.
function ask(kind, data, transfer) {
  return new Promise((resolve) => {
    answerWaiting = resolve;
    postMessage(Object.assign({ ev: 'ask', kind }, data), transfer || []);
  });
}

// A turn of the worker's event loop, so that the page's messages come in.
const tick = new MessageChannel();
let tickDone = null;
tick.port1.onmessage = () => {
  const done = tickDone;
  tickDone = null;
  if (done) done();
};

let glyphCanvas = null;
const host = {
  readValue(prompt) {
    return ask('readvalue', { prompt: textOf(prompt) }).then((answer) => {
      if (answer === null || answer === undefined) return 0;
      withText([answer], (p, n) => calls.quorva_set_answer(p, n));
      return 1;
    });
  },
  pause() {
    return ask('pause', {}).then((go) => (go ? 1 : 0));
  },
  message(caption, text, icon) {
    return ask('message', { caption: textOf(caption), text: textOf(text), icon }).then(() => 0);
  },
  beep() {
    postMessage({ ev: 'beep' });
  },
  showOutput() {
    postMessage({ ev: 'showOutput' });
  },
  output(bytes, reset, tail) {
    postMessage({ ev: 'output', text: textOf(bytes), reset, tail });
  },
  poll(line, seconds) {
    postMessage({ ev: 'progress', line, seconds });
    return new Promise((resolve) => {
      tickDone = () => resolve(stopAsked ? 1 : 0);
      tick.port2.postMessage(0);
    });
  },
  graph(pixels, width, height, boxes) {
    return ask('graph', { pixels, width, height, boxes }, [pixels.buffer]).then(() => 0);
  },
  // One character of the graph font: its coverage in a width x height
  // picture, the cell at (margin, margin), the glyph on the baseline that
  // centres the font's height in the cell.
  glyph(character, width, height, margin, cellHeight) {
    if (!glyphCanvas) glyphCanvas = new OffscreenCanvas(width, height);
    const g = glyphCanvas.getContext('2d', { willReadFrequently: true });
    g.clearRect(0, 0, width, height);
    g.font = '14px ' + fontFamily;
    g.fillStyle = '#000';
    g.textBaseline = 'alphabetic';
    const m = g.measureText('M');
    const ascent = Math.ceil(m.fontBoundingBoxAscent), descent = Math.ceil(m.fontBoundingBoxDescent);
    const baseline = Math.trunc((cellHeight - (ascent + descent)) / 2) + ascent;
    g.fillText(String.fromCharCode(character), margin, margin + baseline);
    const data = g.getImageData(0, 0, width, height).data;
    const coverage = new Uint8Array(width * height);
    for (let i = 0; i < coverage.length; i++) coverage[i] = data[i * 4 + 3];
    return coverage;
  },
  finished(output, status, errorLine) {
    finished = { output: textOf(output), status, errorLine };
  },
};

// The engine's waiting imports become suspending ones, its running exports
// promising ones. The loader's names for the exports are read from its wrappers.
function instantiate(module) {
  return (imports, receive) => {
    for (const space of Object.values(imports)) {
      for (const [key, fn] of Object.entries(space)) {
        if (typeof fn === 'function' && ASYNC_IMPORTS.includes(fn.name))
          space[key] = new WebAssembly.Suspending(fn);
      }
    }
    WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module));
    return {};
  };
}

function exportOf(name) {
  const wrapper = engine['_' + name];
  const found = /\["asm"\]\["([^"]+)"\]/.exec(String(wrapper));
  const raw = found ? engine.asm[found[1]] : wrapper;
  return ASYNC_EXPORTS.includes(name) ? WebAssembly.promising(raw) : raw;
}

const FILES = '/files';

async function start(message) {
  if (typeof WebAssembly.Suspending !== 'function' || typeof WebAssembly.promising !== 'function')
    throw new Error('This browser cannot suspend WebAssembly (JavaScript Promise Integration), ' +
                    'which the page needs; Chromium 137 or later has it.');
  if (message.fontUrl && self.FontFace && self.fonts) {
    try {
      const face = new FontFace('QuorvaGraph', 'url(' + message.fontUrl + ')');
      self.fonts.add(await face.load());
      fontFamily = 'QuorvaGraph, "Liberation Mono", monospace';
    } catch (e) {
      fontFamily = '"Liberation Mono", monospace';
    }
  } else {
    fontFamily = '"Liberation Mono", monospace';
  }
  engine = await createQuorvaEngine({
    instantiateWasm: instantiate(message.module),
    print: () => {},
    printErr: () => {},
  });
  engine.quorvaHost = host;
  for (const name of ['quorva_result', 'quorva_result_size', 'quorva_reset', 'quorva_read_program',
    'quorva_run', 'quorva_evaluate', 'quorva_set_answer', 'quorva_keyword_help',
    'quorva_help_topic', 'quorva_help_contents', 'quorva_dialog', 'quorva_statements', 'quorva_examples',
    'quorva_example'])
    calls[name] = exportOf(name);
  engine.FS.mkdir(FILES);
  engine.FS.chdir(FILES);
  calls.quorva_reset();
  const dialogs = {};
  for (const name of ['READ', 'PAUSE', 'EXPR']) {
    withText([name], (p, n) => calls.quorva_dialog(p, n));
    dialogs[name] = resultText();
  }
  calls.quorva_statements();
  const statements = resultText().split('\n').filter((l) => l).map((l) => {
    const [test, prefix, kind] = l.split('\t');
    return { test, prefix, kind };
  });
  calls.quorva_examples();
  const examples = resultText().split('\n').filter((n) => n);
  return { dialogs, statements, examples };
}

// The files of the working folder, by name (folders are not listed).
function listFiles() {
  const names = engine.FS.readdir(FILES).filter((n) => n !== '.' && n !== '..');
  return names.filter((n) => engine.FS.isFile(engine.FS.stat(FILES + '/' + n).mode)).map((n) => {
    const stat = engine.FS.stat(FILES + '/' + n);
    return { name: n, size: stat.size, time: stat.mtime.getTime() };
  });
}

function safeName(name) {
  const base = String(name).split('/').pop();
  if (!base || base === '.' || base === '..') throw new Error('not a file name: ' + name);
  return FILES + '/' + base;
}

// An engine command that may wait: one at a time.
async function runEngine(fn) {
  if (busy) throw new Error('the engine is busy');
  busy = true;
  stopAsked = false;
  finished = null;
  try {
    await fn();
  } finally {
    busy = false;
  }
  return finished;
}

const operations = {
  start,
  reset() {
    if (busy) throw new Error('the engine is busy');
    calls.quorva_reset();
  },
  // Reads a program file of the working folder as batch mode does: its lines.
  readProgram({ name }) {
    const ok = withText([safeName(name)], (p, n) => calls.quorva_read_program(p, n));
    return { ok: ok === 1, text: resultText() };
  },
  run({ name, text }) {
    return runEngine(() => withText([name, text], (a, b, c, d) => calls.quorva_run(a, b, c, d)));
  },
  evaluate({ expression }) {
    return runEngine(() => withText([expression], (p, n) => calls.quorva_evaluate(p, n)));
  },
  keywordHelp({ line }) {
    withText([line], (p, n) => calls.quorva_keyword_help(p, n));
    return resultText();
  },
  helpTopic({ name }) {
    withText([name], (p, n) => calls.quorva_help_topic(p, n));
    return resultText();
  },
  helpContents() {
    calls.quorva_help_contents();
    return resultText();
  },
  example({ name }) {
    withText([name], (p, n) => calls.quorva_example(p, n));
    return resultText();
  },
  putFile({ name, bytes }) {
    engine.FS.writeFile(safeName(name), bytes);
    return listFiles();
  },
  getFile({ name }) {
    return engine.FS.readFile(safeName(name));
  },
  deleteFile({ name }) {
    engine.FS.unlink(safeName(name));
    return listFiles();
  },
  // Empties the working folder, folders in it too.
  clearFiles() {
    const remove = (dir) => {
      for (const n of engine.FS.readdir(dir)) {
        if (n === '.' || n === '..') continue;
        const path = dir + '/' + n;
        if (engine.FS.isDir(engine.FS.stat(path).mode)) {
          remove(path);
          engine.FS.rmdir(path);
        } else {
          engine.FS.unlink(path);
        }
      }
    };
    remove(FILES);
    engine.FS.chdir(FILES);
    return [];
  },
  listFiles,
};

self.onmessage = (event) => {
  const message = event.data;
  if (message.op === 'stop') {
    stopAsked = true;
    return;
  }
  if (message.op === 'answer') {
    const resolve = answerWaiting;
    answerWaiting = null;
    if (resolve) resolve(message.value);
    return;
  }
  const op = operations[message.op];
  Promise.resolve()
    .then(() => {
      if (!op) throw new Error('unknown operation ' + message.op);
      return op(message);
    })
    .then(
      (value) => postMessage({ ev: 'reply', id: message.id, value }),
      (error) => postMessage({ ev: 'reply', id: message.id, error: String(error && error.stack || error) }));
};
