/*
 * Finds the closest known name by edit distance, keeping one table row at a time.
 */
#include "app/command_line/nearest_name.h"

#include <algorithm>

namespace {

size_t editDistance(std::string_view a, std::string_view b) {
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    // Holds the previous row's value at j - 1, which `row` has already overwritten.
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

}  // namespace

std::string nearestName(std::string_view given, const std::vector<std::string>& known) {
  std::string nearest;
  // One above the largest distance accepted: 9 characters give 4, so 3 edits pass. Ties keep the
  // earlier name.
  size_t best = std::max<size_t>(1, given.size() / 3) + 1;
  for (const std::string& name : known) {
    const size_t distance = editDistance(given, name);
    if (distance < best) best = distance, nearest = name;
  }
  return nearest;
}
