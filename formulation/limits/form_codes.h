// NP NM NL PM PL KC KS: the two-letter codes of the nutrient forms, as the
// results' columns and the command line write them.
#pragma once

#include <optional>
#include <string_view>

#include "formulation/per_nutrient_form.h"

inline constexpr PerNutrientForm<const char*> formCodes{{"NP", "NM", "NL", "PM", "PL", "KC", "KS"}};

// The form of a code, in capitals or not; nothing for any other text.
std::optional<NutrientForm> formOfCode(std::string_view code);
