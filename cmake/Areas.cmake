# One static library per area. The sources of an area are every .cpp/.h under
# src/<area>/, so a new window module needs no edit here. Areas include each
# other as "area/module.h" from src/; windows of one area may call those of
# another, so programs link all areas as one group.
set(MERIVALTO_AREAS common admin catalog stock invoicing fiscal taxauthority cash orders
    exchange reports recycling app)

# A new header found by the glob must make moc look at the target again, but
# moc's step does not follow the glob: when the list of sources changes, its
# stamp is removed so that the next build runs it.
function(merivalto_moc_follows_sources target srcs)
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_sources.txt)
  if(EXISTS ${list_file})
    file(READ ${list_file} old)
    if(NOT old STREQUAL "${srcs}")
      file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
    endif()
  endif()
  file(WRITE ${list_file} "${srcs}")
endfunction()

# Precompiled headers (cmake/pch.h): one for every static library, built by
# merivalto_pch and reused (the libraries share their compile flags), and one
# per test program (executables are compiled as position-independent
# executables, which a library's header cannot serve). MERIVALTO_PCH=OFF
# builds without them.
option(MERIVALTO_PCH "Precompile the common Qt headers" ON)
if(MERIVALTO_PCH)
  add_library(merivalto_pch OBJECT ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  target_link_libraries(merivalto_pch PRIVATE Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Sql Qt6::PrintSupport
                        Qt6::SerialPort Qt6::Xml Qt6::Network)
  set_target_properties(merivalto_pch PROPERTIES POSITION_INDEPENDENT_CODE ON)
  target_precompile_headers(merivalto_pch PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch.h)
endif()

function(merivalto_use_pch target)
  if(NOT MERIVALTO_PCH)
    return()
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    target_precompile_headers(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch.h)
  else()
    set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    target_precompile_headers(${target} REUSE_FROM merivalto_pch)
  endif()
endfunction()

# Unity build: the units of an area library or a test program compiled in
# batches of MERIVALTO_UNITY_BATCH, one compiler run per batch, so the headers
# every unit includes are read once per batch instead of once per unit. A
# cold build (CI, a fresh clone) is much shorter; an edit compiles its whole
# batch again and the batches miss the compiler cache of another folder, so
# it is off by default and scripts/test turns it on for a new build folder
# without the cache. Names local to a unit (static functions, anonymous
# namespaces) must therefore be unique within its area or test program. A
# unit whose local names are not yet can be listed in MERIVALTO_UNITY_SKIP
# (paths below src/, e.g. stock/x.cpp) to be compiled on its own until they
# are; the list is empty now. MERIVALTO_UNITY_BATCH=0 puts all units of an
# area in one batch: such a build shows every clash, not only those of units
# that happen to share a batch today.
option(MERIVALTO_UNITY "Compile the units of each area in batches" OFF)
set(MERIVALTO_UNITY_BATCH 8 CACHE STRING "Units per batch of a unity build")
set(MERIVALTO_UNITY_SKIP)

function(merivalto_use_unity target)
  if(NOT MERIVALTO_UNITY)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${MERIVALTO_UNITY_BATCH})
  get_target_property(srcs ${target} SOURCES)
  foreach(src IN LISTS srcs)
    foreach(skip IN LISTS MERIVALTO_UNITY_SKIP)
      if(src MATCHES "/${skip}$")
        set_source_files_properties(${src} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endforeach()
  endforeach()
endfunction()

function(merivalto_area name)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.h)
  list(FILTER srcs EXCLUDE REGEX ".*/main\\.cpp$")
  if(NOT srcs)
    set(srcs ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${name} STATIC ${srcs})
  merivalto_moc_follows_sources(${name} "${srcs}")
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${A_DEPS})
  merivalto_use_pch(${name})
  merivalto_use_unity(${name})
endfunction()

# The link line of a program or a test: every area, resolved as a group.
function(merivalto_link_all target)
  string(REPLACE ";" "," areas "${MERIVALTO_AREAS}")
  target_link_libraries(${target} PRIVATE "$<LINK_GROUP:RESCAN,${areas}>" platform)
endfunction()

# One test executable per area: tests/<area>/*.cpp plus the shared support.
function(merivalto_area_tests name)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.h)
  if(NOT srcs)
    return()
  endif()
  add_executable(test_${name} ${srcs})
  merivalto_moc_follows_sources(test_${name} "${srcs}")
  target_link_libraries(test_${name} PRIVATE testsupport)
  merivalto_link_all(test_${name})
  merivalto_use_pch(test_${name})
  merivalto_use_unity(test_${name})
  # Test programs are the heaviest units (the test macros expand to much
  # code) and gain nothing from the optimiser's last levels: -O1 costs a
  # fifth less compiler time than Release's -O3.
  target_compile_options(test_${name} PRIVATE $<$<CONFIG:Release>:-O1>)
  gtest_discover_tests(test_${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS ${name} ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8")
endfunction()
