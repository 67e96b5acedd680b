# The model configurations and parameter profiles that ship beside the program are generated
# at build time from the firmware model's tables (orvo_engine) and tools/configgen's input, so
# they can never drift from the model.

# Parts of the model that are built in step by step: the generator (and the test that walks its
# output) use their tables once they are there. Decided here rather than by the preprocessor, so
# a compiler cache never keeps a generator built before the tables existed.
set(ORVO_MODEL_TABLES "")
if(EXISTS ${CMAKE_SOURCE_DIR}/src/engine/gen2/engine2_tables.h)
  list(APPEND ORVO_MODEL_TABLES ORVO_HAVE_ENGINE2_TABLES=1)
endif()
if(EXISTS ${CMAKE_SOURCE_DIR}/src/engine/gen2/engine2_filters.h)
  list(APPEND ORVO_MODEL_TABLES ORVO_HAVE_ENGINE2_FILTERS=1)
endif()
if(EXISTS ${CMAKE_SOURCE_DIR}/src/engine/blocks/amp_model_table.h)
  list(APPEND ORVO_MODEL_TABLES ORVO_HAVE_AMP_MODELS=1)
endif()
# The test suites are defined after this file.
add_compile_definitions(${ORVO_MODEL_TABLES})

if(NOT ORVO_GENERATE_DATA)
  return()
endif()

add_executable(orvo_configgen
  ${CMAKE_SOURCE_DIR}/tools/configgen/ConfigGen.cpp
  ${CMAKE_SOURCE_DIR}/tools/configgen/ModelTables.cpp
  ${CMAKE_SOURCE_DIR}/tools/configgen/EditorPages.cpp
  ${CMAKE_SOURCE_DIR}/src/config/XmlReader.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/FolderScan.cpp)
target_link_libraries(orvo_configgen PRIVATE juce_modules orvo_engine)
target_include_directories(orvo_configgen PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_compile_options(orvo_configgen PRIVATE -Wall -Wextra -Wno-unused-parameter)

set(ORVO_CONFIGDATA_STAMP ${CMAKE_BINARY_DIR}/configdata.stamp)
add_custom_command(
  OUTPUT ${ORVO_CONFIGDATA_STAMP}
  COMMAND orvo_configgen ${CMAKE_SOURCE_DIR}/tools/configgen/model_input.xml $<TARGET_FILE_DIR:Orvo-Edit>
  COMMAND ${CMAKE_COMMAND} -E touch ${ORVO_CONFIGDATA_STAMP}
  DEPENDS orvo_configgen ${CMAKE_SOURCE_DIR}/tools/configgen/model_input.xml
  COMMENT "Generating model configurations and parameter profiles")
add_custom_target(orvo_configdata ALL DEPENDS ${ORVO_CONFIGDATA_STAMP})
# After the plain copy of data/, so nothing there can overwrite what is generated.
add_dependencies(orvo_configdata orvo_data)
add_dependencies(Orvo-Edit orvo_configdata)

# Same model, same input, same bytes: two runs and the shipped files must agree.
if(ORVO_BUILD_TESTS)
  add_test(NAME configgen_deterministic
    COMMAND ${CMAKE_COMMAND} -DGENERATOR=$<TARGET_FILE:orvo_configgen>
            -DINPUT=${CMAKE_SOURCE_DIR}/tools/configgen/model_input.xml
            -DWORK=${CMAKE_BINARY_DIR}/configgen_check -DSHIPPED=$<TARGET_FILE_DIR:Orvo-Edit>
            -P ${CMAKE_SOURCE_DIR}/tools/configgen/CheckDeterministic.cmake)
endif()
