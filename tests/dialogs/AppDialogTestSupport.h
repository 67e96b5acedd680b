#pragma once

#include "config/ModalRunner.h"
#include "support/QueuedMessages.h"
#include "config/SettingsGlobals.h"
#include "dialogs/SettingsPageStyle.h"
#include <gtest/gtest.h>
#include <vector>

/*  What the application-settings tests share: every setting put back as it was, dialogs and
    alerts answered without a display, and the pages' controls found by their ids.          */
class AppDialogTest : public ::testing::Test
{
protected:
    std::vector<int> savedInts;
    std::vector<juce::String> savedTexts;
    float savedColours[4] {};
    bool savedInvert = false, savedActive = false;
    juce::Array<ModalRunner::DialogRequest> dialogs;
    juce::Array<ModalRunner::Question> questions;
    int dialogAnswer = 0;

    void SetUp() override
    {
       #define ORVO_SAVE_INT(key, def, start)   savedInts.push_back (key.load());
       #define ORVO_SAVE_TEXT(key, size)        savedTexts.push_back (key.get());
        ORVO_SAVED_INT_SETTINGS (ORVO_SAVE_INT)
        ORVO_SMART_STARTUP_INT_SETTINGS (ORVO_SAVE_INT)
        ORVO_SAVED_TEXT_SETTINGS (ORVO_SAVE_TEXT)
       #undef ORVO_SAVE_INT
       #undef ORVO_SAVE_TEXT
        savedColours[0] = accessibilityHueShift;
        savedColours[1] = accessibilitySaturation;
        savedColours[2] = accessibilityBrightness;
        savedColours[3] = accessibilityContrast;
        savedInvert = accessibilityInvertColours;
        savedActive = accessibilityAdjustmentsActive;

        ModalRunner::setDialogAnswerer ([this] (const ModalRunner::DialogRequest& r) { dialogs.add (r); return dialogAnswer; });
        ModalRunner::setAnswerer ([this] (const ModalRunner::Question& q) { questions.add (q); return 1; });
    }

    void TearDown() override
    {
        ModalRunner::setDialogAnswerer ({});
        ModalRunner::setAnswerer ({});
        ModalRunner::setFileAnswerer ({});
        ModalRunner::setMenuAnswerer ({});
        size_t i = 0, t = 0;
       #define ORVO_RESTORE_INT(key, def, start)   key = savedInts[i++];
       #define ORVO_RESTORE_TEXT(key, size)        key.set (savedTexts[t++]);
        ORVO_SAVED_INT_SETTINGS (ORVO_RESTORE_INT)
        ORVO_SMART_STARTUP_INT_SETTINGS (ORVO_RESTORE_INT)
        ORVO_SAVED_TEXT_SETTINGS (ORVO_RESTORE_TEXT)
       #undef ORVO_RESTORE_INT
       #undef ORVO_RESTORE_TEXT
        accessibilityHueShift = savedColours[0];
        accessibilitySaturation = savedColours[1];
        accessibilityBrightness = savedColours[2];
        accessibilityContrast = savedColours[3];
        accessibilityInvertColours = savedInvert;
        accessibilityAdjustmentsActive = savedActive;
    }

    static void pump (int milliseconds = 20)
    {
        deliverQueuedMessages();   // what is queued arrives however long each delivery takes
        juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
    }

    template <typename Type>
    static Type& control (juce::Component& root, const juce::String& id)
    {
        auto* found = dynamic_cast<Type*> (SettingsPageStyle::findById (root, id));
        if (found == nullptr)
        {
            ADD_FAILURE() << "no control " << id;
            std::abort();
        }
        return *found;
    }

    // A click as the mouse gives it (a disabled button ignores it).
    static void click (juce::Component& root, const juce::String& id)
    {
        control<juce::Button> (root, id).triggerClick();
        pump();
        pump();   // what the click ended (a modal state) reports on the next pass
    }

    static bool ticked (juce::Component& root, const juce::String& id)
    {
        return control<juce::Button> (root, id).getToggleState();
    }

    static bool enabled (juce::Component& root, const juce::String& id)
    {
        return control<juce::Component> (root, id).isEnabled();
    }
};
