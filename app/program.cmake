add_executable(zolmira ${CMAKE_CURRENT_LIST_DIR}/start_up.cpp)
target_link_libraries(zolmira PRIVATE zolmira_main_menu zolmira_command_line zolmira_title zolmira_ncurses zolmira_alsa zolmira_cups zolmira_tune)
set_target_properties(zolmira PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

include(GNUInstallDirs)
install(TARGETS zolmira RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/man/zolmira.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
