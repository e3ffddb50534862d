# Compiles every header of the engine and of src/core on its own, so a header that leans on what
# another one happened to include fails the build where it is, not in some later user.
function(gravik_add_header_check)
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}/src
       ${PROJECT_SOURCE_DIR}/src/engine/*.h ${PROJECT_SOURCE_DIR}/src/core/*.h)
  set(sources)
  foreach(header IN LISTS headers)
    string(REGEX REPLACE "\\.h$" ".cpp" source ${CMAKE_BINARY_DIR}/header_check/${header})
    file(CONFIGURE OUTPUT ${source} CONTENT "#include \"${header}\"\n")
    list(APPEND sources ${source})
  endforeach()
  add_library(gravik_header_check OBJECT ${sources})
  # Each header alone is the point, so never a batch of them.
  set_target_properties(gravik_header_check PROPERTIES UNITY_BUILD OFF)
  # Only whether each header compiles alone counts here: no optimiser, debug data or sanitizer.
  target_compile_options(gravik_header_check PRIVATE ${GRAVIK_WARNINGS} -O0 -g0 -fno-sanitize=all)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # The unity builds turn it off for their batches; about a header it means what it says.
    target_compile_options(gravik_header_check PRIVATE -Wsubobject-linkage)
  endif()
  target_link_libraries(gravik_header_check PRIVATE gravik_game)
endfunction()
