# ornax_add_library(NAME name SOURCES a.cpp ... USES lib ... [OUTSIDE_STACK])
# One subsystem library: the archive lib<name>.a (target <name>_objects) built from SOURCES with
# its folder as the public include directory, and the target <name> that others link. Linking
# <name> takes every object of the archive (whole archive), so that a real function always
# replaces a weak stand-in of it, in the unit and in every test program alike, and the order of
# libraries on a link line no longer matters. USES names the libraries below this one that it
# calls; the layers check (scripts/check-layers.py) keeps them below. OUTSIDE_STACK: a library
# of the checks' own fixtures, not a subsystem.
# The .cpp files of the libraries that ORNAX_BATCHED_LIBRARIES names compile in batches of their
# order (cmake/OrnaxBatches.cmake), those of ORNAX_PLANNED_BATCH_LIBRARIES (the optimised build's)
# in planned batches, but for the stand-ins (*_nbr: the stand-in check reads their objects, and a
# real definition beside a weak one in one batch would clash), the files the build generates and
# the files whose ORNAX_ALONE source property the folder sets (with the reason). Each member's own
# macros are undefined after it.
function(ornax_add_library)
  cmake_parse_arguments(L "OUTSIDE_STACK" "NAME" "SOURCES;USES" ${ARGN})
  # A library uses only libraries defined before it, lower in the stack.
  get_property(below GLOBAL PROPERTY ORNAX_LIBRARIES)
  foreach(lib IN LISTS L_USES)
    if(lib IN_LIST ORNAX_SUBSYSTEMS AND NOT lib IN_LIST below)
      message(FATAL_ERROR "${L_NAME} uses ${lib}, which is not below it in the stack")
    endif()
  endforeach()
  add_library(${L_NAME}_objects STATIC)
  set(compiled ${L_SOURCES})
  set(plan "")
  if(L_NAME IN_LIST ORNAX_PLANNED_BATCH_LIBRARIES)
    set(plan PLANNED)
  endif()
  if(ORNAX_LIBRARY_BATCHES AND (L_NAME IN_LIST ORNAX_BATCHED_LIBRARIES OR plan))
    set(batched "")
    set(rest "")
    foreach(src IN LISTS L_SOURCES)
      get_filename_component(stem ${src} NAME_WE)
      get_source_file_property(alone ${src} ORNAX_ALONE)
      # what the build generates (pictures, font tables) is compiled alone
      get_filename_component(path ${src} ABSOLUTE)
      string(FIND "${path}" "${CMAKE_BINARY_DIR}/" in_build)
      if(in_build EQUAL 0 OR NOT EXISTS ${path})
        set(alone ON)
      endif()
      if(src MATCHES "\\.cpp$" AND NOT stem MATCHES "_nbr$" AND NOT alone)
        list(APPEND batched ${src})
      else()
        list(APPEND rest ${src})
      endif()
    endforeach()
    ornax_batches(${L_NAME}_objects ${L_NAME} ${ORNAX_LIBRARY_BATCH_SIZE} "${batched}" compiled OWN_MACROS ${plan})
    list(APPEND compiled ${rest})
  endif()
  target_sources(${L_NAME}_objects PRIVATE ${compiled})
  set_target_properties(${L_NAME}_objects PROPERTIES OUTPUT_NAME ${L_NAME})
  target_include_directories(${L_NAME}_objects PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${L_NAME}_objects PUBLIC ${L_USES})
  add_library(${L_NAME} INTERFACE)
  target_link_libraries(${L_NAME} INTERFACE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${L_NAME}_objects>")
  if(NOT L_OUTSIDE_STACK)
    set_property(GLOBAL APPEND PROPERTY ORNAX_LIBRARIES ${L_NAME})
  endif()
  if(L_NAME IN_LIST ORNAX_PCH_LIBRARIES)
    ornax_pch_use(${L_NAME}_objects lib ${L_USES})
  endif()
endfunction()
