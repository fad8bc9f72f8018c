#include <cstdio>

#include "app/command_line/catalogue_candidates.h"
#include "app/command_line/command_files.h"
#include "app/command_line/exit_status.h"
#include "app/command_line/limited_formats.h"
#include "app/command_line/report_text.h"
#include "app/command_line/solve_commands.h"
#include "app/command_line/target_answers.h"
#include "catalogue/exchange/cp437_text.h"
#include "catalogue/nutrient_form_names.h"
#include "formulation/explain_answer.h"
#include "formulation/failure_reason.h"
#include "formulation/limits/limit_reading.h"
#include "formulation/limits/limits_file.h"
#include "formulation/simplex_solver.h"

namespace {

using TargetTexts = PerNutrientForm<std::string>;

// "NP=120" and the like into the texts of the seven target fields ("0" for
// those not given); false after saying why.
bool readTargetArguments(const std::vector<std::string>& arguments, TargetTexts& texts) {
  PerNutrientForm<bool> given{};
  texts.fill("0");
  for (const std::string& argument : arguments) {
    const size_t equals = argument.find('=');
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
  if (result.outcome != SolveOutcome::Optimal) return "";
  if (format == OutputFormat::Csv) return answerCsv(result, found.problem);
  return reportText(result, found.problem);
}

// The limits of the file and the options, in that order, into `limits`;
// the exit status when they cannot be taken, after saying why.
}  // namespace

std::optional<int> readLimitArguments(const LimitArguments& given, MixLimits& limits) {
  if (!given.file.empty()) {
    std::string text;
    if (!readWholeFile(given.file, text, mostLimitsFileBytes, "")) return ExitStatus::FileError;
    const std::string why = readLimitsFile(text, limits);
    if (!why.empty()) {
      complain("--vincoli " + given.file + ", " + why);
      return ExitStatus::Usage;
    }
  }
  for (const auto& [option, value] : given.options) {
    const std::string why = readLimitOption(option, value, limits);
    if (!why.empty()) {
      std::string message = "--";
      message += option;
      message += " ";
      message += value;
      message += ": ";
      complain(message + why);
      return ExitStatus::Usage;
    }
  }
  return std::nullopt;
}

// A limit on a catalogue number without a fertiliser is a mistake, not a limit on nothing.
bool limitsNameCandidates(const MixLimits& limits, const CatalogueCandidates& found) {
  for (const MixLimit& limit : limits.items) {
    if (limit.number == 0 || limit.kind == LimitKind::FormCap) continue;
    bool present = false;
    for (int c = 1; c <= found.problem.candidateCount; ++c)
      present = present || found.problem.candidates[size_t(c)].catalogueNumber == limit.number;
    if (!present) {
      complain("vincolo sul concime " + std::to_string(limit.number) + ": non è nel catalogo");
      return false;
    }
  }
  return true;
}

namespace {

int solveWithinLimits(const CatalogueCandidates& found, OutputFormat format, const MixLimits& limits) {
  const LimitedReport report = limitedReport(found.problem, positionsOf(found.problem), limits);
  const bool optimal = report.answer.outcome == SolveOutcome::Optimal;
  std::string text;
  if (format == OutputFormat::Json) {
    text = limitedAnswerJson(report, found.problem, positionsOf(found.problem), limits);
  } else if (optimal) {
    text = format == OutputFormat::Csv ? limitedAnswerCsv(report, found.problem, positionsOf(found.problem), limits)
                                       : limitedAnswerText(report, found.problem, positionsOf(found.problem), limits);
  }
  if (!writeWholeFile("", text)) return ExitStatus::FileError;
  if (optimal) return ExitStatus::Done;
  complain(cp437ToUtf8(solveFailureMessage(report.answer.outcome)));
  if (!report.failureReason.empty()) complain(cp437ToUtf8(report.failureReason));
  return ExitStatus::NoAnswer;
}

}  // namespace

int solveTargets(const std::string& cataloguePath, const std::vector<std::string>& targets, OutputFormat format,
                 const LimitArguments& limitArguments) {
  TargetTexts texts;
  if (!readTargetArguments(targets, texts)) return ExitStatus::Usage;
  MixLimits limits;
  if (const std::optional<int> status = readLimitArguments(limitArguments, limits)) return *status;
  CatalogueImage catalogue;
  if (!readCatalogue(cataloguePath, catalogue)) return ExitStatus::FileError;
  CatalogueCandidates found = candidatesOf(catalogue);
  for (NutrientForm form : nutrientForms) setTarget(found.problem, form, texts[form]);
  if (!limits.empty()) {
    if (!limitsNameCandidates(limits, found)) return ExitStatus::Usage;
    return solveWithinLimits(found, format, limits);
  }

  const SolveResult result = solveLeastCost(found.problem);
  if (!writeWholeFile("", answerIn(format, result, found))) return ExitStatus::FileError;
  if (result.outcome == SolveOutcome::Optimal) return ExitStatus::Done;
  // What the screen shows on its rows 23 and 24.
  complain(cp437ToUtf8(solveFailureMessage(result.outcome)));
  const std::string reason = solveFailureReason(found.problem, result);
  if (!reason.empty()) complain(cp437ToUtf8(reason));
  return ExitStatus::NoAnswer;
}
