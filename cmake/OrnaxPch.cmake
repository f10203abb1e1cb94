# Precompiled headers of the test build (ORNAX_PCH, on with ORNAX_SANITIZE and GCC): most of a sanitized
# compile is parsing the same system headers (the C++ library, Qt, GoogleTest, Google Benchmark),
# so they are compiled once for each kind of program and every target of that kind reuses the
# result. One precompiled header serves only compiles with the flags it was made with
# (optimisation, -fPIC, which Qt's users get), hence a carrier target for each kind:
#   lib / lib_qt      the Qt-heavy libraries, the chart writers and generators, the fuzz targets
#                     (-O1 of the sanitized build)
#   test / test_qt    the test programs (-O0) with GoogleTest
#   bench / bench_qt  the benchmarks (-O0) with Google Benchmark
# "_qt" is the kind for targets that link Qt. Only system headers are precompiled: a project
# header change rebuilds no precompiled header. The optimised build (scripts/build-unit.sh) turns
# them on too, for the libraries below only (its writers and generators compile without). The
# board's syntax check compiles without them every file that a host compile saw with one, so a
# file that lacks an include of its own still shows.
# GCC refuses a precompiled header made with other flags (-Winvalid-pch, an error here): a target
# whose flags differ from its kind's (its own -O, -fPIC) must use the carrier of its flags.
# The compiler cache serves compiles that use one when scripts/env.sh's sloppiness is set.
if(ORNAX_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(ORNAX_PCH_DEFAULT ON)
else()
  set(ORNAX_PCH_DEFAULT OFF)
endif()
option(ORNAX_PCH "Precompile the system headers of the test build" ${ORNAX_PCH_DEFAULT})

set(ORNAX_PCH_STD
  <stdint.h> <stddef.h> <stdlib.h> <stdio.h> <string.h> <strings.h> <time.h> <errno.h> <ctype.h>
  <math.h> <limits.h> <unistd.h> <pthread.h>
  <cstdint> <cstddef> <cstdlib> <cstdio> <cstring> <cmath> <climits>
  <algorithm> <array> <atomic> <chrono> <functional> <iterator> <limits> <list> <map> <memory>
  <numeric> <optional> <ostream> <sstream> <stdexcept> <string> <string_view> <system_error>
  <tuple> <unordered_map> <utility> <variant> <vector>)
set(ORNAX_PCH_QT <QSharedPointer> <QWeakPointer> <QString> <QStringList> <QByteArray> <QIODevice>
  <QBuffer> <QDataStream> <QFile> <QDebug> <QLoggingCategory> <QUuid> <QDateTime> <QVariant>
  <QMutex> <QList> <QVector> <QVarLengthArray> <QMap> <QMultiMap> <QHash> <QSet> <QCache>
  <QPointF> <QLineF> <QRect> <QRectF> <QSizeF> <QTransform> <QImage> <QColor> <QPen> <QBrush>
  <QFont> <QFontMetrics> <QPainter>)
# The libraries whose files spend most of their compile in Qt's headers. In the others a file
# parses less of the system's headers than loading a precompiled header of them costs.
set(ORNAX_PCH_LIBRARIES tav chart)
# The optimised build (scripts/build-unit.sh) compiles these with them too, where the compiles of
# their files, each timed with and without, took less processor time with them (ui, platform and
# card a fifth less; the sanitized build compiles their files alone). Not in it: the libraries
# of many small files that parse little of the system's headers (sonar, nav, core, dpl, ...),
# whose compiles took up to twice as long, those where it made no difference (acc, cl, info,
# itest, twr), and net and bt, where GCC 12 then reports a false -Warray-bounds in std::string's
# operator+ (net's files would take a third less).
if(NOT ORNAX_SANITIZE)
  list(APPEND ORNAX_PCH_LIBRARIES platform lsvc gp iit astro ui radar pilot fish card)
endif()

if(ORNAX_PCH)
  find_package(Qt6 REQUIRED COMPONENTS Core Gui)
  # The carriers are object libraries of one empty source; their compile options are the top
  # folder's, as every target's.
  set(ORNAX_PCH_EMPTY ${CMAKE_BINARY_DIR}/ornax_pch_empty.cpp)
  file(CONFIGURE OUTPUT ${ORNAX_PCH_EMPTY} CONTENT "// Carrier of a precompiled header (cmake/OrnaxPch.cmake).\n")
endif()

# ornax_pch_carrier(KIND kind [O0] [LIBS lib ...] [HEADERS h ...]): the carrier ornax_pch_<kind>.
function(ornax_pch_carrier)
  cmake_parse_arguments(C "O0" "KIND" "LIBS;HEADERS" ${ARGN})
  if(NOT ORNAX_PCH)
    return()
  endif()
  foreach(qt IN ITEMS "" _qt)
    set(target ornax_pch_${C_KIND}${qt})
    add_library(${target} OBJECT ${ORNAX_PCH_EMPTY})
    set(headers ${ORNAX_PCH_STD} ${C_HEADERS})
    set(libs ${C_LIBS})
    if(qt)
      list(APPEND headers ${ORNAX_PCH_QT})
      list(APPEND libs Qt6::Core Qt6::Gui)
      target_compile_definitions(${target} PRIVATE QT_NO_KEYWORDS)
    endif()
    target_link_libraries(${target} PRIVATE ${libs})
    if(C_O0 AND ORNAX_SANITIZE)
      target_compile_options(${target} PRIVATE -O0)
    endif()
    list(TRANSFORM headers PREPEND "$<$<COMPILE_LANGUAGE:CXX>:")
    list(TRANSFORM headers APPEND ">")
    target_precompile_headers(${target} PRIVATE ${headers})
  endforeach()
endfunction()

# Whether linking the items brings in Qt, through any of the libraries they link (a library's
# links may be added after it is made, so they are read when a target that links it is).
function(ornax_pch_links_qt out)
  set(todo ${ARGN})
  set(seen "")
  set(found OFF)
  while(todo AND NOT found)
    list(POP_FRONT todo item)
    # $<LINK_LIBRARY:WHOLE_ARCHIVE,x>, $<LINK_ONLY:x> and the like name the library last
    string(REGEX REPLACE "^\\$<[A-Z_]+:([^,>]*,)?([^>]*)>$" "\\2" item "${item}")
    if(item MATCHES "^Qt6::")
      set(found ON)
    elseif(TARGET ${item} AND NOT item IN_LIST seen)
      list(APPEND seen ${item})
      get_target_property(type ${item} TYPE)
      set(links "")
      if(NOT type STREQUAL "INTERFACE_LIBRARY")
        get_target_property(links ${item} LINK_LIBRARIES)
      endif()
      get_target_property(interface ${item} INTERFACE_LINK_LIBRARIES)
      foreach(link IN LISTS links interface)
        if(link)
          list(APPEND todo ${link})
        endif()
      endforeach()
    endif()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# ornax_pch_use(target kind links ...): the target compiles with its kind's precompiled header,
# the Qt one when the links bring in Qt.
function(ornax_pch_use target kind)
  if(NOT ORNAX_PCH)
    return()
  endif()
  ornax_pch_links_qt(qt ${ARGN})
  if(qt)
    set(kind ${kind}_qt)
    # Qt's keywords (signals, slots, emit, foreach) would take the names of every file that the
    # precompiled Qt headers now reach; the unit has no Qt objects and uses none of them.
    target_compile_definitions(${target} PRIVATE QT_NO_KEYWORDS)
  endif()
  target_precompile_headers(${target} REUSE_FROM ornax_pch_${kind})
endfunction()
