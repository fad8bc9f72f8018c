/*
 * Lays out the figures of an answer and its explanation as fixed-width text rows. answerReport
 * computes both and hands them to reportRows, which builds title, table and explanation without
 * regard to screen height. reportTextLines turns those rows into plain lines, counting screen rows
 * as it goes so that explanationThatFits can stop in time. The columns line up only while labels,
 * padding and templates keep matching widths.
 */
#include "formulation/report_rows.h"

#include <algorithm>

#include "catalogue/nutrient_form_names.h"
#include "console/numbers/display_template.h"
#include "console/numbers/template_layout.h"
#include "formulation/explain_answer.h"
#include "formulation/results_explanation.h"

namespace {

// Code page 437: 0x85 is "à", 0xEE is "ε".
constexpr const char* kHeadingLeft = "     Zolmira";
// Each form's code heads its units column, right-aligned in the column's 5 characters.
const std::string kHeadingRight = [] {
  std::string heading = "Ql. x Ha.   Costo \xEE.  ";
  for (const NutrientFormNames& names : nutrientFormNames) heading += std::string("   ") + names.code;
  return heading;
}();
// The blank after \x85 also ends the escape, which would otherwise take in any hex digits that
// follow.
constexpr const char* kTotalsLabel = " Unit\x85 totali apportate/Ha. :";
constexpr const char* kObjectiveLabel = " Unit\x85        Obiettivo/Ha. :";
constexpr int kTableFirstRow = 3;

constexpr const char* kQuantityTemplate = "#####,.##";
constexpr const char* kLineCostTemplate = "#######,.##  ";
constexpr const char* kTotalCostTemplate = "######,.##";
constexpr const char* kUnitsTemplate = "#####";

std::string oneValue(const char* displayTemplate, NumericValue value) {
  return templateText(displayTemplate, {&value, 1});
}

// The units start after 44 characters, as in the heading, when the name is 20 long and the figures
// fit: 1 + 20 + 1 + 9 + 13.
std::string candidateRow(const CandidateFertiliser& candidate, const ReportLine& line) {
  return " " + candidate.name + " " + oneValue(kQuantityTemplate, NumericValue::single(line.quantity)) +
         oneValue(kLineCostTemplate, NumericValue::single(line.lineCost)) +
         templateText(kUnitsTemplate, line.units.byForm);
}

std::string trimmed(std::string text) {
  // For an all-blank text the search gives npos, and npos + 1 wraps to 0, so everything is erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

}  // namespace

// 80 characters give 1 row and 81 give 2; an empty line would give 0 and is raised to 1.
int rowsTaken(const std::string& line) { return std::max<int>(1, int((line.size() + 79) / 80)); }

ReportRows reportRows(const FormulationProblem& problem, const ReportFigures& figures,
                      const AnswerExplanation& explanation) {
  ReportRows rows;
  rows.title = "RISULTATI:";
  const std::string rule(79, '-');
  rows.table.push_back(std::string(kHeadingLeft) + std::string(10, ' ') + kHeadingRight);
  rows.table.push_back(rule);
  for (const ReportLine& line : figures.lines)
    rows.table.push_back(candidateRow(problem.candidates[line.candidate], line));
  rows.table.push_back(rule);
  // 29 characters of label, 3 blanks, 10 of total and 2 blanks make the same 44.
  rows.table.push_back(std::string(kTotalsLabel) + "   " +
                       oneValue(kTotalCostTemplate, NumericValue::single(figures.totalCost)) + "  " +
                       templateText(kUnitsTemplate, figures.supplied.byForm));
  rows.table.push_back(std::string(kObjectiveLabel) + std::string(15, ' ') +
                       templateText(kUnitsTemplate, figures.targets.byForm));
  rows.explanation = explanationLines(problem, explanation);
  return rows;
}

ReportRows answerReport(const FormulationProblem& problem, const SolveResult& result) {
  return reportRows(problem, reportFigures(result, problem), explainAnswer(problem, result));
}

std::vector<std::string> explanationThatFits(const std::vector<std::string>& lines, int firstRow) {
  std::vector<std::string> fitting;
  int row = firstRow;
  for (const std::string& line : lines) {
    // From row 24, an 81-character line would end on row 25, so it stops the loop even if a
    // shorter one follows.
    if (row + rowsTaken(line) - 1 > lastReportRow) break;
    fitting.push_back(line);
    row += rowsTaken(line);
  }
  return fitting;
}

std::vector<std::string> reportTextLines(const ReportRows& rows) {
  std::vector<std::string> text{std::string(titleColumn - 1, ' ') + rows.title, ""};
  int row = kTableFirstRow;
  for (const std::string& line : rows.table) {
    text.push_back(trimmed(line));
    // Counted on the untrimmed line, since trailing blanks can also make a row wrap.
    row += rowsTaken(line);
  }
  // `row` is now the first row below the table, and + 1 leaves one empty. Three fertilisers with
  // no wrapping fill rows 3 to 10, so the explanation starts on row 12.
  const std::vector<std::string> explanation = explanationThatFits(rows.explanation, row + 1);
  // Returning here avoids ending the report with an empty line.
  if (explanation.empty()) return text;
  text.emplace_back();
  for (const std::string& line : explanation) text.push_back(trimmed(line));
  return text;
}
