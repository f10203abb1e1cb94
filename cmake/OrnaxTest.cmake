# ornax_add_test(NAME name SOURCES a.cpp ... LIBS lib ...)
# One test executable per module; its cases are registered with CTest one by one. A test that
# runs the unit or korvel-hostctl as a process is built after them.
function(ornax_add_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main Threads::Threads)
  target_include_directories(${T_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
  set(lock "")
  foreach(src IN LISTS T_SOURCES)
    file(READ ${src} text)
    string(REGEX MATCH "unit_run\\.h|ORNAX_BIN|HOSTCTL_BIN|korvel-hostctl" runsUnit "${text}")
    if(runsUnit)
      add_dependencies(${T_NAME} ornax korvel-hostctl ornax-gen-sonarsim)
      # Whole units (seventy threads each) run one test program at a time, so that their
      # time-outs hold on a small machine.
      set(lock RESOURCE_LOCK ornax_unit)
      break()
    endif()
  endforeach()
  gtest_discover_tests(${T_NAME} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120 ${lock})
endfunction()
