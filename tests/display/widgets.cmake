# The widgets: image and animation buttons, the typing field and the image menu, on the
# headless desktop under a fake screen.
tovi_add_test(NAME display_widget_tests
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/ImageButtonTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/AnimationButtonTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/EditButtonTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/ImageMenuTest.cpp
    LIBS display)
