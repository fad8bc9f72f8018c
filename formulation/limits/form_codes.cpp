/*
 * Finds a form by a linear, case-blind search of the catalogue's codes.
 */
#include "formulation/limits/form_codes.h"

#include <cctype>

#include "catalogue/nutrient_form_names.h"

std::optional<NutrientForm> formOfCode(std::string_view code) {
  if (code.size() != 2) return std::nullopt;
  for (NutrientForm form : nutrientForms) {
    const char* wanted = nutrientFormNames[form].code;
    // The cast keeps toupper defined for bytes above 127, negative where char is signed.
    if (std::toupper(static_cast<unsigned char>(code[0])) == wanted[0] &&
        std::toupper(static_cast<unsigned char>(code[1])) == wanted[1])
      return form;
  }
  return std::nullopt;
}
