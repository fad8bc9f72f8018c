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
#include "catalogue/exchange/formula_guard.h"
#include "catalogue/exchange/plain_text.h"
#include "formulation/limits/limited_solver.h"
#include "formulation/report_figures.h"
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
};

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
  const TargetAnswer& answerOf(std::string_view cell) {
    key_.assign(cell);
    if (const auto known = known_.find(key_); known != known_.end()) return known->second;
    if (known_.size() < kMostKnown) return known_.emplace(key_, checkedAnswer(cell)).first->second;
    unkept_ = checkedAnswer(cell);
    return unkept_;
  }

 private:
  // A control character or a byte that is no UTF-8 is refused as such,
  // whatever the field would make of it.
  static TargetAnswer checkedAnswer(std::string_view cell) {
    if (std::string why = whyNotPlainText(cell); !why.empty()) return Failure{std::move(why)};
    return targetAnswer(cell);
  }

  static constexpr size_t kMostKnown = 4096;
  std::unordered_map<std::string, TargetAnswer> known_;
  std::string key_;
  TargetAnswer unkept_ = std::string("0");
};

bool readHeader(const CsvRecord& header, TargetColumns& columns, FoundProblems& problems) {
  PerNutrientForm<bool> seen{};
  for (size_t i = 0; i < header.cells.size(); ++i) {
    const std::string& name = header.cells[i];
    if (const std::string why = whyNotPlainText(name); !why.empty()) {
      problems.add({header.line, "", name, why});
      columns.forms.push_back(std::nullopt);
      continue;
    }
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

// The targets of one line of the file; what is wrong with it goes to `problems`.
TargetLine targetLine(const CsvRecord& header, const TargetColumns& columns, const CsvRecord& record,
                      TargetAnswerMemo& memo, FoundProblems& problems) {
  TargetLine line;
  line.texts.fill("0");
  if (record.cells.size() != header.cells.size()) {
    problems.add(
        {record.line, "", "",
         "ha " + std::to_string(record.cells.size()) + " campi invece di " + std::to_string(header.cells.size())});
    return line;
  }
  if (const size_t unnamed = valueInUnnamedColumn(header, record); unnamed != std::string::npos)
    problems.add({record.line, "", record.cells[unnamed], unnamedColumnWhy(unnamed)});
  if (columns.hasFieldName) {
    // The field's name is copied to the answers, which may go to a terminal.
    line.fieldName = unguardedCell(record.cells[0]);
    if (const std::string why = whyNotPlainText(line.fieldName); !why.empty())
      problems.add({record.line, header.cells[0], record.cells[0], why});
  } else {
    line.fieldName = std::to_string(record.line);
  }
  for (size_t i = 0; i < record.cells.size(); ++i) {
    const std::optional<NutrientForm> form = columns.forms[i];
    if (!form) continue;
    const TargetAnswer& answer = memo.answerOf(trimmedCell(record.cells[i]));
    if (answer) {
      line.texts[*form] = *answer;
    } else {
      line.texts[*form] = "";
      problems.add({record.line, header.cells[i], record.cells[i], answer.error()});
    }
  }
  return line;
}

// The header and every line checked, in one pass that keeps no line.
FoundProblems checkTargetFile(std::string_view text, CsvRecord& header, TargetColumns& columns,
                              TargetAnswerMemo& memo) {
  FoundProblems problems;
  bool headerRead = false;
  const CsvScan scan = scanCsv(text, [&](CsvRecord& record) {
    if (headerRead) {
      targetLine(header, columns, record, memo, problems);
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
    cells.push_back(
        guardedTextCell(std::to_string(found.problem.candidates[c].catalogueNumber) + " " + cp437ToUtf8(name)));
  }
  return csvLine(cells);
}

// campo, esito, passo, costo totale, then the quintals of every candidate
// the report lists (empty for the others).
std::string figuresLine(const std::string& fieldName, SolveOutcome outcome, int pass, const ReportFigures* figures,
                        const FormulationProblem& problem) {
  std::vector<std::string> cells{guardedTextCell(fieldName), outcomeName(outcome), "", ""};
  cells.resize(4 + static_cast<size_t>(problem.candidateCount));
  if (figures) {
    cells[2] = std::to_string(pass);
    cells[3] = withDecimalComma(reportDigits(NumericValue::single(figures->totalCost), 2));
    for (const ReportLine& line : figures->lines)
      cells[3 + static_cast<size_t>(line.candidate)] =
          withDecimalComma(reportDigits(NumericValue::single(line.quantity), 2));
  }
  return csvLine(cells);
}

// One line's answer, within `limits` when there are any.
std::string answerLine(const std::string& fieldName, const CatalogueCandidates& found, const MixLimits& limits,
                       bool& answered) {
  if (limits.empty()) {
    const SolveResult result = solveLeastCost(found.problem);
    answered = result.outcome == SolveOutcome::Optimal;
    if (!answered) return figuresLine(fieldName, result.outcome, 0, nullptr, found.problem);
    const ReportFigures figures = reportFigures(result, found.problem);
    return figuresLine(fieldName, result.outcome, result.pass, &figures, found.problem);
  }
  const LimitedAnswer answer = solveWithLimits(found.problem, positionsOf(found.problem), limits);
  answered = answer.outcome == SolveOutcome::Optimal;
  if (!answered) return figuresLine(fieldName, answer.outcome, 0, nullptr, found.problem);
  const ReportFigures figures = reportFiguresOfDoses(found.problem, answer.dose, answer.total);
  return figuresLine(fieldName, answer.outcome, answer.pass, &figures, found.problem);
}

// Ten times the batches the program is made for (100,000 sets of targets in
// some 5 MB) and lines far longer than seven targets and a field's name
// take: beyond them the file is no file of targets, and is not read on.
const TextBounds kTargetFileBounds{size_t{64} << 20, 4096, ": non è un file di obiettivi; nulla è stato calcolato"};

}  // namespace

BatchRun answerTargetSets(const CatalogueImage& catalogue, std::string_view targetsCsv, const AnswerWriter& write,
                          const MixLimits& limits) {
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
  scanCsv(text, [&](CsvRecord& record) {
    if (!headerPassed) return headerPassed = true;
    const TargetLine line = targetLine(header, columns, record, memo, problems);
    for (NutrientForm form : nutrientForms) setTarget(found.problem, form, line.texts[form]);
    bool answered = false;
    output += answerLine(line.fieldName, found, limits, answered);
    run.everyLineAnswered = run.everyLineAnswered && answered;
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

int solveTargetFile(const std::string& cataloguePath, const std::string& file, const LimitArguments& limitArguments) {
  MixLimits limits;
  if (const std::optional<int> status = readLimitArguments(limitArguments, limits)) return *status;
  CatalogueImage catalogue;
  if (!readCatalogue(cataloguePath, catalogue)) return ExitStatus::FileError;
  if (!limitsNameCandidates(limits, candidatesOf(catalogue))) return ExitStatus::Usage;
  std::string text;
  if (!readBoundedText(file, text, kTargetFileBounds)) return ExitStatus::FileError;
  const BatchRun run = answerTargetSets(
      catalogue, text, [](const std::string& lines) { return writeWholeFile("", lines); }, limits);
  if (!run.problems.empty()) {
    listCsvProblems(file, run.problems, "nulla è stato calcolato", run.unkeptProblems);
    return ExitStatus::FileError;
  }
  if (!run.written) return ExitStatus::FileError;  // said by the writer
  return run.everyLineAnswered ? ExitStatus::Done : ExitStatus::NoAnswer;
}
