/*
 * Turns option texts into verdicts: the lambda in each CLI11 validator returns an empty string to
 * accept a text, or a sentence from Refused() that reaches ParseAndRun() as a ValidationError and
 * is printed as one line. Whole numbers go through ParseWhole() and closed word lists through
 * OneOf(). Story levels and stages are measured against the content files when a value is checked.
 * The lambdas capture by value because they outlive the call that makes them.
 */
#include "app/OptionChecks.h"

#include <fmt/core.h>

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <ostream>

#include "data/CharacterType.h"
#include "data/Stages.h"
#include "modes/StoryLadder.h"
#include "platform/core/ContentReader.h"
#include "platform/core/Paths.h"

namespace vorlix {
namespace {

/// What the player reads after the option's name: the value given and what would be allowed.
std::string Refused(const std::string& text, const std::string& allowed) {
  return "\"" + text + "\" is not allowed; expected " + allowed;
}

// Puts commas between the words and "or" before the last: a, b, c become "a, b or c", and a single
// word stays as it is.
std::string Join(const std::vector<std::string>& words) {
  std::string out;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i) out += i + 1 == words.size() ? " or " : ", ";
    out += words[i];
  }
  return out;
}

template <typename Number>
bool ParseWhole(const std::string& text, Number& out) {
  const char* end = text.data() + text.size();
  // from_chars skips no blanks and takes no leading plus. It stops at the first foreign character,
  // so "12x" leaves ptr on the x and fails the ptr == end test; a number too big for the type sets
  // ec.
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return !text.empty() && ec == std::errc() && ptr == end;
}

/// The story ladder's length as authored; its upper bound when the ladder cannot be read (the
/// match then stops on the content error itself).
int StoryLevels() {
  try {
    return static_cast<int>(StoryLadder::Load(ContentDir() / "story.json").listLevel.size());
  } catch (const ContentError&) {
    return StoryLadder::kMaxLevels;
  }
}

// The stages of the content (an unreadable file stops the start-up itself, with its own message).
int StageCount() {
  try {
    return StageList::Load(ContentDir() / "stages.json").Count();
  } catch (const ContentError&) {
    return 1;
  }
}

