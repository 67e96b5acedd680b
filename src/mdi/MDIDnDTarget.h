#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/*  A drop zone of the docking framework: the whole-panel zone, a gap of a tab bar or a column
    splitter. A window dragged by its title bar asks the zone under the mouse whether an accepted
    item is over it, to know that releasing will dock it.                                       */
class MDIDnDTarget : public virtual juce::DragAndDropTarget
{
public:
    ~MDIDnDTarget() override = default;
    virtual bool isDragOver() const = 0;
};
