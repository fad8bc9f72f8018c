// The nutrient forms by their two-letter codes (NP NM NL PM PL KC KS), as
// the limits name them.
#pragma once

#include <optional>
#include <string_view>

#include "catalogue/nutrient_form.h"

// The form of a code, in capitals or not; nothing for any other text.
std::optional<NutrientForm> formOfCode(std::string_view code);
