# The layering check (cmake -P): fails when a library of src/ reaches above
# its layer. Run by ctest; see ARCHITECTURE.md for the layers.
#
#   cmake -DKV_SOURCE_DIR=<src> -DKV_WIDGET_INCLUDE_DIRS=<dirs>
#         [-DKV_BUILD_DIR=<build> [-DKV_NINJA=<ninja>]] -P LayeringCheck.cmake
#
# KV_SOURCE_DIR: the source folder, a relative one from the current folder.
# KV_WIDGET_INCLUDE_DIRS: the include folders of Qt's widget modules
# (QtWidgets, QtPrintSupport and every other Qt*Widgets); every header in
# them is a widget header.
# KV_BUILD_DIR: a Ninja build folder of the project, built. Without it only
# the files of src/ are read, as written; with it the check also reads what
# the build did, wherever in the tree that was written and however it was
# spelled (generator expressions, aliases, imported targets, compile
# options):
#   - the link graph, from `cmake --graphviz` run on the build folder
#     (generator expressions evaluated; an imported or interface target is
#     followed to what it brings along), and the files each library's
#     target compiles (layering/link_graph.cmake, cmake/KvLinkGraph.cmake);
#   - the include folders (-I, -isystem, -iquote, -idirafter) each object
#     of a library was compiled with, from build.ninja;
#   - every header the compiler read for each object of a library, from
#     `ninja -t deps` (the compiler's dependency files, which ninja keeps).
# KV_NINJA: the ninja program (default: ninja from the PATH).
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
#   - in what the build did: a library links only libraries of src/ (no
#     target of app/ or elsewhere in the tree), a logic library no Qt module
#     that brings Widgets along; no object of a library is compiled with an
#     include folder outside src/ (and the build folder), nor reads a header
#     outside src/ or one of a library it may not use; no library compiles a
#     file outside src/.
# The check refuses to run on a folder that lacks a library of the layers or
# of the module order, without the widget headers, or on a build folder that
# holds no dependency information, rather than pass on nothing.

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

# Records the violation, if any, of lib using the library that owns path (a
# file below src/), the use described by what, the violation's place by
# where. A library's use of another that is allowed once is not checked
# again.
macro(kv_check_header lib path what where)
  if(NOT DEFINED owner_of_${path})
    kv_owner(${path} owner_of_${path})
  endif()
  set(dep "${owner_of_${path}}")
  if(NOT dep STREQUAL "" AND NOT dep STREQUAL "${lib}" AND NOT allowed_${lib}_${dep})
    kv_use_violation(${lib} "${dep}" "${what}" wrong)
    if(wrong)
      list(APPEND violations "${where}: ${wrong}")
    else()
      set(allowed_${lib}_${dep} TRUE)
    endif()
  endif()
endmacro()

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
      # Beside the including file first, then from src/ (where
      # "../app/x.h" leaves src/).
      cmake_path(SET beside NORMALIZE "${src_dir}/${header}")
      if(EXISTS ${KV_SOURCE_DIR}/${beside})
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
    kv_check_header(${lib} ${path} "includes ${shown} of" "src/${src}")
  endforeach()
endforeach()

