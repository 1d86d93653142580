// The program generator: a choice stream read from the fuzzer's bytes drives a
// grammar of the language. The generator keeps a model of the variables it
// has made (name, shape, size) to choose fitting operands; a subroutine may
// change them behind the model's back, which the run then reports as errors.
#include "fuzz/program_generator.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace programfuzz {
namespace {

// ---------------------------------------------------------------------------
// Choices

class Choices {
 public:
  // Keeps the pointer and copies no bytes, so the buffer must outlive the object. Copying a
  // Choices copies its position with it: the copy reads on from there by itself and leaves the
  // other where it was.
  Choices(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

  // A value in [0, n): one byte, two when n is above 256; 0 once the bytes are spent.
  unsigned below(unsigned n) {
    // A choice among one takes no byte, so picking from a single candidate does not shift the
    // choices after it. Zero is also the answer of a spent stream, which makes case 0 of a switch
    // and the first entry of a table the fallback: they should be short and harmless, or an
    // exhausted input would keep producing the rare case.
    if (n <= 1 || m_pos >= m_size) return 0;
    unsigned v = m_data[m_pos++];
    // The high byte comes first: with n = 300 the bytes 1 and 2 give 258. When only one byte is
    // left it is used alone.
    if (n > 256 && m_pos < m_size) v = v << 8 | m_data[m_pos++];
    // The remainder favours low values slightly. For n = 40 the 256 byte values give 0 to 15 seven
    // times and 16 to 39 six times, so a case's number matters little but its count of labels
    // matters much.
    return v % n;
  }
  // True with a chance of 1 in n; false once the bytes are spent.
  bool oneIn(unsigned n) { return more() && below(n) == n - 1; }
  // The main loop stops on this. oneIn hits on the remainder n - 1 and not on 0, so zero bytes
  // take the common branch just as a spent stream does.
  bool more() const { return m_pos < m_size; }

  // The table's length is taken from its type, so entries can be added without touching the
  // callers. Listing an entry twice doubles its weight. Any change of length remaps the bytes of
  // existing inputs to other programs.
  template <class T, std::size_t N>
  const T& from(const T (&table)[N]) {
    return table[below(static_cast<unsigned>(N))];
  }

 private:
  // Borrowed from the caller of GenerateProgram, not owned.
  const std::uint8_t* m_data;
  std::size_t m_size;
  std::size_t m_pos = 0;
};

// ---------------------------------------------------------------------------
// Words of the language

// Variable names that no function name, keyword or IEvaluate cut begins or
// holds, so they can be read in expressions and begin assignment lines.
const char* const kNames[] = {"x", "y", "v", "m", "q", "a", "b", "w", "z", "k",
                              "n", "u", "d", "a1", "m2", "v3"};
// Not in kNames, so freshName cannot return them. Once forLoop has recorded one it is in the
// model, and pickAny may then offer it like any other variable. fill, interpolation and the
// residuals spell i and j out, so renaming them here is not enough.
const char* const kLoopNames[] = {"i", "j"};
// Kept out of kNames so that a freshly named target does not reset the counter that ends a loop.
// They are recorded in the model, though, so a statement in the loop's body can still pick one.
const char* const kCounters[] = {"c1", "c2", "c3"};
// The index in this table is the subroutine's number in m_subs, in Context::subs and in the result
// of subFor.
const char* const kSubLabels[] = {"f", "g", "s1", "s2"};
// Must equal the number of labels above: it sizes m_subs and bounds the draws that index
// kSubLabels.
constexpr int kSubCount = 4;
// Writes and reads draw from the same table, so a read can meet a file written earlier in the run;
// t1.wk1 stands twice to make that likelier. The names must also be in the list of
// removeScratchFiles in fuzz_programs.cpp, or one run would see the files of another.
const char* const kFiles[] = {"t1.wk1", "t2.wk1", "t1.wk1", "missing.wk1", "fuzz.qvi"};

// The argument count is 1 or 2: function() tests for 2 and writes one argument otherwise.
struct Function {
  const char* name;
  int arguments;
};
// The order matters: function() falls back on entry 18, which is sin, when a drawn name may not be
// used. An entry inserted before it would silently change that fallback, which must be a
// one-argument name without "to" in it.
const Function kFunctions[] = {
    {"abs", 1},    {"pow", 2},      {"fabs", 1},     {"bessj0", 1}, {"bessj1", 1},
    {"bessy0", 1}, {"bessy1", 1},   {"gammln", 1},   {"gammp", 2},  {"gammq", 2},
    {"sqrt", 1},   {"sqr", 1},      {"sec", 1},      {"cosec", 1},  {"cot", 1},
    {"sinh", 1},   {"cosh", 1},     {"tanh", 1},     {"sin", 1},    {"cos", 1},
    {"asinh", 1},  {"acosh", 1},    {"tan", 1},      {"atanh", 1},  {"atan", 1},
    {"asin", 1},   {"acosec", 1},   {"acos", 1},     {"asec", 1},   {"acot", 1},
    {"h", 1},      {"ln", 1},       {"log10", 1},    {"exp", 1},    {"fact", 1},
    {"random", 1}, {"degtorad", 1}, {"radtodeg", 1}, {"cube", 1},   {"ten", 1},
    {"erfc", 1},   {"erf", 1},      {"gamma", 1},    {"ndist", 1},  {"beta", 2},
    {"perm", 2},   {"comb", 2},     {"binom", 2},    {"pdist", 2},  {"int", 1},
    {"log", 1}};

// The first entry, "1", is what number() gives once the bytes are spent, so an exhausted stream
// turns a whole expression into "1".
const char* const kPlainNumbers[] = {"1", "2", "3", "0", "0.5", "4", "7", "10",
                                     "1.5", "0.25", "100", "2.5", "9", "6", "5", "0.1"};
// Values at the edges: NaN, infinities, overflow, underflow, the block limit,
// non-integer sizes and the 16-bit truncations of fact and random.
const char* const kEdgeNumbers[] = {
    "0/0",       "1/0",     "(0-1)/0",   "1e308",         "1e309",         "1e-308",
    "4.9e-324",  "10^400",  "exp(1000)", "sqrt(0-1)",     "ln(0)",         "8191",
    "8192",      "2.9",     "32768",     "65536",         "1e9",           "fact(171)",
    "gamma(0)",  "pi",      "e",         "1e-9",          "(0-1)",         "(0-2.5)",
    "(0-1)*0",   "1e300*1e300", "0*(1/0)", "1.0000000001", "(0-1e308)*10", "1e-320"};
// Sizes and indexes that are no sensible size: the statements must refuse them.
const char* const kEdgeSizes[] = {"0", "(0-1)", "0/0", "1/0", "8191", "8192", "2.9", "1e9",
                                  "(0-1)/0", "1e-9"};

// All are written without spaces between two sums, as in "x<=2".
const char* const kComparisons[] = {"<", ">", "<=", ">=", "==", "!=", "<>", "="};
// The words carry their own spaces. expr and repeatLoop put parentheses round both sides, as in
// "(x) and (y<1)".
const char* const kLogical[] = {" and ", " or ", "&&", "||"};

// The variables that statements read their settings from, with values that
// keep the searches short, and some that are no sensible setting.
const char* const kSettings[] = {"rtol", "itol", "intol", "gtol", "mitol", "etol", "mtol",
                                 "ptol", "cit", "newh", "hinit", "h2init", "sorfact", "ntol"};
// Name and value are drawn independently, so a setting may get a value that makes no sense for it,
// such as cit=1e-3.
const char* const kSettingValues[] = {"1e-3", "1e-6", "0.01", "1e-10", "0", "(0-1)", "0/0",
                                      "1/0", "10", "0.5", "1e-300", "20"};

// ---------------------------------------------------------------------------
// The model of the program's variables

enum class Shape { Real, Vector, Matrix, Poly };

// What the generator believes about one variable. For a Poly, rows is the number of coefficients,
// one more than the degree: rows = 4 is written as ":degree 3". Vectors and polynomials normally
// have cols = 1.
struct Var {
  std::string name;
  Shape shape = Shape::Real;
  int rows = 1, cols = 1;
};

// What one statement's expressions do: the variables the statement holds
// while it evaluates them, the ones they read, and the subroutines they run.
struct Context {
  // Names the statement works on. Duplicates do no harm, as subroutine() removes them from the
  // victims.
  std::vector<std::string> held;
  // Names that occur in the expressions. A subroutine called in the middle of an expression may
  // change one that was read before the call or will be read after it.
  std::set<std::string> read;
  // Numbers into kSubLabels, added by callExpr. finish() hands held and read to these subroutines.
  std::set<int> subs;
  // Empty means no preference. equation() sets it and clears it again, so that the limits and
  // guesses written after the equation do not lean on the variable.
  std::string prefer;    // a variable the expressions should use (the :vary one)
  bool leading = false;  // read by IEvaluate: no "to", "then", "goto" or ";"
  // Counted over all expressions that share the Context, thus over a whole block of parameter
  // lines, against kMaxCallsPerStatement.
  int calls = 0;
};

// Bounds the recursion: factor() gives only a number or a variable from this depth on, and the
// ways back into sum, expr or factor pass a larger depth.
constexpr int kMaxDepth = 4;
constexpr int kMaxCallsPerStatement = 3;
// Checked before a statement is made, not line by line, so a long statement can carry the main
// part past it.
constexpr std::size_t kMaxMainLines = 900;
// Subroutines run many times, once for an evaluation of the expression that calls them, so their
// bodies are kept much shorter than the main part.
constexpr std::size_t kMaxSubLines = 60;

// Writes the program line by line through m_lines while m_vars follows what the lines would
// define. The main part is made first, then the subroutines in rising order, as the earlier text
// decides which subroutines are needed and which variables they attack. A statement method draws
// its operands first, since that may write definitions, then writes its own lines, records the
// results and calls finish().
class Generator {
 public:
  // main: the choices of the main part; subs: those of the subroutines' bodies.
  Generator(Choices& main, Choices& subs, const GeneratorOptions& options)
      : m_c(main), m_subChoices(subs), m_options(options) {}

