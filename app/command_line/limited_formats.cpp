/*
 * Writes one limited answer as text, CSV or JSON, in UTF-8. The three writers take the same
 * report, problem, numbers and limits, and the report refers to a limit by its index in
 * `limits.items`, so the limits passed must be those the report was made from, in the same order.
 * Wording that comes in code page 437 is converted here before it joins the output. CSV and JSON
 * share one list of unrounded doses, while the text reuses the rows of the results screen.
 */
#include "app/command_line/limited_formats.h"

#include <nlohmann/json.hpp>

#include "catalogue/exchange/cp437_text.h"
#include "catalogue/exchange/csv_writing.h"
#include "catalogue/exchange/formula_guard.h"
#include "catalogue/nutrient_form_names.h"
#include "formulation/failure_reason.h"
#include "formulation/limits/limit_words.h"

namespace {

using Json = nlohmann::ordered_json;

const char* kindName(LimitKind kind) {
  switch (kind) {
    case LimitKind::DoseMinimum: return "dose minima";
    case LimitKind::DoseMaximum: return "dose massima";
    case LimitKind::Exclusion: return "escludi";
    case LimitKind::FormCap: return "massimo";
    case LimitKind::Overrun: return "scarto";
    case LimitKind::MinimumWhenUsed: return "dose-minima";
    case LimitKind::MaxFertilisers: return "max-concimi";
  }
  return "";
}

std::string wordsOf(const MixLimit& limit, const FormulationProblem& problem, const CandidatePositions& numbers) {
  return cp437ToUtf8(limitWords(limit, problem, numbers));
}

// Looks a limit up by its index in `limits.items`; null means it does not bind. The pointer is
// into `report`, so it lasts no longer than the report does.
const BindingLimit* bindingOf(const LimitedReport& report, size_t item) {
  for (const BindingLimit& binding : report.binding)
    if (binding.item == item) return &binding;
  return nullptr;
}

Json optionalJson(const std::optional<double>& value) { return value ? Json(*value) : Json(nullptr); }

Json limitsJson(const FormulationProblem& problem, const CandidatePositions& numbers, const MixLimits& limits) {
  Json all = Json::array();
  for (const MixLimit& limit : limits.items) {
    Json one = {{"tipo", kindName(limit.kind)}};
    if (limit.kind == LimitKind::FormCap) {
      // A cap on a nutrient form is identified by the form's code, other limits by a catalogue
      // number, and only when that is above 0.
      one["forma"] = nutrientFormNames[limit.form].code;
    } else if (limit.number > 0) {
      one["numero"] = limit.number;
    }
    // An exclusion has no figure, so "valore" is left out rather than written as 0.
    if (limit.kind != LimitKind::Exclusion) one["valore"] = limit.value;
    one["testo"] = wordsOf(limit, problem, numbers);
    all.push_back(one);
  }
  return all;
}

// The fertilisers the results list, at their doses in full.
ListedQuantities listedOf(const LimitedReport& report, const FormulationProblem& problem) {
  ListedQuantities listed;
  // The report's lines only choose which candidates are listed; each dose is taken from the answer
  // itself, not from the line.
  for (const ReportLine& line : reportFiguresOfDoses(problem, report.answer.dose, report.answer.total).lines)
    listed.emplace_back(line.candidate, report.answer.dose[size_t(line.candidate)]);
  return listed;
}

}  // namespace

std::string limitedAnswerText(const LimitedReport& report, const FormulationProblem& problem,
                              const CandidatePositions& numbers, const MixLimits& limits) {
  ReportRows rows = limitedReportRows(report, problem, numbers, limits);
  // The explanation is taken out of the rows so that `reportTextLines` does not print it too; the
  // clear is needed because a moved-from vector has no guaranteed content.
  const std::vector<std::string> lines = std::move(rows.explanation);
  rows.explanation.clear();
  // The screen's rows down to the objective line, then every line, also those the screen has no room for.
  std::string text;
  for (const std::string& row : reportTextLines(rows)) text += cp437ToUtf8(row) + "\n";
  text += "\n";
  for (std::string line : lines) {
    // Drops trailing blanks. For a line of blanks alone the search gives npos, and npos + 1 is 0,
    // so the whole line is erased.
    line.erase(line.find_last_not_of(' ') + 1);
    text += cp437ToUtf8(line) + "\n";
  }
  return text;
}

std::string limitedAnswerCsv(const LimitedReport& report, const FormulationProblem& problem,
                             const CandidatePositions& numbers, const MixLimits& limits) {
  std::string text = quantitiesCsv(problem, listedOf(report, problem), report.answer.total);
  for (size_t item = 0; item < limits.items.size(); ++item) {
    std::string figure;
    // Three cases: empty when the limit does not bind, "n.d." when it binds without a known
    // saving, otherwise the saving.
    if (const BindingLimit* binding = bindingOf(report, item))
      figure = binding->saving ? csvNumber(*binding->saving) : "n.d.";
    text += csvLine({"", "vincolo", guardedTextCell(wordsOf(limits.items[item], problem, numbers)), figure});
  }
  return text;
}

std::string limitedAnswerJson(const LimitedReport& report, const FormulationProblem& problem,
                              const CandidatePositions& numbers, const MixLimits& limits) {
  // Keys come out in the order they are assigned, since `Json` is the ordered kind.
  Json answer;
  answer["versione"] = answerJsonVersion;
  answer["esito"] = outcomeName(report.answer.outcome);
  if (report.answer.outcome != SolveOutcome::Optimal) {
    answer["messaggio"] = cp437ToUtf8(solveFailureMessage(report.answer.outcome));
    answer["motivo"] = cp437ToUtf8(report.failureReason);
    Json conflict = Json::array();
    // `conflict` holds indices into `limits.items`, not the limits themselves.
    for (size_t item : report.conflict) conflict.push_back(wordsOf(limits.items[item], problem, numbers));
    answer["vincoli_incompatibili"] = conflict;
  } else {
    answer["passo"] = report.answer.pass;
    answer["intero"] = report.answer.mixedInteger;
    addQuantitiesJson(answer, problem, listedOf(report, problem), report.answer.total);
    addExplanationJson(answer, problem, limitedExplanation(report, problem));
    Json binding = Json::array();
    for (const BindingLimit& figure : report.binding) {
      binding.push_back({{"testo", wordsOf(limits.items[figure.item], problem, numbers)},
                         {"risparmio", optionalJson(figure.saving)},
                         {"passo", figure.relaxedPass}});
    }
    answer["vincoli_stringenti"] = binding;
  }
  answer["vincoli"] = limitsJson(problem, numbers, limits);
  addTargetsJson(answer, problem);
  // `dump` throws on a string that is not valid UTF-8, so every text put in the answer must be
  // converted first.
  return answer.dump(2) + "\n";
}
