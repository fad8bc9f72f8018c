// calcola --da FILE: a header of form names (any of the seven) and of
// other columns (campo, ettari, coltura, ...) carried to the output as they
// stand, one set of targets per line.  Every line
// is checked before anything is solved; the catalogue is read once.  The
// file is read twice, a line at a time, and the answers go out as they
// come: only the text itself is held, never a table of its lines.
#include "app/command_line/catalogue_candidates.h"
#include "app/command_line/command_files.h"
#include "app/command_line/exit_status.h"
#include "app/command_line/limited_formats.h"
#include "app/command_line/solve_commands.h"
#include "app/command_line/target_answers.h"
#include "catalogue/exchange/cp437_text.h"
#include "catalogue/exchange/csv_reading.h"
#include "catalogue/exchange/csv_writing.h"
#include "catalogue/exchange/formula_guard.h"
#include "catalogue/exchange/plain_text.h"
#include "catalogue/exchange/text_encoding.h"
#include "console/numbers/field_rules.h"
#include "formulation/explain_answer.h"
#include "formulation/limits/limited_solver.h"
#include "formulation/report_figures.h"
#include "formulation/shared_catalogue_solver.h"
#include "formulation/simplex_solver.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <iterator>
#include <unordered_map>

namespace {

// Where the header put each column: the form each column gives, or none
// for a column carried to the output.
struct TargetColumns {
  bool hasFieldName = false;                       // a column "campo"
  std::vector<std::optional<NutrientForm>> forms;  // per column of the file
  std::vector<size_t> carried;                     // the named columns that give no form, in order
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

// What a target cell gives: the field's text and its whole units, or why
// it is refused.
struct KnownTarget {
  TargetAnswer answer = std::string("0");
  int16_t units = 0;
};

// The answers of the cells met so far.  Reading a cell is the costly part
// of a line, and a file of many lines repeats a few hundred values: those
// of one to three digits have a place each, the others are kept by their
// text up to kMostKnown different ones and read each time beyond, so that
// the memo stays small.
class TargetAnswerMemo {
 public:
  // The answer of `cell`, read for the cell of `form`.
  const KnownTarget& answerOf(std::string_view cell, NutrientForm form) {
    const size_t place = placeOfDigits(cell);
    if (place != kNoPlace) {
      if (!digitsKnown_[place]) {
        digits_[place] = checkedAnswer(cell);
        digitsKnown_[place] = true;
      }
      return digits_[place];
    }
    key_.assign(cell);
    if (const auto known = known_.find(key_); known != known_.end()) return known->second;
    if (known_.size() < kMostKnown) return known_.emplace(key_, checkedAnswer(cell)).first->second;
    unkept_[form] = checkedAnswer(cell);
    return unkept_[form];
  }

  // Whether `known` stays what it is until the end (the memo's own or
  // kNotGiven), not a slot that the next unkept cell of its form overwrites.
  bool keeps(const KnownTarget* known) const {
    return std::none_of(unkept_.begin(), unkept_.end(), [known](const KnownTarget& slot) { return &slot == known; });
  }

 private:
  static constexpr size_t kNoPlace = SIZE_MAX;
  static constexpr size_t kDigitPlaces = 10 + 100 + 1000;  // "0".."9", "00".."99", "000".."999"

  // A place of its own for a cell of one to three digits and nothing else.
  static size_t placeOfDigits(std::string_view cell) {
    if (cell.empty() || cell.size() > 3) return kNoPlace;
    size_t value = 0;
    for (char c : cell) {
      if (c < '0' || c > '9') return kNoPlace;
      value = value * 10 + size_t(c - '0');
    }
    return (cell.size() == 1 ? 0 : cell.size() == 2 ? 10 : 110) + value;
  }