  // To be called once: the lists are not reset. Without any bytes for the main part it makes the
  // two lines "start" and "stop".
  GeneratedProgram run() {
    GeneratedProgram program;
    m_lines = &m_main;
    prelude();
    int statements = 0;
    // more() ends the loop when the bytes are spent; a byte divisible by 24 ends it earlier, so
    // programs of all lengths occur. The count of 80 also ends it when statement() has no room
    // left: it then returns without drawing anything.
    while (m_c.more() && m_main.size() < kMaxMainLines && statements < 80 &&
           m_c.below(24) != 0) {
      statement(0);
      statements++;
    }
    // Keeps the run from going on into the subroutines that are placed after the main part.
    line("stop");
    // Subroutines: sub i may run subs after it, and rarely itself, so the
    // victims of each are known when its body is made.
    std::vector<std::string> top, after;
    // From here on the draws come from the bytes set aside for the subroutines. The main part
    // still influences the bodies through the model, the used flags and the victims.
    m_c = m_subChoices;
    // The rising order is needed: making body s can mark later subroutines as used and give them
    // victims, which must have happened before their turn comes. With f calling s1, s1 gets its
    // body although the main part does not mention it.
    for (int s = 0; s < kSubCount; s++) {
      if (!m_subs[s].used) continue;
      std::vector<std::string> body;
      // m_lines points at a local of this pass, so nothing may call line() after the loop. The
      // assembly below works on the vectors directly.
      m_lines = &body;
      // Switches three things at once: roomFor uses the smaller limit, record leaves the model
      // alone, and subFor offers only this subroutine and later ones.
      m_inSub = s;
      subroutine(s);
      // Most subroutines stand before start; a label after stop is found as well.
      std::vector<std::string>& where = m_c.oneIn(4) ? after : top;
      where.insert(where.end(), body.begin(), body.end());
    }
    // The text is laid out as the subroutines in top, "start", the main part with its "stop", then
    // the subroutines in after.
    for (const std::string& l : top) program.text += l + "\n";
    program.text += "start\n";
    for (const std::string& l : m_main) program.text += l + "\n";
    for (const std::string& l : after) program.text += l + "\n";
    // The answers stand in the order in which their readvalue lines were made, the main part's
    // before those of the subroutines. Loops, jumps and calls can make the run ask in another
    // order or another number of times.
    program.answers = m_answers;
    return program;
  }

 private:
  // used is set as soon as a call is drawn, and only used subroutines get a body. victims collects
  // the variable names that callers hold or read, with repeats.
  struct Sub {
    bool used = false;
    std::vector<std::string> victims;
  };

  // A copy of the main choices, later replaced by the subroutines' ones. The caller's Choices
  // objects do not move.
  Choices m_c;
  Choices m_subChoices;
  GeneratorOptions m_options;
  std::vector<std::string> m_main;
  // Where line() appends. run() points it at the main part or a body, and ifStatement() at a
  // temporary block, which must put the old target back before it writes its own line.
  std::vector<std::string>* m_lines = nullptr;
  // Holds one entry for a name. The pointers from find, pick and pickAny point into this vector,
  // and a record() of a new name may move its contents: copy the name and sizes before calling
  // need, operand or define.
  std::vector<Var> m_vars;
  Sub m_subs[kSubCount];
  int m_inSub = -1;  // the subroutine whose body is being made, -1 in the main part
  // Not reset between the main part and the subroutines, so l1, l2 and so on are unique in the
  // whole program.
  int m_labels = 0;
  // Chooses the loop variable and tells callStatement which loop variables are live. It is back at
  // 0 when the bodies are made, and these get no loops of their own from forLoop.
  int m_loopDepth = 0;
  std::vector<std::string> m_answers;
  // Makes the first lotus statement a write, so that a later read has a chance to find a file.
  bool m_wroteLotus = false;

  void line(const std::string& text) { m_lines->push_back(text); }
  // With 859 main lines there is room for 40, as 899 is below 900; with 860 there is none. While
  // ifStatement collects a block, only the lines of the block are counted.
  bool roomFor(std::size_t lines) const {
    return m_lines->size() + lines < (m_inSub >= 0 ? kMaxSubLines : kMaxMainLines);
  }

  // -------------------------------------------------------------------------
  // Model

  Var* find(const std::string& name) {
    for (Var& v : m_vars)
      if (v.name == name) return &v;
    return nullptr;
  }
  // Replaces the entry of a known name, as a program variable has one shape at a time. The sizes
  // are those intended: a size line may hold an edge value, and a jump may skip the definition, so
  // the model is a guide and no guarantee.
  void record(const std::string& name, Shape shape, int rows, int cols) {
    // The bodies therefore all draw their operands from the model as the main part left it.
    if (m_inSub >= 0) return;  // what a subroutine does stays out of the model
    Var* v = find(name);
    if (!v) {
      m_vars.push_back(Var{name, shape, rows, cols});
      return;
    }
    v->shape = shape;
    v->rows = rows;
    v->cols = cols;
  }
  // A variable of the shape, or null.
  const Var* pick(Shape shape) {
    // Collects the candidates first and then draws once, so they are equally likely. With a single
    // candidate no byte is used.
    std::vector<const Var*> fit;
    for (const Var& v : m_vars)
      if (v.shape == shape) fit.push_back(&v);
    if (fit.empty()) return nullptr;
    return fit[m_c.below(static_cast<unsigned>(fit.size()))];
  }
  const Var* pickAny() {
    // An empty model is normal at the start and after clear, so callers must handle null.
    if (m_vars.empty()) return nullptr;
    return &m_vars[m_c.below(static_cast<unsigned>(m_vars.size()))];
  }
  // The name need not be unused. When it is in use, the statement redefines it, often with another
  // shape or size, which is a case worth running.
  std::string freshName() { return m_c.from(kNames); }

  int extent() {
    // Small sizes stand twice and 2 comes first: it is the size a spent stream gives.
    static const int kExtents[] = {2, 3, 1, 4, 2, 3, 5, 6, 8, 10, 12, 16, 20, 30};
    return m_c.from(kExtents);
  }
  int smallExtent() {
    // Used where cost grows quickly with size or where a line is written per row or element.
    static const int kExtents[] = {2, 3, 1, 4, 2, 3, 5, 6};
    return m_c.from(kExtents);
  }

  // A name holding a variable of the shape (and size, when given), defined
  // here first when the model has none or now and then anyway.
  std::string need(Shape shape, int rows = 0, int cols = 0) {
    // In four of five cases an existing variable is looked for. A toss for each match favours
    // older variables: the first is taken with a chance of 1 in 2, the second with 1 in 4.
    if (!m_c.oneIn(5)) {
      for (const Var& v : m_vars)
        if (v.shape == shape && (rows == 0 || v.rows == rows) && (cols == 0 || v.cols == cols))
          if (m_c.below(2) == 0) return v.name;
      // When the tosses all failed and no size was asked for, any variable of the shape will do.
      // With a given size the search ends here and a new variable of that size is made.
      if (rows == 0)
        if (const Var* v = pick(shape)) return v->name;
    }
    std::string name = freshName();
    // A size of 0 means free. Scalars get one row, and matrices are square at least one time in
    // three, so that the statements for square matrices find operands.
    if (rows == 0) rows = shape == Shape::Real ? 1 : extent();
    if (cols == 0) cols = shape == Shape::Matrix ? (m_c.below(3) == 0 ? rows : extent()) : 1;
    // Writes its lines at once. need and operand must therefore be called before the line that
    // uses the name is written, or the definition would land among that statement's parameter
    // lines.
    define(name, shape, rows, cols);
    return name;
  }

  // Any name, mostly of the shape: statements are also given the wrong shapes.
  std::string operand(Shape shape, int rows = 0, int cols = 0) {
    // One time in twelve the shape and size asked for are ignored, so callers cannot rely on them.
    // The name may then belong to a matrix where a vector is expected, or to nothing at all.
    if (m_c.oneIn(12)) {
      if (const Var* v = pickAny()) return v->name;
      return freshName();  // a name that may not be a variable
    }
    return need(shape, rows, cols);
  }

  // -------------------------------------------------------------------------
  // Expressions

  std::string number() {
    // Edge values are kept to one in six, as a NaN or an infinity soon swallows the rest of an
    // expression.
    if (m_c.oneIn(6)) return m_c.from(kEdgeNumbers);
    return m_c.from(kPlainNumbers);
  }

  // A subroutine that call( may run from here: any in the main part; in the
  // body of sub s the ones after it, and now and then s itself.
  int subFor() {
    // For body 1 (g) this gives g itself one time in eight and otherwise 2 or 3. The last
    // subroutine has none after it and gets -1, which callers must check. Apart from a subroutine
    // that calls itself, calls go only to higher numbers and so cannot form a circle.
    if (m_inSub < 0) return static_cast<int>(m_c.below(kSubCount));
    if (m_c.oneIn(8)) return m_inSub;
    if (m_inSub + 1 >= kSubCount) return -1;
    return m_inSub + 1 + static_cast<int>(m_c.below(kSubCount - m_inSub - 1));
  }

  // value is the text to pass as the second argument; empty lets this method choose one. A size
  // meant to be 5 becomes "call(f, 5)", so the surrounding statement still looks sensible while
  // the subroutine gets its chance to run.
  std::string callExpr(Context& x, int depth, const std::string& value = "") {
    int s = subFor();
    // Falls back to the plain value before anything is marked, so a refused call does not cause a
    // subroutine body to be made.
    if (s < 0 || x.calls >= kMaxCallsPerStatement) return value.empty() ? number() : value;
    x.calls++;
    x.subs.insert(s);
    // Makes run() write a body for the label. Without it the call would name a label that does not
    // exist.
    m_subs[s].used = true;
    std::string v = value;
    if (v.empty()) {
      // Mostly a value the subroutine may have changed: an element of a held variable.
      if (!x.held.empty() && m_c.below(2) == 0) {
        // An index from 1 to 3 is used whatever the variable's shape. With m held this gives for
        // example "call(f, m[2])", and f will have m among its victims.
        const std::string& h = x.held[m_c.below(static_cast<unsigned>(x.held.size()))];
        v = m_c.below(2) == 0 ? h : h + "[" + std::to_string(1 + m_c.below(3)) + "]";
        x.read.insert(h);
      } else {
        // Two levels deeper than the call, so that nested calls stay shallow: from depth 0 or 1 a
        // sum is made, from depth 2 on just a number.
        v = depth + 2 < kMaxDepth ? sum(x, depth + 2) : number();
      }
    }
    return std::string("call(") + kSubLabels[s] + ", " + v + ")";
  }

  std::string variableRead(Context& x) {
    // Taken two times in three when set. It is not added to read here because equation() has done
    // so already.
    if (!x.prefer.empty() && m_c.below(3) != 0) return x.prefer;
    const Var* v = pickAny();
    // Before anything is defined, expressions consist of numbers alone.
    if (!v) return number();
    x.read.insert(v->name);
    return v->name;
  }

