// The page in headless Chromium against batch mode:
//   node web/test/browser_test.mjs QUORVA SOURCE_DIR SITE_DIR [SCREENSHOT_DIR]
// Every program of examples/ and of tests/golden/*/ runs in the page, opened
// through the page's Open command in a folder holding its folder's files,
// its readvalue prompts answered in the page's dialog from NAME.in (then
// empty answers, as batch mode reads an ended input), its pauses and
// messages acknowledged and its graphs dismissed; the output must be the
// bytes `QUORVA --run` prints for it, and each file the run writes the bytes
// batch mode writes. Then: a graphxy and a graph3d picture against batch
// mode's PNG files (frame, grid and curve pixels within a pixel), Stop on a
// runaway loop, a readvalue answer typed into the dialog, the Evaluate
// command, keyword help, the examples menu and the page from file://.
// QUORVA_WEB_FILTER=TEXT runs only the programs whose path holds TEXT;
// QUORVA_WEB_EXTRAS=0 leaves out the checks after the programs.
import puppeteer from 'puppeteer-core';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';

const [quorva, sourceArg, siteArg, shotsArg] = process.argv.slice(2);
if (!quorva || !sourceArg || !siteArg) {
  console.error('usage: browser_test.mjs QUORVA SOURCE_DIR SITE_DIR [SCREENSHOT_DIR]');
  process.exit(2);
}
const source = path.resolve(sourceArg);
const site = path.resolve(siteArg);
const shots = shotsArg ? path.resolve(shotsArg) : null;
if (shots) fs.mkdirSync(shots, { recursive: true });
const chromium = process.env.QUORVA_CHROMIUM || '/usr/bin/chromium';
const filter = process.env.QUORVA_WEB_FILTER || '';

let passed = 0, failed = 0;
function check(name, ok, detail = '') {
  if (ok) passed++;
  else {
    failed++;
    console.log(`FAIL ${name}${detail ? ': ' + detail : ''}`);
  }
}

// ---- Batch mode, as check_golden.sh runs it: in a scratch copy of the folder ----

function runNative(program, input, extraArgs = []) {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'quorva-web-'));
  fs.cpSync(path.dirname(program), work, { recursive: true });
  return new Promise((resolve, reject) => {
    const child = spawn(path.resolve(quorva), ['--run', path.basename(program), ...extraArgs],
                        { cwd: work, stdio: ['pipe', 'pipe', 'pipe'] });
    const out = [];
    child.stdout.on('data', (d) => out.push(d));
    child.stderr.on('data', () => {});
    child.on('error', reject);
    child.on('close', (status) => {
      // The files the run wrote: new ones, and changed ones.
      const written = {};
      for (const name of fs.readdirSync(work)) {
        const p = path.join(work, name);
        if (!fs.statSync(p).isFile()) continue;
        const before = path.join(path.dirname(program), name);
        const bytes = fs.readFileSync(p);
        if (!fs.existsSync(before) || !bytes.equals(fs.readFileSync(before))) written[name] = bytes;
      }
      resolve({ stdout: Buffer.concat(out), status, written, work });
    });
    child.stdin.on('error', () => {});
    child.stdin.end(input || '');
  });
}

async function inBatches(items, size, fn) {
  const results = new Array(items.length);
  let next = 0;
  const workers = Array.from({ length: size }, async () => {
    while (next < items.length) {
      const i = next++;
      results[i] = await fn(items[i]);
    }
  });
  await Promise.all(workers);
  return results;
}

// ---- A static server of the page ----

const types = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.ttf': 'font/ttf' };
const server = http.createServer((req, res) => {
  const url = new URL(req.url, 'http://localhost');
  const file = path.join(site, path.normalize(decodeURIComponent(url.pathname)).replace(/^(\.\.[/\\])+/, ''));
  const target = file.endsWith(path.sep) ? path.join(file, 'index.html') : file;
  fs.readFile(target, (err, data) => {
    if (err) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { 'Content-Type': types[path.extname(target)] || 'application/octet-stream' });
    res.end(data);
  });
});
await new Promise((r) => server.listen(0, '127.0.0.1', r));
const base = `http://127.0.0.1:${server.address().port}/`;

