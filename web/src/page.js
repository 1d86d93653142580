// The playground page: the editor, the run and its output, the engine's
// requests (readvalue, pause, message, graphs), the help, the examples, and
// the files of the program's folder. The engine runs in a worker
// (worker.js), started from the sources engine.js carries, so the page works
// from file:// as well as from any static server.
import { EditorState, Compartment } from '@codemirror/state';
import { EditorView, keymap, lineNumbers, highlightActiveLine, drawSelection } from '@codemirror/view';
import { defaultKeymap, history, historyKeymap } from '@codemirror/commands';
import { searchKeymap } from '@codemirror/search';
import { syntaxHighlighting } from '@codemirror/language';
import { quorvaLanguage, quorvaHighlight } from './mode.js';
import { bytesOf, textOf } from './bytes.js';

/* global QuorvaEngine */

const $ = (id) => document.getElementById(id);

// ---- The engine in its worker ----

let compiled = null;  // the engine's compiled WebAssembly module, kept for restarts

function decodeBase64(text) {
  const raw = atob(text);
  const bytes = new Uint8Array(raw.length);
  for (let i = 0; i < raw.length; i++) bytes[i] = raw.charCodeAt(i);
  return bytes;
}

class Engine {
  constructor(onEvent) {
    this.onEvent = onEvent;
    this.nextId = 1;
    this.replies = new Map();
  }

  async start() {
    if (!compiled) compiled = await WebAssembly.compile(decodeBase64(QuorvaEngine.wasm));
    const source = new Blob([QuorvaEngine.loader, '\n', QuorvaEngine.worker], { type: 'text/javascript' });
    const url = URL.createObjectURL(source);
    this.worker = new Worker(url);
    URL.revokeObjectURL(url);
    this.worker.onmessage = (e) => this.message(e.data);
    this.worker.onerror = (e) => this.onEvent({ ev: 'crash', message: e.message || 'the engine failed' });
    const fontUrl = location.protocol === 'file:' ? '' : new URL('LiberationMono-Regular.ttf', location.href).href;
    return this.call('start', { module: compiled, fontUrl });
  }

  message(m) {
    if (m.ev === 'reply') {
      const waiting = this.replies.get(m.id);
      this.replies.delete(m.id);
      if (!waiting) return;
      if (m.error !== undefined) waiting.reject(new Error(m.error));
      else waiting.resolve(m.value);
      return;
    }
    this.onEvent(m);
  }

  call(op, data = {}) {
    const id = this.nextId++;
    return new Promise((resolve, reject) => {
      this.replies.set(id, { resolve, reject });
      this.worker.postMessage(Object.assign({ op, id }, data));
    });
  }

  stop() { this.worker.postMessage({ op: 'stop' }); }
  answer(value) { this.worker.postMessage({ op: 'answer', value }); }

  // Ends the worker at once (an engine that no longer answers); what waits fails.
  terminate() {
    this.worker.terminate();
    for (const waiting of this.replies.values()) waiting.reject(new Error('the engine was restarted'));
    this.replies.clear();
  }
}

// ---- Page state ----

const state = {
  engine: null,
  info: null,          // what the engine reported at start: dialogs, statements, examples
  running: false,
  programName: 'untitled.qvi',
  lines: [],           // the output lines shown
  tail: false,         // the last of them may still grow
  answering: null,     // the request of the engine now shown: {kind, finish(value)}
  lastRun: null,       // {output, status, errorLine, seconds}
  runStarted: 0,
  stopAsked: 0,
  files: [],
};

const editorLanguage = new Compartment();
let editor = null;

function setStatus(text, error = false) {
  $('status').textContent = text;
  $('status').classList.toggle('error', error);
}

function programText() {
  return editor.state.doc.toString();
}

function setProgram(text, name) {
  editor.dispatch({ changes: { from: 0, to: editor.state.doc.length, insert: text } });
  state.programName = name;
  $('program-name').textContent = '— ' + name;
}

// ---- Output ----

// The pane shows only the lines in sight: a spacer as tall as all the lines
// gives the scroll bar its range, and the lines around the scroll position
// are drawn over it. A run that prints a million lines costs the page no
// more than the few it shows.
const LINE_HEIGHT = 17;  // pixels, as page.css sets it for the output
let outputPending = false;
let followEnd = true;    // keep the last line in sight while the output grows