  std::string index(Context& x, int depth, int extent) {
    // Mostly in range: an index out of range ends the run.
    switch (m_c.below(32)) {
      // Case 0 is left to the default, so a spent stream gives the valid index 1. Of 32 cases, 25
      // give a plain index in range and 3 more wrap such an index in a call.
      case 1: return m_c.from(kEdgeSizes);
      // The first index past the end according to the model: for a vector of 3 this is 4.
      case 2: return std::to_string(extent + 1);
      case 3: case 4: return depth + 1 < kMaxDepth ? sum(x, depth + 1) : number();
      case 5: case 6: case 7:
        return callExpr(x, depth, std::to_string(1 + m_c.below(static_cast<unsigned>(std::max(extent, 1)))));
      default: return std::to_string(1 + m_c.below(static_cast<unsigned>(std::max(extent, 1))));
    }
  }

  std::string element(Context& x, int depth) {
    const Var* v = pickAny();
    if (!v) return number();
    x.read.insert(v->name);
    std::string name = v->name;
    // The second index is written for variables with several columns, giving "m[1][3]" for a 2 x 3
    // matrix. One time in six a single-column variable gets one as well.
    int rows = v->rows, cols = v->cols;
    std::string text = name + "[" + index(x, depth, rows) + "]";
    if (cols > 1 || m_c.oneIn(6)) text += "[" + index(x, depth, cols) + "]";
    return text;
  }

  std::string function(Context& x, int depth) {
    const Function* f = &m_c.from(kFunctions);
    // degtorad and radtodeg hold "to", where IEvaluate would cut the text.
    if (x.leading && std::string(f->name).find("to") != std::string::npos) f = &kFunctions[18];
    // Two-argument functions are written with a comma between the arguments. The others have
    // parentheses, or one time in eight just a space and a single factor, as in "sqrt 4".
    std::string name = f->name;
    if (f->arguments == 2) {
      // The incomplete gamma functions and pdist take long for large
      // arguments: they get small ones.
      bool gentle = name == "gammp" || name == "gammq" || name == "pdist";
      std::string a = gentle ? std::string(m_c.from(kPlainNumbers)) : sum(x, depth + 1);
      std::string b = gentle ? variableRead(x) : sum(x, depth + 1);
      return name + "(" + a + ", " + b + ")";
    }
    if (m_c.oneIn(8)) return name + " " + factor(x, depth + 1);
    return name + "(" + expr(x, depth + 1) + ")";
  }

  std::string factor(Context& x, int depth) {
    // The leaves of the expression tree. This test must come before the switch, whose cases
    // recurse with a larger depth.
    if (depth >= kMaxDepth) return m_c.below(3) == 0 ? variableRead(x) : number();
    switch (m_c.below(20)) {
      case 0: case 1: case 2: case 3: return number();
      case 4: case 5: case 6: return variableRead(x);
      case 7: case 8: return element(x, depth);
      case 9: case 10: case 11: return function(x, depth);
      case 12: return "(" + expr(x, depth + 1) + ")";
      case 13: case 14: case 15: return callExpr(x, depth);
      case 16: {
        // poly( and dpoly( read a name, not an expression.
        const Var* p = m_c.below(4) ? pick(Shape::Poly) : pickAny();
        // Without a fitting variable a bare name is used, which may be undefined. It is added to
        // read either way, so a subroutine called in the argument may create, change or remove the
        // polynomial being evaluated.
        std::string name = p ? p->name : std::string(m_c.from(kNames));
        x.read.insert(name);
        return std::string(m_c.below(2) ? "dpoly(" : "poly(") + name + ", " + sum(x, depth + 1) + ")";
      }
      default: return m_c.below(2) ? variableRead(x) : number();
    }
  }

  std::string signedFactor(Context& x, int depth) {
    // The sign can also stand in an exponent, since power() uses this method for both sides:
    // "x^-2".
    if (m_c.oneIn(8)) return "-" + factor(x, depth);
    return factor(x, depth);
  }

  std::string power(Context& x, int depth) {
    std::string t = signedFactor(x, depth);
    if (m_c.oneIn(8)) t += "^" + signedFactor(x, depth + 1);
    return t;
  }

  std::string term(Context& x, int depth) {
    std::string t = power(x, depth);
    // A second factor comes one time in three and a third one time in nine, as the loop ends at
    // the first miss. The added factors are made one level deeper and so tend to be simpler than
    // the first.
    for (int k = 0; k < 2 && m_c.oneIn(3); k++) t += (m_c.below(2) ? "*" : "/") + power(x, depth + 1);
    return t;
  }

  std::string sum(Context& x, int depth) {
    std::string t = term(x, depth);
    for (int k = 0; k < 2 && m_c.oneIn(3); k++) t += (m_c.below(2) ? "+" : "-") + term(x, depth + 1);
    return t;
  }

  // A whole expression: comparisons and logical operators at its top only.
  std::string expr(Context& x, int depth = 0) {
    // At the depth limit there are no comparisons or logical operators, which would need further
    // levels.
    if (depth >= kMaxDepth) return sum(x, depth);
    switch (m_c.below(10)) {
      case 8: return sum(x, depth + 1) + m_c.from(kComparisons) + sum(x, depth + 1);
      case 9:
        return "(" + expr(x, depth + 1) + ")" + m_c.from(kLogical) + "(" + expr(x, depth + 1) + ")";
      default: return sum(x, depth);
    }
  }

  // A condition: mostly a comparison.
  std::string condition(Context& x) {
    // Three of four conditions compare two sums. The rest are any expression, so plain numbers,
    // NaN among them, are tested as conditions too.
    if (m_c.oneIn(4)) return expr(x);
    return sum(x, 1) + m_c.from(kComparisons) + sum(x, 1);
  }

  // A value for a value line: mostly a number.
  std::string value(Context& x) {
    // Starts at depth 1, one level below a full expression, since a definition writes many of
    // these.
    if (m_c.below(4) == 0) return expr(x, 1);
    return number();
  }

  // The text of a size or degree meant to be n.
  std::string size(Context& x, int n) {
    // Sizes that are refused end the run: they are rare.
    switch (m_c.below(40)) {
      // Of the 40 cases 33 give n as it is. Four put n through a call, which lets a subroutine
      // change the variable while its size is being read.
      case 1: case 2: case 3: case 4: return callExpr(x, 1, std::to_string(n));
      // Gives "5.9" for n = 5, a size that is not a whole number.
      case 5: return std::to_string(n) + ".9";
      // Gives "(6)/2" for n = 3, a size that has to be computed.
      case 6: return "(" + std::to_string(2 * n) + ")/2";
      case 7: return m_c.from(kEdgeSizes);
      default: return std::to_string(n);
    }
  }

  // After a statement: every subroutine its expressions run gets the
  // variables the statement holds or reads as victims.
  void finish(const Context& x) {
    // Must come after the last expression made with x, or names and calls added later are missed.
    // For "matsmult m,call(f, x)" it adds m, which is held, and x, which is read, to the victims
    // of f. Without calls it does nothing.
    for (int s : x.subs) {
      std::vector<std::string>& v = m_subs[s].victims;
      for (const std::string& h : x.held) v.push_back(h);
      for (const std::string& r : x.read) v.push_back(r);
    }
  }

  // -------------------------------------------------------------------------
  // Definitions

  // A matrix element of a chosen kind of matrix.
  std::string matrixValue(int style, int r, int c, Context& x) {
    // r and c count from 1. Style 2 makes all rows equal, 1;2;3 for three columns. Style 3 gives
    // 1/4 at row 2, column 3. Style 5 has 1e-300 in the corner and r*c elsewhere. Only style 4, on
    // the diagonal and off it, and the default use up choices.
    switch (style) {
      case 1: return r == c ? "1" : "0";                                    // identity
      case 2: return std::to_string(c);                                     // rank one: singular
      case 3: return "1/" + std::to_string(r + c - 1);                      // Hilbert
      case 4: return r == c ? (m_c.below(2) ? "0/0" : "1/0") : value(x);    // NaN or inf inside
      case 5: return r == 1 && c == 1 ? "1e-300" : std::to_string(r * c);  // badly scaled
      default: return value(x);
    }
  }

  // Writes the lines of a definition and then records it. As the record comes last, the
  // expressions inside can still read the name with its earlier shape, so a definition may use the
  // variable it replaces.
  void define(const std::string& name, Shape shape, int rows, int cols) {
    Context x;
    x.held.push_back(name);
    switch (shape) {
      case Shape::Real:
        // A scalar becomes a plain assignment, and only the variables its expression reads are
        // passed on as victims.
        x.held.clear();
        line(name + "=" + expr(x));
        record(name, Shape::Real, 1, 1);
        break;
      case Shape::Vector:
        // Listing takes a line per value, so long vectors go to makevect. The limit matters after
        // bigDefinition: an operand asked to match a vector of 8191 rows would otherwise write
        // 8191 lines.
        if (rows <= 40 && !m_c.oneIn(5)) {
          line("defvect " + name);
          line(":size " + size(x, rows));
          for (int i = 0; i < rows; i++) line(":" + value(x));
        } else {
          line("makevect " + name);
          line(":size " + size(x, rows));
          // A loop over a vector at the block limit would run 8191 assignments, more than the 4000
          // lines that fuzz_programs.cpp allows a run, so longer vectors are left as makevect made
          // them.
          if (rows <= 400 && m_c.below(2)) fill(name, rows, 1, x);
        }
        record(name, Shape::Vector, rows, 1);
        break;
      case Shape::Poly:
        if (rows <= 21 && !m_c.oneIn(5)) {
          line("defpoly " + name);
          // A polynomial of rows coefficients has degree rows - 1: for rows = 4 the line ":degree
          // 3" is followed by four value lines.
          line(":degree " + size(x, rows - 1));
          for (int i = 0; i < rows; i++) line(":" + value(x));
        } else {
          line("makepoly " + name);
          line(":degree " + size(x, rows - 1));
          if (rows <= 400 && m_c.below(2)) fill(name, rows, 1, x);
        }
        record(name, Shape::Poly, rows, 1);
        break;
      case Shape::Matrix:
        if (rows * cols <= 144 && !m_c.oneIn(5)) {
          // Drawn once, so the whole matrix follows one pattern.
          int style = static_cast<int>(m_c.below(6));
          line("defmat " + name);
          line(":rows " + size(x, rows));
          line(":cols " + size(x, cols));
          for (int r = 1; r <= rows; r++) {
            std::string row = ":";
            for (int c = 1; c <= cols; c++) {
              // Set only for the elements, because a row is one line cut at its semicolons, as in
              // ":1;2;3". The size lines above hold one expression and do not need the
              // restriction.
              x.leading = true;
              row += (c > 1 ? ";" : "") + matrixValue(style, r, c, x);
              x.leading = false;
            }
            line(row);
          }
        } else {
          line("makemat " + name);
          line(":rows " + size(x, rows));
          line(":cols " + size(x, cols));
          // Up to 400 elements may be filled by loops. If they are not, a square matrix of any
          // size may be made an identity with a single line.
          if (rows * cols <= 400 && m_c.below(2))
            fill(name, rows, cols, x);
          else if (rows == cols && m_c.below(2))
            line("matidentity " + name);
        }
        record(name, Shape::Matrix, rows, cols);
        break;
    }
    finish(x);
  }

