# quilon_add_test(NAME name SOURCES a.cpp ... LIBS quilon_data ... [GUI] [SQLITE_ONLY])
# Every test is a Qt Test program registered with CTest; window tests run offscreen.
# Labels: the folder of tests/ it lives in, and "gui" for window tests (GUI), so that
# `ctest -L data` or `ctest -LE gui` pick a part of the suite.
# A test that works on a store (its sources use TempStore or a window fixture) runs twice:
# on SQLite, and as <name>_pg (label "pg") on PostgreSQL, with QUILON_TEST_MOTOR=postgresql
# and the server of libpq's environment (`make test` starts a private one with pg_virtualenv;
# without a server the pg tests fail, naming the cause). SQLITE_ONLY marks a test of what
# only the SQLite file has (the file itself, WAL, the file-level backup archive).
# Store tests whose PostgreSQL twin does not pass yet, each with what fails on the server.
set(QUILON_PG_PENDING
    CACHE INTERNAL "")

function(quilon_add_test)
    cmake_parse_arguments(T "GUI;SQLITE_ONLY" "NAME" "SOURCES;LIBS" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} quilon_testsupport Qt6::Test)
    add_test(NAME ${T_NAME} COMMAND ${T_NAME})
    get_filename_component(_folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
    set(_labels ${_folder})
    if(T_GUI)
        list(APPEND _labels gui)
    endif()
    set(_env "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8")
    set_tests_properties(${T_NAME} PROPERTIES
        ENVIRONMENT "${_env};QUILON_TEST_MOTOR=sqlite"
        LABELS "${_labels}"
        TIMEOUT 300)
    if(T_SQLITE_ONLY)
        return()
    endif()
    set(_store FALSE)
    foreach(_src ${T_SOURCES})
        get_filename_component(_path ${_src} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
        if(NOT EXISTS ${_path} OR NOT _path MATCHES "\\.(cpp|h)$")
            continue()
        endif()
        file(READ ${_path} _text)
        if(_text MATCHES "TempStore|Fixture|JanelaVenda|ContasTeste|Telas\\.h")
            set(_store TRUE)
        endif()
    endforeach()
    if(_store AND NOT T_NAME IN_LIST QUILON_PG_PENDING)
        add_test(NAME ${T_NAME}_pg COMMAND ${T_NAME})
        set_tests_properties(${T_NAME}_pg PROPERTIES
            ENVIRONMENT "${_env};QUILON_TEST_MOTOR=postgresql"
            LABELS "${_labels};pg"
            FIXTURES_REQUIRED quilon_pg_server
            TIMEOUT 600)
    endif()
endfunction()

# The pg tests need a server: this check fails first, saying how to get one, and CTest then
# does not run them.
function(quilon_add_pg_server_check)
    add_test(NAME pg_server
             COMMAND sh -c "psql -X -q -c 'SELECT 1' >/dev/null 2>&1 || { echo 'No PostgreSQL \
server for the _pg tests: run `make test` (ctest inside pg_virtualenv) or set PGHOST, PGPORT, \
PGUSER and PGPASSWORD; `ctest -LE pg` runs the SQLite tests alone.' >&2; exit 1; }")
    set_tests_properties(pg_server PROPERTIES
        ENVIRONMENT "PGDATABASE=postgres;PGCONNECT_TIMEOUT=10"
        LABELS "pg" FIXTURES_SETUP quilon_pg_server)
endfunction()
