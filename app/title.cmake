# zolmira_title: the title and credits screen with its tune.
add_library(zolmira_title STATIC ${CMAKE_CURRENT_LIST_DIR}/title_screen.cpp)
target_link_libraries(zolmira_title PUBLIC zolmira_console zolmira_tune)
