# The table `make bench` prints at the end, from the JSON every bench binary writes.
add_executable(quilon_bench_summary EXCLUDE_FROM_ALL ${CMAKE_CURRENT_LIST_DIR}/summary/bench_summary.cpp)
target_link_libraries(quilon_bench_summary PRIVATE Qt6::Core)
add_dependencies(benchmarks quilon_bench_summary)
