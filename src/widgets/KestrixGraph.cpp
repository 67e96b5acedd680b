#include "widgets/KestrixGraph.h"
#include "widgets/EnvelopeGraphPoints.h"

#include "config/SkinManager.h"
#include "engine/gen2/controllers_gen2.h"

namespace
{
    // The graphs alive, for the envelope refresh; touched on the message thread only.
    juce::Array<KestrixGraph*>& liveGraphs()
    {
        static juce::Array<KestrixGraph*> graphs;
        return graphs;
    }

    int envelopeHook (int envelope)
    {
        return KestrixGraph::refreshEnvelopeGraphs (envelope);
    }

    void redrawControllersGraphs()
    {
        for (auto* graph : liveGraphs())
            if (graph->getGraphDescriptor() == getControllersGraphDescriptor())
                graph->setGraphDescriptor (getControllersGraphDescriptor());
    }
}

KestrixGraph::KestrixGraph (const juce::String& imageName, juce::Colour curve, float thickness,
                            juce::Colour grid, juce::Rectangle<int> gridArea)
{
    if (imageName.isNotEmpty())
        background = getSkinImageByHash (imageName.hashCode64());

    curveColour = curve;
    gridColour = grid;
    curveThickness = thickness;
    gridRectangle = gridArea;

    display = std::make_unique<KestrixGraphDisplay> (*this);
    addAndMakeVisible (*display);
    display->setBounds (gridRectangle);

    setSize (background.isValid() ? background.getWidth() : 0, background.isValid() ? background.getHeight() : 0);

    if (liveGraphs().isEmpty())
        controllers2_set_envelope_hook (envelopeHook);
    liveGraphs().add (this);
}

KestrixGraph::~KestrixGraph()
{
    liveGraphs().removeAllInstancesOf (this);
}

void KestrixGraph::setGraphDescriptor (GraphDescriptor* newDescriptor)
{
    descriptor = newDescriptor;
    display->setGraphDescriptor (newDescriptor);
}

void KestrixGraph::setDisplayBounds (juce::Rectangle<int> bounds)
{
    display->setBounds (bounds);
}

void KestrixGraph::paint (juce::Graphics& g)
{
    if (background.isValid())
        g.drawImageAt (background, 0, 0);
}

int KestrixGraph::refreshEnvelopeGraphs (int envelope)
{
    if (envelope != 0 && envelope != 1)
        return 0;

    // The setter that calls the hook already holds the model still; sampling reads a copy of the
    // envelope and writes only the graph's own table.
    auto record = envelopeRecordOf (controllers2_sources().adsr[envelope]);
    const int written = fillEnvelopeGraphPoints (record);

    auto* messages = juce::MessageManager::getInstanceWithoutCreating();
    if (messages != nullptr && messages->isThisTheMessageThread())
        redrawControllersGraphs();
    else if (messages != nullptr)
        juce::MessageManager::callAsync (redrawControllersGraphs);
    return written;
}
