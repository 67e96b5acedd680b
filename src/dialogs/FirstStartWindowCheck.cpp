#include "dialogs/FirstStartWindowCheck.h"
#include "uiframe/DialogFrame.h"
#include <iostream>

void FirstStartWindowCheck::schedule (juce::Component& page)
{
    if (juce::SystemStats::getEnvironmentVariable ("ORVO_QUIT_AFTER_MS", {}).isEmpty())
        return;

    juce::Component::SafePointer<juce::Component> shown (&page);
    juce::Timer::callAfterDelay (500, [shown]
    {
        if (shown == nullptr)
            return;

        auto* window = shown->getTopLevelComponent();
        std::cout << "Orvo-Edit: first-start window \"" << window->getName() << "\" "
                  << window->getWidth() << "x" << window->getHeight() << std::endl;

        const auto path = juce::SystemStats::getEnvironmentVariable ("ORVO_FIRST_START_SNAPSHOT", {});
        if (path.isNotEmpty() && juce::File::isAbsolutePath (path))
        {
            const auto image = window->createComponentSnapshot (window->getLocalBounds());
            juce::TemporaryFile temp ((juce::File (path)));
            bool written = false;
            {
                juce::FileOutputStream out (temp.getFile());
                written = out.openedOk() && juce::PNGImageFormat().writeImageToStream (image, out);
            }
            if (written)
                temp.overwriteTargetFileWithTemporary();
        }

        DialogFrame::closeEnclosingDialog (*shown, 0);
    });
}