  // A control character or a byte that is no UTF-8 is refused as such,
  // whatever the field would make of it.
  static KnownTarget checkedAnswer(std::string_view cell) {
    if (const auto plain = plainText(cell); !plain) return {Failure{plain.error()}, 0};
    KnownTarget known{strictTargetAnswer(cell), 0};
    if (known.answer) known.units = wholeUnits(*known.answer);
    return known;
  }

  static constexpr size_t kMostKnown = 4096;
  std::array<KnownTarget, kDigitPlaces> digits_{};
  std::array<bool, kDigitPlaces> digitsKnown_{};
  std::unordered_map<std::string, KnownTarget> known_;
  std::string key_;
  PerNutrientForm<KnownTarget> unkept_{};
};

// One line of the file, read again into the same buffers for every line.
struct TargetLine {
  int line = 0;
  std::vector<std::string> carried;               // the cells of the carried columns
  PerNutrientForm<const KnownTarget*> targets{};  // the memo's answer of each form's cell; kNotGiven for none
};

const KnownTarget kNotGiven{};  // "0", as the field gives for an empty answer

// The line's targets into the problem, as setTarget puts them (a refused
// cell as ""); a form whose answer is the last line's, where the memo keeps
// it, is left as it stands.
void setTargets(FormulationProblem& problem, const TargetLine& line, const TargetAnswerMemo& memo,
                PerNutrientForm<const KnownTarget*>& lastSet) {
  for (NutrientForm form : nutrientForms) {
    const KnownTarget* target = line.targets[form];
    if (target == lastSet[form] && memo.keeps(target)) continue;
    lastSet[form] = target;
    problem.targetText[form] = target->answer ? *target->answer : std::string();
    problem.target[form] = target->units;
  }
}

bool readHeader(const CsvRecord& header, TargetColumns& columns, FoundProblems& problems) {
  PerNutrientForm<bool> seen{};
  for (size_t i = 0; i < header.cells.size(); ++i) {
    const std::string& name = header.cells[i];
    if (const auto plain = plainText(name); !plain) {
      problems.add({header.line, "", name, plain.error()});
      columns.forms.push_back(std::nullopt);
      continue;
    }
    if (isUnnamedColumn(name)) {
      columns.forms.push_back(std::nullopt);
      continue;
    }
    const std::optional<NutrientForm> form = formOfKey(name);
    if (!form) {
      columns.hasFieldName = columns.hasFieldName || columnKey(name) == "campo";
      columns.carried.push_back(i);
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
// goes to `problems`.  A line read again after the whole file `passed` the
// checks is not checked again for what only the checks need.
void readTargetLine(const CsvRecord& header, const TargetColumns& columns, const CsvRecord& record,
                    TargetAnswerMemo& memo, FoundProblems& problems, TargetLine& line, bool passed = false) {
  line.targets.fill(&kNotGiven);
  line.carried.clear();
  line.line = record.line;
  if (record.cells.size() != header.cells.size()) {
    problems.add(
        {record.line, "", "",
         "una riga con " + std::to_string(record.cells.size()) + (record.cells.size() == 1 ? " campo" : " campi") +
             ": controllare il separatore (l'intestazione ne ha " + std::to_string(header.cells.size()) + ")"});
    return;
  }
  if (!passed)
    if (const size_t unnamed = valueInUnnamedColumn(header, record); unnamed != std::string::npos)
      problems.add({record.line, "", record.cells[unnamed], unnamedColumnWhy(unnamed)});
  for (size_t i : columns.carried) {
    // The carried cells are copied to the answers, which may go to a terminal.
    line.carried.emplace_back(unguardedCell(record.cells[i]));
    if (passed) continue;
    if (const auto plain = plainText(line.carried.back()); !plain)
      problems.add({record.line, header.cells[i], record.cells[i], plain.error()});
  }
  for (size_t i = 0; i < record.cells.size(); ++i) {
    const std::optional<NutrientForm> form = columns.forms[i];
    if (!form) continue;
    const KnownTarget& known = memo.answerOf(record.cells[i], *form);
    line.targets[*form] = &known;
    if (!known.answer) problems.add({record.line, header.cells[i], record.cells[i], known.answer.error()});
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

// The columns every line of the output starts with: "campo" (the line's
// number) when the file has none, then the carried ones.
std::vector<std::string> leadingHeader(const CsvRecord& header, const TargetColumns& columns) {
  std::vector<std::string> cells;
  if (!columns.hasFieldName) cells.emplace_back("campo");
  for (size_t i : columns.carried) cells.push_back(guardedTextCell(header.cells[i]));
  return cells;
}

std::vector<std::string> leadingCells(const TargetLine& line, const TargetColumns& columns) {
  std::vector<std::string> cells;
  if (!columns.hasFieldName) cells.push_back(std::to_string(line.line));
  // What a spreadsheet would take for a formula is written as text.
  for (const std::string& cell : line.carried) cells.push_back(guardedTextCell(cell));
  return cells;
}

std::string resultsHeader(std::vector<std::string> cells, const CatalogueCandidates& found) {
  for (const char* name : {"esito", "passo", "costo totale"}) cells.emplace_back(name);
  for (int c = 1; c <= found.problem.candidateCount; ++c) {
    std::string name = found.problem.candidates[c].name;
    name.erase(name.find_last_not_of(' ') + 1);
    cells.push_back(
        guardedTextCell(std::to_string(found.problem.candidates[c].catalogueNumber) + " " + cp437ToUtf8(name)));
  }
  cells.emplace_back("motivo");
  return csvLine(cells);
}

// The leading cells, esito, passo, costo totale, the quintals of every
// candidate the report lists (empty for the others), then motivo.
std::string figuresLine(std::vector<std::string> cells, SolveOutcome outcome, int pass, const ReportFigures* figures,
                        const FormulationProblem& problem, const std::string& motive) {
  const size_t first = cells.size();
  cells.emplace_back(outcomeName(outcome));
  cells.resize(first + 3 + static_cast<size_t>(problem.candidateCount));
  if (figures) {
    cells[first + 1] = std::to_string(pass);
    cells[first + 2] = withDecimalComma(reportDigits(NumericValue::single(figures->totalCost), 2));
    for (const ReportLine& line : figures->lines)
      cells[first + 2 + static_cast<size_t>(line.candidate)] =
          withDecimalComma(reportDigits(NumericValue::single(line.quantity), 2));
  }
  cells.push_back(motive);
  return csvLine(cells);
}

std::string resultLine(std::vector<std::string> cells, const SolveResult& result, const FormulationProblem& problem) {
  if (result.outcome != SolveOutcome::Optimal)
    return figuresLine(std::move(cells), result.outcome, 0, nullptr, problem, failureMotive(result, problem));
  const ReportFigures figures = reportFigures(result, problem);
  return figuresLine(std::move(cells), result.outcome, result.pass, &figures, problem, "");
}

// resultLine's bytes added to `output`; an optimal answer's written straight
// from the line and the result: the leading cells, then the report's total
// and the quantities of the lines it shows, none of which needs quotes.
void appendResultLine(std::string& output, const TargetLine& line, const TargetColumns& columns,
                      const SolveResult& result, const FormulationProblem& problem) {
  if (result.outcome != SolveOutcome::Optimal) {
    output += resultLine(leadingCells(line, columns), result, problem);
    return;
  }
  if (!columns.hasFieldName) {
    char digits[16];
    output.append(digits, std::to_chars(std::begin(digits), std::end(digits), line.line).ptr);
    output += ';';
  }
  for (const std::string& cell : line.carried) {
    appendCsvCell(output, guardedTextCell(cell));
    output += ';';
  }
  output += outcomeName(result.outcome);
  output += ';';
  output += std::to_string(result.pass);
  output += ';';
  appendReportCents(output, result.shownTotal == 0.0f ? 0.0f : result.shownTotal);
  for (int c = 1; c <= problem.candidateCount; ++c) {
    output += ';';
    if (result.shown(c)) appendReportCents(output, result.shownQuantity[size_t(c)]);
  }
  output += ";\r\n";  // an empty motivo
}

// The same within limits: the answer's figures, or for none row 24's line
// (the conflicting limits, or why the targets alone have no answer).
std::string limitedResultLine(std::vector<std::string> cells, const LimitedAnswer& answer,
                              const FormulationProblem& problem, const MixLimits& limits) {
  if (answer.outcome != SolveOutcome::Optimal) {
    const LimitedReport report = limitedReport(problem, positionsOf(problem), limits);
    return figuresLine(std::move(cells), answer.outcome, 0, nullptr, problem, cp437ToUtf8(report.failureReason));
  }
  const ReportFigures figures = reportFiguresOfDoses(problem, answer.dose, answer.total);
  return figuresLine(std::move(cells), answer.outcome, answer.pass, &figures, problem, "");
}

// The answer object of calcola --formato json, after the line it answers
// ("riga") and the carried columns by their names ("colonne").
nlohmann::ordered_json lineObject(const CsvRecord& header, const TargetColumns& columns, const TargetLine& line,
                                  const SolveResult& result, const CatalogueCandidates& found) {
  nlohmann::ordered_json object;
  object["riga"] = line.line;
  nlohmann::ordered_json carried = nlohmann::ordered_json::object();
  for (size_t k = 0; k < columns.carried.size(); ++k) carried[header.cells[columns.carried[k]]] = line.carried[k];
  object["colonne"] = carried;
  const AnswerExplanation explanation = explainAnswer(found.problem, result);
  const nlohmann::ordered_json answer = answerObject(result, found.problem, &explanation);
  object.update(answer);
  return object;
}

// The same for an answer within limits, as calcola --formato json writes it.
nlohmann::ordered_json limitedLineObject(const CsvRecord& header, const TargetColumns& columns, const TargetLine& line,
                                         const LimitedReport& report, const CatalogueCandidates& found,
                                         const MixLimits& limits) {
  nlohmann::ordered_json object;
  object["riga"] = line.line;
  nlohmann::ordered_json carried = nlohmann::ordered_json::object();
  for (size_t k = 0; k < columns.carried.size(); ++k) carried[header.cells[columns.carried[k]]] = line.carried[k];
  object["colonne"] = carried;
  object.update(
      nlohmann::ordered_json::parse(limitedAnswerJson(report, found.problem, positionsOf(found.problem), limits)));
  return object;
}

// An object written with an indent of 2, indented once more to stand in an array.
std::string insideArray(const std::string& object) {
  std::string indented = "  ";
  for (char c : object) {
    indented += c;
    if (c == '\n') indented += "  ";
  }
  return indented;
}

// How the answers are written: their start, each line's answer and the end.
struct AnswerLayout {
  std::string start, separator, end;
};

AnswerLayout layoutOf(OutputFormat format) {
  if (format == OutputFormat::Json) return {"[\n", ",\n", "\n]\n"};
  return {};
}

// Ten times the batches the program is made for (100,000 sets of targets in
// some 5 MB) and lines far longer than seven targets and a field's name
// take: beyond them the file is no file of targets, and is not read on.
const TextBounds kTargetFileBounds{size_t{64} << 20, 4096, ": non è un file di obiettivi; nulla è stato calcolato"};

}  // namespace

BatchRun answerTargetSets(const CatalogueImage& catalogue, std::string_view targetsCsv, const AnswerWriter& write,
                          OutputFormat format, const MixLimits& limits) {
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
  const AnswerLayout layout = layoutOf(format);
  std::string output =
      format == OutputFormat::Csv ? resultsHeader(leadingHeader(header, columns), found) : layout.start;
  bool headerPassed = false, firstAnswer = true;
  SharedCatalogueSolver solver;  // every line has the same candidates
  TargetLine line;
  PerNutrientForm<const KnownTarget*> lastSet{};  // none yet
  scanCsv(text, [&](CsvRecord& record) {
    if (!headerPassed) return headerPassed = true;
    readTargetLine(header, columns, record, memo, problems, line, true);
    setTargets(found.problem, line, memo, lastSet);
    ++run.lines;
    if (limits.empty()) {
      const SolveResult result = solver.solve(found.problem);
      if (result.outcome != SolveOutcome::Optimal) ++run.linesUnanswered;
      if (format == OutputFormat::Csv) {
        appendResultLine(output, line, columns, result, found.problem);
      } else {
        if (!firstAnswer) output += layout.separator;
        const nlohmann::ordered_json object = lineObject(header, columns, line, result, found);
        output += format == OutputFormat::Json ? insideArray(object.dump(2)) : object.dump() + "\n";
      }
    } else {
      if (format == OutputFormat::Csv) {
        const LimitedAnswer answer = solveWithLimits(found.problem, positionsOf(found.problem), limits);
        if (answer.outcome != SolveOutcome::Optimal) ++run.linesUnanswered;
        output += limitedResultLine(leadingCells(line, columns), answer, found.problem, limits);
      } else {
        const LimitedReport report = limitedReport(found.problem, positionsOf(found.problem), limits);
        if (report.answer.outcome != SolveOutcome::Optimal) ++run.linesUnanswered;
        if (!firstAnswer) output += layout.separator;
        const nlohmann::ordered_json object = limitedLineObject(header, columns, line, report, found, limits);
        output += format == OutputFormat::Json ? insideArray(object.dump(2)) : object.dump() + "\n";
      }
    }
    run.everyLineAnswered = run.linesUnanswered == 0;
    firstAnswer = false;
    if (output.size() < kBlock) return true;
    run.written = write(output);
    output.clear();
    return run.written;
  });
  if (run.written)
    run.written = write(output + (format == OutputFormat::Json && firstAnswer ? "]\n" : firstAnswer ? "" : layout.end));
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

int solveTargetFile(const std::string& cataloguePath, const std::string& file, OutputFormat format,
                    TextEncoding encoding, const LimitArguments& limitArguments) {
  MixLimits limits;
  if (const std::optional<int> status = readLimitArguments(limitArguments, limits)) return *status;
  CatalogueImage catalogue;
  if (!readCatalogue(cataloguePath, catalogue)) return ExitStatus::FileError;
  if (!limitsNameCandidates(limits, candidatesOf(catalogue))) return ExitStatus::Usage;
  std::string bytes;
  if (!readBoundedText(file, bytes, kTargetFileBounds)) return ExitStatus::FileError;
  const Expected<DecodedText, UndecodedText> decoded = decodeText(bytes, encoding);
  bytes = {};
  if (!decoded) {
    listCsvProblems(file, {{decoded.error().line, "", "", decoded.error().why}}, "nulla è stato calcolato");
    return ExitStatus::FileError;
  }
  const BatchRun run = answerTargetSets(
      catalogue, decoded->utf8, [](const std::string& lines) { return writeWholeFile("", lines); }, format, limits);
  if (!run.problems.empty()) {
    listCsvProblems(file, run.problems, "nulla è stato calcolato", run.unkeptProblems);
    return ExitStatus::FileError;
  }
  if (!run.written) return ExitStatus::FileError;  // said by the writer
  if (run.linesUnanswered > 0)
    complain(file + ": " + std::to_string(run.linesUnanswered) + " su " + std::to_string(run.lines) +
             (run.lines == 1 ? " riga" : " righe") + " senza soluzione (il motivo è nella colonna motivo)");
  return run.everyLineAnswered ? ExitStatus::Done : ExitStatus::NoAnswer;
}
