#pragma once

#include "uiframe/iSkinableComponent.h"
#include "widgets/Wyn_MagnifierContainer.h"
#include "widgets/Wyn_MagnifierComponent.h"

/*  The main window's content: the editor magnified to the window. The editor keeps its base size
    (its own natural size); the window's width divided by the base width is the scale factor.
    The host window is the window that carries the editor's keyboard input.                   */
class WindowedMagnifierComponentPeer : public Wyn_MagnifierContainer,
                                       public iSkinableComponent,
                                       private juce::FocusChangeListener
{
public:
    WindowedMagnifierComponentPeer (juce::Component* content, juce::Component* hostWindow, bool deleteContent);
    ~WindowedMagnifierComponentPeer() override;

    // The editor's unscaled size: this container, the editor and the magnifier take it, and the
    // factor is worked out again from the container's width.
    void setBaseSize (int width, int height);
    int getBaseWidth() const noexcept    { return baseWidth; }
    int getBaseHeight() const noexcept   { return baseHeight; }

    // The base size times the magnifier's factor.
    double getScaledContentWidth() const noexcept;
    double getScaledContentHeight() const noexcept;
    juce::Component* getContentComponent() const noexcept   { return content.getComponent(); }

    juce::Component* getHostWindow() const override          { return hostWindow.getComponent(); }
    Wyn_MagnifierComponent* getMagnifier() const override     { return magnifier.get(); }

    void resized() override;
    void applySkin() override;

private:
    void globalFocusChanged (juce::Component* focused) override;

    std::unique_ptr<Wyn_MagnifierComponent> magnifier;
    juce::Component::SafePointer<juce::Component> content, hostWindow;
    int baseWidth = 1, baseHeight = 1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WindowedMagnifierComponentPeer)
};
