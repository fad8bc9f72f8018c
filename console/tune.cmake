# zolmira_tune: the music command language, the tone queue and its clock, and
# the silent output.  The sounding output is zolmira_alsa (console/alsa).
add_library(zolmira_tune STATIC
  ${CMAKE_CURRENT_LIST_DIR}/tune_commands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tone_queue.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tone_pacer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tone_clock.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tune_player.cpp
  ${CMAKE_CURRENT_LIST_DIR}/square_wave.cpp)
target_link_libraries(zolmira_tune PUBLIC zolmira_base Threads::Threads)
