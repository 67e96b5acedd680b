#pragma once

#include "config/SettingsText.h"
#include <atomic>

/*  The settings globals: one process-wide value per settings key, named as the key.
    Any subsystem reads them directly, from any thread; dialogs write them directly.
    Numbers are atomics so a protocol send thread reading the MIDI timing never races a dialog.

    The tables below are the single source of every key, its default and its start value:
    X (key, default when absent from the file, value before the file is read)                 */

#define ORVO_SAVED_INT_SETTINGS(X)                 \
    /* model, device link and audio clock */        \
    X (DefaultProfile, 3, 3)                        \
    X (sysexID, 11593, 11593)                       \
    X (USBConnect, 0, 0)                            \
    X (kestrixDeviceID, 1, 1)                       \
    X (pedalDeviceID, 2, 2)                         \
    X (defaultMIDIChan, 1, 1)                       \
    X (defaultPedalMIDIChan, 1, 1)                  \
    X (mergeOutputDevice, 1, 1)                     \
    X (mergeInputDevice, 1, 1)                      \
    X (listenForPCs, 1, 1)                          \
    X (listenForCCs, 0, 0)                          \
    X (useTimerDevice, 1, 1)                        \
    X (useRealAudioDevice, 0, 0)                    \
    /* parameter polling and synchronisation */     \
    X (ParamPolling, 0, 0)                          \
    X (ParamPollingUSB, 0, 1)                       \
    X (ParamPollingPlaceEffect, 1, 1)               \
    X (ParamPollingSelectEffect, 0, 0)              \
    X (ParamPollingModelSelect, 1, 1)               \
    X (ParamPollingParamChange, 1, 1)               \
    X (ParamPollingRate, 1, 1)                      \
    X (ParamPollingRateParams, 1, 1)                \
    X (syncTempoInterval, 0, 0)                     \
    X (syncTempoTime, 1, 1)                         \
    X (syncCPU, 1, 1)                               \
    X (pollUserCabNames, 1, 1)                      \
    /* editor, mouse and display */                 \
    X (gridUndoLevels, 10, 10)                      \
    X (mouseAccel, 3, 3)                            \
    X (mouseOrientation, 0, 0)                      \
    X (mouseReverse, 0, 0)                          \
    X (mouseCircularMode, 1, 1)                     \
    X (PSMMouseWheel, 0, 0)                         \
    X (mouseCircularModeWrap, 0, 0)                 \
    X (guiUpdateRate, 50, 50)                       \
    X (showTooltips, 0, 0)                          \
    X (showWidgettooltips, 0, 0)                    \
    X (meterUpdfateRate, 15, 15)                    \
    X (presetDisplayOffset, 0, 0)                   \
    X (tunerCC, 15, 15)                             \
    X (tempoCC, 14, 14)                             \
    /* preset handling */                           \
    X (savePresetLocally, 1, 1)                     \
    X (savePresetRemotely, 1, 1)                    \
    X (autoAudition, 0, 0)                          \
    X (commitChangesToPreset, 1, 1)                 \
    X (autoRecallPreset, 1, 1)                      \
    X (openAfterSaveToNewLocation, 0, 0)            \
    X (autoAuditionPreset, 1, 1)                    \
    X (autoAuditionPresetNumbered, 1, 1)            \
    X (autoRefreshParams, 0, 0)                     \
    X (bankEditAutoSaveToDB, 0, 0)                  \
    X (KestrixBankEditAutoSave, 0, 0)               \
    X (bankEditSaveToDBOnly, 0, 0)                  \
    X (editorUpdatesOMRealtime, 1, 1)               \
    /* MIDI timing and log */                       \
    X (MIDIBufferSize, 256, 256)                    \
    X (MIDILogEnabled, 0, 0)                        \
    X (MIDIBufferDelay, 90, 90)                     \
    X (MIDIBufferDelayTemp, 90, 90)                 \
    X (MIDIResponseTimeout, 0, 0)                   \
    X (MIDIRequestTimeout, 0, 0)                    \
    X (MIDIParamRefreshRate, 60, 60)                \
    /* asset manager behaviour */                   \
    X (OMEditOptionDefault, 2, 2)                   \
    X (OMEditOptionCommand, 1, 1)                   \
    X (OMEditOptionShift, 3, 3)                     \
    X (OMEditWarnOnSourceChange, 1, 1)              \
    X (OMAutoAuditionOnClick, 0, 0)                 \
    X (OMAutoAuditionOnKeys, 0, 0)                  \
    X (OMAutoAuditionOnReturn, 0, 0)                \
    X (OMAutoAuditionCabs, 0, 0)                    \
    X (OMAutoAuditioninKestrixMode, 0, 0)           \
    X (OMEditWarnOnTranslation, 1, 0)               \
    X (OMEditWarnOnAudition, 1, 0)                  \
    X (ShowAcutalPresetNumbersInBankFiles, 1, 1)    \
    X (ShowEffectIconsInOM, 0, 0)                   \
    X (OMWarnDnDFilesInViews, 0, 0)                 \
    X (OMWarnDnDFilesInTrees, 1, 1)                 \
    X (OMTreatBanksAsVolumes, 1, 1)                 \
    X (OMDnDWithinBankDefualt, 1, 1)                \
    X (OMViewsPersistent, 0, 0)                     \
    /* looper button controller numbers */          \
    X (looper1rec, 24, 24)                          \
    X (looper1play, 25, 25)                         \
    X (looper1once, 26, 26)                         \
    X (looper1dub, 27, 27)                          \
    X (looper1rev, 28, 28)                          \
    X (looper2rec, 29, 29)                          \
    X (looper2play, 30, 30)                         \
    X (looper2once, 31, 31)                         \
    X (looper2dub, 32, 32)                          \
    X (looper2rev, 33, 33)                          \
    X (looperrec, 28, 28)                           \
    X (looperplay, 29, 29)                          \
    X (looperonce, 30, 30)                          \
    X (looperdub, 31, 31)                           \
    X (looperrev, 32, 32)                           \
    /* column settings (stored only) */             \
    X (defaultPresetFolderColumn, 0, 0)             \
    X (defaultEffectFolderColumn, 0, 0)             \
    X (defaultBankFileColumn, 0, 0)

