# zolmira_solver: the least-cost programme and its two-phase simplex method.
add_library(zolmira_solver STATIC
  ${CMAKE_CURRENT_LIST_DIR}/simplex_method.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pivot_rows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/simplex_solver.cpp
  ${CMAKE_CURRENT_LIST_DIR}/solution_check.cpp
  ${CMAKE_CURRENT_LIST_DIR}/optimality_certificate.cpp)
target_link_libraries(zolmira_solver PUBLIC zolmira_base)
# The method is instantiated in this library only (extern templates keep its
# callers from compiling copies of their own), so -O3 here is -O3 for every
# solve; the digits are the same at every level.  Debug builds stay as they are.
target_compile_options(zolmira_solver PRIVATE $<$<NOT:$<CONFIG:Debug>>:-O3>)