# What the build did: the link graph with generator expressions evaluated,
# the include folders and options each object was compiled with, and the
# headers the compiler read for it.
if(DEFINED KV_BUILD_DIR)
  get_filename_component(KV_BUILD_DIR "${KV_BUILD_DIR}" ABSOLUTE)
  get_filename_component(root ${KV_SOURCE_DIR} DIRECTORY)
  set(graph ${KV_BUILD_DIR}/layering/link_graph.cmake)
  if(NOT EXISTS ${graph} OR NOT EXISTS ${KV_BUILD_DIR}/build.ninja)
    message(FATAL_ERROR "Layering: no build\n  ${KV_BUILD_DIR} has no ${graph} or no build.ninja (configure with Ninja writes them)")
  endif()
  include(${graph})
  if(NOT kv_graph_libs)
    message(FATAL_ERROR "Layering: no build\n  ${graph} names no library")
  endif()

  # Whether a folder may give headers: src/ itself, the build folder's, or
  # one outside the project that does not hold it (Qt's, the system's).
  function(kv_foreign_folder dir out)
    cmake_path(SET dir NORMALIZE "${dir}")
    string(REGEX REPLACE "(.)/$" "\\1" dir "${dir}")
    cmake_path(IS_PREFIX KV_BUILD_DIR "${dir}" NORMALIZE in_build)
    cmake_path(IS_PREFIX root "${dir}" NORMALIZE in_root)
    cmake_path(IS_PREFIX dir "${root}" NORMALIZE holds_root)
    if(dir STREQUAL KV_SOURCE_DIR OR in_build OR (NOT in_root AND NOT holds_root))
      set(${out} "" PARENT_SCOPE)
    else()
      set(${out} "${dir}" PARENT_SCOPE)
    endif()
  endfunction()

  foreach(lib ${kv_graph_libs})
    foreach(f ${kv_graph_foreign_sources_${lib}})
      list(APPEND violations "link graph: ${lib} compiles ${f}, a file outside src/")
    endforeach()
  endforeach()

  # The links: the graph `cmake --graphviz` writes of the configured build.
  set(dot ${KV_BUILD_DIR}/layering/links.dot)
  file(REMOVE ${dot})
  execute_process(COMMAND ${CMAKE_COMMAND} --graphviz=${dot} ${KV_BUILD_DIR}
                  RESULT_VARIABLE rv OUTPUT_QUIET ERROR_VARIABLE err)
  if(NOT rv EQUAL 0 OR NOT EXISTS ${dot})
    message(FATAL_ERROR "Layering: no link graph\n  cmake --graphviz on ${KV_BUILD_DIR} failed:\n${err}")
  endif()
  file(STRINGS ${dot} dot_lines REGEX "^ *\"node[0-9]+\" (\\[ label|->)")
  foreach(line ${dot_lines})
    # A target's label is its name, followed by its aliases ("kv_ui\\n(kv::ui)").
    if(line MATCHES "^ *\"(node[0-9]+)\" \\[ label = \"([^\"\\]*)")
      set(name_of_${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
    elseif(line MATCHES "^ *\"(node[0-9]+)\" -> \"(node[0-9]+)\"")
      list(APPEND edges_${CMAKE_MATCH_1} ${CMAKE_MATCH_2})
    endif()
  endforeach()
  foreach(line ${dot_lines})
    if(line MATCHES "^ *\"(node[0-9]+)\" \\[ label")
      set(node_of_${name_of_${CMAKE_MATCH_1}} ${CMAKE_MATCH_1})
    endif()
  endforeach()
  foreach(t ${kv_graph_targets})
    set(lib ${kv_graph_lib_${t}})
    kv_is_widget_lib(${lib} widget)
    foreach(node ${edges_${node_of_${t}}})
      set(n "${name_of_${node}}")
      # A library of src/ or another target of the project is the link
      # itself; anything else (an imported or interface target) is followed
      # to what it brings along.
      set(todo ${node})
      set(seen)
      while(todo)
        list(POP_FRONT todo at)
        if(at IN_LIST seen)
          continue()
        endif()
        list(APPEND seen ${at})
        set(reached "${name_of_${at}}")
        set(via "")
        if(NOT reached STREQUAL n)
          set(via " (through ${n})")
        endif()
        if(DEFINED kv_graph_lib_${reached})
          kv_use_violation(${lib} ${kv_graph_lib_${reached}} "links${via}" wrong)
          if(wrong)
            list(APPEND violations "link graph: ${wrong}")
          endif()
        elseif(DEFINED kv_graph_project_${reached})
          list(APPEND violations "link graph: ${lib} links ${reached} (${kv_graph_project_${reached}})${via}, a target outside src/")
        elseif(reached MATCHES "^Qt[0-9]*::(Widgets|PrintSupport)$")
          if(NOT widget)
            list(APPEND violations "link graph: ${lib} (logic) links the widget library ${n}")
          endif()
        else()
          list(APPEND todo ${edges_${at}})
        endif()
      endwhile()
    endforeach()
  endforeach()

  # The include folders and options each object of a library was compiled
  # with.
  file(STRINGS ${KV_BUILD_DIR}/build.ninja ninja_lines REGEX "^build [^:]+\\.o: |^  (INCLUDES|FLAGS) = ")
  set(lib "")
  foreach(line ${ninja_lines})
    if(line MATCHES "^build ([^:]+/)?CMakeFiles/([^/]+)\\.dir/")
      set(lib "${kv_graph_lib_${CMAKE_MATCH_2}}")
      continue()
    elseif(lib STREQUAL "" OR NOT line MATCHES "^  [A-Z]+ = (.*)$")
      continue()
    endif()
    separate_arguments(words UNIX_COMMAND "${CMAKE_MATCH_1}")
    set(take FALSE)
    foreach(w ${words})
      set(dir "")
      if(take)
        set(dir "${w}")
        set(take FALSE)
      elseif(w MATCHES "^-(I|isystem|iquote|idirafter)(.*)$")
        if(CMAKE_MATCH_2 STREQUAL "")
          set(take TRUE)
        else()
          set(dir "${CMAKE_MATCH_2}")
        endif()
      endif()
      if(dir STREQUAL "" OR seen_folder_${lib}_${dir})
        continue()
      endif()
      set(seen_folder_${lib}_${dir} TRUE)
      kv_is_widget_lib(${lib} widget)
      if(NOT widget AND dir IN_LIST KV_WIDGET_INCLUDE_DIRS)
        list(APPEND violations "compile commands: ${lib} (logic) takes headers from the widget folder ${dir}")
      endif()
      kv_foreign_folder("${dir}" foreign)
      if(foreign)
        cmake_path(IS_PREFIX KV_SOURCE_DIR "${foreign}" below_src)
        if(below_src)
          list(APPEND violations "compile commands: ${lib} takes headers from ${foreign}, a folder below src/ (a header of src/ is named from src/)")
        else()
          list(APPEND violations "compile commands: ${lib} takes headers from ${foreign}, a folder outside src/")
        endif()
      endif()
    endforeach()
  endforeach()

  # The headers the compiler read for each object (ninja keeps them from the
  # compiler's dependency files), each mapped to the library that owns it.
  if(NOT KV_NINJA)
    set(KV_NINJA ninja)
  endif()
  set(deps_file ${KV_BUILD_DIR}/layering/deps.txt)
  execute_process(COMMAND ${KV_NINJA} -C ${KV_BUILD_DIR} -t deps OUTPUT_FILE ${deps_file}
                  RESULT_VARIABLE rv ERROR_VARIABLE err)
  if(NOT rv EQUAL 0)
    message(FATAL_ERROR "Layering: no dependency information\n  ${KV_NINJA} -t deps failed in ${KV_BUILD_DIR}:\n${err}")
  endif()
  string(REGEX REPLACE "([][+.*()^$?|\\\\])" "\\\\\\1" root_re "${root}")
  set(widget_re "")
  foreach(dir ${KV_WIDGET_INCLUDE_DIRS})
    string(REGEX REPLACE "([][+.*()^$?|\\\\])" "\\\\\\1" d "${dir}")
    string(APPEND widget_re "|${d}/")
  endforeach()
  # A path may be relative to the build folder (as a compiler cache writes
  # those below its base folder).
  file(STRINGS ${deps_file} deps_lines REGEX "^[^ ].*: #deps|^    ([^/]|${root_re}/${widget_re})")
  file(REMOVE ${deps_file})
  set(lib "")
  set(objects 0)
  foreach(line ${deps_lines})
    if(line MATCHES "^([^ ].*/)?CMakeFiles/([^/]+)\\.dir/.*: #deps")
      set(lib "${kv_graph_lib_${CMAKE_MATCH_2}}")
      if(NOT lib STREQUAL "")
        math(EXPR objects "${objects} + 1")
        kv_is_widget_lib(${lib} widget)
      endif()
      continue()
    elseif(lib STREQUAL "" OR line MATCHES "^[^ ]")
      continue()
    endif()
    string(STRIP "${line}" header)
    cmake_path(ABSOLUTE_PATH header BASE_DIRECTORY ${KV_BUILD_DIR} NORMALIZE)
    if(seen_header_${lib}_${header})
      continue()
    endif()
    set(seen_header_${lib}_${header} TRUE)
    cmake_path(IS_PREFIX KV_BUILD_DIR "${header}" NORMALIZE in_build)
    cmake_path(IS_PREFIX KV_SOURCE_DIR "${header}" NORMALIZE in_src)
    cmake_path(IS_PREFIX root "${header}" NORMALIZE in_root)
    if(in_build)
      continue()
    elseif(in_src)
      file(RELATIVE_PATH path ${KV_SOURCE_DIR} ${header})
      kv_check_header(${lib} ${path} "includes src/${path} of" "compiled")
    elseif(in_root)
      file(RELATIVE_PATH path ${root} ${header})
      list(APPEND violations "compiled: ${lib} includes ${path}, a file outside src/")
    elseif(NOT widget)
      list(APPEND violations "compiled: ${lib} (logic) includes the widget header ${header}")
    endif()
  endforeach()
  if(objects EQUAL 0)
    message(FATAL_ERROR "Layering: no dependency information\n  ninja knows no header of any object of src/'s libraries in ${KV_BUILD_DIR}: build them first")
  endif()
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
