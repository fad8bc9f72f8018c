// calcola --da FILE: a header of form names (any of the seven, and an
// optional first column "campo"), one set of targets per line.  Every line
// is checked before anything is solved; the catalogue is read once.
#include "app/command_line/catalogue_candidates.h"
#include "app/command_line/command_files.h"
#include "app/command_line/exit_status.h"
#include "app/command_line/solve_commands.h"
#include "app/command_line/target_answers.h"
#include "catalogue/exchange/cp437_text.h"
#include "catalogue/exchange/csv_reading.h"
#include "catalogue/exchange/csv_writing.h"
#include "formulation/report_figures.h"
#include "formulation/simplex_solver.h"

namespace {

// Where the header put each column: the campo column or none, and the form
// each other column gives.
struct TargetColumns {
  // When false, the results name each line by its line number in the file.
  bool hasFieldName = false;
  std::vector<std::optional<NutrientForm>> forms;  // per column of the file; none for campo
};

// One data line, its targets still text because setTarget takes them in that form.
struct TargetLine {
  std::string fieldName;
  PerNutrientForm<std::string> texts;  // "0" when not given
};

// Goes through the whole header even after a mistake, so that one run reports them all. Each
// column adds one entry to columns.forms, bad ones included, which keeps the index of a form equal
// to the index of its cell. The result is read off `problems`, so that list must be empty on
// entry.
bool readHeader(const CsvRecord& header, TargetColumns& columns, std::vector<CsvProblem>& problems) {
  PerNutrientForm<bool> seen{};
  for (size_t i = 0; i < header.cells.size(); ++i) {
    const std::string& name = header.cells[i];
    // Only the first column may be campo; further on the same name falls through to a message of
    // its own instead of being called unknown.
    if (i == 0 && columnKey(name) == "campo") {
      columns.hasFieldName = true;
      columns.forms.push_back(std::nullopt);
      continue;
    }
    const std::optional<NutrientForm> form = formOfKey(name);
    if (!form && columnKey(name) == "campo") {
      problems.push_back({header.line, "", name, "campo va nella prima colonna"});
    } else if (!form) {
      problems.push_back({header.line, "", name,
                          unknownColumnWhy(name, i, "colonna sconosciuta (campo, NP, NM, NL, PM, PL, KC, KS)")});
    } else if (seen[*form]) {
      // With NP;PM;NP the third column ends here; accepted, it would silently overwrite the target
      // given by the first.
      problems.push_back({header.line, "", name, "colonna ripetuta"});
    } else {
      seen[*form] = true;
    }
    columns.forms.push_back(form);
  }
  return problems.empty();
}

// Needs at least one record, since the first is taken as the header. A line with a bad value is
// still added to the result, which does no harm because the caller drops all lines once there is a
// problem.
std::vector<TargetLine> readTargetLines(const CsvTable& table, const TargetColumns& columns,
                                        std::vector<CsvProblem>& problems) {
  std::vector<TargetLine> lines;
  const CsvRecord& header = table.records.front();
  for (size_t r = 1; r < table.records.size(); ++r) {
    const CsvRecord& record = table.records[r];
    // Checked before any cell is used: the loop below indexes columns.forms and the header by cell
    // position, and a longer line would run past their ends.
    if (record.cells.size() != header.cells.size()) {
      problems.push_back(
          {record.line, "", "",
           "ha " + std::to_string(record.cells.size()) + " campi invece di " + std::to_string(header.cells.size())});
      continue;
    }
    TargetLine line;
    line.fieldName = columns.hasFieldName ? record.cells[0] : std::to_string(record.line);
    // Forms that have no column in the file keep this "0", so they are solved with a zero target
    // rather than an empty text.
    line.texts.fill("0");
    for (size_t i = 0; i < record.cells.size(); ++i) {
      const std::optional<NutrientForm> form = columns.forms[i];
      if (!form) continue;
      const TargetAnswer answer = targetAnswer(record.cells[i], table.separator == ';');
      if (!answer.why.empty()) problems.push_back({record.line, header.cells[i], record.cells[i], answer.why});
      line.texts[*form] = answer.text;
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

// One column per candidate, headed by number and name, as in "17 UREA". The number keeps two
// fertilisers of the same name apart. Candidates count from 1, and resultLine places its quintals
// in this same order.
std::string resultsHeader(const CatalogueCandidates& found) {
  std::vector<std::string> cells{"campo", "esito", "passo", "costo totale"};
  for (int c = 1; c <= found.problem.candidateCount; ++c) {
    std::string name = found.problem.candidates[c].name;
    name.erase(name.find_last_not_of(' ') + 1);
    cells.push_back(std::to_string(found.numbers[c]) + " " + cp437ToUtf8(name));
  }
  return csvLine(cells);
}

// campo, esito, passo, costo totale, then the quintals of every candidate
// the report lists (empty for the others).
std::string resultLine(const std::string& fieldName, const SolveResult& result, const FormulationProblem& problem) {
  std::vector<std::string> cells{fieldName, outcomeName(result.outcome), "", ""};
  // Four fixed columns, then one per candidate: candidate 1 goes to index 3 + 1 = 4, right after
  // costo totale. Sizing the row here also gives a line without an answer as many cells as the
  // header.
  cells.resize(4 + static_cast<size_t>(problem.candidateCount));
  if (result.outcome == SolveOutcome::Optimal) {
    const ReportFigures figures = reportFigures(result, problem);
    cells[2] = std::to_string(result.pass);
    cells[3] = withDecimalComma(reportDigits(NumericValue::single(figures.totalCost), 2));
    for (const ReportLine& line : figures.lines)
      cells[3 + static_cast<size_t>(line.candidate)] =
          withDecimalComma(reportDigits(NumericValue::single(line.quantity), 2));
  }
  return csvLine(cells);
}

}  // namespace

// Returns "" as soon as the checks have found a problem, leaving everyLineAnswered as it was.
// `problems` must come in empty, because its being empty is what lets each next step run. A file
// with a header alone is valid: the output is the results header and everyLineAnswered is true.
std::string batchAnswers(const CatalogueImage& catalogue, std::string_view targetsCsv,
                         std::vector<CsvProblem>& problems, bool& everyLineAnswered) {
  const CsvTable table = readCsv(withoutByteOrderMark(targetsCsv));
  if (!table.error.empty()) problems.push_back({table.errorLine, "", "", "CSV non valido: " + table.error});
  if (table.error.empty() && table.records.empty()) problems.push_back({1, "", "", "manca l'intestazione"});
  TargetColumns columns;
  std::vector<TargetLine> lines;
  // The test on `problems` also protects front(), which is undefined on a table without records.
  if (problems.empty() && readHeader(table.records.front(), columns, problems))
    lines = readTargetLines(table, columns, problems);
  if (!problems.empty()) return "";

  CatalogueCandidates found = candidatesOf(catalogue);
  std::string output = resultsHeader(found);
  everyLineAnswered = true;
  for (const TargetLine& line : lines) {
    // The same problem is reused from line to line, so every form is set again, zeros included;
    // otherwise a target of the previous line would carry over.
    for (NutrientForm form : nutrientForms) setTarget(found.problem, form, line.texts[form]);
    const SolveResult result = solveLeastCost(found.problem);
    // A line without an optimal answer lowers the flag for good, but the following lines are still
    // solved and written.
    everyLineAnswered = everyLineAnswered && result.outcome == SolveOutcome::Optimal;
    output += resultLine(line.fieldName, result, found.problem);
  }
  return output;
}

// The output is written only once it is complete, so a rejected file leaves nothing on standard
// output. NoAnswer does not mean that output is missing: the results are written in full, with at
// least one line not optimal.
int solveTargetFile(const std::string& cataloguePath, const std::string& file) {
  CatalogueImage catalogue;
  if (!readCatalogue(cataloguePath, catalogue)) return ExitStatus::FileError;
  std::string text;
  if (!readWholeFile(file, text)) return ExitStatus::FileError;
  std::vector<CsvProblem> problems;
  bool everyLineAnswered = false;
  const std::string output = batchAnswers(catalogue, text, problems, everyLineAnswered);
  if (!problems.empty()) {
    listCsvProblems(file, problems, "nulla è stato calcolato");
    return ExitStatus::FileError;
  }
  if (!writeWholeFile("", output)) return ExitStatus::FileError;
  return everyLineAnswered ? ExitStatus::Done : ExitStatus::NoAnswer;
}
