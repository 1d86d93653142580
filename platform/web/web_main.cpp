// What the page's worker calls: the engine's start state, loading and running
// a program, the Evaluate command, the help topics and the bundled examples.
// Every text goes in as bytes with a length; texts coming back are left in
// one result buffer (quorva_result, quorva_result_size) until the next call.
#include <emscripten/emscripten.h>
#include <sys/stat.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#include "app/frame.h"
#include "app/key_help.h"
#include "app/resource_tables.h"
#include "engine/dispatch.h"
#include "engine/errors.h"
#include "engine/statements.h"
#include "assistant/help_topics.h"
#include "engine/input_files.h"
#include "engine/run_state.h"
#include "engine/runner.h"
#include "engine/runner_internal.h"
#include "engine/text_buffer.h"
#include "platform/web/web_frame.h"
#include "platform/web/web_host.h"
#include "platform/web/web_imports.h"

extern const char kHelpBundle[];
extern const std::size_t kHelpBundle_size;

namespace {

WebFrame frame;
std::string result;

std::string text(const char* data, std::size_t length) { return std::string(data, length); }

std::string bufferText(const WStatus& buffer) {
  std::string all;
  for (const TextStruct* line = buffer.firstline; line; line = line->nextline) {
    all.append(line->text);
    all.push_back('\n');
  }
  return all;
}

// The output buffer as the batch mode writes it, and the outcome as its exit status.
void finish() {
  TheWebHost().flushOutput();
  const std::string out = bufferText(OutStatus);
  web_finished(out.data(), out.size(), errnum == kErrNormalEnd ? 0 : 1, errline);
}

// The files of the help bundle (cmake/embed_bundle.cmake): 0x1e, the path, a
// line feed and the bytes, for each file.
template <typename Visit>
void forEachBundled(Visit visit) {
  std::string_view all(kHelpBundle, kHelpBundle_size);
  while (!all.empty() && all[0] == '\x1e') {
    all.remove_prefix(1);
    const std::size_t nameEnd = all.find('\n');
    if (nameEnd == std::string_view::npos) return;
    const std::string_view name = all.substr(0, nameEnd);
    all.remove_prefix(nameEnd + 1);
    const std::size_t end = all.find('\x1e');
    visit(name, all.substr(0, end));
    all = end == std::string_view::npos ? std::string_view() : all.substr(end);
  }
}

constexpr std::string_view kExampleFolder = "examples/";

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* quorva_result() { return result.data(); }
EMSCRIPTEN_KEEPALIVE std::size_t quorva_result_size() { return result.size(); }

// The engine as the window starts it, with the page's host and window.
// Files are made as under a usual login (umask 022): emscripten starts with
// 0777, under which a file the program writes could not be read again.
EMSCRIPTEN_KEEPALIVE void quorva_reset() {
  ::umask(022);
  SetHost(&TheWebHost());
  MainWindow = &frame;
  ResetEngineState();
  TheWebHost().forgetOutput();
}

// Reads a program file as batch mode and the window's Load do; the result is
// its lines (each ended by a line feed), or why it cannot be read.
EMSCRIPTEN_KEEPALIVE int quorva_read_program(const char* path, std::size_t length) {
  ProgramFile program;
  std::string reason;
  if (!ReadProgramFile(text(path, length), program, reason)) {
    result = reason;
    return 0;
  }
  WStatus lines;
  LoadLines(lines, program.contents);
  result = bufferText(lines);
  for (TextStruct* line = lines.firstline; line;) {
    TextStruct* next = line->nextline;
    delete line;
    line = next;
  }
  return 1;
}

// Runs the program text under the name (its lines ended by line feeds, as
// the editor holds them); the end is reported through web_finished.
EMSCRIPTEN_KEEPALIVE void quorva_run(const char* name, std::size_t nameLength, const char* program,
                                     std::size_t programLength) {
  ProgramFile file;
  file.contents = text(program, programLength);
  UseInput(text(name, nameLength), file);
  TheWebHost().forgetOutput();
  RunGo();
  finish();
}

// The window's Evaluate command with the expression entered.
EMSCRIPTEN_KEEPALIVE void quorva_evaluate(const char* expression, std::size_t length) {
  frame.setDialogText(text(expression, length));
  QVA_OnCommand(kCmdEvaluate);
  finish();
}

// The answer to the readvalue prompt now waiting.
EMSCRIPTEN_KEEPALIVE void quorva_set_answer(const char* answer, std::size_t length) {
  TheWebHost().setAnswer(text(answer, length));
}

// The keyword help of a program line: the topic's name, a line feed and the
// page text.
EMSCRIPTEN_KEEPALIVE void quorva_keyword_help(const char* line, std::size_t length) {
  const HelpTopic& topic = HelpTopicForKeyword(KeywordOf(text(line, length)));
  result = topic.name + "\n" + HelpPageText(topic);
}

// One topic by name (empty when there is none), in the same form.
EMSCRIPTEN_KEEPALIVE void quorva_help_topic(const char* name, std::size_t length) {
  const HelpTopic* topic = FindHelpTopic(text(name, length));
  result = topic ? topic->name + "\n" + HelpPageText(*topic) : std::string();
}

// The contents: for each subject a line "=SUBJECT", then a line
// "NAME<tab>TITLE" for each of its topics.
EMSCRIPTEN_KEEPALIVE void quorva_help_contents() {
  result.clear();
  for (const HelpSubject& subject : HelpContents()) {
    result += "=" + subject.name + "\n";
    for (const HelpTopic* topic : subject.topics) result += topic->name + "\t" + topic->title + "\n";
  }
}

// A dialog of the window: its caption on the first line, then one line
// "KIND<tab>ID<tab>TEXT" for each control (KIND: icon, text, edit, button,
// default; TEXT of an edit field: its length).
EMSCRIPTEN_KEEPALIVE void quorva_dialog(const char* name, std::size_t length) {
  const DialogTemplate& dialog = FindDialog(text(name, length));
  result = dialog.caption + "\n";
  for (const DialogControl& c : dialog.controls) {
    const char* kind = "text";
    if (c.kind == DialogControl::Kind::Icon) kind = "icon";
    if (c.kind == DialogControl::Kind::Edit) kind = "edit";
    if (c.kind == DialogControl::Kind::Button) kind = c.isDefault ? "default" : "button";
    result += std::string(kind) + "\t" + std::to_string(c.id) + "\t" +
              (c.kind == DialogControl::Kind::Edit ? std::to_string(c.length) : c.text) + "\n";
  }
}

// The statement table in test order, for the editor's colours: one line
// "TEST<tab>PREFIX<tab>KIND" an entry (TEST: prefix, equal, empty, dispatcher,
// assignment; KIND: comment for the comment statements, else statement);
// then "keyword<tab>KEY<tab>statement" for the keys of the statements' help topics.
EMSCRIPTEN_KEEPALIVE void quorva_statements() {
  result.clear();
  for (int i = 0; i < kStatementCount; i++) {
    const StatementEntry& e = kStatementTable[i];
    const char* test = "prefix";
    if (e.test == StatementTest::Equal) test = "equal";
    if (e.test == StatementTest::Empty) test = "empty";
    if (e.test == StatementTest::Dispatcher) test = "dispatcher";
    if (e.test == StatementTest::Assignment) test = "assignment";
    result += std::string(test) + "\t" + e.prefix + "\t" + (e.handler == DoComment ? "comment" : "statement") + "\n";
  }
  // The statements the matrix and polynomial dispatchers find, by their help topics.
  for (const HelpTopic& topic : HelpTopics()) {
    if (topic.subject == "Functions" || topic.subject == "Menus" || topic.subject == "Contents") continue;
    for (const std::string& key : topic.keys) result += "keyword\t" + key + "\tstatement\n";
    for (const std::string& key : topic.prefixes) result += "keyword\t" + key + "\tstatement\n";
  }
}

// The names of the bundled examples (examples/NAME.qvi), one a line.
EMSCRIPTEN_KEEPALIVE void quorva_examples() {
  result.clear();
  forEachBundled([](std::string_view name, std::string_view) {
    if (name.substr(0, kExampleFolder.size()) == kExampleFolder)
      result += std::string(name.substr(kExampleFolder.size())) + "\n";
  });
}

// One bundled example's bytes, empty when there is none.
EMSCRIPTEN_KEEPALIVE void quorva_example(const char* name, std::size_t length) {
  const std::string wanted = std::string(kExampleFolder) + text(name, length);
  result.clear();
  forEachBundled([&](std::string_view bundled, std::string_view body) {
    if (bundled == wanted) result = body;
  });
}

}  // extern "C"