function paintOutput() {
  if (outputPending) return;
  outputPending = true;
  requestAnimationFrame(() => {
    outputPending = false;
    const pane = $('output');
    const total = state.lines.length;
    $('output-spacer').style.height = total * LINE_HEIGHT + 'px';
    if (followEnd) pane.scrollTop = total * LINE_HEIGHT;
    const first = Math.max(0, Math.floor(pane.scrollTop / LINE_HEIGHT) - 20);
    const count = Math.ceil(pane.clientHeight / LINE_HEIGHT) + 40;
    const view = $('output-view');
    view.style.top = first * LINE_HEIGHT + 'px';
    view.textContent = state.lines.slice(first, first + count).join('\n');
  });
}

function appendLines(lines) {
  for (const line of lines) state.lines.push(line);
}

// Lines from the engine: each ended by a line feed; the last may be the tail.
function takeOutput(text, reset, tail) {
  if (reset) {
    state.lines = [];
  } else if (state.tail) {
    state.lines.pop();
  }
  const lines = text.split('\n');
  lines.pop();
  appendLines(lines);
  state.tail = tail;
  paintOutput();
}

function showFinalOutput(output) {
  // The buffer as batch mode writes it: every line ended by a line feed.
  const lines = output.split('\n');
  lines.pop();
  state.lines = lines;
  state.tail = false;
  paintOutput();
}

// ---- Dialogs of the window (resources/dialogs.txt) ----

function dialogTemplate(name) {
  const [caption, ...rows] = state.info.dialogs[name].split('\n').filter((l, i) => i === 0 || l);
  return { caption, controls: rows.map((r) => { const [kind, id, text] = r.split('\t'); return { kind, id: Number(id), text }; }) };
}

// Opens the dialog; resolves with {button, fields}. texts: control id -> text.
function openDialog(name, texts = {}, captionOverride) {
  const t = name ? dialogTemplate(name) : { caption: captionOverride, controls: texts.controls };
  const dialog = $('dialog');
  $('dialog-caption').textContent = captionOverride || t.caption;
  const body = $('dialog-body'), buttons = $('dialog-buttons');
  body.textContent = '';
  buttons.textContent = '';
  const inputs = new Map();
  let defaultButton = null;
  for (const c of t.controls) {
    if (c.kind === 'text') {
      const p = document.createElement('p');
      p.textContent = texts[c.id] !== undefined ? texts[c.id] : c.text;
      body.appendChild(p);
    } else if (c.kind === 'edit') {
      const input = document.createElement('input');
      input.type = 'text';
      input.maxLength = Number(c.text) || 399;
      input.id = 'dialog-edit-' + c.id;
      input.value = texts[c.id] || '';
      body.appendChild(input);
      inputs.set(c.id, input);
    } else if (c.kind === 'button' || c.kind === 'default') {
      const b = document.createElement('button');
      b.type = 'button';
      b.textContent = c.text;
      b.dataset.id = c.id;
      b.id = 'dialog-button-' + c.id;
      buttons.appendChild(b);
      if (c.kind === 'default') defaultButton = b;
    }
  }
  return new Promise((resolve) => {
    const close = (button) => {
      dialog.onkeydown = null;
      dialog.oncancel = null;
      dialog.close();
      const fields = {};
      for (const [id, input] of inputs) fields[id] = input.value;
      resolve({ button, fields });
    };
    for (const b of buttons.querySelectorAll('button')) b.onclick = () => close(Number(b.dataset.id));
    dialog.onkeydown = (e) => {
      if (e.key === 'Enter' && defaultButton) {
        e.preventDefault();
        close(Number(defaultButton.dataset.id));
      }
    };
    // Escape closes with the Cancel id, as in the window.
    dialog.oncancel = (e) => { e.preventDefault(); close(2); };
    dialog.closeWith = close;
    dialog.showModal();
    const first = inputs.values().next().value;
    (first || defaultButton || dialog).focus();
  });
}

// ---- The engine's requests ----

function drawGraph(m) {
  const canvas = $('graph-canvas');
  canvas.width = m.width;
  canvas.height = m.height;
  const g = canvas.getContext('2d');
  g.putImageData(new ImageData(new Uint8ClampedArray(m.pixels.buffer), m.width, m.height), 0, 0);
  state.graph = { width: m.width, height: m.height, boxes: Array.from(m.boxes) };
}

