quilon_add_bench(bench_contas SOURCES ${CMAKE_CURRENT_LIST_DIR}/finance/bench_contas.cpp
                 LIBS quilon_finance Qt6::Widgets Qt6::Test Qt6::Sql)
