/*
 * Answers one set of targets from the command line. The arguments are checked into texts first,
 * then the catalogue is read and made into candidates, the targets are set on that problem and it
 * is solved. The answer goes out before the outcome is judged, and a missing optimum is then
 * explained through complain and the exit status.
 */
#include <cstdio>

#include "app/command_line/catalogue_candidates.h"
#include "app/command_line/command_files.h"
#include "app/command_line/exit_status.h"
#include "app/command_line/report_text.h"
#include "app/command_line/solve_commands.h"
#include "app/command_line/target_answers.h"
#include "catalogue/exchange/cp437_text.h"
#include "catalogue/nutrient_form_names.h"
#include "formulation/explain_answer.h"
#include "formulation/failure_reason.h"
#include "formulation/simplex_solver.h"

namespace {

using TargetTexts = PerNutrientForm<std::string>;

// "NP=120" and the like into the texts of the seven target fields ("0" for
// those not given); false after saying why.
bool readTargetArguments(const std::vector<std::string>& arguments, TargetTexts& texts) {
  // Kept apart from the texts because "0" is also a value one can give: "NP=0" followed by "NP=5"
  // must be refused as a repeat.
  PerNutrientForm<bool> given{};
  texts.fill("0");
  for (const std::string& argument : arguments) {
    const size_t equals = argument.find('=');
    // An argument without "=" is treated like an unknown key, so both end in the same complaint.
    const std::optional<NutrientForm> form =
        equals == std::string::npos ? std::nullopt : formOfKey(argument.substr(0, equals));
    if (!form) {
      complain(argument + ": non è un obiettivo (NP=, NM=, NL=, PM=, PL=, KC=, KS=)");
      return false;
    }
    if (given[*form]) {
      complain(argument + ": " + nutrientFormNames[*form].code + " è già stato dato");
      return false;
    }
    // Caught here because strictTargetAnswer reads an empty text as "0", and "NP=" would pass for
    // a target of zero.
    if (equals + 1 == argument.size()) {
      complain(argument + ": manca il valore");
      return false;
    }
    const TargetAnswer answer = strictTargetAnswer(std::string_view(argument).substr(equals + 1));
    if (!answer) {
      complain(argument + ": " + answer.error());
      return false;
    }
    texts[*form] = *answer;
    given[*form] = true;
  }
  return true;
}

// Only the formats that show the explanation pay for its solves.
std::string answerIn(OutputFormat format, const SolveResult& result, const CatalogueCandidates& found) {
  if (format == OutputFormat::Json || format == OutputFormat::JsonLines) {
    const AnswerExplanation explanation = explainAnswer(found.problem, result);
    return answerJson(result, found.problem, &explanation, format == OutputFormat::JsonLines ? -1 : 2);
  }
  // The JSON formats have already returned, with or without an optimum; CSV and plain text have
  // nothing to show without one.
  if (result.outcome != SolveOutcome::Optimal) return "";
  if (format == OutputFormat::Csv) return answerCsv(result, found.problem);
  return reportText(result, found.problem);
}

}  // namespace

int solveTargets(const std::string& cataloguePath, const std::vector<std::string>& targets, OutputFormat format) {
  TargetTexts texts;
  if (!readTargetArguments(targets, texts)) return ExitStatus::Usage;
  CatalogueImage catalogue;
  if (!readCatalogue(cataloguePath, catalogue)) return ExitStatus::FileError;
  CatalogueCandidates found = candidatesOf(catalogue);
  // Every form is set, those not given from their "0" text, so no target is left to what
  // candidatesOf put there.
  for (NutrientForm form : nutrientForms) setTarget(found.problem, form, texts[form]);

  const SolveResult result = solveLeastCost(found.problem);
  // A failed write is reported ahead of the solver's outcome, so FileError wins over NoAnswer.
  if (!writeWholeFile("", answerIn(format, result, found))) return ExitStatus::FileError;
  if (result.outcome == SolveOutcome::Optimal) return ExitStatus::Done;
  // What the screen shows on its rows 23 and 24.
  complain(cp437ToUtf8(solveFailureMessage(result.outcome)));
  const std::string reason = solveFailureReason(found.problem, result);
  if (!reason.empty()) complain(cp437ToUtf8(reason));
  return ExitStatus::NoAnswer;
}
