# One <group>.cmake per group of the games in fuzz/games/.
file(GLOB GAMES_PARTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/games/*.cmake)
foreach(f ${GAMES_PARTS})
    include(${f})
endforeach()
