# The default skin is generated at build time by a tool of ours: images drawn with JUCE's
# Graphics, typefaces serialised from the Debian DejaVu fonts, XML and ZIP archives written
# beside the program (Skins/<name>/ in the executable's folder).
if(NOT ORVO_GENERATE_DATA)
  return()
endif()

file(GLOB ORVO_SKINGEN_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/skingen/*.cpp)
# The grid's block icons come from the firmware model's instance tables, read as the
# configuration generator reads them.
add_executable(orvo_skingen ${ORVO_SKINGEN_SOURCES} ${CMAKE_SOURCE_DIR}/tools/configgen/ModelTables.cpp
               ${CMAKE_SOURCE_DIR}/src/config/XmlReader.cpp)
target_link_libraries(orvo_skingen PRIVATE juce_modules orvo_engine)
target_include_directories(orvo_skingen PRIVATE ${CMAKE_SOURCE_DIR}/src)

set(ORVO_SKIN_FONT_DIR /usr/share/fonts/truetype/dejavu CACHE PATH "Folder of the DejaVu fonts the skin's typefaces are made from")
set(ORVO_SKIN_STAMP ${CMAKE_CURRENT_BINARY_DIR}/orvo_skin.stamp)

add_custom_command(OUTPUT ${ORVO_SKIN_STAMP}
  COMMAND orvo_skingen $<TARGET_FILE_DIR:Orvo-Edit>/Skins ${ORVO_SKIN_FONT_DIR}
          ${CMAKE_SOURCE_DIR}/tools/configgen/model_input.xml
  COMMAND ${CMAKE_COMMAND} -E touch ${ORVO_SKIN_STAMP}
  DEPENDS orvo_skingen ${CMAKE_SOURCE_DIR}/tools/configgen/model_input.xml
  COMMENT "Generating the default skin")
add_custom_target(orvo_skin ALL DEPENDS ${ORVO_SKIN_STAMP})
add_dependencies(Orvo-Edit orvo_skin)
if(TARGET orvo_data)
  add_dependencies(orvo_skin orvo_data)
endif()

# The skin tests read the generated skin beside the program (CTest names that folder in
# ORVO_PROGRAM_DIR): the skin is made before them, once the test programs exist (they are
# defined after this file).
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL orvo_skin_before_tests)
function(orvo_skin_before_tests)
  foreach(t test_skin test_app test_mdi test_editor test_grid test_dialogs)
    if(TARGET ${t})
      add_dependencies(${t} orvo_skin)
    endif()
  endforeach()
  # The editor's pages are read from the shipped configurations too.
  if(TARGET test_editor AND TARGET orvo_configdata)
    add_dependencies(test_editor orvo_configdata)
  endif()
endfunction()
