add_library(zolmira_menu STATIC ${CMAKE_CURRENT_LIST_DIR}/menu_box.cpp)
target_link_libraries(zolmira_menu PUBLIC zolmira_console)
