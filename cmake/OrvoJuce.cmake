# JUCE is compiled exactly once, into juce_modules; every other target links it.
find_package(JUCE CONFIG REQUIRED)

add_library(juce_modules STATIC)
target_link_libraries(juce_modules
  PRIVATE
    juce::juce_core
    juce::juce_events
    juce::juce_data_structures
    juce::juce_graphics
    juce::juce_gui_basics
    juce::juce_gui_extra
    juce::juce_audio_basics
    juce::juce_audio_devices
    juce::juce_audio_formats
    juce::juce_audio_processors
    juce::juce_audio_utils
    juce::juce_cryptography
  PUBLIC
    juce::pkgconfig_JUCE_IMG_LINUX_DEPS)

target_compile_definitions(juce_modules
  PUBLIC
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_MODAL_LOOPS_PERMITTED=1
    JUCE_STANDALONE_APPLICATION=1
    JUCE_PLUGINHOST_VST3=0
    JUCE_PLUGINHOST_LADSPA=0
    JUCE_PLUGINHOST_LV2=0
    JUCE_JACK=0
    JUCE_ALSA=1
    JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1)

# Consumers see the module headers and the module definitions, never the module sources.
target_include_directories(juce_modules
  INTERFACE $<TARGET_PROPERTY:juce_modules,INCLUDE_DIRECTORIES>)
target_compile_definitions(juce_modules
  INTERFACE $<TARGET_PROPERTY:juce_modules,COMPILE_DEFINITIONS>)
# JUCE's recommended configuration flags are left out: in a Debug tree they put "-g -O0" after
# the tree's own flags, so the sanitizer trees silently got full debug information instead of the
# line tables they ask for. How the code that links JUCE is optimised is said here instead.
# ORVO_JUCE_LINKED_FLAGS: options for JUCE and every target that links it (the library, the
# program, the test programs, the fuzz targets); the firmware model (orvo_engine) keeps the tree's.
# The sanitizer trees give -O0: instrumented, JUCE takes three times as long to compile at -O1.
set(ORVO_JUCE_LINKED_FLAGS "" CACHE STRING "Compile options for JUCE and the targets that link it")
if(ORVO_JUCE_LINKED_FLAGS)
  separate_arguments(orvo_juce_linked_flags UNIX_COMMAND "${ORVO_JUCE_LINKED_FLAGS}")
  target_compile_options(juce_modules PUBLIC ${orvo_juce_linked_flags})
endif()
find_package(Threads REQUIRED)
target_link_libraries(juce_modules PUBLIC Threads::Threads ${CMAKE_DL_LIBS})
# HTTPS requests (the account dialog) go through libcurl directly, not through JUCE's URL, whose
# curl path (JUCE_USE_CURL) follows redirects to plain HTTP and cannot be told which certificate
# to trust; so JUCE's own stays off and the program links libcurl (libcurl4-gnutls-dev) itself.
find_package(PkgConfig REQUIRED)
pkg_check_modules(ORVO_CURL REQUIRED IMPORTED_TARGET libcurl)
target_link_libraries(juce_modules PUBLIC PkgConfig::ORVO_CURL)
# JUCE's GIF decoder reads one of its own tables at index -2 while it decodes the dragging-hand
# cursor built into JUCE, the first time a window asks for that cursor; the program hands it no
# data. Under UBSan's bounds check that stops the program, so the windowed checks could not run it
# under the sanitizers: that one module goes without the bounds check (AddressSanitizer still
# watches its memory).
if(ORVO_SANITIZE)
  set_source_files_properties(${JUCE_MODULES_DIR}/juce_graphics/juce_graphics.cpp
    TARGET_DIRECTORY juce_modules PROPERTIES COMPILE_OPTIONS -fno-sanitize=bounds)
endif()
