#pragma once
// The rules the command line checks every option's text against before anything runs, so a bad
// value is refused with one line naming the option, the value and what is allowed (exit code 2)
// and nothing is written. Each rule is a CLI11 validator; CLI11 puts the option's name in front.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace CLI {
class App;
class Validator;
}  // namespace CLI

namespace vorlix {

/// The exit code of a refused option or script.
constexpr int kBadOption = 2;

/// A whole number from `lo` to `hi`, written in decimal with nothing around it.
CLI::Validator WholeIn(int64_t lo, int64_t hi);
/// A random seed: a whole number from 1 to the largest 64-bit unsigned number.
CLI::Validator SeedNumber();
/// A finite decimal number from `lo` to `hi`; `unit` follows the bounds in the message ("seconds").
CLI::Validator DecimalIn(double lo, double hi, const std::string& unit);
/// One of `allowed`, spelled exactly.
CLI::Validator OneOf(std::vector<std::string> allowed);
/// Any text but the empty one; `what` names the expected thing ("a folder").
CLI::Validator NotEmpty(const std::string& what);
/// A character of the roster by its name (GOKU0, Goku_SS4, ...).
CLI::Validator RosterName();
/// A pet by its name (NoPet, OoLong, Puar, Chaozu, Kolin).
CLI::Validator PetName();
/// A level of the authored story ladder (1 to its last level).
CLI::Validator StoryLevelNumber();
/// A stage number of the content's stage list.
CLI::Validator StageNumber();
/// A file that exists and can be read.
CLI::Validator ReadableFile();
/// A file name ending in .png.
CLI::Validator PngFile();
/// A folder of the game's content: it holds roster.json.
CLI::Validator ContentFolder();
/// The name of a scene the game can start in.
CLI::Validator StartScene();

/// The scenes the game can start in, as `--scene` accepts them.
const std::vector<std::string>& StartSceneNames();

/// Parses `argv` with `app` and runs the chosen command. Returns the exit code: the one a command
/// ended with, 0 after --help or --version, and kBadOption after printing one line to `err` for
/// any option CLI11 refused (unknown, missing, malformed or out of range).
int ParseAndRun(CLI::App& app, int argc, char** argv, std::ostream& err);

}  // namespace vorlix
