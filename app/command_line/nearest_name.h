// The known name nearest to a misspelt one, for "forse --version?".
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The name of `known` fewest edits away from `given` (a character typed,
// dropped or changed), when that is at most a third of its length, at least
// one; "" when none is that near.
std::string nearestName(std::string_view given, const std::vector<std::string>& known);
