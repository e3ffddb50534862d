find_package(GTest REQUIRED)
include(GoogleTest)

# One test binary per folder of tests/ that holds .cpp files directly: tests/engine/scene
# becomes test_engine_scene. Engine folders link their module's closure, game folders the game.
# CTest runs each test case in a process of its own, or with GRAVIK_BATCH_TESTS (the ci preset)
# a shard of each binary's cases per process.
option(GRAVIK_BATCH_TESTS "Register shards of each test binary with CTest instead of every test case" OFF)
# The ci preset compiles the tests' own sources at -Og: optimising GoogleTest's macro bodies at -O1
# under both sanitizers costs more than the code they test, and the sanitizers check them alike.
# The engine and game under test keep the build type's flags.
set(GRAVIK_TEST_CXX_FLAGS "" CACHE STRING "Compile flags added to the tests' own sources")
separate_arguments(GRAVIK_TEST_FLAGS UNIX_COMMAND "${GRAVIK_TEST_CXX_FLAGS}")
function(gravik_add_test_folders root)
  file(GLOB_RECURSE all_sources CONFIGURE_DEPENDS ${root}/*.cpp)
  set(folders)
  foreach(src IN LISTS all_sources)
    get_filename_component(dir ${src} DIRECTORY)
    list(APPEND folders ${dir})
  endforeach()
  list(REMOVE_DUPLICATES folders)
  foreach(dir IN LISTS folders)
    file(RELATIVE_PATH rel ${root} ${dir})
    if(rel MATCHES "^(support|fuzz)")  # fuzz: libFuzzer programs of the fuzz preset
      continue()
    endif()
    string(REPLACE "/" "_" name "test_${rel}")
    file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
    add_executable(${name} ${sources})
    target_compile_options(${name} PRIVATE ${GRAVIK_WARNINGS} ${GRAVIK_TEST_FLAGS})
    target_include_directories(${name} PRIVATE ${root}/support)
    # The shared fixture needs the scene and assets modules; base-level tests go without it.
    if(rel MATCHES "^engine/([a-z]+)")
      gravik_link_engine(${name} ${CMAKE_MATCH_1})
      if("assets" IN_LIST GRAVIK_ENGINE_CLOSURE_${CMAKE_MATCH_1})
        target_link_libraries(${name} PRIVATE gravik_test_support)
      endif()
    else()
      gravik_link_all(${name})
      target_link_libraries(${name} PRIVATE gravik_test_support)
    endif()
    target_link_libraries(${name} PRIVATE GTest::gtest GTest::gmock GTest::gtest_main)
    set(env "GRAVIK_CONTENT_DIR=${PROJECT_SOURCE_DIR}/content")
    if(GRAVIK_BATCH_TESTS)
      # A process per shard of the binary's tests (about two source files' worth) instead of one
      # per test: a sanitized game binary takes a third of a second to start. Every test still
      # gets a fresh World and an empty data folder of its own from its fixture.
      list(LENGTH sources file_count)
      math(EXPR shards "(${file_count} + 1) / 2")
      math(EXPR last "${shards} - 1")
      foreach(shard RANGE ${last})
        add_test(NAME ${name}/${shard} COMMAND ${name} --gtest_brief=1)
        set_tests_properties(${name}/${shard} PROPERTIES ENVIRONMENT
                             "${env};GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${shard}")
      endforeach()
    else()
      gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES ENVIRONMENT "${env}")
    endif()
  endforeach()
endfunction()
