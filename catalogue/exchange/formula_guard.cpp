#include "catalogue/exchange/formula_guard.h"

namespace {

// Whether `text`, past its leading apostrophes, starts as a formula.  The
// apostrophes count so that a text that itself starts with one ("'=x") is
// guarded too, and comes back unchanged.
bool startsAsFormula(std::string_view text) {
  const size_t first = text.find_first_not_of('\'');
  if (first == std::string_view::npos) return false;
  switch (text[first]) {
    case '=':
    case '+':
    case '-':
    case '@':
    case '\t':
    case '\r': return true;
    default: return false;
  }
}

}  // namespace

std::string guardedTextCell(std::string_view text) {
  return startsAsFormula(text) ? "'" + std::string(text) : std::string(text);
}

std::string_view unguardedCell(std::string_view cell) {
  if (!cell.empty() && cell.front() == '\'' && startsAsFormula(cell.substr(1))) cell.remove_prefix(1);
  return cell;
}