const args = ['--headless=new', '--disable-gpu', '--no-first-run', '--no-default-browser-check',
              '--allow-file-access-from-files'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({ executablePath: chromium, headless: true, args,
                                         defaultViewport: { width: 1400, height: 900 } });

async function openPage(url) {
  const page = await browser.newPage();
  page.on('pageerror', (e) => console.log('page error:', e.message));
  const started = Date.now();
  await page.goto(url);
  await page.evaluate(() => window.quorvaPage.ready);
  return { page, seconds: (Date.now() - started) / 1000 };
}

// In the page: runs the program shown and answers what the run asks through
// the page's own dialogs and graph: readvalue from the answers (then empty),
// pauses continued, messages acknowledged, graphs dismissed by a click.
async function runInPage(page, answers, onGraph) {
  const ran = page.evaluate(() => window.quorvaPage.run());
  let done = false;
  ran.then(() => { done = true; }, () => { done = true; });
  let answer = 0;
  while (!done) {
    const kind = await page.evaluate(() => new Promise((resolve) => {
      const look = () => {
        const k = window.quorvaPage.request();
        if (k || !window.quorvaPage.state().running) resolve(k);
        else setTimeout(look, 2);
      };
      look();
    }));
    if (!kind) break;
    if (kind === 'graph' && onGraph) await onGraph(page);
    await page.evaluate((k, value) => {
      const click = (id) => document.getElementById(id).click();
      if (k === 'readvalue') {
        document.getElementById('dialog-edit-101').value = value;
        click('dialog-button-1');
      } else if (k === 'pause') {
        click('dialog-button-1');
      } else if (k === 'message') {
        click('dialog-button-1');
      } else if (k === 'graph') {
        click('graph');
      }
    }, kind, kind === 'readvalue' ? await page.evaluate((b) => window.quorvaPage.textOf(Uint8Array.from(b)),
                                                        Array.from(answers[answer++] ?? [])) : '');
  }
  return ran;
}

function firstDifference(a, b) {
  const n = Math.min(a.length, b.length);
  let i = 0;
  while (i < n && a[i] === b[i]) i++;
  const line = a.subarray(0, i).toString('latin1').split('\n').length;
  return `first difference at byte ${i} (line ${line}): page ${JSON.stringify(b.subarray(i, i + 60).toString('latin1'))}, ` +
         `batch ${JSON.stringify(a.subarray(i, i + 60).toString('latin1'))}`;
}

// ---- Every program of examples/ and tests/golden/*/ ----

function programs() {
  const list = [];
  const add = (dir, expectedDir) => {
    for (const f of fs.readdirSync(dir).sort()) {
      if (!f.endsWith('.qvi')) continue;
      const program = path.join(dir, f);
      const inFile = path.join(expectedDir, f.replace(/\.qvi$/, '.in'));
      if (filter && !program.includes(filter)) continue;
      list.push({ program, input: fs.existsSync(inFile) ? fs.readFileSync(inFile) : null,
                  label: path.relative(source, program) });
    }
  };
  add(path.join(source, 'examples'), path.join(source, 'tests/examples'));
  const golden = path.join(source, 'tests/golden');
  for (const area of fs.readdirSync(golden).sort()) {
    const dir = path.join(golden, area);
    if (fs.statSync(dir).isDirectory()) add(dir, dir);
  }
  return list;
}

const folderCache = new Map();
function folderFiles(dir) {
  if (!folderCache.has(dir)) {
    folderCache.set(dir, fs.readdirSync(dir).filter((n) => fs.statSync(path.join(dir, n)).isFile())
      .map((name) => ({ name, bytes: Array.from(fs.readFileSync(path.join(dir, name))) })));
  }
  return folderCache.get(dir);
}

async function runAllPrograms(page) {
  const list = programs();
  const natives = await inBatches(list, Math.max(2, Math.min(8, os.cpus().length)),
                                  (p) => runNative(p.program, p.input));
  let lastDir = null;
  for (let i = 0; i < list.length; i++) {
    const p = list[i], native = natives[i];
    const dir = path.dirname(p.program);
    await page.evaluate(() => window.quorvaPage.reset());
    // The folder as batch mode sees it; only changed files are put again.
    if (dir !== lastDir) {
      await page.evaluate(() => window.quorvaPage.clearFiles());
      await page.evaluate((files) => window.quorvaPage.putFiles(files), folderFiles(dir));
      lastDir = dir;
    }
    await page.evaluate((name, bytes) => window.quorvaPage.openProgram(name, bytes),
                        path.basename(p.program), Array.from(fs.readFileSync(p.program)));
    // The answers as batch mode reads them: a line each, without its line end.
    const answers = [];
    if (p.input) {
      let from = 0;
      for (let i = 0; i <= p.input.length; i++) {
        if (i < p.input.length && p.input[i] !== 10) continue;
        if (i === p.input.length && from === i) break;
        let line = p.input.subarray(from, i);
        if (line.length && line[line.length - 1] === 13) line = line.subarray(0, line.length - 1);
        answers.push(line);
        from = i + 1;
      }
    }
    const result = await runInPage(page, answers);
    const got = Buffer.from(await page.evaluate(() => window.quorvaPage.outputBytes()));
    const ok = result && got.equals(native.stdout);
    check(p.label, ok, ok ? '' : result ? firstDifference(native.stdout, got) : 'the run failed');
    check(p.label + ' status', result && result.status === (native.status === 0 ? 0 : 1),
          `page ${result && result.status}, batch ${native.status}`);
    // The files the run wrote, as batch mode wrote them; they are put back
    // afterwards, so the next program sees the folder unchanged.
    const restore = [];
    for (const [name, bytes] of Object.entries(native.written)) {
      let mine = null;
      try { mine = Buffer.from(await page.evaluate((n) => window.quorvaPage.fileBytes(n), name)); } catch (e) { /* missing */ }
      check(`${p.label} writes ${name}`, mine && mine.equals(bytes), mine ? 'different bytes' : 'not written');
      const original = folderFiles(dir).find((f) => f.name === name);
      if (original) restore.push(original);
      else lastDir = null;  // a new file: the folder is laid anew
    }
    if (restore.length) await page.evaluate((files) => window.quorvaPage.putFiles(files), restore);
    fs.rmSync(native.work, { recursive: true, force: true });
  }
  console.log(`${list.length} programs run in the page`);
}

// ---- Graph pictures against batch mode's PNG files ----

// In the page: the PNG's pixels and the graph's, compared outside the text
// boxes. Each line pixel (any colour but white) of either picture must have
// a pixel of the same colour within one pixel in the other.
async function compareGraph(page, pngBase64) {
  return page.evaluate(async (png) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + png;
    await image.decode();
    const c = document.createElement('canvas');
    c.width = image.width;
    c.height = image.height;
    const g = c.getContext('2d');
    g.drawImage(image, 0, 0);
    const ref = g.getImageData(0, 0, c.width, c.height).data;
    const pageCanvas = document.getElementById('graph-canvas');
    const mine = pageCanvas.getContext('2d').getImageData(0, 0, pageCanvas.width, pageCanvas.height).data;
    const { width, height, boxes } = window.quorvaPage.graph();
    if (width !== c.width || height !== c.height) return { error: `size ${width}x${height} against ${c.width}x${c.height}` };
    const text = new Uint8Array(width * height);
    for (let b = 0; b < boxes.length; b += 4) {
      // Glyphs may reach a little past their cells.
      for (let y = Math.max(0, boxes[b + 1] - 3); y < Math.min(height, boxes[b + 3] + 3); y++)
        for (let x = Math.max(0, boxes[b] - 3); x < Math.min(width, boxes[b + 2] + 3); x++) text[y * width + x] = 1;
    }
    const colour = (d, i) => (d[i * 4] << 16) | (d[i * 4 + 1] << 8) | d[i * 4 + 2];
    const near = (d, x, y, rgb) => {
      for (let dy = -1; dy <= 1; dy++)
        for (let dx = -1; dx <= 1; dx++) {
          const xx = x + dx, yy = y + dy;
          if (xx >= 0 && yy >= 0 && xx < width && yy < height && colour(d, yy * width + xx) === rgb) return true;
        }
      return false;
    };
    let lines = 0, missing = 0, extra = 0, different = 0;
    const examples = [];
    // The pixels around (x, y) in both pictures, for the report.
    const around = (x, y) => {
      const rows = [];
      for (let dy = -2; dy <= 2; dy++) {
        const cells = [];
        for (let dx = -2; dx <= 2; dx++) {
          const xx = x + dx, yy = y + dy;
          if (xx < 0 || yy < 0 || xx >= width || yy >= height) { cells.push('------/------'); continue; }
          const i = yy * width + xx;
          cells.push(colour(ref, i).toString(16).padStart(6, '0') + '/' + colour(mine, i).toString(16).padStart(6, '0'));
        }
        rows.push(cells.join(' '));
      }
      return ' [batch/page around it: ' + rows.join(' | ') + ']';
    };
    for (let y = 0; y < height; y++)
      for (let x = 0; x < width; x++) {
        const i = y * width + x;
        if (text[i]) continue;
        const r = colour(ref, i), m = colour(mine, i);
        if (r !== m) different++;
        if (r !== 0xffffff) {
          lines++;
          if (!near(mine, x, y, r)) { missing++; if (examples.length < 5) examples.push(`batch ${r.toString(16)} at ${x},${y}` + (examples.length < 2 ? around(x, y) : '')); }
        }
        if (m !== 0xffffff && !near(ref, x, y, m)) { extra++; if (examples.length < 5) examples.push(`page ${m.toString(16)} at ${x},${y}` + (examples.length < 2 ? around(x, y) : '')); }
      }
    return { lines, missing, extra, different, examples };
  }, pngBase64);
}

