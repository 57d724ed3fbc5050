# The layering check (cmake -P): fails when a library of src/ reaches above
# its layer. Run by ctest; see ARCHITECTURE.md for the layers.
#
#   cmake -DKV_SOURCE_DIR=<src> -DKV_WIDGET_INCLUDE_DIRS=<dirs>
#         [-DKV_LINK_GRAPH=<file>] -P LayeringCheck.cmake
#
# KV_SOURCE_DIR: the source folder, a relative one from the current folder.
# KV_WIDGET_INCLUDE_DIRS: the include folders of Qt's widget modules
# (QtWidgets, QtPrintSupport and every other Qt*Widgets); every header in
# them is a widget header.
# KV_LINK_GRAPH: the link graph configure wrote (cmake/KvLinkGraph.cmake):
# what each library's target really links and takes headers from, wherever
# in the tree that was written and through whatever alias. Without it only
# the CMake files of src/ are read.
#
# Libraries are the folders of src/ with a CMakeLists.txt; a file belongs to
# the deepest of them that holds it. "ui" and every folder named *_ui hold
# widgets; every other library is logic. Layers, lowest first:
#   core, ui, formula, formula_ui, forms, forms_ui, the modules' logic
#   libraries, the modules' widget libraries.
# A widget library sits just above its logic library. The modules share one
# layer and build on one another only in the declared module order below, so
# no two modules ever depend on each other.
#
# Every file of src/ counts, whatever its name ends with (a header may be
# .h, .hpp, .inc or anything else the compiler is given), and every include
# in it: quoted ("forms/kv_doc.h"), angle-bracket (<forms/kv_doc.h>) and
# relative ("../ui/dialog/kv_dlg.h") includes are resolved as the compiler
# does (a quoted include first beside the file, then from src/) to the
# library that owns the header. Every CMake file of src/ counts too,
# src/CMakeLists.txt included: a command on a library's target
# (target_link_libraries(kv_core ...)) is that library's link wherever it is
# written, any other library name in a library's own folder is its link, and
# one written outside every library's folder (link_libraries(kv_forms) in
# src/CMakeLists.txt) reaches every library.
#
# Rules:
#   - every file of src/ belongs to a library;
#   - a logic library includes no widget header, names no widget type (not
#     even declared ahead) and links no widget library (Qt Widgets or
#     PrintSupport, ui or any *_ui);
#   - no library includes a header of, or links, a library of a higher layer;
#   - a module's library (logic or widgets) uses another module only when
#     that module comes before it in the same chain of the module order;
#   - no include leaves src/, and a header of src/ is named from src/ or
#     beside the file, never through another include folder;
#   - in the link graph: a library links only libraries of src/ (no target
#     of app/ or elsewhere in the tree), a logic library no Qt module that
#     brings Widgets along, and no library takes headers from a folder
#     outside src/ (and the build folder).
# The check refuses to run on a folder that lacks a library of the layers or
# of the module order, or without the widget headers, rather than pass on
# nothing.

cmake_minimum_required(VERSION 3.25)

if(NOT KV_SOURCE_DIR)
  message(FATAL_ERROR "KV_SOURCE_DIR is not set")
endif()
get_filename_component(KV_SOURCE_DIR "${KV_SOURCE_DIR}" ABSOLUTE)
if(NOT IS_DIRECTORY "${KV_SOURCE_DIR}")
  message(FATAL_ERROR "Layering: no source folder\n  the source folder ${KV_SOURCE_DIR} does not exist")
endif()

# The module order: each chain lists modules (their logic folders, "," between
# them), each building only on those before it; modules of different chains,
# and a module no chain names, use no other module. A module's widget library
# takes its logic library's place: inventory/catalogue_ui < accounts_ui <
# inventory/bills_ui.
set(kv_module_chains
    "inventory/catalogue,accounts,inventory/bills"
    "admin"
    "report/engine,report/editor")
set(kv_framework_libs core ui formula formula_ui forms forms_ui)

# Widget header names: every file in the widget include folders ("|" or ";"
# between the folders).
string(REPLACE "|" ";" KV_WIDGET_INCLUDE_DIRS "${KV_WIDGET_INCLUDE_DIRS}")
set(widget_headers)
foreach(dir ${KV_WIDGET_INCLUDE_DIRS})
  file(GLOB names RELATIVE ${dir} ${dir}/*)
  list(APPEND widget_headers ${names})
endforeach()
if(NOT "QWidget" IN_LIST widget_headers)
  message(FATAL_ERROR "Layering: no widget headers\n  no QWidget in the widget include folders \"${KV_WIDGET_INCLUDE_DIRS}\"")
endif()
foreach(name ${widget_headers})
  set(widget_header_${name} TRUE)
endforeach()

# Library folders, deepest first so that the first match is the owner.
file(GLOB_RECURSE lists RELATIVE ${KV_SOURCE_DIR} ${KV_SOURCE_DIR}/*/CMakeLists.txt)
set(libs)
foreach(l ${lists})
  get_filename_component(d ${l} DIRECTORY)
  list(APPEND libs ${d})
