# ornax_add_library(NAME name SOURCES a.cpp ... USES lib ...)
# One subsystem library: the archive lib<name>.a (target <name>_objects) built from SOURCES with
# its folder as the public include directory, and the target <name> that others link. Linking
# <name> takes every object of the archive (whole archive), so that a real function always
# replaces a weak stand-in of it, in the unit and in every test program alike, and the order of
# libraries on a link line no longer matters. USES names the libraries below this one that it
# calls; the layers check (scripts/check-layers.py) keeps them below.
function(ornax_add_library)
  cmake_parse_arguments(L "" "NAME" "SOURCES;USES" ${ARGN})
  add_library(${L_NAME}_objects STATIC ${L_SOURCES})
  set_target_properties(${L_NAME}_objects PROPERTIES OUTPUT_NAME ${L_NAME})
  target_include_directories(${L_NAME}_objects PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${L_NAME}_objects PUBLIC ${L_USES})
  add_library(${L_NAME} INTERFACE)
  target_link_libraries(${L_NAME} INTERFACE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${L_NAME}_objects>")
  set_property(GLOBAL APPEND PROPERTY ORNAX_LIBRARIES ${L_NAME})
endfunction()
