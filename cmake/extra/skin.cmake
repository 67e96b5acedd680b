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
               ${CMAKE_SOURCE_DIR}/src/config/XmlReader.cpp ${CMAKE_SOURCE_DIR}/src/platform/FolderScan.cpp)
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
  foreach(t test_skin test_app test_uiframe test_mdi test_editor test_grid test_dialogs)
    if(TARGET ${t})
      add_dependencies(${t} orvo_skin)
    endif()
  endforeach()
  # The editor's pages are read from the shipped configurations too.
  if(TARGET test_editor AND TARGET orvo_configdata)
    add_dependencies(test_editor orvo_configdata)
  endif()
endfunction()

# The program carries the same skin inside it, for a start whose shipped skin is damaged or gone
# (src/config/BuiltInSkin.h): the four generated files, taken in whole by the assembler. The
# registration is compiled into the programs themselves, so its static initialiser always runs.
set(ORVO_BUILTIN_SKIN_FILES Obsidian.sorvy Obsidian.zip OM.sorvy OM.zip)
set(ORVO_BUILTIN_SKIN_SOURCE ${CMAKE_CURRENT_BINARY_DIR}/generated/BuiltInSkinData.cpp)
set(incbin "")
set(entries "")
set(registered "")
set(index 0)
foreach(name IN LISTS ORVO_BUILTIN_SKIN_FILES)
  string(APPEND incbin "    \"orvo_builtin_skin_${index}: .incbin \\\"$<TARGET_FILE_DIR:Orvo-Edit>/Skins/Obsidian/${name}\\\"\\n\"\n"
                       "    \"orvo_builtin_skin_${index}_end:\\n\"\n")
  string(APPEND entries "extern \"C\" const unsigned char orvo_builtin_skin_${index}[], orvo_builtin_skin_${index}_end[];\n")
  list(APPEND registered "{ \"${name}\", orvo_builtin_skin_${index}, (size_t) (orvo_builtin_skin_${index}_end - orvo_builtin_skin_${index}) }")
  math(EXPR index "${index} + 1")
endforeach()
list(JOIN registered ",\n      " registered)
file(GENERATE OUTPUT ${ORVO_BUILTIN_SKIN_SOURCE} CONTENT
"// Made by cmake/extra/skin.cmake: the generated skin's files inside the program.
#include \"config/BuiltInSkin.h\"

__asm__ (\".pushsection .rodata\\n\"
    \".balign 16\\n\"
${incbin}    \".popsection\\n\");

${entries}
namespace
{
[[maybe_unused]] const bool registered = (BuiltInSkin::set (\"Obsidian.sorvy\", {
      ${registered} }), true);
}
")
add_library(orvo_builtin_skin OBJECT ${ORVO_BUILTIN_SKIN_SOURCE})
target_include_directories(orvo_builtin_skin PRIVATE ${CMAKE_SOURCE_DIR}/src)
set_target_properties(orvo_builtin_skin PROPERTIES UNITY_BUILD OFF)
# Taken in again whenever the skin is made again.
set_source_files_properties(${ORVO_BUILTIN_SKIN_SOURCE} PROPERTIES OBJECT_DEPENDS ${ORVO_SKIN_STAMP})
add_dependencies(orvo_builtin_skin orvo_skin)
target_link_libraries(Orvo-Edit PRIVATE orvo_builtin_skin)
