# Source lists are globbed per folder, so a subsystem adds files without touching the build.
set(ORVO_SRC ${CMAKE_SOURCE_DIR}/src)

# --- orvo_engine: the firmware model, plain C++ with no JUCE include -------------------------
file(GLOB_RECURSE ORVO_ENGINE_SOURCES CONFIGURE_DEPENDS
  ${ORVO_SRC}/engine/*.cpp ${ORVO_SRC}/engine/*.c
  ${ORVO_SRC}/platform/dsp/*.cpp)
add_library(orvo_engine STATIC ${ORVO_ENGINE_SOURCES})
target_include_directories(orvo_engine PUBLIC ${ORVO_SRC})
target_compile_options(orvo_engine PRIVATE -Wall -Wextra -Wno-unused-parameter -ffp-contract=off -fno-fast-math)

# --- orvo: every other subsystem --------------------------------------------------------------
file(GLOB_RECURSE ORVO_SOURCES CONFIGURE_DEPENDS ${ORVO_SRC}/*.cpp)
list(FILTER ORVO_SOURCES EXCLUDE REGEX "/src/engine/")
list(FILTER ORVO_SOURCES EXCLUDE REGEX "/src/platform/dsp/")
list(FILTER ORVO_SOURCES EXCLUDE REGEX "/src/app/Main\\.cpp$")
add_library(orvo STATIC ${ORVO_SOURCES})
target_include_directories(orvo PUBLIC ${ORVO_SRC})
target_link_libraries(orvo PUBLIC juce_modules orvo_engine)
target_compile_options(orvo PRIVATE -Wall -Wextra -Wno-unused-parameter)
target_precompile_headers(orvo PRIVATE ${ORVO_SRC}/OrvoJuce.h)

# --- the program ------------------------------------------------------------------------------
add_executable(Orvo-Edit ${ORVO_SRC}/app/Main.cpp)
target_link_libraries(Orvo-Edit PRIVATE orvo)
target_precompile_headers(Orvo-Edit REUSE_FROM orvo)

# What ships beside the program is copied next to the executable, so the build runs in place.
add_custom_target(orvo_data ALL
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/data $<TARGET_FILE_DIR:Orvo-Edit>
  # Where the firmware update's chooser opens; we ship no firmware.
  COMMAND ${CMAKE_COMMAND} -E make_directory $<TARGET_FILE_DIR:Orvo-Edit>/Firmware
  COMMENT "Copying program data beside Orvo-Edit")
add_dependencies(Orvo-Edit orvo_data)
