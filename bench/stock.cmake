quilon_add_bench(bench_stock SOURCES ${CMAKE_CURRENT_LIST_DIR}/stock/bench_stock.cpp
                 ${CMAKE_CURRENT_LIST_DIR}/data/ShopData.h ${CMAKE_CURRENT_LIST_DIR}/data/ShopData.cpp
                 LIBS quilon_stock quilon_report quilon_ui quilon_data Qt6::Sql Qt6::Widgets)
