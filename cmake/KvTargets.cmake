# Helpers shared by every folder: one library per source folder, one test
# executable per test folder. Sources are picked up by glob so that adding a
# file never needs a CMake edit.

set(KV_WARNINGS -Wall -Wextra -Wno-unused-parameter)

# The moc step of a target reruns only when the headers it saw last time
# change; a header added by glob is not among them. When a target's source
# list changes, its moc stamp is removed so that the step runs again.
function(kv_autogen_tracks_sources target srcs)
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_sources.txt)
  string(REPLACE ";" "\n" content "${srcs}")
  set(old "")
  if(EXISTS ${list_file})
    file(READ ${list_file} old)
  endif()
  if(NOT old STREQUAL content)
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
    file(WRITE ${list_file} "${content}")
  endif()
endfunction()

# kv_library(<target> [QT Core|Widgets...] [DEPS <targets>...] [LIBS <libs>...])
function(kv_library target)
  cmake_parse_arguments(ARG "" "" "QT;DEPS;LIBS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT srcs)
    return()
  endif()
  add_library(${target} STATIC ${srcs})
  kv_autogen_tracks_sources(${target} "${srcs}")
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(${target} PRIVATE ${KV_WARNINGS})
  set(qtlibs)
  foreach(q ${ARG_QT})
    list(APPEND qtlibs Qt6::${q})
  endforeach()
  if(NOT qtlibs)
    set(qtlibs Qt6::Core)
  endif()
  target_link_libraries(${target} PUBLIC ${qtlibs} ${ARG_DEPS} ${ARG_LIBS})
  target_compile_definitions(${target} PUBLIC QT_NO_KEYWORDS)
endfunction()

# kv_test(<name> [GUI] DEPS <targets>...)
# Builds every *_test.cpp of the current folder into one executable. Its
# tests are labelled gui (GUI) or logic; kv_logic_tests builds the logic ones.
function(kv_test name)
  cmake_parse_arguments(ARG "GUI" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  kv_autogen_tracks_sources(${name} "${srcs}")
  target_compile_options(${name} PRIVATE ${KV_WARNINGS})
  if(ARG_GUI)
    target_link_libraries(${name} PRIVATE kv_test_support_gui)
    set(label gui)
  else()
    target_link_libraries(${name} PRIVATE kv_test_support)
    # The logic tests need no display; the sanitizer build runs them.
    add_dependencies(kv_logic_tests ${name})
    set(label logic)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS ${label})
endfunction()