function answerRequest(m) {
  const finish = (value) => {
    if (state.answering !== request) return;
    state.answering = null;
    state.engine.answer(value);
  };
  const request = { kind: m.kind, finish };
  state.answering = request;
  if (m.kind === 'readvalue') {
    openDialog('READ', { 200: m.prompt }).then(({ button, fields }) =>
      finish(button === 1 ? fields[101] : null));
  } else if (m.kind === 'pause') {
    openDialog('PAUSE').then(({ button }) => finish(button !== 2));
  } else if (m.kind === 'message') {
    openDialog(null, { controls: [{ kind: 'text', id: 1, text: m.text }, { kind: 'default', id: 1, text: 'OK' }] },
               m.caption).then(() => finish(true));
  } else if (m.kind === 'graph') {
    drawGraph(m);
    const overlay = $('graph');
    overlay.hidden = false;
    overlay.focus();
    const dismiss = () => {
      overlay.hidden = true;
      overlay.onclick = overlay.onkeydown = null;
      finish(true);
    };
    request.dismiss = dismiss;
    // A click or a key ends the graph, as in the window; the key is not
    // typed anywhere else.
    overlay.onclick = dismiss;
    overlay.onkeydown = (e) => { e.preventDefault(); dismiss(); };
  }
}

// Ends whatever request is shown, as Stop does: readvalue is cancelled, the
// pause dialog stops, the message and the graph are dismissed.
function endRequest() {
  const request = state.answering;
  if (!request) return;
  if (request.kind === 'graph') request.dismiss();
  else $('dialog').closeWith(2);  // Cancel: readvalue cancelled, pause stopped, message read
}

let audio = null;
function beep() {
  try {
    audio = audio || new AudioContext();
    const o = audio.createOscillator(), g = audio.createGain();
    o.frequency.value = 880;
    g.gain.value = 0.1;
    o.connect(g).connect(audio.destination);
    o.start();
    o.stop(audio.currentTime + 0.15);
  } catch (e) { /* no sound here */ }
}

function engineEvent(m) {
  switch (m.ev) {
    case 'output': takeOutput(m.text, m.reset, m.tail); break;
    case 'ask': answerRequest(m); break;
    case 'beep': beep(); break;
    case 'showOutput': $('output').focus(); break;
    case 'progress': setStatus(`Running: line ${m.line}, ${m.seconds.toFixed(1)} s`); break;
    case 'crash': restartEngine(m.message); break;
  }
}

// ---- Commands ----

function setRunning(running) {
  state.running = running;
  $('run').disabled = running || !state.info;
  $('evaluate').disabled = running || !state.info;
  $('stop').disabled = !running;
  $('new').disabled = $('open').disabled = $('examples').disabled = running;
  document.body.classList.toggle('running', running);
}

// The program text as the engine takes it: the editor's lines, each ended by
// a line feed.
function engineText() {
  return programText() + '\n';
}

let stopTimer = null;
async function run() {
  if (state.running || !state.info) return state.lastRun;
  setRunning(true);
  state.lines = [];
  state.tail = false;
  followEnd = true;
  paintOutput();
  setStatus('Running…');
  state.runStarted = performance.now();
  let result;
  try {
    result = await state.engine.call('run', { name: state.programName, text: engineText() });
  } catch (e) {
    // The engine failed (or was restarted by Stop): a fresh one takes over.
    if (state.engine && state.info) await restartEngine('The run failed and the engine was restarted: ' + e.message);
    setRunning(false);
    return null;
  }
  clearTimeout(stopTimer);
  state.lastEnded = performance.now();
  const seconds = (state.lastEnded - state.runStarted) / 1000;
  showFinalOutput(result.output);
  state.lastRun = Object.assign({ seconds }, result);
  setStatus(`Run ended after ${seconds.toFixed(2)} s` + (result.status && result.errorLine ? `, at line ${result.errorLine}` : ''));
  setRunning(false);
  await refreshFiles();
  return state.lastRun;
}

// Stop: the run ends at its next poll (every 20 ms); a request on screen is
// ended as the window's dialogs would be. An engine that does not answer
// within two seconds is restarted.
function stop() {
  if (!state.running) return;
  state.stopAsked = performance.now();
  state.engine.stop();
  endRequest();
  clearTimeout(stopTimer);
  stopTimer = setTimeout(() => {
    if (state.running) restartEngine('The program did not stop; the engine was restarted and its variables are lost.');
  }, 2000);
}

async function evaluate() {
  if (state.running || !state.info) return null;
  const { button, fields } = await openDialog('EXPR');
  if (button !== 1 || !fields[101]) return null;
  setRunning(true);
  let result = null;
  try {
    result = await state.engine.call('evaluate', { expression: fields[101] });
    showFinalOutput(result.output);
  } finally {
    setRunning(false);
  }
  return result;
}

