quilon_add_bench(bench_sales SOURCES ${CMAKE_CURRENT_LIST_DIR}/sales/bench_sales.cpp
                 ${CMAKE_CURRENT_LIST_DIR}/data/ShopData.h ${CMAKE_CURRENT_LIST_DIR}/data/ShopData.cpp
                 LIBS quilon_sales Qt6::Widgets Qt6::Test Qt6::Sql)
target_include_directories(bench_sales PRIVATE ${CMAKE_CURRENT_LIST_DIR}/data)
quilon_add_bench(bench_consulta_preco SOURCES ${CMAKE_CURRENT_LIST_DIR}/sales/bench_consulta_preco.cpp
                 ${CMAKE_CURRENT_LIST_DIR}/data/ShopData.h ${CMAKE_CURRENT_LIST_DIR}/data/ShopData.cpp
                 LIBS quilon_sales Qt6::Widgets Qt6::Test Qt6::Sql)
target_include_directories(bench_consulta_preco PRIVATE ${CMAKE_CURRENT_LIST_DIR}/data)
