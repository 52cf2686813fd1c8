# The display object, surfaces, pictures, movements, compositing, the blur, the threaded
# sprite and the shell's drawing helpers, on the headless desktop.
tovi_add_test(NAME display_picture_tests
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/BlurTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/CompositingTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/DirectDrawSurfaceTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/DirectDrawTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/DirectXErrorTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/DrawingHelpersTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/ImageTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/ImageTransparentIndexTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/MovementTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/SpriteTest.cpp
    LIBS display app)
