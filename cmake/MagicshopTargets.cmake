# Warnings as errors for our own code only; third-party headers are included as SYSTEM.
function(magicshop_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                                           -Woverloaded-virtual -Wno-unused-parameter -Werror
                                           # GCC 12 reports false -Wrestrict positives inside libstdc++ at -O2.
                                           -Wno-restrict)
  if(CMAKE_UNITY_BUILD)
    # In a unity build every source but the first of a batch is an included file, and GCC warns
    # of a test fixture in an anonymous namespace used as a base there; one file alone is fine.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# One static library per engine area, so that an area builds and tests on its own.
# Sources are every .cpp under engine/<area>/.
function(engine_area area)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_LIBS;PUBLIC_LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${area}/*.cpp)
  set(target engine_${area})
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_DEPS} ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
    magicshop_warnings(${target})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_DEPS} ${ARG_PUBLIC_LIBS})
  endif()
  set_property(GLOBAL APPEND PROPERTY ENGINE_AREAS ${target})
endfunction()

# A library of the system (core, kit, game, services): every .cpp under the folder.
function(system_layer layer)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${layer} STATIC ${sources})
  target_include_directories(${layer} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${layer} PUBLIC ${ARG_DEPS})
  magicshop_warnings(${layer})
endfunction()

# A test executable from every .cpp under tests/<dir>/, registered with CTest.
function(magicshop_test name dir)
  cmake_parse_arguments(ARG "" "" "LIBS;LABELS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE MAGICSHOP_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  magicshop_warnings(${name})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300 LABELS "${ARG_LABELS}"
                       WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
endfunction()
