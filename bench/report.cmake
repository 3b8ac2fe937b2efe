quilon_add_bench(bench_report SOURCES ${CMAKE_CURRENT_LIST_DIR}/report/bench_report.cpp
                 LIBS quilon_report quilon_data Qt6::Widgets Qt6::Sql)
target_include_directories(bench_report PRIVATE ${CMAKE_CURRENT_LIST_DIR}/data)