  // Loops that set every element from the indexes (Hilbert-like values, or an expression).
  void fill(const std::string& name, int rows, int cols, Context& x) {
    // For a matrix this gives 1/(i+j-1), so 1/4 at i = 2, j = 3, or a product shifted by a
    // constant. The loops take over i and j, also when the definition stands inside another loop.
    std::string v = m_c.below(2) ? "1/(i+j-1)" : "i*j-" + number();
    if (cols == 1) {
      // Replaces the text above for anything with a single column, a one-column matrix included,
      // where the elements are set with one index.
      v = m_c.below(2) ? "1/i" : "i*i-" + number();
      line("for i=1 to " + std::to_string(rows));
      line(name + "[i]=" + v);
      line("next i");
    } else {
      line("for i=1 to " + std::to_string(rows));
      line("for j=1 to " + std::to_string(cols));
      line(name + "[i][j]=" + v);
      line("next j");
      line("next i");
    }
    (void)x;
  }

  // Sizes at the block limit: 8191 values are allowed, 8192 are not.
  void bigDefinition() {
    std::string name = freshName();
    Context x;
    x.held.push_back(name);
    static const int kBig[][2] = {{8191, 1}, {1, 8191}, {91, 90}, {8192, 1}, {64, 128}, {90, 91}};
    // 91 x 90 and 90 x 91 are 8190 values and just fit, while 64 x 128 makes 8192 and does not. So
    // the limit is tried on the product of rows and columns as well as on one long side.
    const int* s = kBig[m_c.below(6)];
    if (s[1] == 1 && m_c.below(2)) {
      line("makevect " + name);
      line(":size " + std::to_string(s[0]));
      record(name, Shape::Vector, s[0], 1);
    } else {
      line("makemat " + name);
      line(":rows " + std::to_string(s[0]));
      line(":cols " + std::to_string(s[1]));
      // Later statements can pick these variables and work at the limit. The places that write or
      // loop per element check the size first for this reason.
      record(name, Shape::Matrix, s[0], s[1]);
    }
    finish(x);
  }

  void prelude() {
    // Between none and four variables, so that the first statements find operands. With none, they
    // define what they need themselves.
    int n = static_cast<int>(m_c.below(5));
    for (int k = 0; k < n; k++) {
      static const Shape kShapes[] = {Shape::Vector, Shape::Matrix, Shape::Real, Shape::Poly};
      Shape shape = m_c.from(kShapes);
      int rows = shape == Shape::Real ? 1 : extent();
      int cols = shape == Shape::Matrix ? (m_c.below(2) ? rows : extent()) : 1;
      define(freshName(), shape, rows, cols);
    }
  }

  // -------------------------------------------------------------------------
  // Statements

  void statement(int depth) {
    // Returns without a draw when the target is nearly full. The 40 lines are a margin for the
    // common statements and not a bound, as one statement can first define several operands.
    if (!roomFor(40)) return;
    switch (m_c.below(40)) {
      case 0: case 1: assignment(); break;
      case 2: case 3: print(); break;
      case 4: {
        static const Shape kShapes[] = {Shape::Vector, Shape::Matrix, Shape::Real, Shape::Poly};
        Shape shape = m_c.from(kShapes);
        int rows = shape == Shape::Real ? 1 : extent();
        int cols = shape == Shape::Matrix ? (m_c.below(2) ? rows : extent()) : 1;
        // The first pickAny only tests for an empty model but takes a choice all the same, so the
        // variable used comes from the second draw.
        define(m_c.below(2) ? freshName() : (pickAny() ? pickAny()->name : freshName()), shape,
               rows, cols);
        break;
      }
      case 5: bigDefinition(); break;
      case 6: show(); break;
      // Loops and jumps are made at depths 0 and 1 only. Their bodies are one deeper, so nesting
      // ends at depth 2, and a subroutine body, which passes 2, gets neither.
      case 7: case 8: if (depth < 2) forLoop(depth); else assignment(); break;
      case 9: if (depth < 2) repeatLoop(depth); else print(); break;
      case 10: ifStatement(depth); break;
      case 11: if (depth < 2) gotoStatement(depth); else print(); break;
      case 12: callStatement(); break;
      case 13: readValue(); break;
      case 14: case 15: case 16: matStatement(); break;
      case 17: case 18: polyStatement(); break;
      case 19: fitStatement(); break;
      case 20: case 21: rootStatement(); break;
      case 22: derivative(); break;
      case 23: integration(); break;
      case 24: extremum(); break;
      case 25: systemStatement(); break;
      case 26: simplexOrGradient(); break;
      case 27: interpolation(); break;
      case 28: lotus(); break;
      case 29: graphXY(); break;
      case 30: graph3D(); break;
      case 31: interaction(); break;
      case 32: setting(); break;
      case 33: textLine(); break;
      case 34:
        if (m_c.oneIn(3)) {
          line("clear");
          // Matches what the line does to the run's variables. In a subroutine the model stays,
          // since the other bodies are still to be made from it.
          if (m_inSub < 0) m_vars.clear();
        } else {
          print();
        }
        break;
      case 35: vectorStatement(); break;
      case 36: smult(); break;
      case 37: case 38: attackedDefinition(); break;
      // One draw in 40, and of those one in three, as such a line ends the run and whatever
      // follows it is not tested.
      case 39: if (m_c.oneIn(3)) malformed(); else assignment(); break;
      default: assignment(); break;
    }
  }

  // A definition of a variable already in use, whose values call( may change.
  void attackedDefinition() {
    const Var* v = pickAny();
    std::string name = v ? v->name : freshName();
    Context x;
    x.held.push_back(name);
    static const char* const kKinds[] = {"defmat", "defvect", "defpoly", "makevect", "makemat",
                                         "makepoly"};
    std::string kind = m_c.from(kKinds);
    line(kind + " " + name);
    int rows = smallExtent(), cols = smallExtent();
    if (kind == "defmat" || kind == "makemat") {
      line(":rows " + (m_c.below(2) ? callExpr(x, 1, std::to_string(rows)) : std::to_string(rows)));
      line(":cols " + (m_c.below(2) ? callExpr(x, 1, std::to_string(cols)) : std::to_string(cols)));
      if (kind == "defmat")
        for (int r = 0; r < rows; r++) {
          std::string row = ":";
          // On for the whole row, as both calls and values end up between semicolons.
          x.leading = true;
          for (int c = 0; c < cols; c++)
            row += (c ? ";" : "") + (m_c.below(3) == 0 ? callExpr(x, 1) : value(x));
          x.leading = false;
          line(row);
        }
      record(name, Shape::Matrix, rows, cols);
    } else {
      bool poly = kind.find("poly") != std::string::npos;
      // A degree is one less than the number of values, so rows = 1 gives ":degree 0".
      line((poly ? ":degree " : ":size ") +
           (m_c.below(2) ? callExpr(x, 1, std::to_string(poly ? rows - 1 : rows))
                         : std::to_string(poly ? rows - 1 : rows)));
      // The def kinds list their values; for the make kinds the size line is the last one.
      if (kind[0] == 'd')
        for (int r = 0; r < rows; r++) line(":" + (m_c.below(3) == 0 ? callExpr(x, 1) : value(x)));
      record(name, poly ? Shape::Poly : Shape::Vector, rows, 1);
    }
    finish(x);
  }

  void assignment() {
    Context x;
    const Var* v = pickAny();
    std::string target;
    // Half the time a variable that is no scalar gets a single element set. The index expressions
    // are part of the same Context, so a call in an index can change the very variable being
    // assigned.
    if (v && v->shape != Shape::Real && m_c.below(2)) {
      x.held.push_back(v->name);
      target = v->name + "[" + index(x, 1, v->rows) + "]";
      if (v->cols > 1 || m_c.oneIn(4)) target += "[" + index(x, 1, v->cols) + "]";
    } else {
      target = v && m_c.below(2) ? v->name : freshName();
      x.held.push_back(target);
      // A known name keeps its recorded shape. Only a new one is entered, as a scalar.
      if (!find(target)) record(target, Shape::Real, 1, 1);
    }
    static const char* const kAssign[] = {"=", " = ", ":=", "=="};
    line(target + m_c.from(kAssign) + expr(x));
    finish(x);
  }

  void print() {
    Context x;
    // The expressions are separated by semicolons on one line, up to four of them, as in
    // "?x;v[2];1".
    x.leading = true;
    std::string text = "?" + expr(x);
    for (int k = 0; k < 3 && m_c.oneIn(2); k++) text += ";" + expr(x);
    line(text);
    finish(x);
  }

  void show() {
    static const char* const kShow[] = {"showvect ", "showmat ", "showpoly "};
    static const Shape kShapes[] = {Shape::Vector, Shape::Matrix, Shape::Poly};
    unsigned k = m_c.below(3);
    const Var* v = pick(kShapes[k]);
    // Without this a variable from bigDefinition would print thousands of values, which must also
    // be stored and compared when both paths run. The replacement operand has at most 6 rows and
    // columns, unless operand() returns some other variable.
    if (v && v->rows * v->cols > 400) v = nullptr;  // keep the output short
    line(kShow[k] + (v ? v->name : operand(kShapes[k], smallExtent(), smallExtent())));
  }

  void body(int depth) {
    // One to three statements, each a level deeper than the loop itself.
    int n = 1 + static_cast<int>(m_c.below(3));
    for (int k = 0; k < n; k++) statement(depth + 1);
  }

