/*
 * Lays a finished plan out as text: a title with the number of fields and their hectares, a block
 * per field, the purchase table and four costs to compare. The blocks append to one vector of
 * lines, so the order of the calls is the order on the page. The user's names and cells are turned
 * from UTF-8 into code page 437 before they are measured or cut, so that one byte is one column.
 * Question and plan are read side by side: the plan must hold an entry for each field of the
 * question, and candidates count from 1.
 */
#include "formulation/farm/farm_report.h"

#include "catalogue/exchange/cp437_text.h"
#include "catalogue/nutrient_form.h"
#include "console/numbers/display_template.h"
#include "console/screen/cp437.h"
#include "formulation/limits/limit_words.h"

namespace {

const std::string kRule(79, '=');
// The listing's heading of its first two columns.
constexpr const char* kNameHeading = "n.p.  Nome Concime";
constexpr char kEuro = '\xEE';  // ε, as the results screen writes it

// Gives exactly `width` characters, cutting what is longer, so the columns after it stay in place.
std::string padded(std::string text, size_t width) {
  if (text.size() > width) text.resize(width);
  text.resize(width, ' ');
  return text;
}

// Never cuts: a text wider than its column is given whole and pushes the rest of the line to the
// right.
std::string rightAligned(const std::string& text, size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// Six characters for a number up to 999, so a name of 20 ends where the 26 of the padded heading
// end.
std::string numberColumn(int number) { return rightAligned(std::to_string(number), 3) + "   "; }

std::string passWords(int pass) { return pass == 1 ? "obiettivi esatti" : "obiettivi come minimi"; }

void addField(std::vector<std::string>& lines, const FarmQuestion& question, const FarmField& field,
              const FieldPlan& plan) {
  const std::string area = groupedNumber(field.hectares, 9, 2) + " Ha";
  const std::string words = passWords(plan.pass);
  const std::string name = "Campo: " + utf8ToCp437(field.name);
  // The name gets what the right-hand part leaves. With an area of 12 characters and the 21 of
  // "obiettivi come minimi" that is 79 - 12 - 21 - 3 = 43: "Campo: " and 36 characters of the
  // name, the rest cut.
  lines.push_back(padded(name, 79 - area.size() - words.size() - 3) + area + "   " + words);
  std::string kept;
  for (size_t i = 0; i < field.kept.size() && i < question.keptNames.size(); ++i)
    kept += (kept.empty() ? "" : "; ") + utf8ToCp437(question.keptNames[i]) + ": " + utf8ToCp437(field.kept[i]);
  if (!kept.empty()) lines.push_back(("       " + kept).substr(0, 79));
  for (const MixLimit& limit : field.limits.items)
    lines.push_back(("       vincolo: " + limitWords(limit, question.candidates, question.numbers)).substr(0, 79));
  lines.push_back(padded(kNameHeading, 26) + rightAligned("Ql. x Ha.", 13) + rightAligned("kg", 15));
  const FormulationProblem& candidates = question.candidates;
  for (int c = 1; c <= candidates.candidateCount; ++c) {
    const double dose = plan.dose[size_t(c)];
    // Written as a negation so that a NaN is skipped as well as 0.
    if (!(dose > 0)) continue;
    // A quintal is 100 kg, so 2.5 Ql/ha on 4 ha is 1000 kg.
    lines.push_back(numberColumn(question.numbers[size_t(c)]) + candidates.candidates[size_t(c)].name +
                    groupedNumber(dose, 13, 2) + groupedNumber(dose * field.hectares * 100.0, 15, 2));
  }
  lines.emplace_back();
}

void addPurchases(std::vector<std::string>& lines, const FarmQuestion& question, const FarmPlan& plan) {
  lines.push_back("ACQUISTI");
  lines.push_back(padded(kNameHeading, 26) + rightAligned("Sacco kg", 8) + rightAligned("Sacchi", 8) +
                  rightAligned("kg", 12) + rightAligned(std::string("Costo ") + kEuro + ".", 12) +
                  rightAligned("Avanzo kg", 12));
  lines.push_back(kRule);
  for (const PurchaseLine& line : plan.purchases) {
    // The words for loose goods carry their own blanks to fill the 8 characters of the numbers
    // they replace.
    const std::string bag = line.bagKg > 0 ? groupedNumber(line.bagKg, 8, 0) : "   sfuso";
    const std::string bags = line.bagKg > 0 ? groupedNumber(static_cast<double>(line.bags), 8, 0) : "       -";
    std::string text = numberColumn(line.number);
    text += question.candidates.candidates[size_t(line.candidate)].name;
    text += bag;
    text += bags;
    text += groupedNumber(line.boughtKg, 12, 2);
    text += groupedNumber(line.cost, 12, 2);
    text += groupedNumber(line.leftoverKg, 12, 2);
    lines.push_back(text);
  }
  lines.push_back(kRule);
}

// A negative cost marks a figure that is not there, not an amount.
std::string costOrNone(double cost) { return cost < 0 ? "n.d." : groupedNumber(cost, 0, 2); }

}  // namespace

std::string groupedNumber(double value, int width, int decimals) {
  NumericField field;
  field.positionsBeforePoint = 14;
  field.decimals = decimals;
  field.hasPoint = decimals > 0;
  field.groupThousands = true;
  std::string text = formatWithTemplate(field, NumericValue::real(value));
  // Leading blanks from the template go first, so that `width` alone decides the alignment; a
  // width of 0 gives the bare number, as in the title.
  text.erase(0, text.find_first_not_of(' '));
  return rightAligned(text, static_cast<size_t>(width));
}

std::vector<std::string> farmReportLines(const FarmQuestion& question, const FarmPlan& plan) {
  std::vector<std::string> lines;
  double hectares = 0.0;
  for (const FarmField& field : question.fields) hectares += field.hectares;
  lines.push_back(std::string(30, ' ') + "PIANO DI CONCIMAZIONE");
  lines.push_back(std::string(30, ' ') + std::to_string(question.fields.size()) +
                  (question.fields.size() == 1 ? " campo, " : " campi, ") + groupedNumber(hectares, 0, 2) + " Ha");
  lines.emplace_back();
  for (size_t f = 0; f < question.fields.size(); ++f) addField(lines, question, question.fields[f], plan.fields[f]);
  addPurchases(lines, question, plan);
  const auto costLine = [&](const std::string& label, double cost) {
    lines.push_back(padded(label, 34) + ":" + rightAligned(costOrNone(cost), 14) + " " + kEuro);
  };
  costLine(" Costo degli acquisti", plan.cost);
  costLine(" Con sacchi frazionati", plan.freeDosesCost);
  costLine(" Sacchi comprati campo per campo", plan.perFieldBagsCost);
  costLine(" Arrotondando ogni campo", plan.roundedUpCost);
  return lines;
}
