/*
 * Checks the errors and number conversions of ContentNode on short JSON texts. A failing read is
 * run inside a catch for ContentError, and the caught text is searched for the expected message,
 * so one comparison pins the file name, the JSON path and the problem. Table cases either share a
 * document parsed at the top of the test or parse their own.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/ContentReader.h"

namespace vorlix {
namespace {

// Another exception type passes through and fails the test. A read that wrongly succeeds fails
// too, because "no error" contains none of the expected messages.
std::string ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const ContentError& e) {
    return e.what();
  }
  return "no error";
}

TEST(ContentReader, ErrorsNameFilePathAndProblem) {
  auto doc = ContentNode::Parse(R"({"heroes":[{"hp":300},{"hp":"lots","extra":1}]})", "roster.json");
  auto heroes = doc.Child("heroes");
  EXPECT_EQ(heroes.At(0).Int("hp"), 300);
  // The callables hold heroes by reference and run in the loop below, so both must stay in this
  // test body.
  struct Case {
    std::function<void()> read;
    std::string message;
  } cases[] = {
      {[&] { heroes.At(1).Int("hp"); }, "roster.json: /heroes/1/hp: expected an integer"},
      {[&] { heroes.At(0).Int("sp"); }, "roster.json: /heroes/0: missing key \"sp\""},
      {[&] { heroes.At(1).AllowOnly({"hp"}); }, "roster.json: /heroes/1: unknown key \"extra\""},
      {[&] { heroes.At(5); }, "roster.json: /heroes: index 5 out of range"},
      {[&] { ContentNode::Parse("{nope", "x.json"); }, "x.json: not valid JSON"},
      {[&] { ContentNode::Load("/nonexistent/sounds.json"); }, "sounds.json: cannot open"},
  };
  for (const auto& c : cases)
    EXPECT_NE(ErrorOf(c.read).find(c.message), std::string::npos) << ErrorOf(c.read);
}

// A text that no double or float can hold is a fault of the file like any other: it names the
// file, the place and the number, and never escapes as a library exception.
TEST(ContentReader, NumbersOutOfRangeAreFaultsWithTheirPlace) {
  // A null read means Parse itself must throw. Otherwise the text parses and the typed read must
  // throw: 1e300 fits a double but exceeds the largest float, about 3.4e38.
  struct Case {
    const char* text;
    std::function<void(const ContentNode&)> read;
    const char* message;
  } cases[] = {
      {R"({"heroes":[{"hp":300},{"hp":1e400}]})", nullptr,
       "roster.json: /heroes/1/hp: number 1e400 is out of range"},
      {R"({"heroes":[-1e400]})", nullptr, "roster.json: /heroes/0: number -1e400 is out of range"},
      {R"([1, 2, {"a/b": 9e999}])", nullptr, "roster.json: /2/a~1b: number 9e999 is out of range"},
      {R"({"speed":1e300})", [](const ContentNode& n) { n.Float("speed"); },
       "roster.json: /speed: number out of range"},
      {R"({"hp":1e300})", [](const ContentNode& n) { n.Int("hp"); }, "roster.json: /hp: expected an integer"},
      {R"({"hp":18446744073709551615})", [](const ContentNode& n) { n.Int("hp"); },
       "roster.json: /hp: integer out of range"},
      {R"({"heroes":[{"hp":3},})", nullptr, "roster.json: not valid JSON at /heroes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error = "no error";
    try {
      const ContentNode doc = ContentNode::Parse(c.text, "roster.json");
      // Calling an empty std::function would throw std::bad_function_call, which the catch below
      // does not take.
      if (c.read) c.read(doc);
    } catch (const ContentError& e) {
      error = e.what();
    }
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

TEST(ContentReader, OptionalFieldsAndNumbers) {
  auto doc = ContentNode::Parse(R"({"a":2,"f":1.5,"s":"x","whole":3.0})", "t.json");
  EXPECT_EQ(doc.Int("missing", 9), 9);
  EXPECT_FLOAT_EQ(doc.Float("a"), 2.f);  // integers read as floats
  EXPECT_EQ(doc.Int("whole"), 3);
  // 1.5 has a fraction and is refused, while 3.0 above is whole and reads as 3.
  EXPECT_NE(ErrorOf([&] { doc.Int("f"); }).find("expected an integer"), std::string::npos);
  // The default stands in for a missing key, not for a present value of the wrong type.
  EXPECT_NE(ErrorOf([&] { doc.Bool("s", false); }).find("/s: expected true or false"), std::string::npos);
}

}  // namespace
}  // namespace vorlix
