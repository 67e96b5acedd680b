#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

struct KestrixVersionInfo;

// The four version lines the About box shows, gathered when it opens.
struct AboutInfo
{
    juce::String software, firmware, configuration, skin;

    // From the program, the MIDI manager's record of the connected processor, the loaded
    // configuration and the loaded skin.
    static AboutInfo gather();

    // "(Offline)" for a negative version, else "Kestrix " + model + " " + version + "." + the
    // revision in two digits.
    static juce::String firmwareLine (const KestrixVersionInfo& device);

    static juce::String softwareVersion();
};

/*  The About box: the versions over the skin's "about.png", and the credits scrolling up in a
    window of their own: still for 2 s, then one pixel every 100 ms, over and over.           */
class AboutDialog : public juce::Component,
                    private juce::Timer
{
public:
    explicit AboutDialog (const AboutInfo& info);
    ~AboutDialog() override;

    // Gathers the lines and shows the box, "About...", centred on the component under the mouse
    // (else on fallback, else on the screen).
    static void showAboutDialog (juce::Component* fallback);

    void paint (juce::Graphics&) override;
    void resized() override;

    int getCreditsOffset() const noexcept   { return creditsOffset; }
    const juce::Image& getPicture() const noexcept   { return picture; }
    juce::String getLine (int index) const;   // 0 software .. 3 skin, with their prefixes

    // One step of the scroll (public so that a test can run it without waiting).
    void timerCallback() override;

    static const juce::Rectangle<int> creditsArea;
    static constexpr int creditsHeight = 440;
    static constexpr const char* creditsText =
        "\n\n\nALPHA/BETA TEAM:\n\n"
        "The evening rehearsal crowd\n"
        "Everyone who sent a crash log\n"
        "The weekend testers\n"
        "The patch-swapping forum regulars\n\n"
        "ADDITIONAL THANKS:\n\n"
        "Our families, for their patience\n"
        "Everyone who plays through it\n"
        "The authors of the open tools we build with\n";

private:
    juce::Image picture;
    juce::Label softwareLabel, firmwareLabel, configLabel, skinLabel;
    juce::Component creditsContainer;
    juce::Label creditsLabel;
    int creditsOffset = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutDialog)
};
