add_library(zolmira_numbers STATIC
  ${CMAKE_CURRENT_LIST_DIR}/number_digits.cpp
  ${CMAKE_CURRENT_LIST_DIR}/number_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/number_reading.cpp
  ${CMAKE_CURRENT_LIST_DIR}/template_layout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display_template.cpp)
target_link_libraries(zolmira_numbers PUBLIC zolmira_base)
