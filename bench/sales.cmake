quilon_add_bench(bench_sales SOURCES ${CMAKE_CURRENT_LIST_DIR}/sales/bench_sales.cpp
                 ${CMAKE_CURRENT_LIST_DIR}/data/ShopData.h ${CMAKE_CURRENT_LIST_DIR}/data/ShopData.cpp
                 LIBS quilon_sales Qt6::Widgets Qt6::Test Qt6::Sql)
target_include_directories(bench_sales PRIVATE ${CMAKE_CURRENT_LIST_DIR}/data)
quilon_add_bench(bench_consulta_preco SOURCES ${CMAKE_CURRENT_LIST_DIR}/sales/bench_consulta_preco.cpp
                 ${CMAKE_CURRENT_LIST_DIR}/data/ShopData.h ${CMAKE_CURRENT_LIST_DIR}/data/ShopData.cpp
                 LIBS quilon_sales Qt6::Widgets Qt6::Test Qt6::Sql)
target_include_directories(bench_consulta_preco PRIVATE ${CMAKE_CURRENT_LIST_DIR}/data)
# Two terminals at once: the sales terminals of the tests, and their plain-SQL floor.
quilon_add_bench(bench_doisterminais SOURCES ${CMAKE_CURRENT_LIST_DIR}/sales/bench_doisterminais.cpp
                 ${CMAKE_CURRENT_LIST_DIR}/data/ShopData.h ${CMAKE_CURRENT_LIST_DIR}/data/ShopData.cpp
                 LIBS quilon_data Qt6::Sql)
target_include_directories(bench_doisterminais PRIVATE ${CMAKE_CURRENT_LIST_DIR}/data)
add_dependencies(bench_doisterminais terminal_venda)
target_compile_definitions(bench_doisterminais
                           PRIVATE QUILON_TERMINAL="$<TARGET_FILE:terminal_venda>")