// Read from the file but written only by the preset manager when it closes.
#define ORVO_SMART_STARTUP_INT_SETTINGS(X)          \
    X (OESmartStartup, 1, 1)                        \
    X (OESmartStartupMode, 0, 0)                    \
    X (OESmartStartupIndex, 0, 0)

// X (key, buffer size in bytes)
#define ORVO_SAVED_TEXT_SETTINGS(X)                 \
    X (userName, 256)                               \
    X (userPass, 256)                               \
    X (orvochangeURL, 512)                          \
    X (defaultPresetFolder, 1024)                   \
    X (defaultBankFile, 1024)                       \
    X (defaultPresetFile, 1024)                     \
    X (defaultCacheFolder, 1024)                    \
    X (defaultEffectFolder, 1024)                   \
    X (defaultWorkspaceFolder, 1024)                \
    X (defaultSkinFile, 256)

#define ORVO_SMART_STARTUP_TEXT_SETTINGS(X)         \
    X (OESmartStartupPath, 1024)

#define ORVO_DECLARE_INT_SETTING(key, def, start)   extern std::atomic<int> key;
#define ORVO_DECLARE_TEXT_SETTING(key, size)        extern SettingsText key;

ORVO_SAVED_INT_SETTINGS (ORVO_DECLARE_INT_SETTING)
ORVO_SMART_STARTUP_INT_SETTINGS (ORVO_DECLARE_INT_SETTING)
ORVO_SAVED_TEXT_SETTINGS (ORVO_DECLARE_TEXT_SETTING)
ORVO_SMART_STARTUP_TEXT_SETTINGS (ORVO_DECLARE_TEXT_SETTING)

#undef ORVO_DECLARE_INT_SETTING
#undef ORVO_DECLARE_TEXT_SETTING

// Process-wide values that start with the program and are never stored.
extern std::atomic<int> firmwareMajor;            // assumed until the processor reports its own: 7
extern std::atomic<int> firmwareMinor;            // 10
extern std::atomic<double> tempoBeatIntervalMs;   // 500 ms, 120 BPM

// Accessibility colour adjustments of the interface, read by the magnifier when it paints.
extern std::atomic<float> accessibilityHueShift;        // 0
extern std::atomic<float> accessibilitySaturation;      // 1
extern std::atomic<float> accessibilityBrightness;      // 1
extern std::atomic<float> accessibilityContrast;        // 0
extern std::atomic<bool>  accessibilityInvertColours;   // off
extern std::atomic<bool>  accessibilityAdjustmentsActive; // off
extern std::atomic<bool>  accessibilityColourAdjustEnabled; // on
extern std::atomic<int>   accessibilityChanged;         // 0

// The service address the exchange-service setting starts with and falls back to.
extern const char* const orvochangeDefaultURL;
