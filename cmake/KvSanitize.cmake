# The sanitizer build (`./dev sanitize`, `./dev fuzz`): every library, test
# and fuzz target built with AddressSanitizer and UndefinedBehaviorSanitizer;
# any report ends the process. KV_FUZZ adds libFuzzer's coverage to all code
# and builds the fuzz targets as fuzzers (clang only).
if(KV_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "KV_FUZZ needs clang (CXX=clang++)")
  endif()
  set(KV_SANITIZE ON)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
if(KV_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    # Line tables are enough for the reports' stacks, and -O1 keeps them
    # exact; both build much faster than full debug information and -O2.
    # The test programs' own files go down to -O0 (KV_TEST_OPTIMIZE,
    # cmake/KvTargets.cmake).
    add_compile_options(-gline-tables-only -O1)
  endif()
endif()
