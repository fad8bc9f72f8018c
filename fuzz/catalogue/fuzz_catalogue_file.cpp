// Any bytes as ZOLMIRA.REL, through everything that reads it: the records,
// the listing on screen and paper, the candidates, the solver and the
// results screen.
//
// Input: 14 bytes of seven targets, then the file.  Properties:
//  - every record reads as its 47 bytes of the file, zero past its end;
//  - a listing line is the number, the name as stored and each numeric
//    field as stored or " -" when it reads as zero, in their columns;
//  - on the screen the listing's lines stand in their rows cell for cell,
//    every stored byte as its glyph; on paper every byte below 32 of a
//    line is a space, and the paper holds only the heading, the lines, the
//    rules, line ends and the closing form feed;
//  - the candidates are the present records in order, with their values;
//  - an optimal answer has no negative quantity and meets every target
//    (exactly in the first pass, as a minimum in the second);
//  - the results screen keeps its title and each used candidate's name
//    cell for cell, in order;
//  - reading leaves the file byte for byte as it was.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "catalogue/catalogue_file.h"
#include "catalogue/listing_line.h"
#include "catalogue/screens/catalogue_listing.h"
#include "console/numbers/number_reading.h"
#include "console/printer/printer_channel.h"
#include "console/run_time_error.h"
#include "console/screen/text_console.h"
#include "formulation/load_candidates.h"
#include "formulation/screens/results_report.h"
#include "formulation/simplex_solver.h"
#include "fuzz/support/fuzz_support.h"
#include "tests/support/catalogue_invariants.h"
#include "tests/support/scripted_terminal.h"

