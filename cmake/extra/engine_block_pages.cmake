# The amp, drive, cabinet, reverb, delay, compressor, chorus and flanger pages draw through the
# front-panel kit when it is part of the engine. Whether it is there is decided here and handed to
# the compiler as a definition: a tree that gains the kit then compiles the file again, where a
# compiler cache keyed on the source and its includes alone would keep the object made without it.
if(EXISTS ${CMAKE_SOURCE_DIR}/src/engine/panel/panel_page.h)
  set(ORVO_ENGINE_PANEL_KIT 1)
else()
  set(ORVO_ENGINE_PANEL_KIT 0)
endif()
set_source_files_properties(${CMAKE_SOURCE_DIR}/src/engine/blocks/effect_block_support.cpp
  TARGET_DIRECTORY orvo_engine
  PROPERTIES COMPILE_DEFINITIONS ORVO_ENGINE_PANEL_KIT=${ORVO_ENGINE_PANEL_KIT})
