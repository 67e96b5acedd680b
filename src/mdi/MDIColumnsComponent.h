#pragma once

#include "mdi/MDIColumnsDragger.h"

class MDIPanel;

/*  The column layout of a docked panel: covers the panel in front of the document frames and
    holds one splitter per column boundary. Clicks fall through to the frames except on the
    splitters.                                                                               */
class MDIColumnsComponent : public juce::Component,
                            public juce::ChangeListener
{
public:
    MDIColumnsComponent();
    ~MDIColumnsComponent() override;

    void rebuildColumns();
    void clearColumns();
    void layoutColumns();
    void moveColumn (int fromColumn, int toPosition);

    int getNumSplitters() const noexcept                { return splitters.size(); }
    MDIColumnsDragger* getSplitter (int index) const    { return splitters[index]; }
    int getNumColumns() const noexcept                  { return numColumns; }

    void resized() override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    static constexpr int minimumColumnWidth = 33;

private:
    void updateInnerLimits();
    void placeFrames (int numDocuments);
    int parentWidth() const;
    int parentHeight() const;

    MDIPanel* panel = nullptr;
    int numColumns = 0;
    bool rebuilding = false;
    juce::OwnedArray<MDIColumnsDragger> splitters;
};