  void forLoop(int depth) {
    // The outer loop uses i and the one inside it j, so nested loops do not share a variable.
    std::string var = kLoopNames[m_loopDepth % 2];
    Context x;
    // Needed for the start value only: a "to" inside it would be taken for the word that separates
    // it from the end value.
    x.leading = true;
    x.held.push_back(var);
    std::string from = m_c.below(4) ? "1" : sum(x, 2);
    x.leading = false;
    int last = 1 + static_cast<int>(m_c.below(4));
    std::string to = m_c.below(4) ? std::to_string(last) : callExpr(x, 1, std::to_string(last));
    if (m_c.oneIn(8)) to = m_c.from(kEdgeSizes);  // 8191 or 1e9 runs into the line budget
    line("for " + var + "=" + from + " to " + to);
    finish(x);
    // Recorded before the body is made, so the body can use it. Entered as a vector of two rows,
    // the loop variable is also offered to vector statements and may be read as i[2], or be
    // resized while the loop runs.
    record(var, Shape::Vector, 2, 1);
    m_loopDepth++;
    body(depth);
    m_loopDepth--;
    line("next " + var);
  }

  void repeatLoop(int depth) {
    std::string counter = kCounters[m_c.below(3)];
    // Set before the repeat line, as inside the loop it would start again in each pass.
    line(counter + "=0");
    record(counter, Shape::Real, 1, 1);
    line("repeat");
    body(depth);
    line(counter + "=" + counter + "+1");
    Context x;
    std::string until = counter + ">=" + std::to_string(1 + m_c.below(4));
    // Joined with "and", the second condition can keep the loop going although the counter has
    // reached its limit. The line budget ends such a run.
    if (m_c.oneIn(3)) until = "(" + until + ")" + m_c.from(kLogical) + "(" + condition(x) + ")";
    line("until " + until);
    finish(x);
  }

  // The statement after then: one line, or a block whose condition holds.
  void ifStatement(int depth) {
    Context x;
    // The condition is cut off at "then" or "goto", so neither word, nor a "to", may turn up
    // inside it.
    x.leading = true;
    std::string cond = condition(x);
    // Done at once because the statement behind the condition has a Context of its own.
    finish(x);
    switch (m_c.below(6)) {
      case 0: {
        // Incremented before use, so a nested statement gets a different label.
        std::string label = "l" + std::to_string(++m_labels);
        line("if " + cond + " goto " + label);
        if (depth < 2) statement(depth + 1);
        line("label " + label);
        return;
      }
      case 1: {
        // A block statement after then: its parameter lines follow the if line
        // (and are run as statements, error 8, when the condition is false).
        std::vector<std::string>* saved = m_lines;
        // Collects the lines so that the first can be joined to the if line. That first line may
        // be a setting such as rtol=1e-6, in which case the statement itself follows
        // unconditionally.
        std::vector<std::string> block;
        m_lines = &block;
        switch (m_c.below(6)) {
          case 0: attackedDefinition(); break;
          case 1: rootStatement(); break;
          case 2: derivative(); break;
          case 3: extremum(); break;
          case 4: interpolation(); break;
          default: graphXY(); break;
        }
        m_lines = saved;
        if (block.empty()) return;
        // Half the time the condition is replaced by one that holds, so that the block is really
        // entered from behind then.
        if (m_c.below(2)) cond = "1";
        line("if " + cond + " then " + block[0]);
        for (std::size_t k = 1; k < block.size(); k++) line(block[k]);
        return;
      }
      default: {
        std::vector<std::string>* saved = m_lines;
        std::vector<std::string> block;
        m_lines = &block;
        switch (m_c.below(5)) {
          case 0: print(); break;
          case 1: callStatement(); break;
          case 2: smult(); break;
          case 3: line("stop"); break;
          default: assignment(); break;
        }
        m_lines = saved;
        // Only a statement of exactly one line fits behind then. A longer block, for example smult
        // with an operand defined first, is dropped whole.
        if (block.size() == 1) line("if " + cond + " then " + block[0]);
        return;
      }
    }
  }

  void gotoStatement(int depth) {
    std::string label = "l" + std::to_string(++m_labels);
    if (m_c.below(2)) {
      // Forward: the lines between are skipped.
      line("goto " + label);
      // Made and recorded like any other although the run jumps over it, so later statements may
      // use variables that do not exist.
      statement(depth + 1);
      line("label " + label);
      return;
    }
    // Backward, counted.
    std::string counter = kCounters[m_c.below(3)];
    // Stands before the label, so the jump back does not reset it. With a limit of 3 the body runs
    // three times: the test sees 1 and 2, jumps, then sees 3 and goes on. A limit of 1 runs it
    // once.
    line(counter + "=0");
    record(counter, Shape::Real, 1, 1);
    line("label " + label);
    body(depth);
    line(counter + "=" + counter + "+1");
    line("if " + counter + "<" + std::to_string(1 + m_c.below(3)) + " goto " + label);
  }

  void callStatement() {
    int s = subFor();
    // Happens only in the last subroutine, which has no later one to call.
    if (s < 0) {
      print();
      return;
    }
    m_subs[s].used = true;
    // A call statement holds nothing, but the loop variables it runs inside are
    // worth changing.
    for (int k = 0; k < m_loopDepth; k++) m_subs[s].victims.push_back(kLoopNames[k % 2]);
    line(std::string("call ") + kSubLabels[s]);
  }

  void readValue() {
    Context x;
    if (m_c.below(3) == 0) line("readtext " + std::string(m_c.below(2) ? "Value of the weight:" : "?"));
    const Var* v = pickAny();
    std::string target;
    if (v && v->shape != Shape::Real && m_c.below(2)) {
      x.held.push_back(v->name);
      target = v->name + "[" + index(x, 1, v->rows) + "]";
      if (v->cols > 1) target += "[" + index(x, 1, v->cols) + "]";
    } else {
      target = freshName();
      x.held.push_back(target);
      if (!find(target)) record(target, Shape::Real, 1, 1);
    }
    // One answer is added for this line below. Its expression shares the Context, so a call typed
    // as an answer can change the target while it is being read.
    line("readvalue " + target);
    // The answer is an expression too; an empty answer is refused.
    m_answers.push_back(m_c.oneIn(10) ? std::string() : expr(x));
    finish(x);
  }

  // matsmult, polysmult, vectsmult: the factor is an expression evaluated
  // while the statement holds its matrix.
  void smult() {
    static const char* const kKinds[] = {"matsmult ", "polysmult ", "vectsmult "};
    static const Shape kShapes[] = {Shape::Matrix, Shape::Poly, Shape::Vector};
    unsigned k = m_c.below(3);
    // Fetched before the line is written, since it may put a definition in front of it.
    std::string a = operand(kShapes[k]);
    Context x;
    x.held.push_back(a);
    std::string factor = m_c.below(2) ? callExpr(x, 0) : expr(x);
    line(kKinds[k] + a + "," + factor);
    finish(x);
  }

  void matStatement() {
    switch (m_c.below(22)) {
      case 0: {  // matmult A,B,C: columns of A = rows of B
        // An r x n matrix times an n x c one gives r x c. With c = 1 the second operand and the
        // result are vectors: 2 x 3 times a vector of 3 gives a vector of 2. This is at least two
        // cases in three.
        int r = extent(), n = extent(), c = m_c.below(3) ? 1 : extent();
        std::string a = operand(Shape::Matrix, r, n);
        std::string b = operand(c == 1 ? Shape::Vector : Shape::Matrix, n, c);
        // Writing the result over an operand tests that the operand is not read after it has been
        // overwritten.
        std::string out = m_c.below(3) == 0 ? a : freshName();
        line("matmult " + a + "," + b + "," + out);
        record(out, c == 1 ? Shape::Vector : Shape::Matrix, r, c);
        break;
      }
      case 1: case 2: {  // matadd, matsub
        const Var* v = pick(Shape::Matrix);
        int r = v ? v->rows : extent(), c = v ? v->cols : extent();
        std::string a = v ? v->name : operand(Shape::Matrix, r, c);
        // With both reuses drawn this becomes "matadd m,m,m", one variable in all three places.
        std::string b = m_c.below(3) == 0 ? a : operand(Shape::Matrix, r, c);
        std::string out = m_c.below(3) == 0 ? b : freshName();
        line(std::string(m_c.below(2) ? "matadd " : "matsub ") + a + "," + b + "," + out);
        record(out, Shape::Matrix, r, c);
        break;
      }
      case 3: case 4: {  // matcopy, polycopy, mattrans
        const Var* v = pickAny();
        std::string a = v ? v->name : operand(Shape::Matrix);
        std::string out = m_c.below(3) == 0 ? a : freshName();
        unsigned k = m_c.below(3);
        static const char* const kKinds[] = {"matcopy ", "polycopy ", "mattrans "};
        line(kKinds[k] + a + "," + out);
        // Copies keep the source's shape and mattrans swaps rows and columns, so a 2 x 3 matrix is
        // entered as 3 x 2.
        if (v) record(out, k == 2 && v->cols > 1 ? Shape::Matrix : v->shape, k == 2 ? v->cols : v->rows,
                      k == 2 ? v->rows : v->cols);
        break;
      }
      case 5: line("matidentity " + operand(Shape::Matrix)); break;
      case 6: case 7: {  // matinvert, matdet: square
        int n = smallExtent();
        if (m_c.oneIn(4)) n = extent();
        std::string a = operand(Shape::Matrix, n, n);
        std::string out = m_c.below(3) == 0 ? a : freshName();
        line(std::string(m_c.below(2) ? "matinvert " : "matdet ") + a + "," + out);
        break;
      }
      case 8: case 9: {  // matgauss, matsor: n x (n + 1)
        // A system of n equations with the right side as an extra column: n = 3 asks for a 3 x 4
        // matrix and records a vector of 3.
        int n = smallExtent();
        if (m_c.oneIn(4)) n = extent();
        std::string a = operand(Shape::Matrix, n, n + 1);
        std::string out = m_c.below(3) == 0 ? a : freshName();
        if (m_c.below(2)) {
          line("matgauss " + a + "," + out);
        } else {
          if (m_c.below(2)) line(std::string("mtol=") + m_c.from(kSettingValues));
          if (m_c.below(2)) line(std::string("sorfact=") + (m_c.below(2) ? "1.1" : m_c.from(kSettingValues)));
          line("matsor " + a + "," + out);
        }
        record(out, Shape::Vector, n, 1);
        break;
      }
      case 10: {  // matqr A,Q,R
        int n = smallExtent();
        std::string a = operand(Shape::Matrix, n, n);
        // The results may fall on the input and on one another, up to all three operands being one
        // variable.
        std::string q = m_c.below(3) == 0 ? a : freshName();
        std::string r = m_c.below(4) == 0 ? q : freshName();
        line("matqr " + a + "," + q + "," + r);
        record(q, Shape::Matrix, n, n);
        record(r, Shape::Matrix, n, n);
        break;
      }
      case 11: case 12: {  // mateigen, mateigenvec
        int n = smallExtent();
        if (m_c.oneIn(6)) n = 12;
        std::string a = operand(Shape::Matrix, n, n);
        if (m_c.below(2)) line(std::string("etol=") + m_c.from(kSettingValues));
        if (m_c.below(2)) {
          line("mateigen " + a);
        } else {
          // The second operand is the matrix itself or a copy of it. On a copy mateigen is run
          // half the time, so mateigenvec meets operands with and without that step.
          std::string e = m_c.below(2) ? a : freshName();
          if (e != a) line("matcopy " + a + "," + e);
          if (e != a && m_c.below(2)) line("mateigen " + e);
          std::string out = m_c.below(4) == 0 ? e : freshName();
          line("mateigenvec " + a + "," + e + "," + out);
          record(out, Shape::Matrix, n, n);
        }
        break;
      }
      case 13: case 14: {  // matgetrows, matgetcolumns
        std::string out = freshName();
        const Var* v = pickAny();
        line(std::string(m_c.below(2) ? "matgetrows " : "matgetcolumns ") +
             (v ? v->name : operand(Shape::Matrix)) + "," + out);
        record(out, Shape::Real, 1, 1);
        break;
      }
      default: vectorStatement(); break;
    }
  }

