# zn_library(NAME DIR [DEPS ...]): one static library per source folder.
# Sources are picked up from the folder (and its subfolders given by
# RECURSE) so that a new file needs no edit of a shared list.
function(zn_library name)
  cmake_parse_arguments(ZL "RECURSE" "" "DIRS;DEPS;EXCLUDE" ${ARGN})
  set(sources)
  foreach(dir IN LISTS ZL_DIRS)
    if(ZL_RECURSE)
      file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp)
    else()
      file(GLOB found CONFIGURE_DEPENDS ${dir}/*.cpp)
    endif()
    list(APPEND sources ${found})
  endforeach()
  foreach(pattern IN LISTS ZL_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${pattern}")
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ZL_DEPS})
  else()
    # A folder whose sources are still to come: headers only.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ZL_DEPS})
  endif()
endfunction()

# zn_test(NAME SOURCES... [LIBS ...] [LABELS ...] [PROPERTIES ...]): one
# GoogleTest program, each test run in its own process through
# gtest_discover_tests; PROPERTIES are further test properties.
function(zn_test name)
  cmake_parse_arguments(ZT "" "" "SOURCES;LIBS;LABELS;PROPERTIES" ${ARGN})
  add_executable(${name} ${ZT_SOURCES})
  target_link_libraries(${name} PRIVATE ${ZT_LIBS} zn_test_support GTest::gtest GTest::gtest_main GTest::gmock)
  if(NOT ZT_LABELS)
    set(ZT_LABELS unit)
  endif()
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES LABELS "${ZT_LABELS}" ENVIRONMENT "ASAN_OPTIONS=allocator_may_return_null=1" ${ZT_PROPERTIES}
    DISCOVERY_TIMEOUT 60)
endfunction()

# zn_test_folder(PREFIX LIBS ...): every *_test.cpp of the current folder
# becomes its own test program PREFIX_<file>.
function(zn_test_folder prefix)
  cmake_parse_arguments(ZF "" "" "LIBS;LABELS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  foreach(test_source IN LISTS tests)
    get_filename_component(stem ${test_source} NAME_WE)
    zn_test(${prefix}_${stem} SOURCES ${test_source} LIBS ${ZF_LIBS} LABELS ${ZF_LABELS})
  endforeach()
endfunction()

# zn_code_model(NAME OUTPUT_NAME name OUTPUT_DIR dir SOURCES ... [DEFINES ...]):
# a code-model library, a loadable object <dir>/<name>.cm built with the
# library kit and linking nothing of the simulator (every symbol it uses
# must resolve when it is linked, not when it is loaded).
function(zn_code_model target)
  cmake_parse_arguments(ZC "" "OUTPUT_NAME;OUTPUT_DIR" "SOURCES;DEFINES" ${ARGN})
  add_library(${target} MODULE ${ZC_SOURCES} ${PROJECT_SOURCE_DIR}/src/mavric/cmkit/cm_kit.cpp)
  set_target_properties(${target} PROPERTIES PREFIX "" SUFFIX ".cm" OUTPUT_NAME ${ZC_OUTPUT_NAME}
                        LIBRARY_OUTPUT_DIRECTORY ${ZC_OUTPUT_DIR} CXX_VISIBILITY_PRESET hidden)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src)
  target_compile_definitions(${target} PRIVATE ${ZC_DEFINES})
  # clang leaves the sanitizer runtimes of a loadable object to the
  # program, so the fuzz build cannot ask for every symbol at link time.
  if(NOT ZN_FUZZ)
    target_link_options(${target} PRIVATE -Wl,--no-undefined)
  endif()
endfunction()

# zn_family(FAMILY KINDS kind ...): the library zn_dev_FAMILY of a family
# folder of device kinds (src/devices/FAMILY): the sources of each listed
# kind's subfolder and of the family's common subfolder, above the device
# kit. Adding a kind is its subfolder and its name in this list (and its
# row in the registry). A family without kinds yet is a library of
# headers only.
function(zn_family family)
  cmake_parse_arguments(ZF "" "" "KINDS" ${ARGN})
  set(dirs)
  foreach(kind IN LISTS ZF_KINDS ITEMS common)
    list(APPEND dirs ${CMAKE_CURRENT_SOURCE_DIR}/${kind})
  endforeach()
  zn_library(zn_dev_${family} RECURSE DIRS ${dirs} DEPS zn_dev_common)
endfunction()
