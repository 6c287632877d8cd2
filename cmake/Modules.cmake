# stuntcar_library(NAME DIRS dir... LINKS target...)
# A static library of every .cpp under the given folders. A folder with no sources yet
# still gives a target, so that the dependency graph can be written down ahead of the code.
function(stuntcar_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;LINKS" ${ARGN})
  set(sources)
  foreach(dir ${ARG_DIRS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${dir}/*.cpp")
    list(APPEND sources ${found})
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PUBLIC ${ARG_LINKS})
    target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}")
    target_compile_definitions(${name} PUBLIC STUNTCAR_CONTENT_DIR="${STUNTCAR_CONTENT_DIR}")
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${ARG_LINKS})
    target_include_directories(${name} INTERFACE "${CMAKE_SOURCE_DIR}")
  endif()
endfunction()

# Components register themselves by name from static initialisers, so executables take
# every object file of the game's libraries, not only those some symbol pulls in.
set(STUNTCAR_ALL_LIBS platform_core platform_physics platform_window framework state services gameplay menus autoplay)
function(stuntcar_link_all target)
  foreach(lib ${STUNTCAR_ALL_LIBS})
    target_link_libraries(${target} PRIVATE ${lib})
    get_target_property(type ${lib} TYPE)
    if(type STREQUAL "STATIC_LIBRARY")
      # One SHELL: item per library: CMake de-duplicates repeated plain options, which would
      # leave only the first library wrapped in --whole-archive.
      target_link_options(${target} PRIVATE "SHELL:-Wl,--whole-archive $<TARGET_FILE:${lib}> -Wl,--no-whole-archive")
    endif()
  endforeach()
endfunction()