endforeach()
list(SORT libs)
list(REVERSE libs)

# The folder must be the sources: every framework library and every module
# of the module order is there.
set(expected_libs ${kv_framework_libs})
foreach(chain ${kv_module_chains})
  string(REPLACE "," ";" members "${chain}")
  list(APPEND expected_libs ${members})
endforeach()
set(missing_libs)
foreach(lib ${expected_libs})
  if(NOT lib IN_LIST libs)
    list(APPEND missing_libs ${lib})
  endif()
endforeach()
if(missing_libs)
  string(REPLACE ";" ", " missing_libs "${missing_libs}")
  message(FATAL_ERROR "Layering: not the source folder\n  ${KV_SOURCE_DIR} has no library ${missing_libs}")
endif()

function(kv_is_widget_lib lib out)
  get_filename_component(name ${lib} NAME)
  if(name STREQUAL "ui" OR name MATCHES "_ui$")
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

# The layer of a library, twice its rank among the framework's layers.
function(kv_layer lib out)
  if(lib STREQUAL "core")
    set(r 0)
  elseif(lib STREQUAL "ui")
    set(r 1)
  elseif(lib STREQUAL "formula")
    set(r 2)
  elseif(lib STREQUAL "forms")
    set(r 4)
  elseif(lib MATCHES "^(.*)_ui$")
    kv_layer(${CMAKE_MATCH_1} base)
    math(EXPR r "${base} + 1")
  else()
    set(r 6)
  endif()
  set(${out} ${r} PARENT_SCOPE)
endfunction()

# The module (logic folder) of a module library, or "" for a framework one.
function(kv_module lib out)
  kv_layer(${lib} layer)
  set(m "")
  if(layer GREATER_EQUAL 6)
    set(m ${lib})
    if(lib MATCHES "^(.*)_ui$")
      set(m ${CMAKE_MATCH_1})
    endif()
  endif()
  set(${out} "${m}" PARENT_SCOPE)
endfunction()

# The chain and the place in it of a module (-1 -1 when no chain names it).
function(kv_module_place module chain_out rank_out)
  set(c 0)
  foreach(chain ${kv_module_chains})
    string(REPLACE "," ";" members "${chain}")
    list(FIND members ${module} r)
    if(r GREATER_EQUAL 0)
      set(${chain_out} ${c} PARENT_SCOPE)
      set(${rank_out} ${r} PARENT_SCOPE)
      return()
    endif()
    math(EXPR c "${c} + 1")
  endforeach()
  set(${chain_out} -1 PARENT_SCOPE)
  set(${rank_out} -1 PARENT_SCOPE)
endfunction()

