#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

// Every JUCE test program runs with the message manager up, as the program does; no window opens.
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
