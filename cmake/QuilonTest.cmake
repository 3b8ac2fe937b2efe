# quilon_add_test(NAME name SOURCES a.cpp ... LIBS quilon_data ... [GUI])
# Every test is a Qt Test program registered with CTest; window tests run offscreen.
# Labels: the folder of tests/ it lives in, and "gui" for window tests (GUI), so that
# `ctest -L data` or `ctest -LE gui` pick a part of the suite.
function(quilon_add_test)
    cmake_parse_arguments(T "GUI" "NAME" "SOURCES;LIBS" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} quilon_testsupport Qt6::Test)
    add_test(NAME ${T_NAME} COMMAND ${T_NAME})
    get_filename_component(_folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
    set(_labels ${_folder})
    if(T_GUI)
        list(APPEND _labels gui)
    endif()
    set_tests_properties(${T_NAME} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8"
        LABELS "${_labels}"
        TIMEOUT 300)
endfunction()
