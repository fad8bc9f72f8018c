add_library(zolmira_catalogue STATIC
  ${CMAKE_CURRENT_LIST_DIR}/fertiliser_record.cpp
  ${CMAKE_CURRENT_LIST_DIR}/catalogue_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/catalogue_lock.cpp
  ${CMAKE_CURRENT_LIST_DIR}/listing_line.cpp
  ${CMAKE_CURRENT_LIST_DIR}/catalogue_editor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/catalogue_listing.cpp)
target_link_libraries(zolmira_catalogue PUBLIC zolmira_widgets zolmira_menu zolmira_console)
