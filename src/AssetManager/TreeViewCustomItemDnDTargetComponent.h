#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class iDBHost;
class SourceTreeView;
class SourceTreeViewItem;

/*  Lies over one row of the source tree that has a file and takes assets dropped on it into
    that row's folder: a copy or a move, chosen by the keys and whether source and folder lie on
    one volume (compared by device), after a confirmation the user can switch off. The owning
    item hears of every drop through the change message and rescans its folder.             */
class TreeViewCustomItemDnDTargetComponent : public juce::Component,
                                             public juce::ChangeBroadcaster,
                                             public juce::DragAndDropTarget,
                                             public juce::KeyListener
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
    bool isInterestedInDragSource (const SourceDetails&) override;
    void itemDragEnter (const SourceDetails&) override;
    void itemDragMove (const SourceDetails&) override;
    void itemDragExit (const SourceDetails&) override;
    void itemDropped (const SourceDetails&) override;
    bool keyPressed (const juce::KeyPress& key, juce::Component* origin) override;
    using juce::Component::keyPressed;

    // The keys a drag or drop is made with; the current ones unless a test gives its own.
    static void setModifierSource (std::function<juce::ModifierKeys()> source);

private:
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