function download(name, bytes, type = 'application/octet-stream') {
  const url = URL.createObjectURL(new Blob([bytes], { type }));
  const a = document.createElement('a');
  a.href = url;
  a.download = name;
  document.body.appendChild(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 1000);
}

// Opens a program file's bytes: it is put into the program's folder and read
// by the engine's own loader, and the editor shows the lines it found.
async function openProgram(name, bytes) {
  if (state.running) return false;
  await putFiles([{ name, bytes }]);
  const read = await state.engine.call('readProgram', { name });
  if (!read.ok) {
    setStatus(`Cannot read ${name}: ${read.text}`, true);
    return false;
  }
  const lines = read.text.split('\n');
  lines.pop();   // the text ends with a line feed
  lines.pop();   // and the buffer with its empty current line
  setProgram(lines.join('\n'), name);
  setStatus(`Opened ${name}`);
  return true;
}

async function openExample(name) {
  const text = await state.engine.call('example', { name });
  $('examples').value = name;
  return openProgram(name, bytesOf(text));
}

function saveProgram() {
  // Files on disk have CR LF line ends, as the window writes them.
  const text = programText().split('\n').join('\r\n') + '\r\n';
  download(state.programName, bytesOf(text), 'text/plain');
}

function saveOutput() {
  const text = state.lines.map((l) => l + '\r\n').join('');
  download(state.programName.replace(/\.qvi$/i, '') + '.qvo', bytesOf(text), 'text/plain');
}

// ---- Files of the program's folder ----
//
// The engine's working folder in the worker's memory: the statements open
// files by name there, whatever their kind (worksheets for readlotus and
// writelotus, program texts, and any file statement to come, such as comma
// separated values), so a new statement needs nothing on this side.

async function putFiles(files) {
  for (const f of files) state.files = await state.engine.call('putFile', { name: f.name, bytes: f.bytes });
  paintFiles();
}

async function refreshFiles() {
  if (!state.engine) return;
  state.files = await state.engine.call('listFiles');
  paintFiles();
}

function paintFiles() {
  const list = $('files');
  list.textContent = '';
  for (const f of state.files.sort((a, b) => a.name.localeCompare(b.name))) {
    const li = document.createElement('li');
    const a = document.createElement('a');
    a.href = '#';
    a.textContent = f.name;
    a.title = `Download ${f.name} (${f.size} bytes)`;
    a.onclick = async (e) => {
      e.preventDefault();
      download(f.name, await state.engine.call('getFile', { name: f.name }));
    };
    const del = document.createElement('button');
    del.textContent = '×';
    del.title = `Delete ${f.name}`;
    del.onclick = async () => {
      state.files = await state.engine.call('deleteFile', { name: f.name });
      paintFiles();
    };
    li.append(a, del);
    list.appendChild(li);
  }
}

async function readChosenFiles(input) {
  const files = [];
  for (const file of input.files) files.push({ name: file.name, bytes: new Uint8Array(await file.arrayBuffer()) });
  input.value = '';
  return files;
}

// ---- Help ----

function showHelpText(text) {
  const nl = text.indexOf('\n');
  const page = text.slice(nl + 1);
  $('help-pane').hidden = false;
  const help = $('help');
  help.textContent = page;
  help.scrollTop = 0;
}

async function keywordHelp() {
  if (!state.info) return;
  const line = editor.state.doc.lineAt(editor.state.selection.main.head).text;
  showHelpText(await state.engine.call('keywordHelp', { line }));
}

async function helpContents() {
  if (!state.info) return;
  const text = await state.engine.call('helpContents');
  $('help-pane').hidden = false;
  const help = $('help');
  help.textContent = '';
  for (const line of text.split('\n').filter((l) => l)) {
    if (line[0] === '=') {
      const h = document.createElement('strong');
      h.textContent = '\n' + line.slice(1) + '\n';
      help.appendChild(h);
      continue;
    }
    const [name, title] = line.split('\t');
    const a = document.createElement('a');
    a.textContent = '  ' + title + '\n';
    a.onclick = async () => showHelpText(await state.engine.call('helpTopic', { name }));
    help.appendChild(a);
  }
}

// ---- Start ----

async function startEngine() {
  state.engine = new Engine(engineEvent);
  state.info = await state.engine.start();
  return state.info;
}

