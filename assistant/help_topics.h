// The help text: one topic per statement keyword, built-in function, notion and
// menu, read from the embedded resources/help/*.txt, and the keyword search
// that finds the topic for a keyword.
//
// A topic file starts with header lines "name: value" up to the first empty
// line, then the text:
//   title:    the topic's heading
//   subject:  the heading of the contents page it is listed under
//   keys:     keywords that lead here exactly, separated by blanks
//   prefixes: keywords that lead here also as the beginning of a longer word,
//             as the runner recognises a statement by its first characters
//   example:  NAME: the example program is examples/NAME.qvi
// Without an "example:" header, the lines after a text line "Example:" are the
// topic's example program.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct HelpTopic {
  std::string name;  // the file name without ".txt"
  std::string title;
  std::string subject;
  std::vector<std::string> keys;
  std::vector<std::string> prefixes;
  std::string text;         // the text after the header, example included when inline
  std::string exampleFile;  // "examples/NAME.qvi", or empty when the example is inline
  std::string example;      // the example program, empty when there is none
};

struct HelpSubject {
  std::string name;
  std::vector<const HelpTopic*> topics;  // in title order
};

inline constexpr const char* kContentsTopic = "contents";
inline constexpr const char* kAssignTopic = "assign";

// Every topic, in name order.
const std::vector<HelpTopic>& HelpTopics();
// The topic with that file name, or null.
const HelpTopic* FindHelpTopic(std::string_view name);
// The keyword search. An empty keyword gives the contents; otherwise an exact
// key, else the longest prefix key the keyword begins with. A word that is no
// keyword at all stands where the runner finds an assignment, so it gives the
// assignment topic.
const HelpTopic& HelpTopicForKeyword(std::string_view keyword);
// The contents page's subjects, in the order its "subjects:" header lists them.
std::vector<HelpSubject> HelpContents();
// The whole text shown for a topic: its title, its text and its example.
std::string HelpPageText(const HelpTopic& topic);
