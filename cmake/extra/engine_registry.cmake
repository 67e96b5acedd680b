# The engine finds block types and other engine parts by their headers (__has_include), so the two
# files that look for them are rebuilt whenever a header under src/engine appears or goes. The
# list of headers also goes into their command line: a compiler cache cannot see a header that
# __has_include did not find, and would otherwise hand back the object built without it.
file(GLOB_RECURSE ORVO_ENGINE_HEADERS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/engine/*.h)
list(SORT ORVO_ENGINE_HEADERS)
string(MD5 ORVO_ENGINE_HEADER_SET "${ORVO_ENGINE_HEADERS}")
set_source_files_properties(
  ${CMAKE_SOURCE_DIR}/src/engine/core/block_type_registry.cpp
  ${CMAKE_SOURCE_DIR}/src/engine/core/engine_hooks.cpp
  TARGET_DIRECTORY orvo_engine
  PROPERTIES
    OBJECT_DEPENDS "${ORVO_ENGINE_HEADERS}"
    COMPILE_DEFINITIONS "ORVO_ENGINE_HEADER_SET=${ORVO_ENGINE_HEADER_SET}")
