// The error catalogue against the string table: every numbered error has
// its message, the comment beside each constant is that message, and no
// message in the table lacks a constant.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <string>

#include "engine/errors.h"
#include "engine/messages.h"

namespace {

// The constants as written in the header: number -> trailing comment.
std::map<unsigned, std::string> CatalogueComments() {
  std::ifstream in(QUORVA_SOURCE_DIR "/engine/errors.h");
  std::map<unsigned, std::string> found;
  const std::regex row(R"(^inline constexpr unsigned kErr\w+ = (\d+); +// (.*)$)");
  std::string line;
  while (std::getline(in, line)) {
    std::smatch m;
    if (std::regex_match(line, m, row)) found[static_cast<unsigned>(std::stoul(m[1]))] = m[2];
  }
  return found;
}

TEST(ErrorCatalogue, EveryErrorHasItsMessage) {
  for (unsigned n : kAllErrors) {
    SCOPED_TRACE(n);
    EXPECT_FALSE(ErrorMessage(n).empty());
  }
  EXPECT_TRUE(std::is_sorted(std::begin(kAllErrors), std::end(kAllErrors)));
}

TEST(ErrorCatalogue, EveryMessageHasAConstant) {
  const unsigned* end = std::end(kAllErrors);
  for (unsigned n = 1; n < 200; ++n) {
    if (ErrorMessage(n).empty()) continue;
    SCOPED_TRACE(n);
    EXPECT_NE(std::find(std::begin(kAllErrors), end, n), end);
  }
}

TEST(ErrorCatalogue, CommentsAreTheMessages) {
  const auto comments = CatalogueComments();
  EXPECT_EQ(comments.size(), std::size(kAllErrors));
  for (unsigned n : kAllErrors) {
    SCOPED_TRACE(n);
    auto it = comments.find(n);
    ASSERT_NE(it, comments.end());
    EXPECT_EQ(it->second, ErrorMessage(n));
  }
}

}  // namespace
