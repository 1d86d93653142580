// The engine's imports from the page's worker (platform/web/web_imports.h).
// Each one hands its arguments to Module.quorvaHost, which the worker sets
// before the engine runs; the waiting ones return a promise, on which the
// worker's WebAssembly suspension holds the run.
mergeInto(LibraryManager.library, {
  web_read_value: function (prompt, length) {
    return Module.quorvaHost.readValue(HEAPU8.slice(prompt, prompt + length));
  },
  web_pause: function () {
    return Module.quorvaHost.pause();
  },
  web_message: function (caption, captionLength, text, textLength, icon) {
    return Module.quorvaHost.message(HEAPU8.slice(caption, caption + captionLength),
                                     HEAPU8.slice(text, text + textLength), icon);
  },
  web_beep: function () {
    Module.quorvaHost.beep();
  },
  web_show_output: function () {
    Module.quorvaHost.showOutput();
  },
  web_output: function (lines, length, reset, tailFollows) {
    Module.quorvaHost.output(HEAPU8.slice(lines, lines + length), reset !== 0, tailFollows !== 0);
  },
  web_poll: function (line, seconds) {
    return Module.quorvaHost.poll(line >>> 0, seconds);
  },
  web_graph: function (pixels, width, height, boxes, boxCount) {
    return Module.quorvaHost.graph(HEAPU8.slice(pixels, pixels + width * height * 4), width, height,
                                   HEAP32.slice(boxes >> 2, (boxes >> 2) + boxCount * 4));
  },
  web_glyph: function (character, width, height, margin, cellHeight, coverage) {
    HEAPU8.set(Module.quorvaHost.glyph(character, width, height, margin, cellHeight), coverage);
  },
  web_finished: function (output, length, status, errorLine) {
    Module.quorvaHost.finished(HEAPU8.slice(output, output + length), status, errorLine >>> 0);
  },
});