namespace {

void ignoreError(int) {}

std::string cellsOf(const ScreenGrid& grid, int row, int column, size_t count) {
  std::string text;
  for (size_t i = 0; i < count; ++i) text.push_back(static_cast<char>(grid[row - 1][column - 1 + i].character));
  return text;
}

bool readsAsZero(const std::string& stored) {
  std::optional<double> value = textToNumber(stored);
  return !value || *value == 0.0;
}

std::string shownField(const std::string& stored) { return readsAsZero(stored) ? " -" : stored; }

void checkListingLine(int n, const FertiliserRecord& record, const std::string& line) {
  std::string number = std::to_string(n);
  std::string expected = std::string(3 - number.size(), ' ') + number + "   " + record.name();
  for (NutrientForm form : nutrientForms) expected += "   " + shownField(record.contentText(form));
  expected += "   " + shownField(record.costText());
  require(line == expected, "a listing line holds its fields in their columns");
  require(line.size() <= 74, "a listing line fits in 74 columns");
}

// The present records' listing lines, checked against their fields.
std::vector<std::string> listingLines(const std::string& file) {
  std::vector<std::string> lines;
  for (int n = 1; n <= catalogueCapacity; ++n) {
    const FertiliserRecord record = recordAt(file, n);
    if (!record.isPresent()) continue;
    lines.push_back(listingLine(n, record));
    checkListingLine(n, record, lines.back());
  }
  return lines;
}

void checkRecordsRead(CatalogueFile& catalogue, const std::string& file) {
  for (int n = 1; n <= catalogueCapacity; ++n)
    require(catalogue.readRecord(n).bytes == recordAt(file, n).bytes, "a record reads as its bytes");
}

void checkListing(CatalogueFile& catalogue, const std::vector<std::string>& lines) {
  FakeClock clock;
  ScriptedTerminal terminal(&clock);
  TextConsole console(terminal, clock);
  ScriptedPrinterSink sink;
  PrinterChannel printer(sink);
  terminal.type("S\r");  // "Stampante": the screen and the paper, no closing key
  runCatalogueListing(console, printer, catalogue);
  require(terminal.bells() == 0, "the listing never beeps");

  const ScreenGrid& grid = console.grid();
  const int count = static_cast<int>(lines.size());
  const int ruleRow = 5 + count <= 23 ? 5 + count : 23;
  requireOnScreen(cellsOf(grid, ruleRow, 1, 79) == kListingRule, "the closing rule stands under the last line", grid);
  for (int j = 1; j <= count && ruleRow - j >= 1; ++j) {
    const std::string& line = lines[count - j];
    requireOnScreen(cellsOf(grid, ruleRow - j, 1, line.size()) == line, "a listed line stands in its row cell for cell",
                    grid);
  }

  std::string paper =
      "\r\n\r\n\r\n" + std::string(kListingHeadingLeft) + kListingHeadingRight + "\r\n" + kListingRule + "\r\n";
  for (const std::string& line : lines) paper += onPaper(line) + "\r\n";
  paper += kListingRule + "\r\n\x0c\r\n";
  require(sink.sent == paper, "the paper holds the listing with every control byte a space");
}

void checkCandidates(const FormulationProblem& problem, const std::string& file) {
  int c = 0;
  for (int n = 1; n <= catalogueCapacity; ++n) {
    const FertiliserRecord record = recordAt(file, n);
    if (!record.isPresent()) continue;
    const CandidateFertiliser& candidate = problem.candidates[++c];
    require(candidate.name == record.name(), "a candidate keeps its name");
    for (NutrientForm form : nutrientForms)
      require(candidate.content[form] == record.contentValue(form), "a candidate keeps its contents");
    const float cost = record.costValue();
    require(candidate.costPerQuintal == cost || (std::isnan(cost) && std::isnan(candidate.costPerQuintal)),
            "a candidate keeps its cost");
  }
  require(problem.candidateCount == c, "every present record is a candidate");
}

// An optimal answer, put back into the problem: no negative quantity, every
// target met (exactly in pass 1, at least in pass 2).
void checkAnswer(const FormulationProblem& problem, const SolveResult& result) {
  if (result.outcome != SolveOutcome::Optimal) return;
  const auto& quantity = result.certificate.quantity;
  for (int c = 1; c <= problem.candidateCount; ++c) require(quantity[c] >= -1e-3, "no quantity is negative");
  for (NutrientForm form : nutrientForms) {
    double supplied = 0;
    for (int c = 1; c <= problem.candidateCount; ++c) supplied += problem.candidates[c].content[form] * quantity[c];
    const double target = problem.target[form];
    const double slack = 1e-2 * std::max(1.0, std::fabs(target));
    require(supplied >= target - slack, "every target is met");
    if (result.pass == 1) require(supplied <= target + slack, "a first-pass answer meets every target exactly");
  }
}

// A value too wide for its template is shown in full behind a "%" and can
// push the rest of its line onto the next row; the names still stand in
// order, each cell for cell, and the report never scrolls its title away.
void checkResultsScreen(const FormulationProblem& problem, const SolveResult& result) {
  if (result.outcome != SolveOutcome::Optimal) return;
  FakeClock clock;
  ScriptedTerminal terminal(&clock);
  TextConsole console(terminal, clock);
  terminal.type("x");
  showResults(console, result, problem);
  const ScreenGrid& grid = console.grid();
  requireOnScreen(cellsOf(grid, 1, 35, 10) == "RISULTATI:", "the results keep their title", grid);
  int row = 5;
  for (int c = 1; c <= problem.candidateCount; ++c) {
    if (!result.shown(c)) continue;
    while (row <= 24 && cellsOf(grid, row, 2, 20) != problem.candidates[c].name) ++row;
    requireOnScreen(row <= 24, "a used candidate's name stands cell for cell, in order", grid);
    ++row;
  }
  require(terminal.bells() == 2, "the results sound the bell twice");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static ScratchFile scratch;
  if (size < 14) return 0;
  setRunTimeErrorHandler(ignoreError);
  const std::string file(reinterpret_cast<const char*>(data) + 14, size - 14);
  scratch.write(file);

  CatalogueFile catalogue(scratch.path());
  catalogue.openCatalogue();
  checkRecordsRead(catalogue, file);
  checkListing(catalogue, listingLines(file));

  UnreadableRecords unreadable;
  FormulationProblem problem = loadCandidates(catalogue, unreadable);
  require(!unreadable.any(), "every record of a plain file reads");
  checkCandidates(problem, file);
  for (int k = 0; k < nutrientFormCount; ++k) {
    const NutrientForm form = nutrientForms[k];
    const int raw = data[2 * k] | (data[2 * k + 1] << 8);
    problem.target[form] = static_cast<int16_t>(raw % 1099 - 99);  // what a 3-character field can hold
    problem.targetText[form] = std::to_string(problem.target[form]);
  }
  const SolveResult result = solveLeastCost(problem);
  checkAnswer(problem, result);
  checkResultsScreen(problem, result);

  catalogue.closeCatalogue();
  require(scratch.read() == file, "reading leaves the file as it was");
  return 0;
}
