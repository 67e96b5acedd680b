#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class iDBHost;
class SourceTreeView;
class SourceTreeViewItem;

/*  Lies over one row of the source tree that has a file and takes assets dropped on it into
    that row's folder: a copy or a move, chosen by the keys and whether source and folder lie on
    one volume (compared by device), after a confirmation the user can switch off. Files dragged
    in from the system come through the drag host, as they do to the lists. The owning item
    hears of every drop through the change message and rescans its folder. Clicks, drags and
    tooltips belong to the tree: the row hands them on to the tree's content, so lying over the
    row changes nothing of what the tree does with the mouse.                                 */
class TreeViewCustomItemDnDTargetComponent : public juce::Component,
                                             public juce::ChangeBroadcaster,
                                             public juce::DragAndDropTarget,
                                             public juce::KeyListener,
                                             public juce::FileDragAndDropTarget,
                                             public juce::TooltipClient
{
public:
    enum DropMode { undecided = 0, refused = 1, moveDrop = 2, copyDrop = 3 };
    enum Transfer { copyTransfer = 1, moveTransfer = 2, swapTransfer = 3 };

    explicit TreeViewCustomItemDnDTargetComponent (const juce::String& path);
    ~TreeViewCustomItemDnDTargetComponent() override;

    // Same volume: Ctrl copies, Alt swaps, else a move; another volume: Shift moves, Alt swaps,
    // else a copy.
    static int chooseTransfer (bool sameVolume, juce::ModifierKeys mods);
    /*  The drop of the dragged path into the target folder: refused for the same folder, a
        target that is no folder or a top-level row, a swap, a folder into itself or below it,
        and a move between a folder and what lies inside it; else a copy or a move.           */
    static int decideDrop (int transfer, const juce::String& draggedPath, const juce::String& targetPath,
                           bool targetIsFolder, bool topLevelRow, bool sameFolder);

    const juce::String& getTargetPath() const noexcept   { return targetPath; }
    int getDropMode() const noexcept                     { return dropMode; }
    bool isHighlighted() const noexcept                  { return highlighted; }

    void paint (juce::Graphics&) override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    juce::String getTooltip() override;

    bool isInterestedInDragSource (const SourceDetails&) override;
    void itemDragEnter (const SourceDetails&) override;
    void itemDragMove (const SourceDetails&) override;
    void itemDragExit (const SourceDetails&) override;
    void itemDropped (const SourceDetails&) override;
    bool keyPressed (const juce::KeyPress& key, juce::Component* origin) override;
    using juce::Component::keyPressed;

    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void fileDragEnter (const juce::StringArray& files, int x, int y) override;
    void fileDragMove (const juce::StringArray& files, int x, int y) override;
    void fileDragExit (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    // The keys a drag or drop is made with; the current ones unless a test gives its own.
    static void setModifierSource (std::function<juce::ModifierKeys()> source);

private:
    juce::Component* treeContent() const;
    SourceTreeViewItem* rowItemAt (int yInThis, bool& topLevel) const;
    static iDBHost* hostOf (juce::Component* source);
    juce::String sourceLocation (iDBHost* host) const;
    juce::String draggedPath (juce::Component* source, iDBHost* host) const;
    void decide (juce::Component* source, int y, juce::ModifierKeys mods);

    juce::String targetPath;
    bool highlighted = false;
    bool listeningForKeys = false;
    int dropMode = undecided;
    int transfer = copyTransfer;
};
