#include "uiframe/DialogFrame.h"
#include "config/ModalRunner.h"

juce::Colour DialogFrame::background()
{
    return juce::Colour (0xffd3d3d3);
}

int DialogFrame::showModal (const juce::String& title, juce::Component& content, juce::Component* centreAround)
{
    ModalRunner::DialogRequest request;
    request.title = title;
    request.content = &content;
    request.centreAround = centreAround;
    request.background = background();
    request.escapeCloses = true;
    request.resizable = false;
    return ModalRunner::runDialog (request);
}

bool DialogFrame::closeEnclosingDialog (juce::Component& content, int result)
{
    auto* window = content.findParentComponentOfClass<juce::DialogWindow>();
    if (window == nullptr)
        return false;
    window->exitModalState (result);
    return true;
}
