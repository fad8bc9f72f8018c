// The names of the seven nutrient forms as the results tell them: the
// screen's labels and the column codes.
#pragma once

#include "formulation/per_nutrient_form.h"

inline constexpr PerNutrientForm<const char*> formLabels{
    {"N Pronto", "N Medio", "N Lento", "P Medio", "P Lento", "K Clor.", "K Solf."}};
inline constexpr PerNutrientForm<const char*> formCodes{{"NP", "NM", "NL", "PM", "PL", "KC", "KS"}};