// Each line break becomes a space and trailing blanks go, so ParseAndRun() can add its own ending
// to the same line.
std::string OneLine(std::string text) {
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace

CLI::Validator WholeIn(int64_t lo, int64_t hi) {
  const std::string allowed = fmt::format("a whole number from {} to {}", lo, hi);
  return CLI::Validator(
      [lo, hi, allowed](std::string& text) {
        int64_t n = 0;
        return ParseWhole(text, n) && n >= lo && n <= hi ? std::string() : Refused(text, allowed);
      },
      fmt::format("{}..{}", lo, hi));
}

CLI::Validator SeedNumber() {
  const auto hi = std::numeric_limits<uint64_t>::max();
  const std::string allowed = fmt::format("a whole number from 1 to {}", hi);
  return CLI::Validator(
      [allowed](std::string& text) {
        // Unsigned, so the full 64-bit range fits and "-1" fails to parse instead of wrapping to a
        // huge seed; 0 parses but is refused by n >= 1.
        uint64_t n = 0;
        return ParseWhole(text, n) && n >= 1 ? std::string() : Refused(text, allowed);
      },
      fmt::format("1..{}", hi));
}

CLI::Validator DecimalIn(double lo, double hi, const std::string& unit) {
  const std::string allowed = fmt::format("a number of {} from {} to {}", unit, lo, hi);
  return CLI::Validator(
      [lo, hi, allowed](std::string& text) {
        double x = 0;
        const char* end = text.data() + text.size();
        // Exponents such as "1e2" are read too, and so are "inf" and "nan", which isfinite()
        // refuses whatever the bounds are.
        auto [ptr, ec] = std::from_chars(text.data(), end, x);
        const bool ok =
            !text.empty() && ec == std::errc() && ptr == end && std::isfinite(x) && x >= lo && x <= hi;
        return ok ? std::string() : Refused(text, allowed);
      },
      fmt::format("{}..{}", lo, hi));
}

CLI::Validator OneOf(std::vector<std::string> allowed) {
  const std::string list = Join(allowed);
  std::string choices;
  for (const auto& a : allowed) choices += (choices.empty() ? "" : "|") + a;
  // The two texts are built first, because the capture moves the words away. For a and b the error
  // says "a or b" and the help shows "a|b".
  return CLI::Validator(
      [allowed = std::move(allowed), list](std::string& text) {
        for (const auto& a : allowed)
          if (a == text) return std::string();
        return Refused(text, list);
      },
      choices);
}

CLI::Validator NotEmpty(const std::string& what) {
  return CLI::Validator(
      [what](std::string& text) { return text.empty() ? Refused(text, what) : std::string(); }, "");
}

CLI::Validator RosterName() {
  return CLI::Validator(
      [](std::string& text) {
        auto c = CharacterFromName(text);
        return c && *c != MAX ? std::string()
                              : Refused(text, "a character of the roster (vorlix roster lists them)");
      },
      "NAME");
}

CLI::Validator PetName() {
  return OneOf({"NoPet", "OoLong", "Puar", "Chaozu", "Kolin"});
}

CLI::Validator StoryLevelNumber() {
  return CLI::Validator(
      [](std::string& text) {
        // Counted inside the lambda, so this rule opens the ladder file only when it has a value
        // to check.
        const int levels = StoryLevels();
        int n = 0;
        return ParseWhole(text, n) && n >= 1 && n <= levels
                   ? std::string()
                   : Refused(text, fmt::format("a level of the story ladder, 1 to {}", levels));
      },
      "LEVEL");
}

CLI::Validator StageNumber() {
  return CLI::Validator(
      [](std::string& text) {
        const int stages = StageCount();
        int n = 0;
        return ParseWhole(text, n) && n >= 1 && n <= stages
                   ? std::string()
                   : Refused(text, fmt::format("a stage number from 1 to {}", stages));
      },
      "N");
}

CLI::Validator ReadableFile() {
  return CLI::Validator(
      [](std::string& text) {
        std::error_code ec;
        // The tests run left to right: is_regular_file() drops folders and, given ec, answers
        // false instead of throwing; opening the stream then shows that the file can be read.
        const bool ok =
            !text.empty() && std::filesystem::is_regular_file(text, ec) && std::ifstream(text).good();
        return ok ? std::string() : Refused(text, "a file that exists and can be read");
      },
      "FILE");
}

CLI::Validator ContentFolder() {
  return CLI::Validator(
      [](std::string& text) {
        std::error_code ec;
        // The empty text needs its own test: joined with roster.json it would name a file in the
        // current folder and could pass.
        return !text.empty() &&
                       std::filesystem::is_regular_file(std::filesystem::path(text) / "roster.json", ec)
                   ? std::string()
                   : Refused(text, "a content folder (one holding roster.json)");
      },
      "DIR");
}

CLI::Validator PngFile() {
  return CLI::Validator(
      [](std::string& text) {
        const std::filesystem::path p(text);
        // Case matters, so "shot.PNG" is refused. A bare ".png" fails too, since std::filesystem
        // treats a name that only starts with a dot as having no extension.
        return p.extension() == ".png" && p.stem() != "" ? std::string()
                                                         : Refused(text, "a file name ending in .png");
      },
      "FILE.png");
}

const std::vector<std::string>& StartSceneNames() {
  static const std::vector<std::string> names = {
      "GamePlay", "Splash", "Menu", "StoryMode", "Tournament", "Loading", "Gallery", "GalleryFx", "Training"};
  return names;
}

CLI::Validator StartScene() {
  return OneOf(StartSceneNames());
}

int ParseAndRun(CLI::App& app, int argc, char** argv, std::ostream& err) {
  // The handlers go from derived to base: the help, version, RuntimeError and ValidationError
  // types are all ParseErrors, so a ParseError handler placed first would report a plain --help as
  // a bad option.
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return app.exit(e);
  } catch (const CLI::RuntimeError& e) {
    return e.get_exit_code();  // a command that ran and said why it stopped
  } catch (const CLI::ValidationError& e) {
    err << "vorlix: " << OneLine(e.what()) << "\n";
    return kBadOption;
  } catch (const CLI::ParseError& e) {
    err << "vorlix: " << OneLine(e.what()) << " (vorlix --help lists every option)\n";
    return kBadOption;
  }
  // A command that returns normally ends here; one that wants another exit code has to throw
  // CLI::RuntimeError.
  return 0;
}

}  // namespace vorlix
