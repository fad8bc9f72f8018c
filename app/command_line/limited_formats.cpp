#include "app/command_line/limited_formats.h"

#include "app/command_line/report_text.h"
#include "catalogue/exchange/cp437_text.h"
#include "catalogue/exchange/csv_writing.h"
#include "catalogue/nutrient_form_names.h"
#include "formulation/limits/form_codes.h"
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

std::string wordsOf(const MixLimit& limit, const FormulationProblem& problem, const CandidateNumbers& numbers) {
  return cp437ToUtf8(limitWords(limit, problem, numbers));
}

const BindingLimit* bindingOf(const LimitedReport& report, size_t item) {
  for (const BindingLimit& binding : report.binding)
    if (binding.item == item) return &binding;
  return nullptr;
}

Json limitsJson(const FormulationProblem& problem, const CandidateNumbers& numbers, const MixLimits& limits) {
  Json all = Json::array();
  for (const MixLimit& limit : limits.items) {
    Json one = {{"tipo", kindName(limit.kind)}};
    if (limit.kind == LimitKind::FormCap) {
      one["forma"] = nutrientFormNames[limit.form].code;
    } else if (limit.number > 0) {
      one["numero"] = limit.number;
    }
    if (limit.kind != LimitKind::Exclusion) one["valore"] = limit.value;
    one["testo"] = wordsOf(limit, problem, numbers);
    all.push_back(one);
  }
  return all;
}

}  // namespace

std::string limitedAnswerText(const LimitedReport& report, const FormulationProblem& problem,
                              const CandidateNumbers& numbers, const MixLimits& limits) {
  const ReportFigures figures = reportFiguresOfDoses(problem, report.answer.dose, report.answer.total);
  const std::vector<std::string> lines = limitedExplanationLines(report, problem, numbers, limits);
  // The screen's rows down to the objective line, then every line, also those the screen has no room for.
  std::string text = figuresTableText(figures, problem);
  text += "\n";
  for (const std::string& line : lines) {
    std::string shown = line;
    shown.erase(shown.find_last_not_of(' ') + 1);
    text += cp437ToUtf8(shown) + "\n";
  }
  return text;
}

std::string limitedAnswerCsv(const LimitedReport& report, const FormulationProblem& problem,
                             const CandidateNumbers& numbers, const MixLimits& limits) {
  std::string text =
      figuresCsv(reportFiguresOfDoses(problem, report.answer.dose, report.answer.total), problem, numbers);
  for (size_t item = 0; item < limits.items.size(); ++item) {
    std::string figure;
    if (const BindingLimit* binding = bindingOf(report, item))
      figure = binding->saving ? withDecimalComma(moneyText(*binding->saving)) : "n.d.";
    text += csvLine({"", "vincolo", wordsOf(limits.items[item], problem, numbers), figure});
  }
  return text;
}

std::string limitedAnswerJson(const LimitedReport& report, const FormulationProblem& problem,
                              const CandidateNumbers& numbers, const MixLimits& limits) {
  Json answer;
  answer["esito"] = outcomeName(report.answer.outcome);
  if (report.answer.outcome != SolveOutcome::Optimal) {
    answer["messaggio"] = failureMessageText(report.answer.outcome);
    answer["motivo"] = cp437ToUtf8(report.failureReason);
    Json conflict = Json::array();
    for (size_t item : report.conflict) conflict.push_back(wordsOf(limits.items[item], problem, numbers));
    answer["vincoli incompatibili"] = conflict;
  } else {
    answer["passo"] = report.answer.pass;
    answer["intero"] = report.answer.mixedInteger;
    addFiguresJson(answer, reportFiguresOfDoses(problem, report.answer.dose, report.answer.total), problem, numbers);
    answer["costo totale"] = report.answer.total;
    Json oneMore = Json::object();
    for (NutrientForm form : nutrientForms) {
      const OneMoreUnit& unit = report.oneMoreUnit[form];
      oneMore[nutrientFormNames[form].code] = unit.cost ? Json(*unit.cost) : Json(nullptr);
    }
    answer["costo di un'unità in più"] = oneMore;
    Json binding = Json::array();
    for (const BindingLimit& figure : report.binding) {
      binding.push_back({{"testo", wordsOf(limits.items[figure.item], problem, numbers)},
                         {"risparmio", figure.saving ? Json(*figure.saving) : Json(nullptr)},
                         {"passo", figure.relaxedPass}});
    }
    answer["vincoli stringenti"] = binding;
    Json entries = Json::array();
    for (const LimitedEntryPrice& entry : report.entries) {
      entries.push_back({{"numero", numbers[entry.candidate]},
                         {"nome", trimmedName(problem.candidates[entry.candidate].name)},
                         {"prezzo", entry.price ? Json(*entry.price) : Json(nullptr)}});
    }
    answer["prezzi di entrata"] = entries;
  }
  answer["vincoli"] = limitsJson(problem, numbers, limits);
  answer["obiettivi"] = targetsJson(problem);
  return answer.dump(2) + "\n";
}
