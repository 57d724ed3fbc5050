# Helpers shared by every folder: one library per source folder, one test
# executable per test folder. Sources are picked up by glob so that adding a
# file never needs a CMake edit.

set(KV_WARNINGS -Wall -Wextra -Wno-unused-parameter)

# A test program's own files (the test cases, their fixtures and fakes) are
# compiled at -O0, whatever the build type's level: the libraries they test
# keep that level, since the libraries' code is what the tests check, and
# most of the compile time of the test programs goes to optimising their many
# expanded assertions (-O0 takes a little over half of gcc's -O1 time and a
# third of clang's). gcc's warnings about uninitialised and out-of-range uses
# need optimisation, so they are not given for the test files; the library
# files keep them.
set(KV_TEST_OPTIMIZE)
if(NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
  set(KV_TEST_OPTIMIZE -O0)
endif()

# Each library and test executable is compiled in batches of its source
# files (one compiler run per batch, see kv_unity_build): the headers, Qt's
# above all, are parsed and instantiated once per batch instead of once per
# file, which takes a library's compile time to about 40% and a test
# folder's to about half. Names private to a file (static functions,
# anonymous namespaces, macros) must therefore not clash within a folder;
# a file that cannot share a batch is named in KV_UNITY_ALONE. Off, every
# file is compiled on its own, as before.
option(KV_UNITY_BUILD "Compile each target's sources in batches" ON)
# Sixteen files a batch build the tests and the program in about 11% less
# processor time than eight (the build is most of CI's run on two
# processors); a change to one file compiles its whole batch again.
set(KV_UNITY_BATCH_SIZE 16 CACHE STRING "Source files per batch of a unity build")
# Files compiled on their own even in a unity build (paths from the project
# root), each with the reason it cannot share a batch.
set(KV_UNITY_ALONE
    # A file-private name that another file of the folder gives to something
    # else (each file keeps its own meaning for it).
    src/accounts/settlement_line.cpp # Type(), as settlement_header.cpp's
    src/accounts/yue_fa_doc.cpp # kQueryStrings, a count of its own
    src/forms/designer/form_props_model.cpp # RightTrimmed(), as column_edit.cpp's
    src/forms/designer/head_note_edit.cpp # ReadInRange(), as column_edit.cpp's
    src/forms/designer/top_word_edit.cpp # ReadInRange(), as column_edit.cpp's
    src/forms_ui/kv_form_view_edit.cpp # IsFieldArea(), as kv_form_view.cpp's
    src/forms_ui/pagesetup/form_page_setup_dlg.cpp # ToQColor(), beside ui's
    src/formula/caculate_builtins.cpp # kEps, as caculate.cpp's
    src/formula/caculate_compile.cpp # the OP_ operator codes of caculate.cpp
    src/inventory/bills/ch_report_doc.cpp # kZero (another tolerance), kItemNoteGroup, kQueryStrings
    src/inventory/bills/frd_browse_doc.cpp # kItemNoteGroup
    src/inventory/bills/kvon_doc_ben_save.cpp # kLogCostSheet, as cost_sheet.cpp's
    src/inventory/bills/kvon_doc_dj.cpp # CellNumber() and kZero of the bill editor's
    src/inventory/bills/kvon_doc_dj_checks.cpp # kZero
    src/inventory/bills/kvon_goods_doc.cpp # kItemNoteGroup, kQueryStrings
    src/inventory/bills/stock_query_docs.cpp # kItemNoteGroup
    src/inventory/catalogue_ui/warehouse_edit_dlg.cpp # kTextMask, as goods_edit_dlg.cpp's
    src/report/editor_ui/bb_row_col_dlg.cpp # F, its own fields' enum
    src/report/editor_ui/bb_size_dlg.cpp # F, its own fields' enum
    src/report/editor_ui/kvar_cmds_edit.cpp # Register(), as kvar_cmds_view.cpp's
    src/report/editor_ui/kvar_qt_canvas.cpp # KvarFontFor(), its font cache
    src/report/engine/kvar_doc_save.cpp # kSaveFailed, as kvar_data_file.cpp's
    src/ui/print/special_print.cpp # Runner(), as the calculator runner's
    tests/accounts/balance_table_test.cpp # Doc, another document than the other tests'
    tests/accounts/money_ledger_test.cpp # Doc, another document than the other tests'
    tests/admin/file_compaction_test.cpp # Digest(), as copy_database_tables_test.cpp's
    tests/admin/interface_data_test.cpp # Digest(), as copy_database_tables_test.cpp's
    tests/admin/sql_maintenance_test.cpp # Result, another enum than operator_password_test.cpp's
    tests/core/file_types_test.cpp # Read(), as file_replacement_test.cpp's
    tests/forms_ui/grid_view_test.cpp # Change and Key(), as grid_commands_test.cpp's
    tests/inventory/bills/goods_bill_two_programs_test.cpp # Col, as goods_bill_editor_test.cpp's
    tests/inventory/bills/month_close_test.cpp # Summary(), beside issue_cost_test.cpp's: gcc mixes up their lambdas
    tests/report/editor/kvar_keys_test.cpp # E, as kvar_format_test.cpp's
    tests/report/editor_ui/kvar_menus_test.cpp # Key(), as kvar_edit_window_test.cpp's
    tests/report/engine/kvar_rows_columns_test.cpp # Doc, as kvar_grid_format_test.cpp's
    tests/report/engine/report_interchange_test.cpp # Rows(), as bb_catalog_entry_test.cpp's
    # A using-directive at file scope, which would reach every later file of
    # the batch.
    src/report/editor_ui/kvar_cmds_format.cpp # using namespace KvarFormatCommands
    src/report/editor_ui/kvar_menus.cpp # using namespace CommandId
    src/report/engine_ui/kvar_tree.cpp # its command ids' names, as ReportGroups
    tests/inventory/catalogue_ui/goods_catalog_dlg_test.cpp # using namespace CatalogueUi
    tests/inventory/catalogue_ui/price_limit_dlg_test.cpp # using namespace CatalogueUi
)

function(kv_unity_build target)
  if(NOT KV_UNITY_BUILD)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${KV_UNITY_BATCH_SIZE})
  foreach(f ${KV_UNITY_ALONE})
    set_source_files_properties(${PROJECT_SOURCE_DIR}/${f} TARGET_DIRECTORY ${target}
                                PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endforeach()
endfunction()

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
  kv_unity_build(${target})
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
# tests are labelled gui (GUI) or logic; kv_tests builds every test
# executable, kv_logic_tests the logic ones.
function(kv_test name)
  cmake_parse_arguments(ARG "GUI" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  add_dependencies(kv_tests ${name})
  kv_autogen_tracks_sources(${name} "${srcs}")
  kv_unity_build(${name})
  target_compile_options(${name} PRIVATE ${KV_WARNINGS} ${KV_TEST_OPTIMIZE})
  if(KV_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # A test derives from a fixture in its file's anonymous namespace. In a
    # batch the file is an included one, and gcc then warns as it would for
    # a header; the file-by-file build still shows the warning where it is
    # real.
    target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
  endif()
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
