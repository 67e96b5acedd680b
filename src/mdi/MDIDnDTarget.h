#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/*  A drop zone of the docking framework: the whole-panel zone, a gap of a tab bar or a column
    splitter. A window dragged by its title bar asks the zone under the mouse whether an accepted
    item is over it, to know that releasing will dock it.

    Every zone lights up the same way: while an item it is interested in is over it, until the
    item leaves or is dropped. Each zone says what it accepts and what a drop does.            */
class MDIDnDTarget : public virtual juce::DragAndDropTarget
{
public:
    ~MDIDnDTarget() override = default;

    bool isDragOver() const noexcept   { return dragOver; }

    void itemDragEnter (const SourceDetails& details) override   { setDragOver (isInterestedInDragSource (details)); }
    void itemDragMove (const SourceDetails& details) override    { itemDragEnter (details); }
    void itemDragExit (const SourceDetails&) override            { setDragOver (false); }

protected:
    // Sets the highlight and repaints the zone (a drop ends it with false).
    void setDragOver (bool over)
    {
        dragOver = over;
        if (auto* component = dynamic_cast<juce::Component*> (this))
            component->repaint();
    }

private:
    bool dragOver = false;
};
