# The front panel's glyph tables are made at build time: tools/panelfontgen renders two DejaVu
# fonts (Debian's fonts-dejavu-core) to one bit per pixel and writes panel_font_data.h, which the
# engine includes. The engine itself stays free of FreeType and JUCE.
find_package(Freetype REQUIRED)
set(ORVO_PANEL_FONTS /usr/share/fonts/truetype/dejavu CACHE PATH "Folder of DejaVuSans.ttf and DejaVuSansMono.ttf")
set(ORVO_PANEL_SMALL_FONT ${ORVO_PANEL_FONTS}/DejaVuSans.ttf)
set(ORVO_PANEL_LARGE_FONT ${ORVO_PANEL_FONTS}/DejaVuSansMono.ttf)
if(NOT EXISTS ${ORVO_PANEL_SMALL_FONT} OR NOT EXISTS ${ORVO_PANEL_LARGE_FONT})
  message(FATAL_ERROR "The panel fonts are made from DejaVu: install fonts-dejavu-core (scripts/setup.sh)")
endif()

add_executable(orvo_panelfontgen ${CMAKE_SOURCE_DIR}/tools/panelfontgen/PanelFontGen.cpp)
target_link_libraries(orvo_panelfontgen PRIVATE Freetype::Freetype)
target_compile_options(orvo_panelfontgen PRIVATE -Wall -Wextra)

set(ORVO_PANEL_FONT_DIR ${CMAKE_BINARY_DIR}/generated/panelfont)
set(ORVO_PANEL_FONT_HEADER ${ORVO_PANEL_FONT_DIR}/panel_font_data.h)
add_custom_command(
  OUTPUT ${ORVO_PANEL_FONT_HEADER}
  COMMAND orvo_panelfontgen ${ORVO_PANEL_FONTS} ${ORVO_PANEL_FONT_DIR}
  DEPENDS orvo_panelfontgen ${ORVO_PANEL_SMALL_FONT} ${ORVO_PANEL_LARGE_FONT}
  COMMENT "Rendering the panel fonts")
add_custom_target(orvo_panel_font DEPENDS ${ORVO_PANEL_FONT_HEADER})
add_dependencies(orvo_engine orvo_panel_font)
target_include_directories(orvo_engine PUBLIC ${ORVO_PANEL_FONT_DIR})

# Same fonts, same bytes: two runs must agree with each other and with the header the build uses.
if(ORVO_BUILD_TESTS)
  add_test(NAME panelfontgen_deterministic
    COMMAND ${CMAKE_COMMAND} -DGENERATOR=$<TARGET_FILE:orvo_panelfontgen>
            -DINPUT=${ORVO_PANEL_FONTS}
            -DWORK=${CMAKE_BINARY_DIR}/panelfontgen-check -DSHIPPED=${ORVO_PANEL_FONT_DIR}
            -P ${CMAKE_SOURCE_DIR}/tools/configgen/CheckDeterministic.cmake)
endif()
