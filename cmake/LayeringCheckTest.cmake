# The layering check's own test (cmake -P): the check passes on a copy of
# the sources, fails with the expected message on each forbidden include,
# link or file added to the copy, and refuses to run on a folder that is not
# the sources. Every case puts the copy back as it found it, which the end
# of the test verifies.
#
#   cmake -DKV_SOURCE_DIR=<src> -DKV_WORK_DIR=<scratch folder>
#         -DKV_WIDGET_INCLUDE_DIRS=<dirs> [-DKV_NINJA=<ninja>]
#         -P LayeringCheckTest.cmake
#
# The build's cases configure a copy of the project (src/, app/, cmake/ and
# the top CMakeLists.txt) with Ninja, without tests or benchmarks, and
# compile one file of it.

cmake_minimum_required(VERSION 3.25)

set(copy ${KV_WORK_DIR}/src)
file(REMOVE_RECURSE ${KV_WORK_DIR})
file(COPY ${KV_SOURCE_DIR}/ DESTINATION ${copy})

set(failures)

# Runs the check on a source folder (the copy unless given) with the widget
# include folders (the real ones unless given) and any further definitions.
function(run_check_on source_dir widget_dirs expect_pass expected what)
  execute_process(COMMAND ${CMAKE_COMMAND} -DKV_SOURCE_DIR=${source_dir} "-DKV_WIDGET_INCLUDE_DIRS=${widget_dirs}" ${ARGN}
                          -P ${CMAKE_CURRENT_LIST_DIR}/LayeringCheck.cmake
                  RESULT_VARIABLE rv OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(expect_pass AND NOT rv EQUAL 0)
    set(failures ${failures} "${what}: the check failed:\n${err}" PARENT_SCOPE)
  elseif(NOT expect_pass AND rv EQUAL 0)
    set(failures ${failures} "${what}: the check passed:\n${out}" PARENT_SCOPE)
  elseif(NOT expect_pass)
    string(FIND "${err}" "${expected}" at)
    if(at LESS 0)
      set(failures ${failures} "${what}: no \"${expected}\" in:\n${err}" PARENT_SCOPE)
    endif()
  endif()
endfunction()

function(run_check expect_pass expected what)
  run_check_on(${copy} "${KV_WIDGET_INCLUDE_DIRS}" ${expect_pass} "${expected}" "${what}")
  set(failures ${failures} PARENT_SCOPE)
endfunction()

# Appends a line to a file of the copy (a new file in a new folder if need
# be), runs the check expecting the message, and puts the copy back.
function(expect_failure file line expected)
  set(path ${copy}/${file})
  get_filename_component(dir ${path} DIRECTORY)
  set(new_dir "")
  if(NOT IS_DIRECTORY ${dir})
    # The outermost folder made for the file, removed afterwards.
    set(new_dir ${dir})
    get_filename_component(parent ${new_dir} DIRECTORY)
    while(NOT IS_DIRECTORY ${parent})
      set(new_dir ${parent})
      get_filename_component(parent ${new_dir} DIRECTORY)
    endwhile()
  endif()
  set(old "")
  set(existed FALSE)
  if(EXISTS ${path})
    set(existed TRUE)
    file(READ ${path} old)
  endif()
  file(WRITE ${path} "${old}${line}\n")
  run_check(FALSE "${expected}" "${file} + ${line}")
  if(existed)
    file(WRITE ${path} "${old}")
  elseif(new_dir)
    file(REMOVE_RECURSE ${new_dir})
  else()
    file(REMOVE ${path})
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
# A quoted widget header is found through Qt's include folder all the same.
expect_failure(core/app/kv_app.cpp "#include \"QtWidgets/qdialog.h\""
               "core (logic) includes the widget header \"QtWidgets/qdialog.h\"")
expect_failure(core/app/kv_app.h "#include \"forms/kv_doc.h\""
               "core includes \"forms/kv_doc.h\" of forms, a higher layer")
expect_failure(ui/dialog/kv_dlg.cpp "#include \"formula/caculate.h\""
               "ui includes \"formula/caculate.h\" of formula, a higher layer")
expect_failure(forms/kv_doc.cpp "#include \"ui/dialog/kv_dlg.h\""
               "forms (logic) includes \"ui/dialog/kv_dlg.h\" of the widget library ui")
expect_failure(forms_ui/forth_view.cpp "#include \"admin/kv_log_doc.h\""
               "forms_ui includes \"admin/kv_log_doc.h\" of admin, a higher layer")
expect_failure(report/engine/bb_data_type.h "#include \"report/engine_ui/bb_group_dlg.h\""
               "report/engine (logic) includes \"report/engine_ui/bb_group_dlg.h\" of the widget library report/engine_ui")
# Angle-bracket and relative includes count as quoted ones.
expect_failure(core/app/kv_app.h "#include <forms/kv_doc.h>"
               "core includes <forms/kv_doc.h> of forms, a higher layer")
expect_failure(ui/dialog/kv_dlg.cpp "#include \"../../formula/caculate.h\""
               "ui includes \"../../formula/caculate.h\" of formula, a higher layer")
expect_failure(forms/kv_doc.cpp "#include \"../ui/dialog/kv_dlg.h\""
               "forms (logic) includes \"../ui/dialog/kv_dlg.h\" of the widget library ui")
expect_failure(forms/kv_doc.cpp "#include \"../../app/startup/kv_startup.h\""
               "forms includes \"../../app/startup/kv_startup.h\" from outside src/")
# A header of src/ reached through another include folder than src/.
expect_failure(report/engine/kvar_doc.cpp "#include \"editor/bb_align_choice.h\""
               "report/engine includes \"editor/bb_align_choice.h\", the header src/report/editor/bb_align_choice.h, by another path")
# Headers of every name count, not only .h.
expect_failure(core/app/kv_app_names.hpp "#include \"forms/kv_doc.h\""
               "core includes \"forms/kv_doc.h\" of forms, a higher layer")
expect_failure(formula/caculate_table.inc "#include <QWidget>"
               "formula (logic) includes the widget header <QWidget>")
# Every Qt widget module's headers are widget headers.
expect_failure(formula/caculate.cpp "#include <QOpenGLWidget>"
               "formula (logic) includes the widget header <QOpenGLWidget>")
expect_failure(forms/kv_doc.cpp "#include <QtOpenGLWidgets/QOpenGLWidget>"
               "forms (logic) includes the widget header <QtOpenGLWidgets/QOpenGLWidget>")
# A header outside every library escapes the module order: it belongs to
# none, wherever it is.
expect_failure(report/sheet_shared.h "#include \"report/editor/bb_align_choice.h\""
               "src/report/sheet_shared.h belongs to no library")
expect_failure(kv_common.h "#include <QWidget>"
               "src/kv_common.h belongs to no library")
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
expect_failure(forms/CMakeLists.txt "target_link_libraries(kv_forms PUBLIC Qt::Widgets)"
               "forms (logic) links the widget library Qt::Widgets")
expect_failure(formula/CMakeLists.txt "target_link_libraries(kv_formula PUBLIC kv_forms)"
               "formula links forms, a higher layer")
expect_failure(core/CMakeLists.txt "target_link_libraries(kv_core PRIVATE $<LINK_ONLY:kv_forms>)"
               "core links forms, a higher layer")
# A link is the linked library's wherever it is written: in another
# library's folder, or in src/CMakeLists.txt, where one that names no
# target reaches every library.
expect_failure(report/editor/CMakeLists.txt "target_link_libraries(kv_report_engine PUBLIC kv_report_editor)"
               "src/report/editor/CMakeLists.txt: report/engine links report/editor, a module after it in the module order")
expect_failure(CMakeLists.txt "target_link_libraries(kv_core PUBLIC kv_forms)"
               "src/CMakeLists.txt: core links forms, a higher layer")
expect_failure(CMakeLists.txt "link_libraries(kv_report_editor)"
               "src/CMakeLists.txt: report/engine links report/editor, a module after it in the module order")

# A library joins the check with its folder's CMakeLists.txt: a new logic
# folder is logic, and a module no chain names uses no other module.
file(MAKE_DIRECTORY ${copy}/inventory/stocktake)
expect_failure(inventory/stocktake/CMakeLists.txt "kv_library(kv_inventory_stocktake DEPS kv_inventory_bills kv_core)"
               "inventory/stocktake links inventory/bills, a module outside its chain of the module order")
file(WRITE ${copy}/inventory/stocktake/CMakeLists.txt "kv_library(kv_inventory_stocktake DEPS kv_core)\n")
expect_failure(inventory/stocktake/stocktake_doc.h "#include <QDialog>"
               "inventory/stocktake (logic) includes the widget header <QDialog>")
file(REMOVE_RECURSE ${copy}/inventory/stocktake)

# A folder that is not the sources, or no widget headers, is refused rather
# than passed with nothing checked.
run_check_on(${KV_WORK_DIR}/no_such_folder "${KV_WIDGET_INCLUDE_DIRS}" FALSE
             "the source folder ${KV_WORK_DIR}/no_such_folder does not exist" "a missing source folder")
run_check_on(${copy}/core "${KV_WIDGET_INCLUDE_DIRS}" FALSE "${copy}/core has no library core,"
             "a folder of the sources")
run_check_on(${copy} "" FALSE "no widget headers" "no widget include folders")
run_check_on(${copy} "${KV_WORK_DIR}/no_such_folder" FALSE "no widget headers" "a wrong widget include folder")

# What the build did: a copy of the project (src/, app/, cmake/ and the top
# CMakeLists.txt) configured with the cases below and one file of it
# compiled. None of them shows in src/'s files as written; each shows in the
# link graph, the compile commands or the headers the compiler read.
get_filename_component(root ${KV_SOURCE_DIR} DIRECTORY)
set(project ${KV_WORK_DIR}/project)
file(MAKE_DIRECTORY ${project})
file(COPY ${root}/CMakeLists.txt ${root}/cmake ${root}/src ${root}/app DESTINATION ${project})
# Links: one written in app/ onto a library of src/ (which closes a cycle
# through the start-up), one through a namespaced alias, a Qt widget module
# besides Widgets and PrintSupport (an imported target bringing Widgets
# along, as Qt declares one, whether or not it is installed here), a
# library's name made by a generator expression, and an imported interface
# target that brings a library of src/ along.
file(APPEND ${project}/app/startup/CMakeLists.txt "target_link_libraries(kv_report_engine PRIVATE kv_startup)\n")
file(APPEND ${project}/src/ui/CMakeLists.txt "add_library(kv::ui ALIAS kv_ui)\n")
file(APPEND ${project}/cmake/KvTargets.cmake
     "if(NOT TARGET Qt6::SvgWidgets)\n"
     "  add_library(Qt6::SvgWidgets INTERFACE IMPORTED)\n"
     "  target_link_libraries(Qt6::SvgWidgets INTERFACE Qt6::Widgets)\n"
     "endif()\n"
     "add_library(KvAdmin INTERFACE IMPORTED)\n"
     "target_link_libraries(KvAdmin INTERFACE kv_admin)\n"
     "add_library(KvStartupHeaders INTERFACE IMPORTED)\n"
     "target_include_directories(KvStartupHeaders INTERFACE \${PROJECT_SOURCE_DIR}/app/startup)\n")
file(APPEND ${project}/src/formula/CMakeLists.txt
     "target_link_libraries(kv_formula PRIVATE Qt6::SvgWidgets kv_$<1:forms>)\n")
file(APPEND ${project}/src/forms/CMakeLists.txt
     "target_link_libraries(kv_forms PUBLIC kv::ui)\ntarget_include_directories(kv_forms PRIVATE ../../app)\n")
file(APPEND ${project}/src/accounts/CMakeLists.txt "target_link_libraries(kv_accounts PRIVATE KvAdmin)\n")
# Include folders outside src/: through a generator expression, a compile
# option (-I, -isystem) and an imported target; and a file of app/ compiled
# into a library of src/.
file(APPEND ${project}/src/ui/CMakeLists.txt
     "target_include_directories(kv_ui PRIVATE \"$<1:\${PROJECT_SOURCE_DIR}/app>\")\n")
file(APPEND ${project}/src/admin/CMakeLists.txt
     "target_compile_options(kv_admin PRIVATE -I\${PROJECT_SOURCE_DIR}/app/startup)\n")
file(APPEND ${project}/src/admin_ui/CMakeLists.txt
     "target_compile_options(kv_admin_ui PRIVATE \"SHELL:-isystem \${PROJECT_SOURCE_DIR}/app\")\n")
file(APPEND ${project}/src/report/editor/CMakeLists.txt
     "target_link_libraries(kv_report_editor PRIVATE KvStartupHeaders)\n")
file(APPEND ${project}/src/inventory/catalogue/CMakeLists.txt
     "target_sources(kv_inventory_catalogue PRIVATE \${PROJECT_SOURCE_DIR}/app/startup/kv_startup.cpp)\n")
# A header of app/ reached from src/: the compiler finds it through src/.
# The file needs no moc step, which the copy's core therefore skips.
file(APPEND ${project}/src/core/app/db_error_report.cpp "#include \"../app/startup/kv_startup.h\"\n")
file(APPEND ${project}/src/core/CMakeLists.txt "set_target_properties(kv_core PROPERTIES AUTOMOC OFF)\n")
if(NOT KV_NINJA)
  set(KV_NINJA ninja)
endif()
# Each file compiled on its own, so that the one compiled needs no other.
execute_process(COMMAND ${CMAKE_COMMAND} -S ${project} -B ${project}/build -G Ninja -DCMAKE_MAKE_PROGRAM=${KV_NINJA}
                        -DKV_BUILD_TESTS=OFF -DKV_BUILD_BENCH=OFF -DKV_UNITY_BUILD=OFF -DCMAKE_CXX_COMPILER_WORKS=ON
                        -DKV_LINKER_LLD=OFF -DKV_LINK_COMPRESSES_DEBUG=OFF
                RESULT_VARIABLE rv OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rv EQUAL 0)
  list(APPEND failures "the copy of the project with the build's cases does not configure:\n${err}")
else()
  execute_process(COMMAND ${KV_NINJA} -C ${project}/build src/core/CMakeFiles/kv_core.dir/app/db_error_report.cpp.o
                  RESULT_VARIABLE rv OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rv EQUAL 0)
    list(APPEND failures "the copy's file with the header of app/ does not compile:\n${out}${err}")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -DKV_SOURCE_DIR=${project}/src "-DKV_WIDGET_INCLUDE_DIRS=${KV_WIDGET_INCLUDE_DIRS}"
                          -DKV_BUILD_DIR=${project}/build -DKV_NINJA=${KV_NINJA}
                          -P ${CMAKE_CURRENT_LIST_DIR}/LayeringCheck.cmake
                  RESULT_VARIABLE rv OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(rv EQUAL 0)
    list(APPEND failures "the build's cases: the check passed:\n${out}")
  endif()
  foreach(expected
          "link graph: report/engine links kv_startup (app/startup/), a target outside src/"
          "link graph: forms (logic) links the widget library ui"
          "link graph: formula (logic) links the widget library Qt6::SvgWidgets"
          "link graph: formula links forms, a higher layer"
          "link graph: accounts links (through KvAdmin) admin, a module outside its chain of the module order"
          "link graph: inventory/catalogue compiles app/startup/kv_startup.cpp, a file outside src/"
          "compile commands: forms takes headers from ${project}/app, a folder outside src/"
          "compile commands: ui takes headers from ${project}/app, a folder outside src/"
          "compile commands: admin takes headers from ${project}/app/startup, a folder outside src/"
          "compile commands: admin_ui takes headers from ${project}/app, a folder outside src/"
          "compile commands: report/editor takes headers from ${project}/app/startup, a folder outside src/"
          "compiled: core includes app/startup/kv_startup.h, a file outside src/")
    string(FIND "${err}" "${expected}" at)
    if(at LESS 0)
      list(APPEND failures "the build's cases: no \"${expected}\" in:\n${err}")
    endif()
  endforeach()
  # A build folder whose libraries were never compiled is refused.
  file(REMOVE_RECURSE ${project}/build/.ninja_deps ${project}/build/.ninja_log)
  run_check_on(${copy} "${KV_WIDGET_INCLUDE_DIRS}" FALSE "no dependency information" "a build never compiled"
               -DKV_BUILD_DIR=${project}/build -DKV_NINJA=${KV_NINJA})
endif()
run_check_on(${copy} "${KV_WIDGET_INCLUDE_DIRS}" FALSE "${KV_WORK_DIR}/no_build has no"
             "a missing build folder" -DKV_BUILD_DIR=${KV_WORK_DIR}/no_build)

# The copy is the sources again, file for file.
file(GLOB_RECURSE originals LIST_DIRECTORIES true RELATIVE ${KV_SOURCE_DIR} ${KV_SOURCE_DIR}/*)
file(GLOB_RECURSE copies LIST_DIRECTORIES true RELATIVE ${copy} ${copy}/*)
if(NOT originals STREQUAL copies)
  set(extra ${copies})
  list(REMOVE_ITEM extra ${originals})
  set(lost ${originals})
  list(REMOVE_ITEM lost ${copies})
  list(APPEND failures "the cases left the copy changed: added ${extra}, lost ${lost}")
else()
  foreach(f ${originals})
    if(NOT IS_DIRECTORY ${copy}/${f})
      file(SHA1 ${KV_SOURCE_DIR}/${f} a)
      file(SHA1 ${copy}/${f} b)
      if(NOT a STREQUAL b)
        list(APPEND failures "the cases left the copy changed: ${f}")
      endif()
    endif()
  endforeach()
endif()

file(REMOVE_RECURSE ${KV_WORK_DIR})
if(failures)
  string(REPLACE ";" "\n" text "${failures}")
  message(FATAL_ERROR "${text}")
endif()
message(STATUS "The layering check passes on the sources and fails on every forbidden include, link and file, and on a folder that is not the sources")
