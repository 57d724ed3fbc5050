# Helpers shared by every folder: one library per source folder, one test
# executable per test folder. Sources are picked up by glob so that adding a
# file never needs a CMake edit.

set(KV_WARNINGS -Wall -Wextra -Wno-unused-parameter)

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
# root).
set(KV_UNITY_ALONE
    src/accounts/party_catalogue.cpp
    src/accounts/settlement_directory.cpp
    src/accounts/settlement_line.cpp
    src/accounts/yue_fa_doc.cpp
    src/accounts_ui/accounts_forms.cpp
    src/admin_ui/business_month_dlg.cpp
    src/admin_ui/log_query_dlg.cpp
    src/admin_ui/operator_dlg.cpp
    src/admin_ui/operator_edit_dlg.cpp
    src/admin_ui/operator_password_dlg.cpp
    src/admin_ui/sql_tool_dlg.cpp
    src/admin_ui/year_end_dlg.cpp
    src/admin_ui/year_file_info_dlg.cpp
    src/core/login/version_stamp.cpp
    src/forms/designer/form_props_model.cpp
    src/forms/designer/head_note_edit.cpp
    src/forms/designer/top_word_edit.cpp
    src/forms_ui/kv_form_view_edit.cpp
    src/forms_ui/pagesetup/form_page_setup_dlg.cpp
    src/formula/caculate_builtins.cpp
    src/formula/caculate_compile.cpp
    src/inventory/bills/bill_line_recalc.cpp
    src/inventory/bills/ch_report_doc.cpp
    src/inventory/bills/frd_browse_doc.cpp
    src/inventory/bills/issue_cost_pricing.cpp
    src/inventory/bills/issue_cost_scan.cpp
    src/inventory/bills/kvon_doc_ben_save.cpp
    src/inventory/bills/kvon_doc_dj.cpp
    src/inventory/bills/kvon_doc_dj_checks.cpp
    src/inventory/bills/kvon_goods_doc.cpp
    src/inventory/bills/stock_query_docs.cpp
    src/inventory/bills_ui/goods_bill_dir_list.cpp
    src/inventory/bills_ui/ledger_forms.cpp
    src/inventory/catalogue/code_query.cpp
    src/inventory/catalogue/data_format.cpp
    src/inventory/catalogue/goods_entry.cpp
    src/inventory/catalogue/inventory_params.cpp
    src/inventory/catalogue/price_limit.cpp
    src/inventory/catalogue/price_limit_edit.cpp
    src/inventory/catalogue/warehouse.cpp
    src/inventory/catalogue/warehouse_edit.cpp
    src/inventory/catalogue_ui/warehouse_edit_dlg.cpp
    src/report/editor/kvar_format_commands.cpp
    src/report/editor_ui/bb_calc_dlg.cpp
    src/report/editor_ui/bb_line_dlg.cpp
    src/report/editor_ui/bb_page_setup_dlg.cpp
    src/report/editor_ui/bb_row_col_dlg.cpp
    src/report/editor_ui/bb_size_dlg.cpp
    src/report/editor_ui/kvar_cmds_view.cpp
    src/report/editor_ui/kvar_menus.cpp
    src/report/engine/bb_sum_generator.cpp
    src/report/engine/kvar_doc_save.cpp
    src/report/engine_ui/bb_group_open_dlg.cpp
    src/report/engine_ui/bb_password_check_dlg.cpp
    src/report/engine_ui/bb_save_dlg.cpp
    src/report/engine_ui/bb_sum_dlg.cpp
    src/report/engine_ui/kvar_tree.cpp
    src/ui/print/print_field_dlg.cpp
    src/ui/print/special_print.cpp
    tests/accounts/balance_table_test.cpp
    tests/accounts/money_ledger_test.cpp
    tests/accounts/settlement_save_test.cpp
    tests/accounts/settlement_two_programs_test.cpp
    tests/accounts_ui/customer_catalog_dlg_test.cpp
    tests/accounts_ui/ledger_forms_test.cpp
    tests/accounts_ui/money_account_dlg_test.cpp
    tests/admin/file_compaction_test.cpp
    tests/admin/interface_data_test.cpp
    tests/admin/sql_maintenance_test.cpp
    tests/core/file_replacement_test.cpp
    tests/forms_ui/grid_view_test.cpp
    tests/inventory/bills/goods_bill_two_programs_test.cpp
    tests/inventory/bills_ui/item_ledger_ui_test.cpp
    tests/inventory/catalogue_ui/goods_catalog_dlg_test.cpp
    tests/inventory/catalogue_ui/price_limit_dlg_test.cpp
    tests/report/editor/kvar_keys_test.cpp
    tests/report/editor_ui/kvar_edit_window_test.cpp
    tests/report/editor_ui/kvar_menus_test.cpp
    tests/report/engine/kvar_rows_columns_test.cpp
    tests/report/engine/report_interchange_test.cpp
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
  target_compile_options(${name} PRIVATE ${KV_WARNINGS})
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