  void vectorStatement() {
    switch (m_c.below(5)) {
      case 0: {
        std::string out = freshName();
        line("vectsize " + operand(Shape::Vector) + "," + out);
        record(out, Shape::Real, 1, 1);
        break;
      }
      case 1: case 2: {
        const Var* v = pick(Shape::Vector);
        // Both vectors should have the same length, so the second is asked for with the size of
        // the first.
        int n = v ? v->rows : extent();
        std::string a = v ? v->name : operand(Shape::Vector, n);
        std::string b = m_c.below(4) == 0 ? a : operand(Shape::Vector, n);
        std::string out = m_c.below(4) == 0 ? a : freshName();
        line(std::string(m_c.below(2) ? "vectdot " : "vectdist ") + a + "," + b + "," + out);
        record(out, Shape::Real, 1, 1);
        break;
      }
      case 3: {
        // A cross product needs vectors of three elements.
        std::string a = operand(Shape::Vector, 3);
        std::string b = operand(Shape::Vector, 3);
        std::string out = m_c.below(3) == 0 ? a : freshName();
        line("vectcross " + a + "," + b + "," + out);
        record(out, Shape::Vector, 3, 1);
        break;
      }
      default: {
        std::string a = operand(Shape::Vector);
        std::string mean = freshName(), sd = freshName();
        line("vectstat " + a + "," + mean + (m_c.oneIn(4) ? "" : "," + sd));
        break;
      }
    }
  }

  void polyStatement() {
    // Gives a polynomial of degree 1 to maxDegree, one coefficient more than that in rows; one
    // time in three any size is accepted, which makes reuse of an existing variable likelier.
    auto poly = [&](int maxDegree = 8) {
      int d = 1 + static_cast<int>(m_c.below(static_cast<unsigned>(maxDegree)));
      return operand(Shape::Poly, m_c.oneIn(3) ? 0 : d + 1);
    };
    switch (m_c.below(16)) {
      case 0: case 1: case 2: {
        static const char* const kKinds[] = {"polyadd ", "polysub ", "polymult "};
        std::string a = poly(), b = m_c.below(4) == 0 ? a : poly();
        std::string out = m_c.below(3) == 0 ? a : freshName();
        line(m_c.from(kKinds) + a + "," + b + "," + out);
        // A fixed guess, as the true degree depends on the operands and on the operation. Indexes
        // drawn for this variable later can thus be out of range.
        record(out, Shape::Poly, 3, 1);
        break;
      }
      case 3: {
        // The divisor has degree 3 at most, so it is usually shorter than the dividend. Quotient
        // and remainder may overwrite the operands they come from.
        std::string a = poly(), b = poly(3);
        std::string q = m_c.below(4) == 0 ? a : freshName(), r = m_c.below(4) == 0 ? b : freshName();
        line("polydiv " + a + "," + b + "," + q + "," + r);
        record(q, Shape::Poly, 2, 1);
        record(r, Shape::Poly, 1, 1);
        break;
      }
      case 4: line("polybcf " + poly() + "," + poly()); break;
      case 5: line("polydif " + poly()); break;
      case 6: {
        std::string out = freshName();
        line("polygetdeg " + poly() + "," + out);
        record(out, Shape::Real, 1, 1);
        break;
      }
      case 7: case 8: {  // polyroot P,X and polydef P,R: the second operand holds a value
        std::string p = poly();
        std::string x = freshName();
        Context c;
        line(x + "=" + (m_c.below(2) ? number() : expr(c)));
        finish(c);
        record(x, Shape::Real, 1, 1);
        line(std::string(m_c.below(2) ? "polyroot " : "polydef ") + p + "," + x);
        break;
      }
      case 9: if (m_c.below(2)) line(std::string("ptol=") + m_c.from(kSettingValues));
        line(std::string(m_c.below(2) ? "polyrroots " : "polyqroots ") + poly(10));
        break;
      case 10: case 11: {
        std::string p = poly();
        std::string r = freshName(), s = freshName();
        // Both names are given values first, so the statement finds numbers in them.
        line(r + "=" + number());
        line(s + "=" + number());
        record(r, Shape::Real, 1, 1);
        record(s, Shape::Real, 1, 1);
        line(std::string(m_c.below(2) ? "polyqfact " : "polyqdef ") + p + "," + r + "," + s);
        break;
      }
      case 12: if (m_c.below(2)) line(std::string("ptol=") + m_c.from(kSettingValues));
        line("polyweier " + poly(12));
        break;
      default: fitStatement(); break;
    }
  }

  void fitStatement() {
    const Var* v = pick(Shape::Vector);
    // The length is taken from the first vector, so that the data sets of a fit match.
    int n = v ? v->rows : extent();
    std::string xs = v ? v->name : operand(Shape::Vector, n);
    std::string ys = m_c.oneIn(6) ? xs : operand(Shape::Vector, n);
    switch (m_c.below(5)) {
      case 0: {
        std::string f = freshName(), a = freshName(), b = freshName();
        line("linefit " + xs + "," + ys + "," + f + "," + a + "," + b);
        break;
      }
      case 1: line("linezfit " + xs + "," + ys + "," + freshName() + "," + freshName()); break;
      case 2: {
        Context x;
        x.held = {xs, ys};
        std::string c = freshName();
        std::string degree = m_c.below(3) ? std::to_string(m_c.below(5)) : expr(x);
        // Replaces the degree drawn above, but what that expression read stays in the Context. The
        // call lets a subroutine change the data vectors while the fit holds them.
        if (m_c.below(3) == 0) degree = callExpr(x, 0, std::to_string(1 + m_c.below(3)));
        line("polyfit " + xs + "," + ys + "," + c + "," + degree);
        finish(x);
        record(c, Shape::Poly, 2, 1);
        break;
      }
      case 3: {
        std::string text = "qsort " + xs;
        // At most four more vectors, five names in all. malformed() writes six for the case of too
        // many operands.
        for (int k = 0; k < 4 && m_c.below(2); k++) text += "," + operand(Shape::Vector, n);
        line(text);
        break;
      }
      default: {
        std::string mean = freshName(), sd = freshName();
        line("vectstat " + xs + "," + mean + "," + sd);
        record(mean, Shape::Real, 1, 1);
        record(sd, Shape::Real, 1, 1);
        break;
      }
    }
  }

  // The :vary variable of a statement: a name that may already hold a block.
  std::string varyName() {
    // One time in four a variable in use is taken, perhaps a matrix, which the statement must then
    // handle as its running variable.
    if (m_c.oneIn(4))
      if (const Var* v = pickAny()) return v->name;
    static const char* const kVary[] = {"x", "y", "z", "u", "w"};
    return m_c.from(kVary);
  }

  // An equation in the :vary variable: the expression the statement keeps and
  // evaluates again and again.
  std::string equation(Context& x, const std::string& vary) {
    x.prefer = vary;
    // Also makes the variable a victim of the subroutines called in the equation, which then may
    // change it between evaluations.
    x.read.insert(vary);
    // @ stands for the variable.
    static const char* const kShapes[] = {"@*@-2", "cos(@)-@", "@^3-@-1", "exp(@)-5", "@*@",
                                          "sin(@)*exp(0-@/4)", "@^4-3*@", "1/@", "sqrt(@)"};
    std::string e;
    if (m_c.below(3) == 0) {
      e = m_c.from(kShapes);
      // The search goes on behind the inserted name, so the text just written is not scanned
      // again. "@*@-2" with a1 becomes "a1*a1-2".
      for (std::size_t p = e.find('@'); p != std::string::npos; p = e.find('@', p + vary.size()))
        e.replace(p, 1, vary);
      if (m_c.below(2)) e += (m_c.below(2) ? "+" : "*") + factor(x, 1);
    } else {
      e = expr(x);
    }
    // The Context lives on for the statement's other lines, which should not favour the variable.
    x.prefer.clear();
    return e;
  }

  void rootStatement() {
    std::string vary = varyName();
    Context x;
    x.held.push_back(vary);
    if (m_c.below(2)) line(std::string("rtol=") + (m_c.below(2) ? "1e-6" : m_c.from(kSettingValues)));
    static const char* const kKinds[] = {"secant", "newtonr", "bisection", "regula"};
    std::string kind = m_c.from(kKinds);
    // newtonr takes neither guesses nor an interval, so a start value can only come from an
    // assignment in front of it. secant gets two guesses, bisection and regula a left and a right
    // end.
    if (kind == "newtonr") {
      if (m_c.below(2)) line(vary + "=" + number());
      if (m_c.oneIn(3)) line(std::string("newh=") + m_c.from(kSettingValues));
    }
    line(kind);
    line(":eq " + equation(x, vary));
    line(":vary " + vary);
    if (kind == "secant") {
      line(":guess " + (m_c.below(3) ? number() : expr(x)));
      line(":guess " + (m_c.below(3) ? number() : expr(x)));
    } else if (kind != "newtonr") {
      line(":left " + (m_c.below(3) ? std::string("0") : expr(x)));
      line(":right " + (m_c.below(3) ? number() : expr(x)));
    }
    record(vary, Shape::Real, 1, 1);
    finish(x);
  }

