# The build states the layering: one library per folder, each linking only the libraries its
# folder may use, so that a call across the wrong way fails to link instead of waiting for a
# reviewer. docs/ARCHITECTURE.md draws the graph.

# stuntcar_library(NAME DIRS dir... [EXCLUDE file...] LINKS target...)
# A static library of every .cpp under the given folders (globbed: a new file needs no edit
# here), but the EXCLUDE files. LINKS are the libraries below it that it may use. A folder with no sources yet still
# gives a target, so that the graph can be written down ahead of the code.
function(stuntcar_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;EXCLUDE;LINKS" ${ARGN})
  set(sources)
  foreach(dir ${ARG_DIRS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${dir}/*.cpp")
    list(APPEND sources ${found})
  endforeach()
  foreach(file ${ARG_EXCLUDE})
    list(REMOVE_ITEM sources "${CMAKE_SOURCE_DIR}/${file}")
  endforeach()
  if(sources)
    stuntcar_unity_exclusions(${name} ${sources})
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PUBLIC ${ARG_LINKS})
    target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}")
    target_compile_definitions(${name} PUBLIC STUNTCAR_CONTENT_DIR="${STUNTCAR_CONTENT_DIR}")
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${ARG_LINKS})
    target_include_directories(${name} INTERFACE "${CMAKE_SOURCE_DIR}")
  endif()
  # Everything of ours the library stands on, for the whole-archive link and the layer check.
  set(below)
  foreach(link ${ARG_LINKS})
    get_property(known GLOBAL PROPERTY STUNTCAR_BELOW_${link} SET)
    if(known)
      get_property(deeper GLOBAL PROPERTY STUNTCAR_BELOW_${link})
      list(APPEND below ${link} ${deeper})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES below)
  set_property(GLOBAL PROPERTY STUNTCAR_BELOW_${name} "${below}")
  set_property(GLOBAL PROPERTY STUNTCAR_DIRS_${name} "${ARG_DIRS}")
  set_property(GLOBAL APPEND PROPERTY STUNTCAR_LIBRARIES ${name})
endfunction()

# Unity builds (-DCMAKE_UNITY_BUILD=ON, as scripts/setup and scripts/sanitize configure them)
# compile a folder's files in batches, so a file-local helper meets the file-local helpers of its
# batch mates. The files below keep a helper whose name another file of their folder also uses;
# they are compiled on their own.
set(STUNTCAR_UNITY_ALONE
  autoplay/Route.cpp
  gameplay/DriveVehicle.cpp
  gameplay/RollTrigger.cpp
  gameplay/SkidMarks.cpp
  menus/LevelRecordsDisplay.cpp
  menus/LevelSelection.cpp
  platform/core/SceneBuild.cpp
  platform/io/Log.cpp
  platform/io/Screen.cpp
  platform/vehicle/EngineSound.cpp
  tests/app/CarHandlingTest.cpp
  tests/app/LevelOutcomePlayTest.cpp
  tests/app/ShippedSceneryTest.cpp
  tests/app/ShippedSkinTest.cpp
  tests/framework/KestrelUpdateTest.cpp
  tests/framework/ScreenFaderTest.cpp
  tests/framework/TimeCounterTest.cpp
  tests/gameplay/GameControlTest.cpp
  tests/platform/audio/WavFileMutationTest.cpp
  tests/platform/character/ThirdPersonCharacterTest.cpp
  tests/platform/character/WalkingDriverSceneTest.cpp
  tests/platform/core/SceneTest.cpp
  tests/platform/tween/TweensTest.cpp
  tests/services/LogSettingsTest.cpp)

# stuntcar_unity_exclusions(TARGET source...): marks those of the target's sources listed above
# (in the calling folder's scope, where the target is declared) and keeps the rest, the ones
# compiled in batches, for the name check (cmake/CheckUnityNames.cmake).
function(stuntcar_unity_exclusions target)
  set(batched)
  foreach(src ${ARGN})
    file(RELATIVE_PATH rel "${CMAKE_SOURCE_DIR}" "${src}")
    if(rel IN_LIST STUNTCAR_UNITY_ALONE)
      set_source_files_properties("${src}" PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    else()
      list(APPEND batched "${rel}")
    endif()
  endforeach()
  set_property(GLOBAL APPEND PROPERTY STUNTCAR_UNITY_TARGETS ${target})
  set_property(GLOBAL PROPERTY STUNTCAR_UNITY_${target} "${batched}")
endfunction()

# stuntcar_write_unity(FILE): writes each target's batched sources, for the name check.
function(stuntcar_write_unity file)
  get_property(targets GLOBAL PROPERTY STUNTCAR_UNITY_TARGETS)
  set(text "set(UNITY_TARGETS ${targets})\n")
  foreach(target ${targets})
    get_property(sources GLOBAL PROPERTY STUNTCAR_UNITY_${target})
    string(APPEND text "set(UNITY_${target} ${sources})\n")
  endforeach()
  file(WRITE "${file}" "${text}")
endfunction()

# stuntcar_link(TARGET lib...)
# Links an executable with the given libraries and everything below them. Components register
# themselves by name from static initialisers, and a scene names its components only as text,
# so an executable takes every object file of those libraries (--whole-archive), not only the
# ones some symbol pulls in. Libraries themselves link normally.
function(stuntcar_link target)
  set(libs)
  foreach(lib ${ARGN})
    get_property(below GLOBAL PROPERTY STUNTCAR_BELOW_${lib})
    list(APPEND libs ${lib} ${below})
  endforeach()
  list(REMOVE_DUPLICATES libs)
  foreach(lib ${libs})
    target_link_libraries(${target} PRIVATE ${lib})
    get_target_property(type ${lib} TYPE)
    if(type STREQUAL "STATIC_LIBRARY")
      # One SHELL: item per library: CMake de-duplicates repeated plain options, which would
      # leave only the first library wrapped in --whole-archive.
      target_link_options(${target} PRIVATE "SHELL:-Wl,--whole-archive $<TARGET_FILE:${lib}> -Wl,--no-whole-archive")
    endif()
  endforeach()
endfunction()

# stuntcar_link_all(TARGET): links every library of the game (tools that need all of it).
function(stuntcar_link_all target)
  get_property(all GLOBAL PROPERTY STUNTCAR_LIBRARIES)
  stuntcar_link(${target} ${all})
endfunction()

# stuntcar_write_layers(FILE): writes each library's folders and what lies below it, for the
# include check (cmake/CheckLayers.cmake), once every library and test folder is declared.
function(stuntcar_write_layers file)
  get_property(libs GLOBAL PROPERTY STUNTCAR_LIBRARIES)
  get_property(tests GLOBAL PROPERTY STUNTCAR_TEST_FOLDERS)
  set(text "set(STUNTCAR_LIBRARIES ${libs})\nset(STUNTCAR_TEST_FOLDERS ${tests})\n")
  foreach(lib ${libs})
    get_property(dirs GLOBAL PROPERTY STUNTCAR_DIRS_${lib})
    get_property(below GLOBAL PROPERTY STUNTCAR_BELOW_${lib})
    string(APPEND text "set(DIRS_${lib} ${dirs})\nset(BELOW_${lib} ${below})\n")
  endforeach()
  file(WRITE "${file}" "${text}")
endfunction()
