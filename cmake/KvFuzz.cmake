# kv_fuzz_target(<name> DEPS <targets>...): the fuzz target
# fuzz/<name>_fuzz.cpp, with its seeds in fuzz/corpus/<name>/ and its
# regression inputs in fuzz/regressions/<name>/. kv_fuzz_product in DEPS
# gives the program's application with a year file
# (fuzz/support/fuzz_year_file.h), kv_fuzz_report a sample report sheet
# (fuzz/support/fuzz_report.h).

set(KV_FUZZ_DIR ${PROJECT_SOURCE_DIR}/fuzz)

set(kv_fuzz_support_sources)
foreach(f fuzz_support.cpp fuzz_support.h fuzz_sink.cpp fuzz_sink.h fuzz_cpu_clock.cpp fuzz_cpu_clock.h fuzz_input.h
          fuzz_formula.h)
  list(APPEND kv_fuzz_support_sources ${KV_FUZZ_DIR}/support/${f})
endforeach()
add_library(kv_fuzz_support STATIC ${kv_fuzz_support_sources})
target_include_directories(kv_fuzz_support PUBLIC ${KV_FUZZ_DIR}/support ${PROJECT_SOURCE_DIR}/tests/support)
target_link_libraries(kv_fuzz_support PUBLIC kv_core Qt6::Widgets)

add_library(kv_fuzz_product STATIC ${KV_FUZZ_DIR}/support/fuzz_year_file.cpp ${KV_FUZZ_DIR}/support/fuzz_year_file.h)
target_link_libraries(kv_fuzz_product PUBLIC kv_fuzz_support kv_product)

add_library(kv_fuzz_report STATIC ${KV_FUZZ_DIR}/support/fuzz_report.cpp ${KV_FUZZ_DIR}/support/fuzz_report.h)
target_link_libraries(kv_fuzz_report PUBLIC kv_fuzz_support kv_report_engine)

if(NOT KV_FUZZ)
  add_library(kv_fuzz_main STATIC ${KV_FUZZ_DIR}/support/fuzz_main.cpp)
  target_link_libraries(kv_fuzz_main PUBLIC Qt6::Core)
endif()

add_custom_target(kv_fuzz_targets)
set_property(GLOBAL PROPERTY KV_FUZZ_TARGET_LIST "")

function(kv_fuzz_target name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  set(exe ${name}_fuzz)
  add_executable(${exe} ${KV_FUZZ_DIR}/${name}_fuzz.cpp)
  target_compile_options(${exe} PRIVATE ${KV_WARNINGS})
  target_link_libraries(${exe} PRIVATE kv_fuzz_support ${ARG_DEPS})
  set_target_properties(${exe} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/fuzz)
  add_dependencies(kv_fuzz_targets ${exe})

  # The seeds and regression inputs, once each: a new input file is seen at
  # the next build.
  set(inputs)
  foreach(kind corpus regressions)
    file(GLOB files CONFIGURE_DEPENDS ${KV_FUZZ_DIR}/${kind}/${name}/*)
    if(files)
      list(APPEND inputs ${KV_FUZZ_DIR}/${kind}/${name})
    endif()
  endforeach()
  if(KV_FUZZ)
    target_link_options(${exe} PRIVATE -fsanitize=fuzzer)
    set(options -runs=0 -rss_limit_mb=512 -malloc_limit_mb=256)
  else()
    target_link_libraries(${exe} PRIVATE kv_fuzz_main)
    set(options)
  endif()
  if(inputs)
    # A replay beside the whole suite shares the processors: the one-second
    # hang limit is for fuzzing runs, a replay allows ten.
    add_test(NAME Fuzz.${name} COMMAND ${exe} ${options} ${inputs})
    add_dependencies(kv_tests ${exe})
    set_tests_properties(Fuzz.${name} PROPERTIES LABELS fuzz ENVIRONMENT
                         "QT_QPA_PLATFORM=offscreen;KV_FUZZ_CPU_SECONDS=10;LSAN_OPTIONS=suppressions=${KV_FUZZ_DIR}/lsan-suppressions.txt")
  endif()
  set_property(GLOBAL APPEND PROPERTY KV_FUZZ_TARGET_LIST "${name} $<TARGET_FILE:${exe}>")
endfunction()

# The list `fuzz/run` reads: one "name path" line per target.
function(kv_fuzz_write_target_list)
  get_property(list GLOBAL PROPERTY KV_FUZZ_TARGET_LIST)
  string(REPLACE ";" "\n" content "${list}")
  file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/fuzz/targets.txt CONTENT "${content}\n")
endfunction()

# The program's own seeds (fuzz/support/make_seeds.cpp).
add_executable(kv_fuzz_make_seeds ${KV_FUZZ_DIR}/support/make_seeds.cpp)
target_link_libraries(kv_fuzz_make_seeds PRIVATE kv_fuzz_product kv_fuzz_report kv_admin kv_ui)
set_target_properties(kv_fuzz_make_seeds PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/fuzz)
