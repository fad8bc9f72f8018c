// A value for each of the seven nutrient forms, indexed by the form itself:
// a candidate's contents, the targets and their texts, the units a result
// supplies, the duals of an optimal basis.
#pragma once

#include <array>
#include <cstddef>

#include "catalogue/nutrient_form.h"

template <typename Value>
struct PerNutrientForm {
  std::array<Value, nutrientFormCount> byForm{};  // in NutrientForm order

  constexpr Value& operator[](NutrientForm form) { return byForm[static_cast<std::size_t>(form)]; }
  constexpr const Value& operator[](NutrientForm form) const { return byForm[static_cast<std::size_t>(form)]; }

  constexpr auto begin() { return byForm.begin(); }
  constexpr auto end() { return byForm.end(); }
  constexpr auto begin() const { return byForm.begin(); }
  constexpr auto end() const { return byForm.end(); }
  constexpr void fill(const Value& value) { byForm.fill(value); }

  friend constexpr bool operator==(const PerNutrientForm&, const PerNutrientForm&) = default;
};
