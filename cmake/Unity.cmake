# Unity builds (CMAKE_UNITY_BUILD, on in the ci preset): each target compiles its sources in
# batches of CMAKE_UNITY_BUILD_BATCH_SIZE, so the headers every source includes (the JSON library,
# GoogleTest, the engine's) are parsed, instantiated and optimised once a batch instead of once a
# source. Under both sanitizers a batch of the game's sources takes about half the compile time of
# the same sources one by one (bench/results/ci-time.md). A batch includes its sources, so g++
# takes their anonymous-namespace types for a header's and warns of subobject linkage, which means
# nothing there.
if(CMAKE_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  list(APPEND GRAVIK_WARNINGS -Wno-subobject-linkage)
endif()

# Sources whose file-local names (anonymous-namespace helpers, constants, test fixtures) or
# using-declarations clash with another source's of the same target compile alone. A new clash
# shows as a redefinition or an ambiguous name in the ci build: rename the helper, or list its file.
set(GRAVIK_UNITY_ALONE
    src/ai/Npc.cpp
    src/combat/Die.cpp
    src/engine/audio/AudioMixer.cpp
    src/engine/input/SdlInput.cpp
    src/engine/light/LightCollider2D.cpp
    src/engine/path/PathSystem.cpp
    src/engine/reflect/ReferenceResolver.cpp
    src/engine/render/Screen.cpp
    src/engine/render/SpriteMask.cpp
    src/engine/scene/StateHash.cpp
    src/engine/scene/Transform.cpp
    src/engine/scene/World.cpp
    src/services/screens/LevelUtility.cpp
    src/spawning/SpawnPooler.cpp
    src/towers/Workbench.cpp
    tests/engine/physics/QueryTest.cpp
    tests/engine/render/LineAndMaterialTest.cpp
    tests/engine/render/MaskSliceViewportTest.cpp
    tests/engine/render/TextureTest.cpp
    tests/engine/render/TilemapDrawTest.cpp
    tests/engine/scene/MisuseTest.cpp
    tests/engine/scene/ObjectTest.cpp
    tests/fx/PlayAnimationTest.cpp
    tests/services/saving/SavingRunTest.cpp
    tests/world/TilemapDataTest.cpp)

# Called once every directory that defines targets is added.
function(gravik_mark_unity_alone)
  list(TRANSFORM GRAVIK_UNITY_ALONE PREPEND ${PROJECT_SOURCE_DIR}/ OUTPUT_VARIABLE files)
  set(dirs ${PROJECT_SOURCE_DIR})
  if(GRAVIK_TESTS)
    list(APPEND dirs ${PROJECT_SOURCE_DIR}/tests)
  endif()
  set_source_files_properties(${files} DIRECTORY ${dirs} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()
