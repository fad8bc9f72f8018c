# zolmira_formulation_screens: the targets screen, the candidates it reads
# from the catalogue, and the results report.
add_library(zolmira_formulation_screens STATIC
  ${CMAKE_CURRENT_LIST_DIR}/load_candidates.cpp
  ${CMAKE_CURRENT_LIST_DIR}/targets_screen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/results_explanation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/results_report.cpp
  ${CMAKE_CURRENT_LIST_DIR}/optimisation_screen.cpp)
target_link_libraries(zolmira_formulation_screens PUBLIC zolmira_solver zolmira_catalogue zolmira_widgets zolmira_console)