async function graphPictures(page) {
  for (const name of ['graphxy', 'graph3d']) {
    const program = path.join(source, 'examples', name + '.qvi');
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'quorva-web-png-'));
    const native = await runNative(program, null, ['--graphs', dir]);
    const pngs = fs.readdirSync(dir).filter((f) => /^graph-\d+\.png$/.test(f)).sort((a, b) =>
      Number(a.match(/\d+/)[0]) - Number(b.match(/\d+/)[0]));
    check(`${name}: batch mode drew graphs`, pngs.length > 0);
    await page.evaluate(() => window.quorvaPage.reset());
    await page.evaluate((bytes) => window.quorvaPage.openProgram('graph.qvi', bytes),
                        Array.from(fs.readFileSync(program)));
    let n = 0;
    await runInPage(page, [], async (p) => {
      const png = pngs[n++];
      if (!png) return check(`${name}: graph ${n} has a PNG`, false);
      const r = await compareGraph(p, fs.readFileSync(path.join(dir, png)).toString('base64'));
      check(`${name}: graph ${n} against ${png}`, !r.error && r.lines > 500 && r.missing === 0 && r.extra === 0,
            r.error || `${r.lines} line pixels, ${r.missing} missing, ${r.extra} extra: ${r.examples.join('; ')}`);
      if (!r.error) console.log(`${name} graph ${n}: ${r.lines} line pixels, ${r.different} pixels outside the texts differ from ${png}`);
      if (shots) await p.screenshot({ path: path.join(shots, `${name}-${n}.png`) });
    });
    check(`${name}: every graph shown`, n === pngs.length, `${n} shown, ${pngs.length} drawn by batch mode`);
    fs.rmSync(dir, { recursive: true, force: true });
    fs.rmSync(native.work, { recursive: true, force: true });
  }
}

