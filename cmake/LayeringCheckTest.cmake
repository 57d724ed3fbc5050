# The layering check's own test (cmake -P): the check passes on a copy of
# the sources, and fails with the expected message on each forbidden include
# or link added to the copy.
#
#   cmake -DKV_SOURCE_DIR=<src> -DKV_WORK_DIR=<scratch folder>
#         -DKV_WIDGET_INCLUDE_DIRS=<dirs> -P LayeringCheckTest.cmake

cmake_minimum_required(VERSION 3.25)

set(copy ${KV_WORK_DIR}/src)
file(REMOVE_RECURSE ${KV_WORK_DIR})
file(COPY ${KV_SOURCE_DIR}/ DESTINATION ${copy})

set(failures)

function(run_check expect_pass expected what)
  execute_process(COMMAND ${CMAKE_COMMAND} -DKV_SOURCE_DIR=${copy} "-DKV_WIDGET_INCLUDE_DIRS=${KV_WIDGET_INCLUDE_DIRS}"
                          -P ${CMAKE_CURRENT_LIST_DIR}/LayeringCheck.cmake
                  RESULT_VARIABLE rv OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(expect_pass AND NOT rv EQUAL 0)
    set(failures ${failures} "${what}: the check failed:\n${err}" PARENT_SCOPE)
  elseif(NOT expect_pass AND rv EQUAL 0)
    set(failures ${failures} "${what}: the check passed" PARENT_SCOPE)
  elseif(NOT expect_pass)
    string(FIND "${err}" "${expected}" at)
    if(at LESS 0)
      set(failures ${failures} "${what}: no \"${expected}\" in:\n${err}" PARENT_SCOPE)
    endif()
  endif()
endfunction()

# Appends a line to a file of the copy, runs the check expecting the message,
# and puts the file back.
function(expect_failure file line expected)
  set(path ${copy}/${file})
  set(old "")
  if(EXISTS ${path})
    file(READ ${path} old)
  endif()
  file(WRITE ${path} "${old}${line}\n")
  run_check(FALSE "${expected}" "${file} + ${line}")
  if(old STREQUAL "")
    file(REMOVE ${path})
  else()
    file(WRITE ${path} "${old}")
  endif()
  set(failures ${failures} PARENT_SCOPE)
endfunction()

run_check(TRUE "" "the sources as they are")

expect_failure(core/app/kv_app.cpp "#include <QWidget>"
               "core (logic) includes the widget header <QWidget>")
expect_failure(core/app/kv_data_type.h "class QMenu;"
               "core (logic) names the widget type QMenu")
expect_failure(formula/caculate.cpp "#include <QtPrintSupport/QPrinter>"
               "formula (logic) includes the widget header <QtPrintSupport/QPrinter>")
expect_failure(core/app/kv_app.h "#include \"forms/kv_doc.h\""
               "core includes \"forms/kv_doc.h\" of forms, a higher layer")
expect_failure(ui/dialog/kv_dlg.cpp "#include \"formula/caculate.h\""
               "ui includes \"formula/caculate.h\" of formula, a higher layer")
expect_failure(forms/kv_doc.cpp "#include \"ui/dialog/kv_dlg.h\""
               "forms (logic) includes \"ui/dialog/kv_dlg.h\" of the widget library ui")
expect_failure(forms_ui/forth_view.cpp "#include \"admin/kv_log_doc.h\""
               "forms_ui includes \"admin/kv_log_doc.h\" of admin, a higher layer")
# Angle-bracket and relative includes count as quoted ones.
expect_failure(core/app/kv_app.h "#include <forms/kv_doc.h>"
               "core includes <forms/kv_doc.h> of forms, a higher layer")
expect_failure(ui/dialog/kv_dlg.cpp "#include \"../../formula/caculate.h\""
               "ui includes \"../../formula/caculate.h\" of formula, a higher layer")
expect_failure(forms/kv_doc.cpp "#include \"../ui/dialog/kv_dlg.h\""
               "forms (logic) includes \"../ui/dialog/kv_dlg.h\" of the widget library ui")
expect_failure(forms/kv_doc.cpp "#include \"../../app/startup/kv_startup.h\""
               "forms includes \"../../app/startup/kv_startup.h\" from outside src/")
# Modules build on one another only in the module order: a use against it
# would close a cycle.
expect_failure(accounts/frd.cpp "#include \"inventory/bills/kvon_doc_dj.h\""
               "accounts includes \"inventory/bills/kvon_doc_dj.h\" of inventory/bills, a module after it in the module order")
expect_failure(accounts_ui/CMakeLists.txt "target_link_libraries(kv_accounts_ui PUBLIC kv_inventory_bills_ui)"
               "accounts_ui links inventory/bills_ui, a module after it in the module order")
expect_failure(admin/kv_log_doc.cpp "#include <accounts/frd.h>"
               "admin includes <accounts/frd.h> of accounts, a module outside its chain of the module order")
expect_failure(forms/CMakeLists.txt "target_link_libraries(kv_forms PUBLIC Qt6::Widgets)"
               "forms (logic) links the widget library Qt6::Widgets")
expect_failure(formula/CMakeLists.txt "target_link_libraries(kv_formula PUBLIC kv_forms)"
               "formula links forms, a higher layer")

# A module's logic library is found by its folder, as soon as it exists.
file(WRITE ${copy}/inventory/bills/CMakeLists.txt "kv_library(kv_inventory_bills DEPS kv_core)\n")
expect_failure(inventory/bills/bill_doc.h "#include <QDialog>"
               "inventory/bills (logic) includes the widget header <QDialog>")
file(REMOVE_RECURSE ${copy}/inventory/bills)

# The report's widget libraries are widget libraries, its logic ones logic.
file(WRITE ${copy}/report/engine_ui/CMakeLists.txt "kv_library(kv_report_engine_ui DEPS kv_report_engine kv_ui)\n")
file(WRITE ${copy}/report/engine_ui/sheet_view.h "#include <QWidget>\n#include \"report/engine/bb_data_type.h\"\n")
run_check(TRUE "" "a report widget library on its logic library")
expect_failure(report/engine/bb_data_type.h "#include \"report/engine_ui/sheet_view.h\""
               "report/engine (logic) includes \"report/engine_ui/sheet_view.h\" of the widget library report/engine_ui")
file(REMOVE_RECURSE ${copy}/report/engine_ui)

file(REMOVE_RECURSE ${KV_WORK_DIR})
if(failures)
  string(REPLACE ";" "\n" text "${failures}")
  message(FATAL_ERROR "${text}")
endif()
message(STATUS "The layering check passes on the sources and fails on every forbidden include, link and module cycle")
