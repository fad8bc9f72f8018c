// calcola against the least-cost screen: the same catalogue and targets go
// through the targets screen (scripted keys) and through the real program's
// command line; the text it prints must be the screen's rows, digit for digit,
// and a failure must bring the screen's message.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>

#include "app/command_line/answer_formats.h"
#include "catalogue/catalogue_file.h"
#include "catalogue/exchange/cp437_text.h"
#include "console/run_time_error.h"
#include "console/screen/text_console.h"
#include "formulation/explain_answer.h"
#include "formulation/report_rows.h"
#include "formulation/results_explanation.h"
#include "formulation/screens/optimisation_screen.h"
#include "tests/formulation/random_problems.h"
#include "tests/support/scripted_terminal.h"

namespace {

namespace fs = std::filesystem;

// Seeds run from 1 to this number, one catalogue and one run of the program for each.
constexpr uint32_t kCatalogues = 60;
// Indexed by the value of NutrientForm, so the order here must follow that enumeration. The same
// keys name the targets on the command line and the marginal costs in the JSON.
const char* const kKeys[] = {"NP", "NM", "NL", "PM", "PL", "KC", "KS"};

// Builds one catalogue record: status P, the name as it stands, the contents two characters wide,
// the price in ten, then line feed before carriage return. The name gets no padding here, so it
// must already have the record's width.
std::string recordOf(const CandidateFertiliser& candidate) {
  std::string bytes = "P" + candidate.name;
  char field[32];
  for (int16_t content : candidate.content) {
    // The width is a minimum: 5 becomes " 5", but 100 would take three characters and push the
    // price out of its column.
    std::snprintf(field, sizeof field, "%2d", content);
    bytes += field;
  }
  std::snprintf(field, sizeof field, "%10.2f", double(candidate.costPerQuintal));
  return bytes + field + "\n\r";
}

// Candidates are counted from 1, so the slot at index 0 is left out. Opening the file empties it,
// which lets the next seed reuse the path, and it is closed on return, before the screen or the
// program reads it.
void writeCatalogue(const fs::path& path, const FormulationProblem& problem) {
  std::ofstream file(path, std::ios::binary);
  for (int c = 1; c <= problem.candidateCount; ++c) file << recordOf(problem.candidates[c]);
}

// A file that cannot be opened reads as an empty text.
std::string fileText(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// Rows count from 1. Trailing blanks go before the conversion to UTF-8; in a blank row the search
// gives npos, npos + 1 wraps to 0, and the erase leaves an empty text.
std::string rowOf(const ScreenGrid& grid, int row) {
  std::string cp437;
  for (const ScreenCell& cell : grid[row - 1]) cp437 += static_cast<char>(cell.character);
  cp437.erase(cp437.find_last_not_of(' ') + 1);
  return cp437ToUtf8(cp437);
}

// What the screen shows once the report is drawn, rows 1 to the last written.
std::string screenReport(const ScreenGrid& grid) {
  int last = kScreenRows;
  while (last > 0 && rowOf(grid, last).empty()) --last;
  std::string text;
  for (int row = 1; row <= last; ++row) text += rowOf(grid, row) + "\n";
  return text;
}

// The least-cost screen with the problem's targets typed and confirmed.
ScreenGrid runScreen(const fs::path& catalogue, const FormulationProblem& problem) {
  // The keys are queued before the screen starts, the targets in the order of the array, since
  // nothing can be typed while runOptimisation holds the thread. The grid is read after it
  // returns, so the report or the failure message must still be standing there.
  FakeClock clock;
  ScriptedTerminal terminal{&clock};
  TextConsole console{terminal, clock};
  CatalogueFile file(catalogue.string());
  file.openCatalogue();
  for (int16_t target : problem.target) terminal.type(std::to_string(target) + "\r");
  terminal.type("S");
  terminal.type(" ");  // the key that leaves the report
  runOptimisation(console, file);
  return console.grid();
}

// What one run left behind; the status is -1 when the program did not exit normally, for instance
// when a signal ended it.
struct CommandRun {
  int status;
  std::string out;
  std::string err;
};

// Runs the program through the shell and waits for it, so both output files are complete when
// read. ZOLMIRA_BINARY must be set, which the fixture asserts beforehand; the single quotes keep
// blanks in paths from splitting an argument.
CommandRun runCommand(const fs::path& directory, const FormulationProblem& problem) {
  const char* binary = std::getenv("ZOLMIRA_BINARY");
  std::string command =
      std::string("'") + binary + "' --catalogo '" + (directory / "ZOLMIRA.REL").string() + "' calcola";
  for (NutrientForm form : nutrientForms)
    command += " " + std::string(kKeys[static_cast<int>(form)]) + "=" + std::to_string(problem.target[form]);
  // The two streams go to separate files, so a message on the wrong one shows up; the redirection
  // empties what the previous seed left.
  command += " >'" + (directory / "out").string() + "' 2>'" + (directory / "err").string() + "'";
  const int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, fileText(directory / "out"), fileText(directory / "err")};
}

struct SolveMatchesScreen : ::testing::Test {
  void SetUp() override {
    ASSERT_NE(std::getenv("ZOLMIRA_BINARY"), nullptr);
    std::string pattern = (fs::temp_directory_path() / "zolmira-solve-XXXXXX").string();
    // mkdtemp writes the final name over the X's in place, so the folder can be taken from pattern
    // only afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    directory = pattern;
    // With this handler a run-time error in the screen, which runs inside the test process, does
    // nothing by itself. TearDown takes it out again, so that it does not reach later tests.
    setRunTimeErrorHandler([](int) {});
  }
  void TearDown() override {
    setRunTimeErrorHandler(nullptr);
    fs::remove_all(directory);
  }
  fs::path directory;
};

TEST_F(SolveMatchesScreen, TextIsTheScreensRowsOnRealisticCatalogues) {
  int optimal = 0, failed = 0;
  for (uint32_t seed = 1; seed <= kCatalogues; ++seed) {
    const FormulationProblem problem = random_problems::realisticProblem(seed);
    writeCatalogue(directory / "ZOLMIRA.REL", problem);
    const ScreenGrid screen = runScreen(directory / "ZOLMIRA.REL", problem);
    const CommandRun command = runCommand(directory, problem);
    // The screen decides which kind of answer is due, and the command is then held to it: status 0
    // and only standard output, or status 1 and only standard error.
    if (rowOf(screen, 1).find("RISULTATI:") != std::string::npos) {
      ++optimal;
      EXPECT_EQ(command.status, 0) << "seed " << seed << ": " << command.err;
      EXPECT_EQ(command.out, screenReport(screen)) << "seed " << seed;
      EXPECT_EQ(command.err, "") << "seed " << seed;
    } else {
      ++failed;
      EXPECT_EQ(command.status, 1) << "seed " << seed;
      EXPECT_EQ(command.out, "") << "seed " << seed;
      // The message on row 23 and its reason on row 24.
      const std::string message = rowOf(screen, 23).substr(rowOf(screen, 23).find_first_not_of(' '));
      const std::string reason = rowOf(screen, 24).substr(1);
      EXPECT_FALSE(reason.empty()) << "seed " << seed;
      // The command puts its own prefix before the message and again before the reason, one line
      // for each.
      std::string expected = "zolmira: ";
      expected.append(message).append("\nzolmira: ").append(reason).append("\n");
      EXPECT_EQ(command.err, expected) << "seed " << seed;
    }
  }
  std::printf("%d optimal answers, %d failures\n", optimal, failed);
  // Both kinds of answer took part.
  EXPECT_GT(optimal, int(kCatalogues) / 2);
  // Together with the check above, at least 31 of the 60 seeds must be optimal and one must fail;
  // otherwise a branch of the loop could pass without having compared anything.
  EXPECT_GT(failed, 0);
}

// JSON's figures are the screen's, in full: each marginal cost the screen
// shows is the JSON value as the screen writes it, "n.d." a null, and the
// entry lines name JSON's first four entries in its order.
TEST(AnswerJson, FiguresAreTheScreensInFull) {
  int compared = 0;
  for (uint32_t seed = 1; seed <= 300; ++seed) {
    const FormulationProblem problem = random_problems::realisticProblem(seed);
    const SolveResult result = solveLeastCost(problem);
    // Problems without an optimum have no figures to compare; the count at the end demands more
    // than 200 of the 300 seeds, so skipping cannot empty the test.
    if (result.outcome != SolveOutcome::Optimal) continue;
    const AnswerExplanation explanation = explainAnswer(problem, result);
    const nlohmann::json answer = nlohmann::json::parse(answerJson(result, problem, &explanation));
    const ReportRows rows = answerReport(problem, result);
    ASSERT_GE(rows.explanation.size(), 2u) << seed;
    const std::string& marginal = rows.explanation[1];
    for (NutrientForm form : nutrientForms) {
      const nlohmann::json& value = answer["costi_marginali"][kKeys[int(form)]]["valore"];
      const std::optional<double> figure = value.is_null() ? std::nullopt : std::optional<double>(value.get<double>());
      // The figures stand five characters wide from offset 44: form 0 takes 44 to 48, form 1 takes
      // 49 to 53.
      EXPECT_EQ(marginal.substr(44 + 5 * size_t(form), 5), marginalCostText(figure)) << seed;
    }
    const nlohmann::json& entries = answer["prezzi_di_entrata"];
    // Stops at the heading, so entry k is expected at line + 1 + k. Without a heading, line equals
    // the size and the assertion below fails as soon as JSON has an entry; with no entries no
    // heading is required.
    size_t line = 0;
    while (line < rows.explanation.size() && rows.explanation[line] != " Per entrare nella miscela:") ++line;
    for (size_t k = 0; k < entries.size() && k < 4; ++k) {
      ASSERT_LT(line + 1 + k, rows.explanation.size()) << seed;
      const std::string name = entries[k]["nome"].get<std::string>();
      // Offset 1 skips the leading blank, and only the name's own length is compared, not what
      // follows it on the line.
      EXPECT_EQ(rows.explanation[line + 1 + k].substr(1, name.size()), name) << seed;
    }
    ++compared;
  }
  EXPECT_GT(compared, 200);
}

}  // namespace