// ---- Stop, readvalue typed, Evaluate, keyword help, the examples menu ----

async function interactive(page) {
  await page.evaluate(() => window.quorvaPage.reset());
  // Stop: a loop that never ends, stopped with the Stop button.
  await page.evaluate(() => window.quorvaPage.setProgram('start\nn = 0\nlabel again\nn = n + 1\ngoto again\nstop', 'loop.qvi'));
  const ran = page.evaluate(() => window.quorvaPage.run());
  await page.waitForFunction(() => window.quorvaPage.state().running);
  await new Promise((r) => setTimeout(r, 400));
  const clicked = await page.evaluate(() => { document.getElementById('stop').click(); return performance.now(); });
  const stopped = await ran;
  const took = await page.evaluate((t) => window.quorvaPage.state().lastEnded - t, clicked);
  const ended = Buffer.from(await page.evaluate(() => window.quorvaPage.outputBytes())).toString('latin1');
  console.log(`Stop ended the loop ${took.toFixed(0)} ms after the click`);
  check('Stop ends a runaway loop within 0.5 s', stopped && took < 500, `${took} ms`);
  check('a stopped run reports its stop', stopped && stopped.status === 1 && ended.includes('User terminated program execution.'), ended.slice(-200));

  // Escape at the pause dialog (which, like the window's, keeps the rest of
  // the page out of reach) cancels it: the run stops there.
  await page.evaluate(() => window.quorvaPage.setProgram('start\npause\n?1\nstop', 'pause.qvi'));
  const paused = page.evaluate(() => window.quorvaPage.run());
  await page.waitForFunction(() => window.quorvaPage.request() === 'pause');
  await page.keyboard.press('Escape');
  const afterPause = await paused;
  const pauseOutput = Buffer.from(await page.evaluate(() => window.quorvaPage.outputBytes())).toString('latin1');
  check('Escape at the pause dialog stops the run', afterPause && afterPause.status === 1 &&
        pauseOutput.includes('User terminated program execution.') && !/^ +1$/m.test(pauseOutput), pauseOutput);

  // readvalue: the answer typed into the page's dialog reaches the program.
  await page.evaluate(() => window.quorvaPage.setProgram('start\nreadtext A number, please\nreadvalue x\n?x*2\nstop', 'ask.qvi'));
  const asked = page.evaluate(() => window.quorvaPage.run());
  await page.waitForSelector('#dialog-edit-101', { visible: true });
  const prompt = await page.$eval('#dialog-body', (e) => e.textContent);
  check('readvalue shows its prompt', prompt.includes('A number, please'), prompt);
  await page.type('#dialog-edit-101', '21');
  await page.keyboard.press('Enter');
  await asked;
  const answered = Buffer.from(await page.evaluate(() => window.quorvaPage.outputBytes())).toString('latin1');
  check('readvalue answered in the page reaches the program', /^ +42\n/m.test(answered), answered);

  // Evaluate: the window's command, with the variables of the last run.
  const evaluated = page.evaluate(() => window.quorvaPage.evaluate());
  await page.waitForSelector('#dialog-edit-101', { visible: true });
  await page.type('#dialog-edit-101', 'x+1');
  await page.keyboard.press('Enter');
  await evaluated;
  const afterEvaluate = Buffer.from(await page.evaluate(() => window.quorvaPage.outputBytes())).toString('latin1');
  // As in the window, the lines go before the output's current line, the
  // first after a run.
  check('Evaluate shows the expression and its value', /^Evaluating:\nx\+1\n +22\n +42\n/.test(afterEvaluate),
        JSON.stringify(afterEvaluate.slice(0, 80)));

  // Keyword help: F1 on a line gives its statement's topic.
  await page.evaluate(() => window.quorvaPage.setProgram('matadd A,B,C', 'help.qvi'));
  await page.click('.cm-content');
  await page.keyboard.press('F1');
  await page.waitForFunction(() => !document.getElementById('help-pane').hidden &&
                             document.getElementById('help').textContent.length > 0);
  const help = await page.$eval('#help', (e) => e.textContent);
  check('F1 shows the keyword help of the line', help.startsWith('matadd: add two matrices'), help.slice(0, 80));

  // Text in UTF-8 shows as such, and a byte that is no UTF-8 survives: the
  // output is batch mode's, byte for byte.
  const utf8Dir = fs.mkdtempSync(path.join(os.tmpdir(), 'quorva-web-utf8-'));
  const utf8Program = path.join(utf8Dir, 'greeting.qvi');
  fs.writeFileSync(utf8Program, Buffer.concat([Buffer.from('start\n; Grüße, 3 € \n; a lone byte: '), Buffer.from([0xff]),
                                               Buffer.from('\n?2*3\nstop\n')]));
  const utf8Native = await runNative(utf8Program, null);
  await page.evaluate((bytes) => window.quorvaPage.openProgram('greeting.qvi', bytes), Array.from(fs.readFileSync(utf8Program)));
  const utf8Editor = await page.evaluate(() => window.quorvaPage.programText());
  check('UTF-8 program text shows as its characters', utf8Editor.includes('; Grüße, 3 € '), utf8Editor);
  await runInPage(page, []);
  const utf8Output = Buffer.from(await page.evaluate(() => window.quorvaPage.outputBytes()));
  check('UTF-8 and other bytes print as in batch mode', utf8Output.equals(utf8Native.stdout),
        firstDifference(utf8Native.stdout, utf8Output));
  fs.rmSync(utf8Dir, { recursive: true, force: true });
  fs.rmSync(utf8Native.work, { recursive: true, force: true });

  // The examples menu loads the example as the file holds it.
  await page.select('#examples', 'vectdot.qvi');
  await page.waitForFunction(() => document.getElementById('program-name').textContent.includes('vectdot.qvi'));
  const shown = await page.evaluate(() => window.quorvaPage.programText());
  const file = fs.readFileSync(path.join(source, 'examples/vectdot.qvi'), 'latin1').replace(/\r\n/g, '\n').replace(/\n$/, '');
  check('the examples menu opens the example', shown === file);
  await page.evaluate(() => window.quorvaPage.setProgram('', 'untitled.qvi'));
}

