quilon_add_bench(bench_backup SOURCES ${CMAKE_CURRENT_LIST_DIR}/backup/bench_backup.cpp
                 LIBS quilon_archive Qt6::Core ZLIB::ZLIB)
