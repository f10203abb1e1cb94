# ornax_batches(target name size sources out): the sources compiled in batches of <size>, one
# file each in the build folder (<name>_batches/batch_N.cpp) that includes its members by name,
# found through -iquote, so that a batch reads the same in every clone and the compiler cache
# serves it to them all. Sets <out> to the batches. Most of a compile is parsing the headers the
# files of one folder share; a batch parses them once.
function(ornax_batches target name size sources out)
  set(dirs "")
  set(batches "")
  set(text "")
  set(count 0)
  list(LENGTH sources left)
  foreach(src IN LISTS sources)
    get_filename_component(dir ${src} DIRECTORY)
    get_filename_component(file ${src} NAME)
    list(APPEND dirs ${dir})
    string(APPEND text "#include \"${file}\"\n")
    math(EXPR count "${count} + 1")
    math(EXPR left "${left} - 1")
    if(count EQUAL size OR left EQUAL 0)
      list(LENGTH batches n)
      set(batch ${CMAKE_CURRENT_BINARY_DIR}/${name}_batches/batch_${n}.cpp)
      file(CONFIGURE OUTPUT ${batch} CONTENT "// Files compiled as one (cmake/OrnaxBatches.cmake).\n${text}")
      list(APPEND batches ${batch})
      set(text "")
      set(count 0)
    endif()
  endforeach()
  list(REMOVE_DUPLICATES dirs)
  foreach(dir IN LISTS dirs)
    target_compile_options(${target} PRIVATE "SHELL:-iquote ${dir}")
  endforeach()
  # A type of a file's anonymous namespace is no fault when the file is one of a batch (the
  # compiler takes the members for headers). The builds that compile files alone still warn.
  target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  set(${out} ${batches} PARENT_SCOPE)
endfunction()
