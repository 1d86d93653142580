// The help text: a topic for every keyword and function, the keyword search and the contents.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "assistant/help_topics.h"
#include "engine/dispatch.h"
#include "engine/functions.h"
#include "engine/run_state.h"
#include "tests/support/run_program.h"

namespace {

// The statement keywords that the matrix and polynomial dispatchers recognise.
const char* const kLibraryKeywords[] = {
    "matmult",   "matadd",     "matsub",     "matcopy",    "polycopy",      "mattrans",
    "matidentity", "matsmult", "polysmult",  "vectsmult",  "matinvert",     "matgauss",
    "matsor",    "matdet",     "matqr",      "mateigen",   "mateigenvec",   "matgetrows",
    "matgetcolumns", "vectsize", "vectdot",  "vectcross",  "vectdist",      "polyroot",
    "polyrroots", "polyqroots", "polydef",   "polydif",    "polydiv",       "polybcf",
    "polyadd",   "polysub",    "polymult",   "polyqfact",  "polygetdeg",    "polyqdef",
    "linefit",   "linezfit",   "polyweier",  "polyfit",    "qsort"};

// Keywords of the runner's own table, without the blank some of them test for.
std::vector<std::string> RunnerKeywords() {
  std::vector<std::string> keys;
  for (int i = 0; i < kStatementCount; i++) {
    // The prefix is copied into a string first, so trimming the trailing blank leaves the shared
    // table untouched.
    std::string k = kStatementTable[i].prefix;
    while (!k.empty() && k.back() == ' ') k.pop_back();
    // A prefix made of blanks alone is empty by now, and "=" is an operator rather than a word to
    // look up, so neither reaches the topic check.
    if (!k.empty() && k != "=") keys.push_back(k);
  }
  return keys;
}

// Compares whole keys, case included. The tests need this because the search answers with a topic
// even for words that are nobody's key ("x" gives "assign"), so only the key list tells a real hit
// from a fallback.
bool HasKey(const HelpTopic& t, const std::string& key) {
  return std::find(t.keys.begin(), t.keys.end(), key) != t.keys.end();
}

}  // namespace

TEST(HelpTopics, EveryStatementKeywordHasATopic) {
  // Runner keywords come from the live table, so a statement added there without a topic fails at
  // once. The library keywords are a list kept by hand in this test and must be extended together
  // with the dispatchers.
  std::vector<std::string> keys = RunnerKeywords();
  keys.insert(keys.end(), std::begin(kLibraryKeywords), std::end(kLibraryKeywords));
  keys.push_back("if");
  keys.push_back("then");
  for (const std::string& k : keys) {
    SCOPED_TRACE(k);
    const HelpTopic& t = HelpTopicForKeyword(k);
    EXPECT_TRUE(HasKey(t, k)) << "found " << t.name;
  }
}

TEST(HelpTopics, EveryFunctionHasATopic) {
  for (const char* name : Standardfunctionnames) {
    SCOPED_TRACE(name);
    const HelpTopic& t = HelpTopicForKeyword(name);
    EXPECT_TRUE(HasKey(t, name));
    EXPECT_EQ(t.subject, "Functions");
  }
  // These two names are checked apart from the loop over the function table, and only for their
  // key, not for their subject.
  EXPECT_TRUE(HasKey(HelpTopicForKeyword("poly"), "poly"));
  EXPECT_TRUE(HasKey(HelpTopicForKeyword("dpoly"), "dpoly"));
}

TEST(HelpTopics, KeywordSearch) {
  struct Case {
    const char* keyword;
    const char* topic;
  };
  // The rows pin down the search order. A full key beats a shorter one that also fits ("numdif2"
  // is not "numdif"), a key followed by other text still counts ("?a;b" gives "print", "end1"
  // gives "end"), an unknown word falls back to "assign", and an empty one to the contents.
  const Case kCases[] = {
      {"", "contents"},          {"assign", "assign"},      {"tolerances", "tolerances"},
      {"itol", "tolerances"},    {"//", "comment"},         {"c", "comment"},
      {";Result:", "comment"},   {"?", "print"},            {"?a;b", "print"},
      {"for", "for"},            {"matadd", "matadd"},      {"numdif", "numdif"},
      {"numdif2", "numdif2"},    {"gmax", "gmax"},          {"x", "assign"},
      {"clearance", "clear"},    {"end1", "end"},           {"saveinputas", "saveinputas"},
      {"File", "menu_file"},     {"Program", "menu_program"}, {"sin", "sin"},
      {"h", "h"},                {"mateigenvec", "mateigenvec"},
  };
  for (const Case& c : kCases) EXPECT_EQ(HelpTopicForKeyword(c.keyword).name, c.topic) << c.keyword;
}

