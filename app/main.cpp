// Entry point: the command line chooses batch mode (--run) or the window.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "platform/headless/batch_run.h"
#include "platform/window_module.h"

namespace {

// Turns the command line into either a batch run or a window session, and its result becomes the
// exit status. One pass over the arguments fills both option sets, because --run may come after
// options that belong to the other mode; which of them are allowed together is decided only after
// the loop. Batch mode needs neither a display nor, until a graph asks for a picture, the window
// module. Wrong arguments, a missing display and a module that fails to load all end with status 2
// and a message on standard error.
const char kUsage[] =
    "Usage: quorva [--no-welcome] [PROGRAM.qvi]\n"
    "       quorva --run PROGRAM.qvi|- [--input FILE] [--output FILE.qvo] [--graphs DIR]\n"
    "                    [--graph-format png|svg|pdf] [--progress]\n"
    "       quorva --help | --version\n"
    "\n"
    "Quorva is a mathematical workbench: programs in its line-oriented language\n"
    "compute with reals, vectors, matrices and polynomials.\n"
    "\n"
    "Without --run the workbench window opens, with PROGRAM.qvi loaded when given.\n"
    "  --no-welcome        open the window at once, without the welcome window\n"
    "                      and its 6 seconds\n"
    "While a program runs in the window, Escape stops it.\n"
    "\n"
    "  --run PROGRAM.qvi   run the program in batch mode and write each output line\n"
    "                      to standard output as soon as it is final; readvalue\n"
    "                      answers come from standard input, prompts and messages\n"
    "                      go to standard error, and an error report is also named\n"
    "                      there as FILE:LINE:COLUMN: error N: MESSAGE\n"
    "  --run -             read the program from standard input\n"
    "  --input FILE        take the readvalue answers from FILE, one line each\n"
    "  --output FILE.qvo   also save the output as an output file (CR LF line ends)\n"
    "  --graphs DIR        write each graph drawn as DIR/graph-N.png\n"
    "  --graph-format png|svg|pdf\n"
    "                      write the graphs as PNG pictures (the default), or as\n"
    "                      SVG or PDF drawings of the same 640 x 480 geometry with\n"
    "                      the text as text (DIR/graph-N.svg, DIR/graph-N.pdf)\n"
    "  --progress          show the line and the steps of a long run on standard\n"
    "                      error, when it is a terminal\n"
    "  -h, --help          show this text\n"
    "  --version           show the version\n"
    "\n"
    "Ctrl+C (SIGINT) or SIGTERM stops a batch run as Escape does in the window; a\n"
    "second one ends it at once. A first line beginning with #! is a comment, so\n"
    "a program file can be an executable script (#!/usr/bin/env -S quorva --run).\n"
    "\n"
    "Exit status of --run: 0 when the program completed without error, 1 for any\n"
    "other report, 2 for wrong arguments or a program file that cannot be read,\n"
    "3 when the program completed but a file it was to write (a graph picture,\n"
    "the --output file) could not be written, 130 after SIGINT and 143 after\n"
    "SIGTERM.\n"
    "The window needs a display; without one, quorva says so and exits with 2.\n";

// True when a display (X11 or Wayland) or an explicit Qt platform is set.
bool displayAvailable() {
  // One variable is enough, and one that is set but empty counts as unset: DISPLAY="" alone gives
  // false.
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    const char* v = std::getenv(name);
    if (v && *v) return true;
  }
  return false;
}

// Batch graphs are drawn on the window module's pictures; without the module
// the run goes on and its graphs are drawn on nothing.
std::unique_ptr<GraphPicture> makeModulePicture(int width, int height) {
  std::string why;
  const WindowModule* module = LoadWindowModule(why);
  if (!module) {
    // Static, so a program that draws many graphs reports the missing module once and not for each
    // picture.
    static bool told = false;
    if (!told) std::fprintf(stderr, "quorva: graphs cannot be drawn: %s\n", why.c_str());
    told = true;
    return nullptr;
  }
  return module->makePicture(width, height);
}

// Returns the exit status so that callers can write return usageError(...). The text goes to
// standard error, as standard output may be carrying a program's results.
int usageError(const char* reason) {
  std::fprintf(stderr, "quorva: %s\n", reason);
  std::fprintf(stderr, "Try 'quorva --help'.\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  BatchOptions options;
  WindowOptions window;
  bool run = false;
  bool graphFormatGiven = false;
  // Kept as text so that the message can name the offending argument: "a.qvi --run b.qvi" is
  // refused with "unknown argument: a.qvi".
  std::string windowArgument;  // the first window option, which batch mode does not know
  for (int i = 1; i < argc; i++) {
    std::string arg = argv[i];
    // Takes the next argument as the option's value and moves i past it, so the loop does not read
    // it again as an option. It is taken whatever it looks like, which lets "--run -" through;
    // false means the command line ended.
    auto value = [&](std::string& into) {
      if (i + 1 >= argc) return false;
      into = argv[++i];
      return true;
    };
    // Acts at once: later arguments are not looked at, while a wrong one before it has already
    // ended the program.
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (arg == "--version") {
      std::printf("quorva %s\n", QUORVA_VERSION);
      return 0;
    } else if (arg == "--run") {
      if (!value(options.program)) return usageError("--run needs a program file");
      run = true;
    } else if (arg == "--input") {
      if (!value(options.inputFile)) return usageError("--input needs a file name");
    } else if (arg == "--progress") {
      options.progress = true;
    } else if (arg == "--output") {
      if (!value(options.outputFile)) return usageError("--output needs a file name");
    } else if (arg == "--graphs") {
      if (!value(options.graphDir)) return usageError("--graphs needs a directory");
    } else if (arg == "--graph-format") {
      std::string name;
      // The name is looked up only when a value was there; a missing and an unknown format share
      // one message.
      if (!value(name) || !GraphFormatFromName(name, options.graphFormat))
        return usageError("--graph-format needs png, svg or pdf");
      // The format has a default, so its value alone cannot show whether the option was given; the
      // check after the loop needs to know.
      graphFormatGiven = true;
    } else if (arg == "--no-welcome") {
      window.welcome = false;
      if (windowArgument.empty()) windowArgument = arg;
    } else if (!arg.empty() && arg[0] != '-' && window.file.empty()) {
      window.file = arg;
      if (windowArgument.empty()) windowArgument = arg;
    } else {
      return usageError(("unknown argument: " + arg).c_str());
    }
  }
  if (run) {
    // Window options are refused in batch mode, not ignored, wherever they stood relative to
    // --run.
    if (!windowArgument.empty()) return usageError(("unknown argument: " + windowArgument).c_str());
    // Handed over as a function, so the module is loaded only if the run asks for a picture.
    options.makePicture = makeModulePicture;
    return RunBatch(options, stdin, stdout, stderr);
  }
  // The reverse check: without --run these would have no effect, so the user is told before a
  // window opens.
  if (!options.outputFile.empty() || !options.graphDir.empty() || !options.inputFile.empty() ||
      options.progress || graphFormatGiven)
    return usageError("--input, --output, --graphs, --graph-format and --progress need --run");
  // Comes after the batch branch, so --run works without a display, and before the module is
  // loaded for the window.
  if (!displayAvailable()) {
    std::fprintf(stderr,
                 "quorva: no display is available for the window; use --run PROGRAM.qvi to run "
                 "a program in batch mode.\n");
    return 2;
  }
  std::string why;
  const WindowModule* module = LoadWindowModule(why);
  if (!module) {
    std::fprintf(stderr, "quorva: the window cannot be opened: %s\n", why.c_str());
    return 2;
  }
  return module->runWindow(argc, argv, window);
}