let loadSeconds = [];
try {
  const { page, seconds } = await openPage(base + 'index.html');
  // The page's own load time, measured again on fresh pages.
  loadSeconds.push(seconds);
  for (let i = 0; i < 2; i++) {
    const again = await openPage(base + 'index.html');
    loadSeconds.push(again.seconds);
    await again.page.close();
  }
  console.log(`page load with the engine: ${loadSeconds.map((s) => s.toFixed(2)).join(' s, ')} s`);
  await runAllPrograms(page);
  if (process.env.QUORVA_WEB_EXTRAS !== '0') {
    await graphPictures(page);
    await interactive(page);
    // The page after a run, for a person to look at.
    await page.evaluate(() => window.quorvaPage.openExample('tour.qvi'));
    await runInPage(page, []);
    const tour = Buffer.from(await page.evaluate(() => window.quorvaPage.outputBytes())).toString('latin1');
    check('the tour runs from the examples menu', tour.endsWith('Program completed without error.\n\n'));
    // The screenshot of the page shows the output: text in the output pane.
    const pane = await page.$eval('#output', (e) => { const r = e.getBoundingClientRect(); return { x: r.x, y: r.y, width: r.width, height: r.height }; });
    const shot = await page.screenshot({ clip: pane, encoding: 'base64' });
    const ink = await page.evaluate(async (png) => {
      const image = new Image();
      image.src = 'data:image/png;base64,' + png;
      await image.decode();
      const c = document.createElement('canvas');
      c.width = image.width;
      c.height = image.height;
      const g = c.getContext('2d');
      g.drawImage(image, 0, 0);
      const d = g.getImageData(0, 0, c.width, c.height).data;
      let dark = 0;
      for (let i = 0; i < d.length; i += 4) if (d[i] + d[i + 1] + d[i + 2] < 3 * 100) dark++;
      return dark;
    }, shot);
    check('the screenshot after a run shows the output', ink > 2000, `${ink} dark pixels in the output pane`);
    if (shots) await page.screenshot({ path: path.join(shots, 'page-after-run.png') });
    // The same page from file://.
    const local = await openPage('file://' + path.join(site, 'index.html'));
    const r = await runInPage(local.page, []);
    check('the page works from file://', r && r.status === 0);
    await local.page.close();
  }
} catch (e) {
  console.log('FAIL', e.stack || e);
  failed++;
} finally {
  await browser.close();
  server.close();
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
