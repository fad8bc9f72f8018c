// calcola --da FILE: a header of form names (any of the seven, and an
// optional first column "campo"), one set of targets per line.  Every line
// is checked before anything is solved; the catalogue is read once.  The
// file is read twice, a line at a time, and the answers go out as they
// come: only the text itself is held, never a table of its lines.
#include "app/command_line/catalogue_candidates.h"
#include "app/command_line/command_files.h"
#include "app/command_line/exit_status.h"
#include "app/command_line/solve_commands.h"
#include "app/command_line/target_answers.h"
#include "catalogue/exchange/cp437_text.h"
#include "catalogue/exchange/csv_reading.h"
#include "catalogue/exchange/csv_writing.h"
#include "console/numbers/field_rules.h"
#include "formulation/report_figures.h"
#include "formulation/shared_catalogue_solver.h"
#include "formulation/simplex_solver.h"

#include <unordered_map>

namespace {

// Where the header put each column: the campo column or none, and the form
// each other column gives.
struct TargetColumns {
  bool hasFieldName = false;
  std::vector<std::optional<NutrientForm>> forms;  // per column of the file; none for campo
};

struct TargetLine {
  std::string fieldName;
  PerNutrientForm<std::string> texts;  // "0" when not given
  PerNutrientForm<int16_t> units{};    // what the texts read as targets
};

// A cell's answer and, when taken, the units its text reads as.
struct KnownTarget {
  TargetAnswer answer;
  int16_t units = 0;
};

KnownTarget knownTarget(std::string_view cell) {
  KnownTarget known{targetAnswer(cell), 0};
  if (known.answer) known.units = wholeUnits(*known.answer);
  return known;
}

// The problems of a file: the first ones kept to be listed, the others
// only counted, so that a file of a million bad lines takes no more memory
// than one of a hundred.
struct FoundProblems {
  std::vector<CsvProblem> kept;
  size_t unkept = 0;

  void add(CsvProblem problem) {
    if (kept.size() < kListedCsvProblems) {
      kept.push_back(std::move(problem));
    } else {
      ++unkept;
    }
  }
  bool any() const { return !kept.empty(); }
};

// The answers of the cells met so far.  Reading a cell as the targets field
// reads it is the costly part of a line, and a file of many lines repeats a
// few hundred values; beyond kMostKnown different ones the rest are read
// each time, so that the memo stays small.
class TargetAnswerMemo {
 public:
  const KnownTarget& answerOf(std::string_view cell) {
    key_.assign(cell);
    if (const auto known = known_.find(key_); known != known_.end()) return known->second;
    if (known_.size() < kMostKnown) return known_.emplace(key_, knownTarget(cell)).first->second;
    unkept_ = knownTarget(cell);
    return unkept_;
  }

 private:
  static constexpr size_t kMostKnown = 4096;
  std::unordered_map<std::string, KnownTarget> known_;
  std::string key_;
  KnownTarget unkept_{std::string("0"), 0};
};

bool readHeader(const CsvRecord& header, TargetColumns& columns, FoundProblems& problems) {
  PerNutrientForm<bool> seen{};
  for (size_t i = 0; i < header.cells.size(); ++i) {
    const std::string& name = header.cells[i];
    if (isUnnamedColumn(name)) {
      columns.forms.push_back(std::nullopt);
      continue;
    }
    if (i == 0 && columnKey(name) == "campo") {
      columns.hasFieldName = true;
      columns.forms.push_back(std::nullopt);
      continue;
    }
    const std::optional<NutrientForm> form = formOfKey(name);
    if (!form && columnKey(name) == "campo") {
      problems.add({header.line, "", name, "campo va nella prima colonna"});
    } else if (!form) {
      problems.add({header.line, "", name, "colonna sconosciuta (campo, NP, NM, NL, PM, PL, KC, KS)"});
    } else if (seen[*form]) {
      problems.add({header.line, "", name, "colonna ripetuta"});
    } else {
      seen[*form] = true;
    }
    columns.forms.push_back(form);
  }
  return !problems.any();
}

// The targets of one line of the file into `line`; what is wrong with it
// goes to `problems`.
void readTargetLine(const CsvRecord& header, const TargetColumns& columns, const CsvRecord& record,
                    TargetAnswerMemo& memo, FoundProblems& problems, TargetLine& line) {
  line.texts.fill("0");
  line.units.fill(0);
  if (record.cells.size() != header.cells.size()) {
    problems.add(
        {record.line, "", "",
         "ha " + std::to_string(record.cells.size()) + " campi invece di " + std::to_string(header.cells.size())});
    return;
  }
  if (const size_t unnamed = valueInUnnamedColumn(header, record); unnamed != std::string::npos)
    problems.add({record.line, "", record.cells[unnamed], unnamedColumnWhy(unnamed)});
  line.fieldName = columns.hasFieldName ? record.cells[0] : std::to_string(record.line);
  for (size_t i = 0; i < record.cells.size(); ++i) {
    const std::optional<NutrientForm> form = columns.forms[i];
    if (!form) continue;
    const KnownTarget& known = memo.answerOf(trimmedCell(record.cells[i]));
    if (known.answer) {
      line.texts[*form] = *known.answer;
      line.units[*form] = known.units;
    } else {
      line.texts[*form] = "";
      problems.add({record.line, header.cells[i], record.cells[i], known.answer.error()});
    }
  }
}

// The header and every line checked, in one pass that keeps no line.
FoundProblems checkTargetFile(std::string_view text, CsvRecord& header, TargetColumns& columns,
                              TargetAnswerMemo& memo) {
  FoundProblems problems;
  bool headerRead = false;
  TargetLine line;
  const CsvScan scan = scanCsv(text, [&](CsvRecord& record) {
    if (headerRead) {
      readTargetLine(header, columns, record, memo, problems, line);
      return true;
    }
    headerRead = true;
    header = std::move(record);
    return readHeader(header, columns, problems);  // under a bad header the lines mean nothing
  });
  if (!scan.error.empty()) {
    problems = {};
    problems.add({scan.errorLine, "", "", "CSV non valido: " + scan.error});
  } else if (!headerRead) {
    problems.add({1, "", "", "manca l'intestazione"});
  }
  return problems;
}

std::string resultsHeader(const CatalogueCandidates& found) {
  std::vector<std::string> cells{"campo", "esito", "passo", "costo totale"};
  for (int c = 1; c <= found.problem.candidateCount; ++c) {
    std::string name = found.problem.candidates[c].name;
    name.erase(name.find_last_not_of(' ') + 1);
    cells.push_back(std::to_string(found.problem.candidates[c].catalogueNumber) + " " + cp437ToUtf8(name));
  }
  return csvLine(cells);
}

// campo, esito, passo, costo totale, then the quintals of every candidate
// the report lists (empty for the others), appended to `output` as csvLine
// writes the cells.  Only the field's name can need quotes.
void appendResultLine(std::string& output, const std::string& fieldName, const SolveResult& result,
                      const FormulationProblem& problem) {
  appendCsvCell(output, fieldName);
  output += ';';
  output += outcomeName(result.outcome);
  if (result.outcome != SolveOutcome::Optimal) {
    output.append(2 + static_cast<size_t>(problem.candidateCount), ';');
    output += "\r\n";
    return;
  }
  const ReportFigures figures = reportFigures(result, problem);
  output += ';';
  output += std::to_string(result.pass);
  output += ';';
  output += withDecimalComma(reportDigits(NumericValue::single(figures.totalCost), 2));
  int written = 0;  // candidates whose cell is done
  for (const ReportLine& line : figures.lines) {
    output.append(static_cast<size_t>(line.candidate - written), ';');
    output += withDecimalComma(reportDigits(NumericValue::single(line.quantity), 2));
    written = line.candidate;
  }
  output.append(static_cast<size_t>(problem.candidateCount - written), ';');
  output += "\r\n";
}

}  // namespace

