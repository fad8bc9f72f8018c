# zolmira_solver: the least-cost programme and its two-phase simplex method.
add_library(zolmira_solver STATIC
  ${CMAKE_CURRENT_LIST_DIR}/simplex_solver.cpp
  ${CMAKE_CURRENT_LIST_DIR}/solution_check.cpp
  ${CMAKE_CURRENT_LIST_DIR}/optimality_certificate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/failure_reason.cpp)
target_link_libraries(zolmira_solver PUBLIC zolmira_base)