  void derivative() {
    std::string vary = varyName();
    Context x;
    x.held.push_back(vary);
    bool second = m_c.below(2);
    if (m_c.below(2)) line(std::string("itol=") + m_c.from(kSettingValues));
    if (m_c.below(2)) line(std::string(second ? "h2init=" : "hinit=") + m_c.from(kSettingValues));
    // Assigned before the statement, as no parameter line gives the point for the derivative.
    line(vary + "=" + number());
    line(second ? "numdif2" : "numdif");
    line(":eq " + equation(x, vary));
    line(":vary " + vary);
    // The result may go into the running variable itself, or into a name that is in use with
    // another shape.
    std::string to = m_c.below(4) == 0 ? vary : freshName();
    x.held.push_back(to);
    line(":to " + to);
    record(vary, Shape::Real, 1, 1);
    record(to, Shape::Real, 1, 1);
    finish(x);
  }

  void integration() {
    Context x;
    // Integration is left out when the run has no evaluation budget, since only the budget bounds
    // its cost. The choice is drawn before the option is looked at, so the same number of bytes is
    // used either way.
    if (m_c.below(2) && m_options.costlyStatements) {
      std::string vary = varyName();
      x.held.push_back(vary);
      if (m_c.below(2)) line(std::string("intol=") + (m_c.below(2) ? "1e-4" : m_c.from(kSettingValues)));
      line("integrate");
      line(":eq " + equation(x, vary));
      line(":vary " + vary);
      line(":from " + (m_c.below(3) ? number() : expr(x)));
      line(":to " + (m_c.below(3) ? number() : expr(x)));
      std::string answer = m_c.below(4) == 0 ? vary : freshName();
      x.held.push_back(answer);
      line(":answer " + answer);
      record(vary, Shape::Real, 1, 1);
      record(answer, Shape::Real, 1, 1);
      finish(x);
      return;
    }
    // rk4: one to three equations; the steps are few.
    line("rk4");
    line(":steps " + (m_c.below(4) ? std::to_string(1 + m_c.below(12)) : size(x, 4)));
    std::string t = "t";
    x.held.push_back(t);
    line(":vary " + t);
    line(":from " + (m_c.below(3) ? std::string("0") : expr(x)));
    line(":to " + (m_c.below(3) ? number() : expr(x)));
    int n = 1 + static_cast<int>(m_c.below(3));
    static const char* const kDependent[] = {"u", "w", "z"};
    for (int k = 0; k < n; k++) {
      std::string d = m_c.oneIn(5) ? (pickAny() ? pickAny()->name : "u") : kDependent[k];
      x.held.push_back(d);
      line(std::string(m_c.below(2) ? ":d " : ":d") + d);
      line(":initial " + (m_c.below(2) ? number() : expr(x)));
      // The equation of one unknown prefers the next, so the system is coupled: with three, u
      // leans on w, w on z and z on u. A single one leans on itself.
      line(":eq " + equation(x, kDependent[(k + 1) % n]));
      record(d, Shape::Real, 1, 1);
    }
    record(t, Shape::Real, 1, 1);
    finish(x);
  }

  void extremum() {
    std::string vary = varyName();
    Context x;
    x.held.push_back(vary);
    if (m_c.below(2)) line(std::string("mitol=") + (m_c.below(2) ? "1e-6" : m_c.from(kSettingValues)));
    line(m_c.below(2) ? "gmin" : "gmax");
    line(":eq " + equation(x, vary));
    line(":vary " + vary);
    // The two ends are drawn independently and may be equal or the wrong way round.
    line(":left " + (m_c.below(3) ? number() : expr(x)));
    line(":right " + (m_c.below(3) ? number() : expr(x)));
    record(vary, Shape::Real, 1, 1);
    finish(x);
  }

  void systemStatement() {
    Context x;
    int n = 1 + static_cast<int>(m_c.below(3));
    static const char* const kVary[] = {"x", "y", "z"};
    for (int k = 0; k < n; k++) {
      x.held.push_back(kVary[k]);
      // Start values, written before the statement's own lines.
      line(std::string(kVary[k]) + "=" + number());
      record(kVary[k], Shape::Real, 1, 1);
    }
    if (m_c.below(2)) line(std::string("ntol=") + m_c.from(kSettingValues));
    line("nonlin");
    int equations = m_c.oneIn(6) ? n + 1 : n;  // unequal counts are refused
    // Equation k leans on variable k. The surplus one wraps round: with n = 2 the third equation
    // is again in x.
    for (int k = 0; k < equations; k++) line(":eq " + equation(x, kVary[k % n]));
    for (int k = 0; k < n; k++) line(":vary " + std::string(kVary[k]));
    finish(x);
  }

  // csimplex, cgradient and gradminimum: residuals over the points of data vectors.
  void simplexOrGradient() {
    // Without an evaluation budget these searches could run too long, so a cheap statement takes
    // their place.
    if (!m_options.costlyStatements) {
      derivative();
      return;
    }
    Context x;
    int points = 2 + static_cast<int>(m_c.below(6));
    std::string xs = operand(Shape::Vector, points), ys = operand(Shape::Vector, points);
    // The data vectors and both parameters are exposed to calls in the residual.
    x.held = {xs, ys, "a", "b"};
    line("a=" + number());
    line("b=" + number());
    record("a", Shape::Real, 1, 1);
    record("b", Shape::Real, 1, 1);
    unsigned kind = m_c.below(3);
    std::string residual;
    if (m_c.below(2)) {
      // A straight line through the points, for example "y[i]-(a*x[i]+b)", where i numbers the
      // points. This form can be fitted, which the random one below mostly cannot.
      residual = ys + "[i]-(a*" + xs + "[i]+b)";
      if (m_c.below(2)) residual += "+" + factor(x, 2);
    } else {
      x.prefer = "a";
      residual = expr(x);
      x.prefer.clear();
    }
    std::string pointsText = m_c.below(4) ? std::to_string(points) : size(x, points);
    if (kind == 0) {
      line("cit=" + std::to_string(5 + m_c.below(30)));
      line("csimplex");
      line(":eq " + residual);
      line(":points " + pointsText);
    } else if (kind == 1) {
      line(std::string("gtol=") + (m_c.below(2) ? "1e-3" : m_c.from(kSettingValues)));
      line("cgradient");
      line(":eq " + residual);
      line(":points " + pointsText);
    } else {
      line(std::string("gtol=") + (m_c.below(2) ? "1e-3" : m_c.from(kSettingValues)));
      line("gradminimum");
      // gradminimum gets a plain function of a and b and no :points line. The b*b keeps b in the
      // expression.
      line(":eq " + equation(x, "a") + "+b*b");
    }
    line(":vary a");
    if (kind == 0 || m_c.below(2)) line(":vary b");
    if (m_c.oneIn(4)) {
      std::string extra = varyName();
      x.held.push_back(extra);
      line(":vary " + extra);
    }
    finish(x);
  }

  void interpolation() {
    int n = 2 + static_cast<int>(m_c.below(6));
    Context x;
    std::string xs = freshName(), ys = freshName();
    if (m_c.below(3)) {
      // Increasing abscissas, as cubeinter needs (two equal ones now and then).
      line("makevect " + xs);
      line(":size " + std::to_string(n));
      line("for i=1 to " + std::to_string(n));
      line(xs + "[i]=i" + (m_c.oneIn(6) ? "-i%2" : "*" + std::string(m_c.from(kPlainNumbers))));
      line("next i");
      record(xs, Shape::Vector, n, 1);
    } else {
      xs = operand(Shape::Vector, n);
    }
    if (ys == xs) ys = "v3";
    // Writes its own lines, so it has to come before the statement's first line.
    define(ys, Shape::Vector, n, 1);
    x.held = {xs, ys};
    std::string to = m_c.below(4) == 0 ? xs : freshName();
    x.held.push_back(to);
    line(m_c.below(2) ? "laginter" : "cubeinter");
    line(":x " + (m_c.below(2) ? number() : expr(x)));
    line(":to " + to);
    line(":xdata " + xs);
    line(":ydata " + ys);
    record(to, Shape::Real, 1, 1);
    finish(x);
  }

  void lotus() {
    // Ranges with the corners in order and reversed, a single cell, two-letter columns, capitals
    // and spaces, a very large one, and two that lack a row number or a second corner.
    static const char* const kRanges[] = {"a1..c3", "c4..b2", "a1..a1", "b2..a1", "a1..z40",
                                          "aa1..ab2", "A1 .. C2", "a1..iv8192", "a..b", "a1"};
    if (!m_wroteLotus || m_c.below(2)) {
      const Var* v = pickAny();
      std::string name = v ? v->name : need(Shape::Matrix);
      line("writelotus " + name + "," + m_c.from(kFiles));
      m_wroteLotus = true;
      return;
    }
    std::string out = m_c.below(3) == 0 && pickAny() ? pickAny()->name : freshName();
    line("readlotus " + out + "," + m_c.from(kFiles) + "," + m_c.from(kRanges));
    // Fits "a1..c3", the first range. For the others it is only a guess.
    record(out, Shape::Matrix, 3, 3);
  }

  void graphXY() {
    std::string vary = varyName();
    Context x;
    x.held.push_back(vary);
    // The point sets' vectors are defined before the statement line.
    int n = 1 + static_cast<int>(m_c.below(3));
    // An empty entry stands for a curve given by an equation. Its text is made further down, when
    // the lines of the statement are being written.
    std::vector<std::string> sets;
    for (int k = 0; k < n; k++) {
      if (m_c.below(3)) {
        sets.emplace_back();
        continue;
      }
      const Var* v = pick(Shape::Vector);
      std::string a = v ? v->name : operand(Shape::Vector, 4);
      std::string b = operand(Shape::Vector, v ? v->rows : 4);
      x.held.push_back(a);
      // The vectors are held from here on, so calls in the axis limits and equations below can
      // change them before or while they are plotted.
      x.held.push_back(b);
      sets.push_back(std::string(m_c.below(2) ? ":xy " : ":xyl ") + a + ", " + b);
    }
    line("graphxy");
    if (m_c.below(2)) line(":title Values of the curves");
    if (m_c.below(2)) line(":xtitle x");
    if (m_c.below(3) == 0) line(":ytitle y");
    line(":vary " + vary);
    line(":xl " + (m_c.below(3) ? std::string("0") : expr(x)));
    line(":xr " + (m_c.below(3) ? number() : expr(x)));
    line(":yl " + (m_c.below(3) ? std::string("(0-1)") : expr(x)));
    line(":yh " + (m_c.below(3) ? number() : expr(x)));
    line(m_c.below(2) ? ":quick" : ":detail");
    for (const std::string& set : sets) line(set.empty() ? ":eq " + equation(x, vary) : set);
    record(vary, Shape::Real, 1, 1);
    finish(x);
  }

