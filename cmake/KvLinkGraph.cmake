# What the layering check (cmake/LayeringCheck.cmake, KV_BUILD_DIR) needs to
# know of the targets, written at the end of configure into the build folder:
#
# layering/link_graph.cmake sets
#   kv_graph_libs                  the library folders of src/ (a folder whose
#                                  CMakeLists.txt defines a library target)
#   kv_graph_targets               the targets of those libraries
#   kv_graph_lib_<target>          the library folder of such a target
#   kv_graph_project_<target>      the folder, from the project root, of every
#                                  other target the project defines
#   kv_graph_foreign_sources_<lib> the files its target compiles from outside
#                                  src/ and outside the build folder
#
# CMakeGraphVizOptions.cmake lets `cmake --graphviz=<file> <build folder>`
# write the whole link graph, generator expressions evaluated, into that one
# file: the check reads the links from there.
set(KV_LINK_GRAPH_FILE ${PROJECT_BINARY_DIR}/layering/link_graph.cmake)

# Every target of the folder and the folders below it.
function(kv_graph_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    kv_graph_targets(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(kv_write_link_graph)
  set(src ${PROJECT_SOURCE_DIR}/src)
  kv_graph_targets(${PROJECT_SOURCE_DIR} all)
  set(libs)
  set(lib_targets)
  set(text "")
  foreach(t ${all})
    get_target_property(type ${t} TYPE)
    get_target_property(dir ${t} SOURCE_DIR)
    cmake_path(IS_PREFIX src "${dir}" NORMALIZE in_src)
    if(type MATCHES "LIBRARY$" AND in_src AND NOT dir STREQUAL src)
      file(RELATIVE_PATH lib ${src} ${dir})
      list(APPEND libs ${lib})
      list(APPEND lib_targets ${t})
      string(APPEND text "set(kv_graph_lib_${t} \"${lib}\")\n")
      set(foreign)
      get_target_property(sources ${t} SOURCES)
      foreach(s ${sources})
        if(s MATCHES "^\\$<")
          continue()
        endif()
        cmake_path(ABSOLUTE_PATH s BASE_DIRECTORY ${dir} NORMALIZE)
        cmake_path(IS_PREFIX src "${s}" NORMALIZE s_in_src)
        cmake_path(IS_PREFIX PROJECT_BINARY_DIR "${s}" NORMALIZE s_in_build)
        if(NOT s_in_src AND NOT s_in_build)
          file(RELATIVE_PATH s ${PROJECT_SOURCE_DIR} ${s})
          list(APPEND foreign ${s})
        endif()
      endforeach()
      string(APPEND text "list(APPEND kv_graph_foreign_sources_${lib} \"${foreign}\")\n")
    else()
      file(RELATIVE_PATH where ${PROJECT_SOURCE_DIR} ${dir})
      string(APPEND text "set(kv_graph_project_${t} \"${where}/\")\n")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES libs)
  string(PREPEND text "set(kv_graph_libs \"${libs}\")\nset(kv_graph_targets \"${lib_targets}\")\n")
  file(WRITE ${KV_LINK_GRAPH_FILE}.new "${text}")
  file(COPY_FILE ${KV_LINK_GRAPH_FILE}.new ${KV_LINK_GRAPH_FILE} ONLY_IF_DIFFERENT)
  file(REMOVE ${KV_LINK_GRAPH_FILE}.new)
endfunction()

file(WRITE ${PROJECT_BINARY_DIR}/CMakeGraphVizOptions.cmake
     "set(GRAPHVIZ_GENERATE_PER_TARGET FALSE)\nset(GRAPHVIZ_GENERATE_DEPENDERS FALSE)\n")
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL kv_write_link_graph)