BatchRun answerTargetSets(const CatalogueImage& catalogue, std::string_view targetsCsv, const AnswerWriter& write) {
  BatchRun run;
  const std::string_view text = withoutByteOrderMark(targetsCsv);
  CsvRecord header;
  TargetColumns columns;
  TargetAnswerMemo memo;
  FoundProblems problems = checkTargetFile(text, header, columns, memo);
  if (problems.any()) {
    run.problems = std::move(problems.kept);
    run.unkeptProblems = problems.unkept;
    return run;
  }

  // The answers go out a block at a time: a million lines never wait in memory.
  constexpr size_t kBlock = 1 << 16;
  CatalogueCandidates found = candidatesOf(catalogue);
  std::string output = resultsHeader(found);
  bool headerPassed = false;
  TargetLine line;
  SharedCatalogueSolver solver;  // every line has the same candidates
  scanCsv(text, [&](CsvRecord& record) {
    if (!headerPassed) return headerPassed = true;
    readTargetLine(header, columns, record, memo, problems, line);
    for (NutrientForm form : nutrientForms) {  // as setTarget sets them, each text read once per file
      found.problem.targetText[form] = line.texts[form];
      found.problem.target[form] = line.units[form];
    }
    const SolveResult result = solver.solve(found.problem);
    run.everyLineAnswered = run.everyLineAnswered && result.outcome == SolveOutcome::Optimal;
    appendResultLine(output, line.fieldName, result, found.problem);
    if (output.size() < kBlock) return true;
    run.written = write(output);
    output.clear();
    return run.written;
  });
  if (run.written) run.written = write(output);
  return run;
}

std::string batchAnswers(const CatalogueImage& catalogue, std::string_view targetsCsv,
                         std::vector<CsvProblem>& problems, bool& everyLineAnswered) {
  std::string output;
  BatchRun run = answerTargetSets(catalogue, targetsCsv, [&](const std::string& lines) {
    output += lines;
    return true;
  });
  problems = std::move(run.problems);
  everyLineAnswered = run.everyLineAnswered;
  return problems.empty() ? output : "";
}

int solveTargetFile(const std::string& cataloguePath, const std::string& file) {
  CatalogueImage catalogue;
  if (!readCatalogue(cataloguePath, catalogue)) return ExitStatus::FileError;
  std::string text;
  if (!readWholeFile(file, text)) return ExitStatus::FileError;
  const BatchRun run =
      answerTargetSets(catalogue, text, [](const std::string& lines) { return writeWholeFile("", lines); });
  if (!run.problems.empty()) {
    listCsvProblems(file, run.problems, "nulla è stato calcolato", run.unkeptProblems);
    return ExitStatus::FileError;
  }
  if (!run.written) return ExitStatus::FileError;  // said by the writer
  return run.everyLineAnswered ? ExitStatus::Done : ExitStatus::NoAnswer;
}