# The library a path below src/ belongs to, or "" when none.
function(kv_owner path out)
  foreach(lib ${libs})
    string(LENGTH "${lib}/" n)
    string(SUBSTRING "${path}" 0 ${n} head)
    if(head STREQUAL "${lib}/")
      set(${out} ${lib} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

# What is wrong with lib using dep (what: "links", "includes \"x\" of"), or
# "" when nothing is.
function(kv_use_violation lib dep what out)
  set(${out} "" PARENT_SCOPE)
  if(dep STREQUAL "" OR dep STREQUAL lib)
    return()
  endif()
  kv_is_widget_lib(${lib} widget)
  kv_layer(${lib} layer)
  kv_is_widget_lib(${dep} dep_widget)
  kv_layer(${dep} dep_layer)
  if(NOT widget AND dep_widget)
    set(${out} "${lib} (logic) ${what} the widget library ${dep}" PARENT_SCOPE)
    return()
  endif()
  kv_module(${lib} module)
  kv_module(${dep} dep_module)
  if(NOT module STREQUAL "" AND NOT dep_module STREQUAL "" AND NOT module STREQUAL dep_module)
    kv_module_place(${module} chain rank)
    kv_module_place(${dep_module} dep_chain dep_rank)
    if(chain EQUAL -1 OR NOT chain EQUAL dep_chain)
      set(${out} "${lib} ${what} ${dep}, a module outside its chain of the module order" PARENT_SCOPE)
    elseif(dep_rank GREATER rank)
      set(${out} "${lib} ${what} ${dep}, a module after it in the module order" PARENT_SCOPE)
    endif()
  elseif(dep_layer GREATER layer OR (dep_layer EQUAL layer AND layer LESS 6))
    set(${out} "${lib} ${what} ${dep}, a higher layer" PARENT_SCOPE)
  endif()
endfunction()

# The files of src/: CMake files, and every other file as a source.
file(GLOB_RECURSE files RELATIVE ${KV_SOURCE_DIR} ${KV_SOURCE_DIR}/*)
list(SORT files)
set(cmake_files)
set(sources)
foreach(f ${files})
  get_filename_component(name ${f} NAME)
  if(name STREQUAL "CMakeLists.txt" OR name MATCHES "\\.cmake$")
    list(APPEND cmake_files ${f})
  else()
    list(APPEND sources ${f})
    # By name, for an include that names a header of src/ without its path.
    list(APPEND files_named_${name} ${f})
  endif()
endforeach()

set(violations)

# Target name -> library folder: the targets each library's folder defines.
foreach(f ${cmake_files})
  kv_owner(${f} lib)
  if(lib STREQUAL "")
    continue()
  endif()
  file(READ ${KV_SOURCE_DIR}/${f} text)
  string(REGEX REPLACE "#[^\n]*" "" text "${text}")
  string(REGEX MATCHALL "(kv_library|add_library)[ \t]*\\([ \t\r\n]*[A-Za-z0-9_]+" defs "${text}")
  foreach(def ${defs})
    string(REGEX REPLACE ".*[( \t\r\n]" "" name "${def}")
    set(target_of_${name} ${lib})
  endforeach()
endforeach()

# Checks the libraries of one command (its words, the first being the
# command's name) of a CMake file. Its subject, the library that links, is
# the library whose target the command acts on, else the library of the
# file's folder, else every library.
function(kv_check_links file file_lib words)
  list(POP_FRONT words command)
  set(subject "")
  set(rest ${words})
  if(command STREQUAL "set_property")
    list(FIND words TARGET at)
    if(at GREATER_EQUAL 0)
      math(EXPR at "${at} + 1")
      list(SUBLIST words ${at} -1 rest)
    endif()
  endif()
  list(LENGTH rest n)
  if(n GREATER 0 AND command MATCHES "^(target_[a-z_]+|add_dependencies|set_target_properties|set_property|kv_library|add_library)$")
    list(GET rest 0 first)
    if(DEFINED target_of_${first})
      set(subject ${target_of_${first}})
    endif()
  endif()
  if(subject STREQUAL "")
    set(subject "${file_lib}")
  endif()
  if(subject STREQUAL "")
    set(subject "${libs}")
  endif()
  set(found)
  set(in_qt FALSE)
  foreach(w ${words})
    if(w STREQUAL "QT")
      set(in_qt TRUE)
    elseif(w MATCHES "^(DEPS|LIBS)$" OR w MATCHES "^kv_")
      set(in_qt FALSE)
    endif()
    foreach(lib ${subject})
      kv_is_widget_lib(${lib} widget)
      if(NOT widget AND ((in_qt AND w MATCHES "^(Widgets|PrintSupport)$") OR w MATCHES "^Qt[0-9]*::(Widgets|PrintSupport)$"))
        list(APPEND found "src/${file}: ${lib} (logic) links the widget library ${w}")
      endif()
      if(DEFINED target_of_${w})
        kv_use_violation(${lib} ${target_of_${w}} "links" wrong)
        if(wrong)
          list(APPEND found "src/${file}: ${wrong}")
        endif()
      endif()
    endforeach()
  endforeach()
  set(violations ${violations} ${found} PARENT_SCOPE)
endfunction()

# Links: every CMake file, read command by command.
foreach(f ${cmake_files})
  kv_owner(${f} file_lib)
  file(READ ${KV_SOURCE_DIR}/${f} text)
  string(REGEX REPLACE "#[^\n]*" "" text "${text}")
  string(REGEX MATCHALL "[A-Za-z0-9_]+(::[A-Za-z0-9_]+)*|[()]" tokens "${text}")
  set(depth 0)
  set(last "")
  set(command)
  foreach(t ${tokens})
    if(t STREQUAL "(")
      if(depth EQUAL 0)
        set(command ${last})
      endif()
      math(EXPR depth "${depth} + 1")
    elseif(t STREQUAL ")")
      math(EXPR depth "${depth} - 1")
      if(depth EQUAL 0 AND command)
        kv_check_links(${f} "${file_lib}" "${command}")
        set(command)
      endif()
    elseif(depth EQUAL 0)
      set(last ${t})
    else()
      list(APPEND command ${t})
    endif()
  endforeach()
endforeach()

# Includes: every source file.
foreach(src ${sources})
  kv_owner(${src} lib)
  if(lib STREQUAL "")
    list(APPEND violations "src/${src} belongs to no library (no folder holding it has a CMakeLists.txt)")
    continue()
  endif()
  kv_is_widget_lib(${lib} widget)
  if(NOT widget)
    file(READ ${KV_SOURCE_DIR}/${src} content)
    string(REGEX MATCHALL "Q[A-Z][A-Za-z0-9]*" names "${content}")
    list(REMOVE_DUPLICATES names)
    foreach(name ${names})
      if(widget_header_${name})
        list(APPEND violations "src/${src}: ${lib} (logic) names the widget type ${name}")
      endif()
    endforeach()
  endif()
  file(STRINGS ${KV_SOURCE_DIR}/${src} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  get_filename_component(src_dir ${src} DIRECTORY)
  foreach(inc ${includes})
    if(inc MATCHES "#[ \t]*include[ \t]*<([^>]+)>")
      set(header ${CMAKE_MATCH_1})
      set(shown "<${header}>")
      set(path ${header})
    elseif(inc MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
      set(header ${CMAKE_MATCH_1})
      set(shown "\"${header}\"")
      # Beside the including file first, then from src/.
      cmake_path(SET beside NORMALIZE "${src_dir}/${header}")
      if(EXISTS ${KV_SOURCE_DIR}/${beside} OR header MATCHES "^\\.\\.?/")
        set(path ${beside})
      else()
        set(path ${header})
      endif()
    else()
      continue()
    endif()
    cmake_path(SET path NORMALIZE "${path}")
    if(path MATCHES "^\\.\\./")
      list(APPEND violations "src/${src}: ${lib} includes ${shown} from outside src/")
      continue()
    endif()
    if(NOT EXISTS ${KV_SOURCE_DIR}/${path})
      # A header from outside src/: Qt's, the system's, or one of src/ found
      # through another include folder.
      get_filename_component(base ${header} NAME)
      if(NOT widget AND (header MATCHES "^Qt([A-Za-z0-9]*Widgets|PrintSupport)(/|$)" OR widget_header_${base}))
        list(APPEND violations "src/${src}: ${lib} (logic) includes the widget header ${shown}")
      endif()
      foreach(named ${files_named_${base}})
        string(LENGTH "${named}" n)
        string(LENGTH "/${header}" h)
        if(n GREATER h)
          math(EXPR at "${n} - ${h}")
          string(SUBSTRING "${named}" ${at} -1 tail)
          if(tail STREQUAL "/${header}")
            list(APPEND violations
                 "src/${src}: ${lib} includes ${shown}, the header src/${named}, by another path than from src/ or beside it")
          endif()
        endif()
      endforeach()
      continue()
    endif()
    if(NOT DEFINED owner_of_${path})
      kv_owner(${path} owner_of_${path})
    endif()
    set(dep "${owner_of_${path}}")
    if(dep STREQUAL "" OR dep STREQUAL lib OR allowed_${lib}_${dep})
      continue()
    endif()
    kv_use_violation(${lib} "${dep}" "includes ${shown} of" wrong)
    if(wrong)
      list(APPEND violations "src/${src}: ${wrong}")
    else()
      set(allowed_${lib}_${dep} TRUE)
    endif()
  endforeach()
endforeach()

# The link graph: what the targets link and include after configure.
if(DEFINED KV_LINK_GRAPH)
  if(NOT EXISTS "${KV_LINK_GRAPH}")
    message(FATAL_ERROR "Layering: no link graph\n  ${KV_LINK_GRAPH} does not exist (configure writes it)")
  endif()
  include(${KV_LINK_GRAPH})
  if(NOT kv_graph_libs)
    message(FATAL_ERROR "Layering: no link graph\n  ${KV_LINK_GRAPH} names no library")
  endif()
  foreach(lib ${kv_graph_libs})
    kv_is_widget_lib(${lib} widget)
    foreach(dep ${kv_graph_links_${lib}})
      kv_use_violation(${lib} ${dep} "links" wrong)
      if(wrong)
        list(APPEND violations "link graph: ${wrong}")
      endif()
    endforeach()
    foreach(target ${kv_graph_outside_${lib}})
      list(APPEND violations "link graph: ${lib} links ${target}, a target outside src/")
    endforeach()
    if(NOT widget)
      foreach(module ${kv_graph_widgets_${lib}})
        list(APPEND violations "link graph: ${lib} (logic) links the widget library ${module}")
      endforeach()
    endif()
    foreach(dir ${kv_graph_includes_${lib}})
      list(APPEND violations "link graph: ${lib} takes headers from ${dir}, a folder outside src/")
    endforeach()
  endforeach()
endif()

if(violations)
  list(LENGTH violations n)
  string(REPLACE ";" "\n  " text "${violations}")
  message(FATAL_ERROR "Layering: ${n} violation(s)\n  ${text}")
endif()
list(LENGTH libs nlibs)
list(LENGTH sources nsources)
list(LENGTH cmake_files ncmake)
message(STATUS "Layering: ${nlibs} libraries, ${nsources} files, ${ncmake} CMake files, no violation")
