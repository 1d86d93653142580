// Times the benchmark workloads in the page against batch mode:
//   node web/test/bench_page.mjs QUORVA SITE_DIR WORKLOAD.qvi...
// Batch mode: the whole process, median of 5 runs. The page: the run from the
// Run command to the output shown, median of 5 runs after a warm-up run, in
// headless Chromium. Also the page's load time from a local server, and
// whether the page's output equals batch mode's.
import puppeteer from 'puppeteer-core';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

const [quorva, siteArg, ...programs] = process.argv.slice(2);
if (!quorva || !siteArg || !programs.length) {
  console.error('usage: bench_page.mjs QUORVA SITE_DIR WORKLOAD.qvi...');
  process.exit(2);
}
const site = path.resolve(siteArg);
const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];

const server = http.createServer((req, res) => {
  const file = path.join(site, path.normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname)));
  fs.readFile(file.endsWith('/') ? file + 'index.html' : file, (err, data) => {
    if (err) { res.writeHead(404); res.end(); return; }
    const type = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css' }[path.extname(file)];
    res.writeHead(200, type ? { 'Content-Type': type } : {});
    res.end(data);
  });
});
await new Promise((r) => server.listen(0, '127.0.0.1', r));
const url = `http://127.0.0.1:${server.address().port}/index.html`;
const args = ['--headless=new', '--disable-gpu'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({ executablePath: process.env.QUORVA_CHROMIUM || '/usr/bin/chromium', args });

const loads = [];
let page = null;
for (let i = 0; i < 5; i++) {
  if (page) await page.close();
  page = await browser.newPage();
  const started = Date.now();
  await page.goto(url);
  await page.evaluate(() => window.quorvaPage.ready);
  loads.push((Date.now() - started) / 1000);
}
console.log(`page load with the engine (local server, ${loads.length} loads): median ${median(loads).toFixed(2)} s, ` +
            `max ${Math.max(...loads).toFixed(2)} s`);
console.log('workload                 batch s    page s   page/batch  same output');
for (const program of programs) {
  const dir = path.dirname(path.resolve(program));
  const native = [];
  let out = null;
  for (let i = 0; i < 5; i++) {
    const started = process.hrtime.bigint();
    const r = spawnSync(path.resolve(quorva), ['--run', path.basename(program)], { cwd: dir, maxBuffer: 1 << 28 });
    native.push(Number(process.hrtime.bigint() - started) / 1e9);
    out = r.stdout;
  }
  await page.evaluate(() => window.quorvaPage.reset());
  await page.evaluate((name, bytes) => window.quorvaPage.openProgram(name, bytes),
                      path.basename(program), Array.from(fs.readFileSync(program)));
  const inPage = [];
  let same = false;
  for (let i = 0; i < 6; i++) {
    await page.evaluate(() => window.quorvaPage.reset());
    const r = await page.evaluate(() => window.quorvaPage.run());
    if (i > 0) inPage.push(r.seconds);
    same = Buffer.from(await page.evaluate(() => window.quorvaPage.outputBytes())).equals(out);
  }
  const b = median(native), w = median(inPage);
  console.log(`${path.basename(program).padEnd(22)} ${b.toFixed(3).padStart(8)} ${w.toFixed(3).padStart(9)} ` +
              `${(w / b).toFixed(2).padStart(10)}   ${same ? 'yes' : 'no'}`);
}
await browser.close();
server.close();
