#include "manager/Wyn_ProgressWidgetComponent.h"
#include "manager/AssetManagerComponent.h"
#include "manager/DeviceTransferReport.h"
#include "config/SkinManager.h"
#include "config/TransferStopButton.h"
#include "device/link/MidiManager.h"

Wyn_ProgressWidgetComponent::Wyn_ProgressWidgetComponent()
{
    const auto image = getSkinImageByHash (juce::String ("footer_cancel.png").hashCode64());
    cancelButton.setImages (true, true, true, image, 1.0f, {}, image, 1.0f, {}, image, 1.0f, {});
    // It stops the transfers: only a click does, never a key left to it after an earlier click.
    TransferStopButton::answerClicksOnly (cancelButton);
    addAndMakeVisible (cancelButton);
    cancelButton.addListener (this);
    setSize (100, 100);
    setVisible (true);
}

Wyn_ProgressWidgetComponent::~Wyn_ProgressWidgetComponent()
{
    cancelButton.removeListener (this);
}

int Wyn_ProgressWidgetComponent::refresh()
{
    double value = -1.0;
    juce::String text;
    if (progressSource)
        value = progressSource();
    // A batch of presets or cabinets counts its items: a block's percentage would start again
    // at every preset.
    else if (DeviceTransferReport::getProgress (value, text))
        {}
    else if (auto* midi = MidiManager::getInstanceWithoutCreating())
        if (auto* progress = midi->getProgress())
            value = progress->load();

    // An unchanged value below complete is not drawn again; no transfer (-1) and a finished
    // one are.
    if (! hasShown || value != shown || text != shownText || value < 0.0 || value >= 1.0)
    {
        shown = juce::jlimit (0.0, 1.0, value);
        shownText = text;
        hasShown = true;
        ++repaints;
        repaint (barBounds);
    }
    return value >= 1.0 ? 100 : value >= 0.5 ? 3 : 10;
}

juce::String Wyn_ProgressWidgetComponent::getText() const
{
    if (shownText.isNotEmpty())
        return shownText;
    return juce::String (juce::roundToInt (shown * 100.0)) + "%";
}

void Wyn_ProgressWidgetComponent::paint (juce::Graphics& g)
{
    // Drawn as the framework's bar looks: a track, the part done, the percentage over both.
    const auto area = barBounds.toFloat();
    if (area.isEmpty())
        return;
    auto& lf = getLookAndFeel();
    const auto background = lf.findColour (juce::ProgressBar::backgroundColourId);
    const auto foreground = lf.findColour (juce::ProgressBar::foregroundColourId);
    g.setColour (background);
    g.fillRoundedRectangle (area, area.getHeight() * 0.5f);
    g.setColour (foreground);
    g.fillRoundedRectangle (area.withWidth (area.getWidth() * (float) shown), area.getHeight() * 0.5f);
    g.setColour (background.contrasting (0.9f));
    g.setFont ((float) barBounds.getHeight() * 0.6f);
    g.drawText (getText(), barBounds, juce::Justification::centred, false);
}

void Wyn_ProgressWidgetComponent::resized()
{
    cancelButton.setTopLeftPosition (getWidth() - cancelButton.getWidth(), getHeight() / 2 - cancelButton.getHeight() / 2 + 2);
    barBounds = { 4, 4, getWidth() - cancelButton.getWidth() - 10, getHeight() - 4 };
}

void Wyn_ProgressWidgetComponent::visibilityChanged()
{
    if (isVisible())
        startTimer (10);
    else
        stopTimer();
}

void Wyn_ProgressWidgetComponent::buttonClicked (juce::Button* button)
{
    if (button != &cancelButton)
        return;
    AssetManagerComponent::resetProtocolHost();
    resized();
}
