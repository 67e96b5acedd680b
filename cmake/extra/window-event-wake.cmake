# The watch over the X library's event queue needs the framework's X declarations, which come
# with the X headers and their macros: its file is compiled on its own, so that they reach no
# other file through the precompiled header or a batch.
set_source_files_properties(${CMAKE_SOURCE_DIR}/src/platform/WindowEventWake.cpp PROPERTIES
  SKIP_PRECOMPILE_HEADERS ON
  SKIP_UNITY_BUILD_INCLUSION ON)
