// Help topics: parsing the embedded bundle and the keyword search.
#include "assistant/help_topics.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <sstream>

#include "assistant/programming_assistant.h"

// Turns an embedded bundle of files into help topics, finds the topic for a keyword and puts
// together the page text. On first use topics() unpacks the bundle, parses the help files and
// keeps the list; nothing here changes it later, so pointers to its topics stay valid. The keyword
// search, the contents and the page text all work from that one list, and the contents page groups
// it by subject.
extern const char kHelpBundle[];
extern const std::size_t kHelpBundle_size;

namespace {

constexpr char kFileSeparator = '\x1e';
constexpr std::string_view kHelpDir = "resources/help/";
constexpr std::string_view kExampleDir = "examples/";

// path -> contents of every bundled file.
std::map<std::string, std::string, std::less<>> bundleFiles() {
  // Each file is a separator, its name up to a line feed, then its contents up to the next
  // separator. The sorted map sets the order of the topics.
  std::map<std::string, std::string, std::less<>> files;
  std::string_view all(kHelpBundle, kHelpBundle_size);
  while (!all.empty() && all[0] == kFileSeparator) {
    all.remove_prefix(1);
    std::size_t nameEnd = all.find('\n');
    if (nameEnd == std::string_view::npos) break;
    std::string name(all.substr(0, nameEnd));
    all.remove_prefix(nameEnd + 1);
    std::size_t end = all.find(kFileSeparator);
    std::string body(all.substr(0, end));
    // Leaves plain line feeds, so that parseTopic can recognise the empty line after the header
    // and the "Example:" line.
    body.erase(std::remove(body.begin(), body.end(), '\r'), body.end());
    files[name] = body;
    // The next separator stays at the front, because the loop test looks for it there.
    all = end == std::string_view::npos ? std::string_view() : all.substr(end);
  }
  return files;
}

std::vector<std::string> words(const std::string& s) {
  std::vector<std::string> v;
  std::istringstream in(s);
  for (std::string w; in >> w;) v.push_back(w);
  return v;
}

HelpTopic parseTopic(const std::string& name, const std::string& body,
                     const std::map<std::string, std::string, std::less<>>& files) {
  HelpTopic t;
  t.name = name;
  std::size_t pos = 0;
  while (pos < body.size()) {
    std::size_t end = body.find('\n', pos);
    if (end == std::string::npos) end = body.size();
    std::string line = body.substr(pos, end - pos);
    pos = end + 1;
    if (line.empty()) break;
    std::size_t colon = line.find(": ");
    if (colon == std::string::npos) continue;
    std::string key = line.substr(0, colon), value = line.substr(colon + 2);
    if (key == "title") t.title = value;
    else if (key == "subject") t.subject = value;
    else if (key == "keys") t.keys = words(value);
    else if (key == "prefixes") t.prefixes = words(value);
    else if (key == "example") t.exampleFile = std::string(kExampleDir) + value + ".qvi";
  }
  // A last header line without a line feed leaves pos one past the size, where substr would throw,
  // hence the test.
  t.text = pos < body.size() ? body.substr(pos) : std::string();
  if (!t.exampleFile.empty()) {
    auto it = files.find(t.exampleFile);
    if (it != files.end()) t.example = it->second;
  } else {
    std::size_t at = t.text.find("\nExample:\n");
    // 10 is the length of the searched string, so the example starts on the line after the
    // heading. The text keeps its inline example too.
    if (at != std::string::npos) t.example = t.text.substr(at + 10);
  }
  return t;
}

const std::vector<HelpTopic>& topics() {
  static const std::vector<HelpTopic> all = [] {
    std::vector<HelpTopic> v;
    auto files = bundleFiles();
    for (const auto& [path, body] : files) {
      std::string_view p = path;
      if (p.substr(0, kHelpDir.size()) != kHelpDir || p.size() < kHelpDir.size() + 4 ||
          p.substr(p.size() - 4) != ".txt")
        continue;
      // resources/help/for.txt has 22 characters; taking off 15 for the directory and 4 for the
      // ending leaves "for".
      std::string name(p.substr(kHelpDir.size(), p.size() - kHelpDir.size() - 4));
      v.push_back(parseTopic(name, body, files));
    }
    return v;
  }();
  return all;
}

// Gives an empty topic when the named one is not in the bundle, so the keyword search has
// something to refer to in every case.
const HelpTopic& fallback(const char* name) {
  static const HelpTopic empty;
  const HelpTopic* t = FindHelpTopic(name);
  return t ? *t : empty;
}

}  // namespace

const std::vector<HelpTopic>& HelpTopics() { return topics(); }

const HelpTopic* FindHelpTopic(std::string_view name) {
  for (const HelpTopic& t : topics())
    if (t.name == name) return &t;
  return nullptr;
}

const HelpTopic& HelpTopicForKeyword(std::string_view keyword) {
  if (keyword.empty()) return fallback(kContentsTopic);
  for (const HelpTopic& t : topics())
    if (std::find(t.keys.begin(), t.keys.end(), keyword) != t.keys.end()) return t;
  const HelpTopic* best = nullptr;
  std::size_t bestLength = 0;
  // The longest prefix wins: with prefixes IN and INPUT, the word INPUTS picks INPUT. At equal
  // length the earlier topic stays.
  for (const HelpTopic& t : topics())
    for (const std::string& p : t.prefixes)
      if (p.size() > bestLength && keyword.substr(0, p.size()) == p) {
        best = &t;
        bestLength = p.size();
      }
  return best ? *best : fallback(kAssignTopic);
}

std::vector<HelpSubject> HelpContents() {
  std::vector<HelpSubject> subjects;
  const HelpTopic* contents = FindHelpTopic(kContentsTopic);
  if (!contents) return subjects;
  std::istringstream in(contents->text);
  // A line "- Files" gives the subject Files. A topic whose subject matches none of these lines is
  // left out of the contents.
  for (std::string line; std::getline(in, line);)
    if (line.size() > 2 && line[0] == '-' && line[1] == ' ') subjects.push_back({line.substr(2), {}});
  for (HelpSubject& s : subjects) {
    for (const HelpTopic& t : topics())
      if (t.subject == s.name) s.topics.push_back(&t);
    std::stable_sort(s.topics.begin(), s.topics.end(), [](const HelpTopic* a, const HelpTopic* b) {
      return ListBoxLess(a->title, b->title);
    });
  }
  return subjects;
}

std::string HelpPageText(const HelpTopic& topic) {
  std::string page = topic.title + "\n\n";
  if (topic.name == kContentsTopic) {
    // Each "- Subject" line of the contents page is followed by its topics.
    std::vector<HelpSubject> subjects = HelpContents();
    std::istringstream in(topic.text);
    // Counts the subject lines met. The test below is the same as in HelpContents, which keeps
    // each line paired with its subject.
    std::size_t next = 0;
    for (std::string line; std::getline(in, line);) {
      page += line + '\n';
      if (line.size() > 2 && line[0] == '-' && line[1] == ' ' && next < subjects.size())
        for (const HelpTopic* t : subjects[next++].topics) page += "    " + t->title + '\n';
    }
    return page;
  }
  page += topic.text;
  // An inline example is already part of the text, so only one taken from a file is added.
  if (!topic.exampleFile.empty() && !topic.example.empty()) {
    if (!page.empty() && page.back() != '\n') page += '\n';
    page += "\nExample (" + topic.exampleFile + "):\n" + topic.example;
  }
  return page;
}