  void graph3D() {
    Context x;
    // A matrix brings its own grid, so the x and y ranges and the names of the running variables
    // are written only for an equation.
    bool matrix = m_c.below(3) == 0;
    // Operands are defined before the statement line, not inside its block.
    std::string m = matrix ? operand(Shape::Matrix, smallExtent() + 1, smallExtent() + 1) : "";
    line("graph3d");
    if (matrix) {
      x.held.push_back(m);
      line(":matrix " + m);
    } else {
      x.held = {"x", "y"};
      std::string e = m_c.below(2) ? "sin(x)*cos(y)" : equation(x, "x");
      if (m_c.below(2)) e += "+" + equation(x, "y");
      line(":eq " + e);
    }
    line(m_c.below(2) ? ":hide" : ":nohide");
    if (!matrix) {
      line(":x1 " + (m_c.below(3) ? std::string("(0-3)") : expr(x)));
      line(":x2 " + (m_c.below(3) ? std::string("3") : expr(x)));
      line(":y1 " + (m_c.below(3) ? std::string("(0-3)") : expr(x)));
      line(":y2 " + (m_c.below(3) ? std::string("3") : expr(x)));
    }
    line(":z1 " + (m_c.below(3) ? std::string("(0-1)") : expr(x)));
    line(":z2 " + (m_c.below(3) ? std::string("3") : expr(x)));
    if (!matrix) {
      line(":x x");
      line(":y y");
      record("x", Shape::Real, 1, 1);
      record("y", Shape::Real, 1, 1);
    }
    line(":ax " + (m_c.below(3) ? std::string("pi/3") : expr(x)));
    line(":ay " + (m_c.below(3) ? std::string("0-pi/12") : expr(x)));
    line(":az " + (m_c.below(3) ? std::string("pi/2") : expr(x)));
    finish(x);
  }

  // Lines that end the run with an error of their own: a missing label, a
  // loop end without its head, too deep an expression, too many operands, a
  // file that cannot be written.
  void malformed() {
    switch (m_c.below(9)) {
      // No label of this name can exist: the generator writes only l with a number and the names
      // in kSubLabels.
      case 0: line("goto nowhere"); break;
      case 1: line("call nowhere"); break;
      case 2: line("?call(nowhere, 1)"); break;
      case 3: line("next j"); break;
      case 4: line("until 0"); break;
      case 5: line("?" + std::string(101, '(') + "1" + std::string(101, ')')); break;
      case 6: {
        // Fetched before the qsort line, so that a definition it may need stands in front.
        std::string v = need(Shape::Vector, 3);
        line("qsort " + v + "," + v + "," + v + "," + v + "," + v + "," + v);
        break;
      }
      case 7: line("writelotus " + need(Shape::Matrix) + ",nodir/t.wk1"); break;
      default: line("return"); break;
    }
  }

  void interaction() {
    switch (m_c.below(10)) {
      case 0: line("message The calculation goes on."); break;
      case 1: line("beep"); break;
      case 2: line("showoutput"); break;
      case 3: line(m_c.below(2) ? "pause" : "askstop"); break;
      case 4: line("discard output"); break;
      case 5: line("keep output"); break;
      case 6: line("saveinput"); break;
      // copy.qvi is among the files removed before each run in fuzz_programs.cpp. A new name here
      // has to be added there.
      case 7: line("saveinputas copy.qvi"); break;
      case 8: line("c A comment line"); break;
      default: line("// a comment"); break;
    }
  }

  void setting() {
    // Not recorded, so expressions do not pick settings as variables. The line stays in force for
    // the statements after it, and within a subroutine it can change a setting while its caller is
    // running.
    line(std::string(m_c.from(kSettings)) + "=" + m_c.from(kSettingValues));
  }

  void textLine() {
    switch (m_c.below(3)) {
      case 0: line(";Result:"); break;
      case 1: line(""); break;
      default: line("; the values follow"); break;
    }
  }

  // -------------------------------------------------------------------------
  // Subroutines

  // Changes a victim the caller holds: clear, re-creation with another size
  // or shape, assignment, and statements that resize their operands.
  void attack(const std::string& v) {
    // Holds nothing, but collects the calls and reads of the values below for finish().
    Context x;
    switch (m_c.below(19)) {
      case 1: case 2: line("clear"); break;
      case 0: case 3: {
        // From a shrink to one value up to the largest size, and two sizes that are refused. Case
        // 0 and the first entry make this ":size 1" the attack of a spent stream, so even short
        // inputs shrink a variable their caller holds.
        static const char* const kSizes[] = {"1", "2", "5", "3", "20", "8191", "8192", "0"};
        line("makevect " + v);
        line(std::string(":size ") + m_c.from(kSizes));
        break;
      }
      case 4:
        line("makemat " + v);
        line(":rows " + std::to_string(smallExtent()));
        line(":cols " + std::to_string(smallExtent()));
        break;
      case 5:
        line("makepoly " + v);
        line(":degree " + std::to_string(m_c.below(6)));
        break;
      case 6: {
        int n = smallExtent();
        line("defvect " + v);
        line(":size " + std::to_string(n));
        for (int k = 0; k < n; k++) line(":" + value(x));
        break;
      }
      case 7: {
        int r = smallExtent(), c = smallExtent();
        line("defmat " + v);
        line(":rows " + std::to_string(r));
        line(":cols " + std::to_string(c));
        x.leading = true;
        for (int i = 0; i < r; i++) {
          std::string row = ":";
          for (int j = 0; j < c; j++) row += (j ? ";" : "") + value(x);
          line(row);
        }
        x.leading = false;
        break;
      }
      case 8: line(v + "=" + (m_c.below(2) ? number() : expr(x))); break;
      case 9:
        // Changes a value in place, in contrast to the cases that give the variable a new size.
        line(v + "[" + std::to_string(1 + m_c.below(3)) + "]" +
             (m_c.below(2) ? "[" + std::to_string(1 + m_c.below(2)) + "]" : "") + "=" + number());
        break;
      case 10: {
        const Var* w = pickAny();
        std::string other = w ? w->name : "pi";
        // Copies another variable over the victim or the victim onto itself. With an empty model
        // the constant pi stands in as the source.
        line(m_c.below(2) ? "matcopy " + other + "," + v : "matcopy " + v + "," + v);
        break;
      }
      case 11: {
        // Each % becomes the victim, so it is every operand at once: "polymult %,%,%" with q gives
        // "polymult q,q,q".
        static const char* const kResize[] = {"mattrans %,%", "polymult %,%,%", "polydif %",
                                              "matidentity %", "qsort %", "vectsmult %,2",
                                              "matmult %,%,%", "polyrroots %", "mateigen %",
                                              "vectcross %,%,%", "matinvert %,%", "polydiv %,%,%,%"};
        std::string s = m_c.from(kResize);
        for (std::size_t p = s.find('%'); p != std::string::npos; p = s.find('%', p + v.size()))
          s.replace(p, 1, v);
        line(s);
        break;
      }
      case 12:
        // Makes the victim a loop variable for one pass.
        line("for " + v + "=1 to 1");
        line("next " + v);
        break;
      case 13: line("readlotus " + v + "," + m_c.from(kFiles) + ",a1..c4"); break;
      case 14: {
        // Removes all variables and makes one of the same name again. A caller that kept only the
        // name finds a variable, but not the one it started with.
        line("clear");
        line("makevect " + v);
        line(":size " + std::to_string(1 + m_c.below(9)));
        break;
      }
      case 15: {
        // The victim is written as the result of another block statement, run inside the one that
        // is calling.
        line("numdif");
        line(":eq x*x");
        line(":vary x");
        line(":to " + v);
        break;
      }
      case 16: case 18: {
        // A statement with its own call(: the subroutines nest.
        line(v + "=" + callExpr(x, 1));
        break;
      }
      default: {  // 17
        int s = subFor();
        if (s >= 0) {
          m_subs[s].used = true;
          // Passes the attack on to a later subroutine, whose body is still to be made. A
          // subroutine that draws itself has already copied its list, so this adds nothing to its
          // present body.
          m_subs[s].victims.push_back(v);
          line(std::string("call ") + kSubLabels[s]);
        } else {
          line("clear");
        }
        break;
      }
    }
    finish(x);
  }

  void subroutine(int s) {
    line(std::string("label ") + kSubLabels[s]);
    // Victims are gathered while the main part and the earlier bodies are made.
    std::vector<std::string> victims = m_subs[s].victims;
    // Sorting is needed for unique() to find all repeats. After that a name gathered many times is
    // as likely as one gathered once.
    std::sort(victims.begin(), victims.end());
    victims.erase(std::unique(victims.begin(), victims.end()), victims.end());
    int n = 1 + static_cast<int>(m_c.below(3));
    // Stops once the body has 48 lines. The general statement below asks for room for 40 and so is
    // made only while there are fewer than 20.
    for (int k = 0; k < n && roomFor(12); k++) {
      // Two of three steps attack a victim when there is one. With no bytes left the body makes a
      // single attack on the first victim, or prints 1 when it has none.
      if (!victims.empty() && !m_c.oneIn(3)) {
        attack(victims[m_c.below(static_cast<unsigned>(victims.size()))]);
      } else {
        switch (m_c.below(6)) {
          case 0: print(); break;
          case 1: assignment(); break;
          case 2: line("clear"); break;
          case 3: case 4:
            // Any statement, also one of the kind that is running call(: the
            // statements must be re-entered soundly.
            statement(2);
            break;
          default: attack(m_c.from(kNames)); break;
        }
      }
    }
    // Rarely a return in the middle: executed as a statement it is an error.
    if (m_c.oneIn(16)) line("if 1 then return");
    // Ends the body, wherever it is placed, before the next label or start.
    line("return");
  }
};

}  // namespace

// The same bytes and options give the same program, as all choices come from data and nothing is
// kept between calls. That is what lets a failing input be run again.
GeneratedProgram GenerateProgram(const std::uint8_t* data, std::size_t size,
                                 const GeneratorOptions& options) {
  // The last quarter of the bytes (at most 256) makes the subroutines, so that
  // their bodies do not depend on how many bytes the main part takes.
  std::size_t tail = size >= 16 ? std::min<std::size_t>(size / 4, 256) : 0;
  // For 100 bytes the main part gets the first 75 and the subroutines 25; for 4000 the subroutines
  // get 256. Below 16 bytes the main part gets them all, and the bodies are made from a stream
  // that is spent from the start.
  Choices main(data, size - tail);
  Choices subs(data + size - tail, tail);
  Generator generator(main, subs, options);
  return generator.run();
}

}  // namespace programfuzz
