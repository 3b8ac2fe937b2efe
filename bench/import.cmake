quilon_add_bench(bench_importar SOURCES ${CMAKE_CURRENT_LIST_DIR}/import/bench_importar.cpp
                 ${CMAKE_CURRENT_LIST_DIR}/data/PeakMemory.h
                 LIBS quilon_import quilon_data Qt6::Sql PkgConfig::PXLIB)
target_include_directories(bench_importar PRIVATE ${CMAKE_CURRENT_LIST_DIR}/data
                           ${PROJECT_SOURCE_DIR}/tests/import)
