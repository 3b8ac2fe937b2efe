quilon_add_bench(bench_store SOURCES ${CMAKE_CURRENT_LIST_DIR}/data/bench_store.cpp
                 ${CMAKE_CURRENT_LIST_DIR}/data/ShopData.h ${CMAKE_CURRENT_LIST_DIR}/data/ShopData.cpp
                 ${CMAKE_CURRENT_LIST_DIR}/data/PeakMemory.h
                 LIBS quilon_sales quilon_data Qt6::Sql)
