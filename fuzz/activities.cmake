# One <group>.cmake per group of the activities in fuzz/activities/.
file(GLOB ACTIVITIES_PARTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/activities/*.cmake)
foreach(f ${ACTIVITIES_PARTS})
    include(${f})
endforeach()