async function restartEngine(why) {
  if (state.engine) state.engine.terminate();
  endRequest();
  $('graph').hidden = true;
  clearTimeout(stopTimer);
  state.info = null;
  setRunning(true);
  try {
    await startEngine();
    setRunning(false);
    setStatus(why, true);
  } catch (e) {
    setStatus('The engine cannot start: ' + e.message, true);
  }
}

function makeEditor(statements) {
  editor = new EditorView({
    parent: $('editor'),
    state: EditorState.create({
      doc: '',
      extensions: [
        lineNumbers(), history(), drawSelection(), highlightActiveLine(),
        editorLanguage.of(statements ? quorvaLanguage(statements) : []),
        syntaxHighlighting(quorvaHighlight),
        keymap.of([...defaultKeymap, ...historyKeymap, ...searchKeymap]),
      ],
    }),
  });
}

function keys(e) {
  if (e.key === 'F1') {
    e.preventDefault();
    if (e.ctrlKey || !state.running) keywordHelp();
  } else if (e.altKey && (e.key === 'r' || e.key === 'R')) {
    e.preventDefault();
    run();
  } else if (e.ctrlKey && e.key === 'F7') {
    e.preventDefault();
    evaluate();
  } else if (e.key === 'Escape' && state.running && !state.answering) {
    e.preventDefault();
    stop();
  }
}

async function main() {
  const loadStarted = performance.now();
  makeEditor(null);
  document.addEventListener('keydown', keys);
  $('output').addEventListener('scroll', () => {
    const pane = $('output');
    followEnd = pane.scrollTop + pane.clientHeight >= pane.scrollHeight - LINE_HEIGHT;
    paintOutput();
  });
  $('run').onclick = () => run();
  $('stop').onclick = () => stop();
  $('evaluate').onclick = () => evaluate();
  $('keyword-help').onclick = () => keywordHelp();
  $('help-link').onclick = (e) => { e.preventDefault(); helpContents(); };
  $('help-contents').onclick = () => helpContents();
  $('help-close').onclick = () => { $('help-pane').hidden = true; };
  $('new').onclick = () => setProgram('start\n\nstop', 'untitled.qvi');
  $('open').onclick = () => $('open-file').click();
  $('open-file').onchange = async () => {
    const [f] = await readChosenFiles($('open-file'));
    if (f) openProgram(f.name, f.bytes);
  };
  $('save').onclick = () => saveProgram();
  $('save-output').onclick = () => saveOutput();
  $('upload').onclick = () => $('upload-files').click();
  $('upload-files').onchange = async () => putFiles(await readChosenFiles($('upload-files')));
  $('examples').onchange = async () => {
    const name = $('examples').value;
    if (name) await openExample(name);
  };
  try {
    const info = await startEngine();
    editor.dispatch({ effects: editorLanguage.reconfigure(quorvaLanguage(info.statements)) });
    for (const name of info.examples) {
      const o = document.createElement('option');
      o.value = name;
      o.textContent = name.replace(/\.qvi$/, '');
      $('examples').appendChild(o);
    }
    if (info.examples.includes('tour.qvi')) await openExample('tour.qvi');
    else setProgram('start\n\nstop', 'untitled.qvi');
    setRunning(false);
    state.loadSeconds = (performance.now() - loadStarted) / 1000;
    setStatus('Ready');
  } catch (e) {
    setStatus('The engine cannot start here: ' + e.message, true);
    throw e;
  }
}

const ready = main();

// What the page offers a script driving it (the browser test): the same
// commands as the buttons, and what the page shows.
window.quorvaPage = {
  ready,
  run,
  stop,
  evaluate,
  openProgram: (name, bytes) => openProgram(name, Uint8Array.from(bytes)),
  openExample,
  putFiles: (files) => putFiles(files.map((f) => ({ name: f.name, bytes: Uint8Array.from(f.bytes) }))),
  clearFiles: async () => { state.files = await state.engine.call('clearFiles'); paintFiles(); },
  fileBytes: async (name) => Array.from(await state.engine.call('getFile', { name })),
  reset: () => state.engine.call('reset'),
  outputBytes: () => Array.from(bytesOf(state.lines.map((l) => l + '\n').join(''))),
  setProgram: (text, name) => setProgram(text, name),
  programText,
  request: () => (state.answering ? state.answering.kind : null),
  graph: () => state.graph,
  state: () => ({ running: state.running, loadSeconds: state.loadSeconds, lastRun: state.lastRun,
                  stopAsked: state.stopAsked, lastEnded: state.lastEnded }),
  textOf,
};
