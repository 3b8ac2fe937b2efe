quilon_add_bench(bench_backup SOURCES ${CMAKE_CURRENT_LIST_DIR}/backup/bench_backup.cpp
                 ${CMAKE_CURRENT_LIST_DIR}/data/ShopData.h ${CMAKE_CURRENT_LIST_DIR}/data/ShopData.cpp
                 ${CMAKE_CURRENT_LIST_DIR}/data/PeakMemory.h
                 LIBS quilon_archive quilon_data Qt6::Core Qt6::Sql ZLIB::ZLIB)
target_include_directories(bench_backup PRIVATE ${CMAKE_CURRENT_LIST_DIR}/data)
