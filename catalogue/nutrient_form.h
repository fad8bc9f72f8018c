// The seven nutrient forms a fertiliser's content and a hectare's target are
// given in.  Every list of seven nutrient values in the program follows the
// order of this enumeration.
#pragma once

#include <array>

enum class NutrientForm { nQuick, nMedium, nSlow, pMedium, pSlow, kChloride, kSulphate };

constexpr int nutrientFormCount = 7;

constexpr std::array<NutrientForm, nutrientFormCount> nutrientForms = {
    NutrientForm::nQuick, NutrientForm::nMedium,   NutrientForm::nSlow,    NutrientForm::pMedium,
    NutrientForm::pSlow,  NutrientForm::kChloride, NutrientForm::kSulphate};
