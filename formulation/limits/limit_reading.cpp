/*
 * Turns the text of one option into limits and adds them to the caller's set, either all of them
 * or none. readLimitOption passes the text to readLimits, which picks a reader by option name; the
 * readers parse through shared number helpers and append to a scratch vector. Failure travels as
 * Italian text: readers return the reason, helpers fill `why` and return false, and an empty
 * string means the text was taken. The joined set is checked for consistency before it replaces
 * the caller's.
 */
#include "formulation/limits/limit_reading.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "formulation/limits/form_codes.h"

namespace {

// Highest values accepted, the ends included: a dose of 10000 passes, 10000,5 is refused.
constexpr double kMostQuintals = 10000.0;
constexpr double kMostUnits = 100000.0;
constexpr double kMostPercent = 1000.0;

// The result is a view into the caller's text, so it must not outlive it; text of blanks alone
// comes back empty.
std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// A decimal number with "," or "." as its point (an exponent allowed, as a
// file written by a program may have); nothing for any other text.
std::optional<double> decimalNumber(std::string_view text) {
  std::string digits(trimmed(text));
  for (char& c : digits)
    if (c == ',') c = '.';
  if (digits.empty() || digits.size() > 32) return std::nullopt;
  // from_chars would read "inf" and "nan" as numbers; letting through no letter but e and E stops
  // them here.
  for (char c : digits)
    if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
      return std::nullopt;
  // from_chars takes a leading minus but no plus, so "+5" would be refused without this.
  if (digits.front() == '+') digits.erase(0, 1);
  double value = 0.0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // The whole text has to be used up: "1,2,3" has become "1.2.3", of which from_chars reads 1.2
  // and stops, so it is refused. A value too large for a double, such as 1e999, comes back as an
  // error.
  if (error != std::errc() || end != digits.data() + digits.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// Nothing unless the whole trimmed text is an integer within [lowest, highest]; "2,5" stops at the
// comma and is refused rather than read as 2.
std::optional<int> wholeNumber(std::string_view text, int lowest, int highest) {
  const std::string_view digits = trimmed(text);
  int value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  if (value < lowest || value > highest) return std::nullopt;
  return value;
}

const std::string kNumberWhy = "il numero di catalogo va da 1 a 100";

// "N=REST": the number and the rest; why not in `why`.
bool splitNumbered(std::string_view value, int& number, std::string_view& rest, std::string& why) {
  const size_t equals = value.find('=');
  if (equals == std::string_view::npos) {
    why = "manca '=' dopo il numero di catalogo";
    return false;
  }
  const std::optional<int> read = wholeNumber(value.substr(0, equals), 1, 100);
  if (!read) {
    why = kNumberWhy;
    return false;
  }
  // Written after the check, so on failure the caller's number and rest keep the values they had.
  number = *read;
  rest = value.substr(equals + 1);
  return true;
}

// A quantity within [lowest, highest]; `what` names it in the reason.
bool quantity(std::string_view text, double lowest, double highest, const char* what, double& value, std::string& why) {
  const std::optional<double> read = decimalNumber(text);
  if (!read) {
    why = std::string(what) + " non è un numero";
    return false;
  }
  if (*read < lowest || *read > highest) {
    char range[96];
    std::snprintf(range, sizeof range, " va da %g a %g", lowest, highest);
    why = std::string(what) + range;
    return false;
  }
  value = *read;
  return true;
}

// Gives one limit per side that is filled in: "3=1,5:2" becomes a minimum of 1.5 and a maximum of
// 2 for number 3, while "5=:2" becomes a maximum alone. The colon parts the sides because the
// comma is already a decimal point.
std::string readDose(std::string_view value, std::vector<MixLimit>& read) {
  int number = 0;
  std::string_view rest;
  std::string why;
  if (!splitNumbered(value, number, rest, why)) return why;
  const size_t colon = rest.find(':');
  if (colon == std::string_view::npos) return "la dose si scrive MIN:MAX (un lato può restare vuoto)";
  const std::string_view low = trimmed(rest.substr(0, colon));
  const std::string_view high = trimmed(rest.substr(colon + 1));
  if (low.empty() && high.empty()) return "la dose vuole un minimo, un massimo o entrambi";
  double amount = 0.0;
  if (!low.empty()) {
    if (!quantity(low, 0.0, kMostQuintals, "la dose minima", amount, why)) return why;
    // The form plays no part in a dose limit; nQuick merely fills the field.
    read.push_back({LimitKind::DoseMinimum, number, NutrientForm::nQuick, amount});
  }
  if (!high.empty()) {
    if (!quantity(high, 0.0, kMostQuintals, "la dose massima", amount, why)) return why;
    read.push_back({LimitKind::DoseMaximum, number, NutrientForm::nQuick, amount});
  }
  // Two entries mean that both sides were given, minimum first, which relies on `read` arriving
  // empty. Equal sides pass and fix the dose; 3:2 is refused.
  if (read.size() == 2 && read[0].value > read[1].value) return "la dose minima supera la massima";
  return "";
}

// One limit per number in the list. An empty place is refused: "3," leaves empty text after its
// comma, which is no whole number.
std::string readExclusions(std::string_view value, std::vector<MixLimit>& read) {
  while (true) {
    const size_t comma = value.find(',');
    // Without a comma, substr(0, npos) takes all that is left, so the last number needs no case of
    // its own.
    const std::optional<int> number = wholeNumber(value.substr(0, comma), 1, 100);
    if (!number) return kNumberWhy;
    read.push_back({LimitKind::Exclusion, *number, NutrientForm::nQuick, 0.0});
    if (comma == std::string_view::npos) return "";
    value = value.substr(comma + 1);
  }
}

std::string readCap(std::string_view value, std::vector<MixLimit>& read) {
  const size_t equals = value.find('=');
  const std::optional<NutrientForm> form =
      equals == std::string_view::npos ? std::nullopt : formOfCode(trimmed(value.substr(0, equals)));
  // A missing '=' and an unknown code share this reason. Past this point `equals` is a real
  // position, which the substr below needs.
  if (!form) return "si scrive FORMA=UNITÀ, FORMA una di NP NM NL PM PL KC KS";
  double units = 0.0;
  std::string why;
  if (!quantity(value.substr(equals + 1), 0.0, kMostUnits, "il massimo", units, why)) return why;
  read.push_back({LimitKind::FormCap, 0, *form, units});
  return "";
}

// Without '=' the number stays 0, which stands for every fertiliser; it cannot clash with a
// catalogue number, since those start at 1.
std::string readMinimumWhenUsed(std::string_view value, std::vector<MixLimit>& read) {
  int number = 0;
  std::string_view rest = value;
  std::string why;
  if (value.find('=') != std::string_view::npos && !splitNumbered(value, number, rest, why)) return why;
  double dose = 0.0;
  if (!quantity(rest, 0.0, kMostQuintals, "la dose minima", dose, why)) return why;
  // quantity() lets 0 through, its range including both ends, so zero is turned away here.
  if (dose <= 0.0) return "la dose minima deve essere sopra 0";
  read.push_back({LimitKind::MinimumWhenUsed, number, NutrientForm::nQuick, dose});
  return "";
}

std::string readLimits(std::string_view option, std::string_view value, std::vector<MixLimit>& read) {
  std::string why;
  double amount = 0.0;
  if (option == "dose") return readDose(value, read);
  if (option == "escludi") return readExclusions(value, read);
  if (option == "massimo") return readCap(value, read);
  if (option == "dose-minima") return readMinimumWhenUsed(value, read);
  if (option == "scarto") {
    if (!quantity(value, 0.0, kMostPercent, "lo scarto", amount, why)) return why;
    read.push_back({LimitKind::Overrun, 0, NutrientForm::nQuick, amount});
    return "";
  }
  if (option == "max-concimi") {
    const std::optional<int> most = wholeNumber(value, 1, 100);
    if (!most) return "il numero di concimi va da 1 a 100";
    read.push_back({LimitKind::MaxFertilisers, 0, NutrientForm::nQuick, double(*most)});
    return "";
  }
  return "non è un vincolo (dose, escludi, massimo, scarto, dose-minima, max-concimi)";
}

}  // namespace

// The readers may have appended some limits before they fail, as "3,x" does with its 3; they go to
// a local vector, which is dropped on refusal.
std::string readLimitOption(std::string_view option, std::string_view value, MixLimits& into) {
  std::vector<MixLimit> read;
  std::string why = readLimits(option, value, read);
  if (!why.empty()) return why;
  // A clash can lie between an earlier option and this one, so old and new limits are checked
  // together, on a copy.
  MixLimits joined = into;
  joined.items.insert(joined.items.end(), read.begin(), read.end());
  std::string inconsistent = whyInconsistent(joined);
  if (!inconsistent.empty()) return inconsistent;
  into = joined;
  return "";
}
