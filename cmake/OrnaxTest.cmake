# ornax_add_test(NAME name SOURCES a.cpp ... LIBS lib ... [INCLUDES dir ...] [DEFINITIONS d ...]
#                [WHOLE_UNIT])
# One test program per folder of tests. After it is linked its cases are listed and registered
# with CTest: one entry per test suite (its cases share one process), or one per case for the
# suites that tests/one_process_per_case.txt names (see OrnaxDiscover.cmake).
# WHOLE_UNIT: the cases start the built unit as a process; at most ORNAX_UNITS_AT_ONCE such
# entries run at a time (a CTest resource, see the top CMakeLists.txt).
# A program that runs the unit, korvel-hostctl or the simulation generator is built after them
# (source_path::Built names their paths).
# A test file that replaces a function of the libraries by a double of its own says so in a line
# "// Own test program: <why>" and is built as a program of its own (<name>_<file>) with the
# folder's helper sources: linked with the others, its double would replace the function for all.
# Adding that line to a file takes a re-run of cmake (removing it is seen by itself).
# A test file whose own helpers have the names of another file's in its folder says
# "// Compiled alone: <why>" and is left out of the batches (ORNAX_TEST_BATCHES); adding or
# removing the line takes a re-run of cmake.
function(ornax_add_test)
  cmake_parse_arguments(T "WHOLE_UNIT" "NAME" "SOURCES;LIBS;INCLUDES;DEFINITIONS" ${ARGN})
  # A folder's own batch size (ORNAX_TEST_BATCH_SIZE_<folder>), seen by the functions below.
  string(REGEX REPLACE "_tests$" "" folder ${T_NAME})
  set(batch_size ${ORNAX_TEST_BATCH_SIZE})
  if(DEFINED ORNAX_TEST_BATCH_SIZE_${folder})
    set(batch_size ${ORNAX_TEST_BATCH_SIZE_${folder}})
  endif()
  set(shared "")
  set(helpers "")
  set(own "")
  foreach(src IN LISTS T_SOURCES)
    get_filename_component(stem ${src} NAME_WE)
    if(NOT stem MATCHES "^test_")
      list(APPEND helpers ${src})
      list(APPEND shared ${src})
      continue()
    endif()
    file(STRINGS ${src} alone REGEX "^// Compiled alone: " LIMIT_COUNT 1)
    if(alone)
      set_source_files_properties(${src} PROPERTIES ORNAX_ALONE ON)
    endif()
    file(STRINGS ${src} mark REGEX "^// Own test program: " LIMIT_COUNT 1)
    if(mark)
      list(APPEND own ${src})
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${src})
    else()
      list(APPEND shared ${src})
    endif()
  endforeach()
  set(unit "")
  if(T_WHOLE_UNIT)
    set(unit WHOLE_UNIT)
  endif()
  ornax_add_test_program(${T_NAME} "${shared}" "${T_LIBS}" "${T_INCLUDES}" "${T_DEFINITIONS}" ${unit})
  foreach(src IN LISTS own)
    get_filename_component(stem ${src} NAME_WE)
    set(sources ${src} ${helpers})
    ornax_add_test_program(${T_NAME}_${stem} "${sources}" "${T_LIBS}" "${T_INCLUDES}"
                           "${T_DEFINITIONS}" ${unit})
  endforeach()
endfunction()

# The test files of a program in batches of its folder's size (cmake/OrnaxBatches.cmake).
# Sets <out> to the program's sources: the batches, then the files that stand alone and the
# helpers.
function(ornax_test_batches name sources out)
  set(batched "")
  set(rest "")
  foreach(src IN LISTS sources)
    get_filename_component(stem ${src} NAME_WE)
    get_source_file_property(alone ${src} ORNAX_ALONE)
    if(stem MATCHES "^test_" AND NOT alone)
      list(APPEND batched ${src})
    else()
      list(APPEND rest ${src})
    endif()
  endforeach()
  ornax_batches(${name} ${name} ${batch_size} "${batched}" batches)
  set(${out} ${batches} ${rest} PARENT_SCOPE)
endfunction()

function(ornax_add_test_program name sources libs includes definitions)
  add_executable(${name})
  set(compiled ${sources})
  if(ORNAX_TEST_BATCHES)
    ornax_test_batches(${name} "${sources}" compiled)
  endif()
  target_sources(${name} PRIVATE ${compiled})
  if(ORNAX_SANITIZE)
    # A test file's own code only drives the libraries, which keep their optimisation: unoptimised
    # it compiles in well under half the time.
    target_compile_options(${name} PRIVATE -O0)
  endif()
  # The ways from the program's folder to the source tree and to the build's top folder
  # (tests/support/source_path.h): relative, so the same in every clone.
  file(RELATIVE_PATH to_source ${CMAKE_CURRENT_BINARY_DIR} ${PROJECT_SOURCE_DIR})
  file(RELATIVE_PATH to_build ${CMAKE_CURRENT_BINARY_DIR} ${CMAKE_BINARY_DIR})
  foreach(way to_source to_build)
    if("${${way}}" STREQUAL "")
      set(${way} .)
    endif()
  endforeach()
  target_compile_definitions(${name} PRIVATE ORNAX_SOURCE_FROM_BIN="${to_source}" ORNAX_BUILD_FROM_BIN="${to_build}")
  target_link_libraries(${name} PRIVATE ${libs} GTest::gtest GTest::gtest_main Threads::Threads)
  ornax_pch_use(${name} test ${libs})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support ${includes})
  if(definitions)
    target_compile_definitions(${name} PRIVATE ${definitions})
  endif()
  set(props "TIMEOUT|600|LABELS|${name}")  # ctest -L core_tests: one program's entries
  foreach(src IN LISTS sources)
    file(READ ${src} text)
    string(REGEX MATCH "unit_run\\.h|korvel-hostctl|ornax-gen-sonarsim" runs "${text}")
    if(runs)
      add_dependencies(${name} ornax korvel-hostctl ornax-gen-sonarsim unit-sim-root)
      break()
    endif()
  endforeach()
  # Whole units (seventy threads each, idle most of the time as they wait for their own timers)
  # run ORNAX_UNITS_AT_ONCE at a time: each takes a slot of the "units" resource.
  if("WHOLE_UNIT" IN_LIST ARGN)
    string(APPEND props "|RESOURCE_GROUPS|units:1")
  endif()

  set(list ${PROJECT_SOURCE_DIR}/tests/one_process_per_case.txt)
  set(costs ${PROJECT_SOURCE_DIR}/tests/entry_costs.txt)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${name}_cases.cmake)
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:${name}> -DOUT=${out} -DLIST=${list} -DCOSTS=${costs}
            "-DPROPS=${props}" -P ${PROJECT_SOURCE_DIR}/cmake/OrnaxDiscover.cmake
    BYPRODUCTS ${out} VERBATIM)
  # A change of the lists or of the script relinks the program, and so registers its cases anew.
  set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${list} ${costs} ${PROJECT_SOURCE_DIR}/cmake/OrnaxDiscover.cmake)
  set(include ${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake)
  file(WRITE ${include}
    "if(EXISTS [==[${out}]==])\n  include([==[${out}]==])\nelse()\n"
    "  add_test([==[${name}_NOT_BUILT]==] [==[${name}_NOT_BUILT]==])\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include})
endfunction()
