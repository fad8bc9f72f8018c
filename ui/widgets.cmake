add_library(zolmira_widgets STATIC
  ${CMAKE_CURRENT_LIST_DIR}/failure_notice.cpp
  ${CMAKE_CURRENT_LIST_DIR}/field_editor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/format_fixed.cpp
  ${CMAKE_CURRENT_LIST_DIR}/yes_no.cpp)
target_link_libraries(zolmira_widgets PUBLIC zolmira_console)
