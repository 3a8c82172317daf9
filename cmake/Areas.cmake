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
  gtest_discover_tests(test_${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS ${name} ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8")
endfunction()