TEST(HelpTopics, EveryTopicIsComplete) {
  // Without this lower bound an empty topic table would pass, since the loop below would have
  // nothing to check.
  ASSERT_GT(HelpTopics().size(), 150u);
  std::vector<std::string> keys;
  for (const HelpTopic& t : HelpTopics()) {
    SCOPED_TRACE(t.name);
    EXPECT_FALSE(t.title.empty());
    EXPECT_FALSE(t.subject.empty());
    EXPECT_FALSE(t.keys.empty());
    EXPECT_FALSE(t.text.empty());
    for (const std::string& k : t.keys) {
      // Each key is compared with those gathered so far and added afterwards, so a repeat is
      // caught at its second appearance, whether in the same topic or in another.
      EXPECT_EQ(std::count(keys.begin(), keys.end(), k), 0) << "key twice: " << k;
      keys.push_back(k);
    }
  }
}

TEST(HelpTopics, ContentsListsEveryTopicBySubject) {
  std::vector<HelpSubject> subjects = HelpContents();
  ASSERT_GE(subjects.size(), 10u);
  std::size_t listed = 0;
  for (const HelpSubject& s : subjects) {
    EXPECT_FALSE(s.topics.empty()) << s.name;
    listed += s.topics.size();
  }
  // Only the totals are compared: a topic left out of its subject or listed under two of them
  // shifts the sum.
  EXPECT_EQ(listed + 1, HelpTopics().size());  // every topic but the contents page itself
  std::string page = HelpPageText(*FindHelpTopic(kContentsTopic));
  // Fixes the layout too: a dash before the subject, four blanks before a topic, and matadd
  // directly below its heading.
  EXPECT_NE(page.find("- Matrices\n    matadd: add two matrices\n"), std::string::npos);
}

// Statement topics show examples/KEYWORD.qvi itself (embedded from the file),
// so the two cannot drift apart.
TEST(HelpTopics, EveryStatementTopicShowsItsExampleFile) {
  for (const HelpTopic& t : HelpTopics()) {
    // Topics without a file carry their example inline; InlineExamplesRunCleanly covers those.
    if (t.exampleFile.empty()) continue;
    SCOPED_TRACE(t.name);
    EXPECT_EQ(t.exampleFile, "examples/" + t.name + ".qvi");
    // Checked before the search below, because an empty example would be found in any page.
    EXPECT_FALSE(t.example.empty()) << "missing " << t.exampleFile;
    EXPECT_NE(HelpPageText(t).find(t.example), std::string::npos);
  }
}

TEST(HelpTopics, InlineExamplesRunCleanly) {
  int examples = 0;
  for (const HelpTopic& t : HelpTopics()) {
    if (!t.exampleFile.empty() || t.subject == "Menus" || t.name == kContentsTopic) continue;
    SCOPED_TRACE(t.name);
    ASSERT_FALSE(t.example.empty());
    // Examples run one after another in the same process, so each starts from a reset engine and
    // cannot lean on variables left by the one before.
    ResetEngine();
    std::vector<std::string> out = RunProgram(t.example);
    // A clean run ends with errnum at 7, not at 0. The captured output is printed on failure to
    // show which message the example produced.
    EXPECT_EQ(errnum, 7u) << OutputText();
    EXPECT_GE(out.size(), 3u);  // something printed before the report
    examples++;
  }
  // Guards the skip condition above: if it came to match nearly every topic, the loop would pass
  // without running much.
  EXPECT_GT(examples, 50);
}
