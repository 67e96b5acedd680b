#include "app/WindowCheckChannel.h"
#include "controlstrip/ControlLayoutManager.h"
#include "app/ProgramMenus.h"
#include "widgets/KestrixReadout.h"
#include "uiframe/CheckCommands.h"
#include "uiframe/UnseenFocus.h"
#include "platform/FolderScan.h"
#include "platform/ReadBounds.h"
#include "platform/WindowEventWake.h"
#include <map>
#include <cstdlib>
#include <typeinfo>

namespace
{
    using UnseenFocus::className;

    juce::String oneLine (const juce::String& s)
    {
        return s.replaceCharacters ("\r\n\t", "   ");
    }

    void describe (const juce::Component& c, int depth, juce::StringArray& lines)
    {
        if (! c.isVisible())
            return;
        const auto area = c.getScreenBounds();
        juce::String line;
        line << depth << ' ' << className (c) << ' ' << area.getX() << ' ' << area.getY() << ' ' << area.getWidth() << ' '
             << area.getHeight() << " name=" << oneLine (c.getName()) << " id=" << oneLine (c.getComponentID());
        if (auto* button = dynamic_cast<const juce::Button*> (&c))
            line << " text=" << oneLine (button->getButtonText()) << " on=" << (button->getToggleState() ? 1 : 0);
        else if (auto* label = dynamic_cast<const juce::Label*> (&c))
            line << " text=" << oneLine (label->getText());
        else if (auto* editor = dynamic_cast<const juce::TextEditor*> (&c))
            line << " text=" << oneLine (editor->getText());
        // A knob's or a slider's value as its readout shows it.
        else if (auto* readout = dynamic_cast<const KestrixReadout*> (&c))
            line << " text=" << oneLine (readout->getText());
        // What a screen reader would say of a component whose text nothing above shows: a menu
        // item's text.
        else if (auto* accessible = const_cast<juce::Component&> (c).getAccessibilityHandler())
            if (const auto title = accessible->getTitle(); title.isNotEmpty() && title != c.getName())
                line << " title=" << oneLine (title);
        if (c.hasKeyboardFocus (false))
            line << " focused=1";
        lines.add (line);
        for (auto* child : c.getChildren())
            describe (*child, depth + 1, lines);
    }

    /*  Whether text drawn as the look-and-feel draws it (fitted into area, at most maxLines lines,
        squeezed no narrower than minScale) shows whole: fitting gives up with an ellipsis when it
        cannot, and a line that runs past the component's own edge is cut by it.             */
    bool fitsWhole (const juce::Component& c, const juce::String& text, const juce::Font& font, juce::Rectangle<int> area,
                    juce::Justification justification, int maxLines, float minScale)
    {
        if (text.trim().isEmpty())
            return true;
        if (area.getWidth() <= 0 || area.getHeight() <= 0)
            return false;
        juce::GlyphArrangement glyphs;
        glyphs.addFittedText (font, text, (float) area.getX(), (float) area.getY(), (float) area.getWidth(),
                              (float) area.getHeight(), justification, maxLines, minScale);
        juce::String shown;
        for (int i = 0; i < glyphs.getNumGlyphs(); ++i)
            shown << juce::String::charToString (glyphs.getGlyph (i).getCharacter());
        auto solid = [] (const juce::String& t) { return t.removeCharacters (" \t\r\n"); };
        if (solid (shown) != solid (text))
            return false;
        const auto box = glyphs.getBoundingBox (0, -1, false);
        return c.getLocalBounds().toFloat().expanded (1.0f).contains (box);
    }

    // Whether the component reaches past the left or right edge of a component it lies in: the
    // part outside is cut off. (Text taller than its parent, a scroller's content, is shown a
    // window at a time by design.)
    bool withinItsParents (const juce::Component& c)
    {
        const auto area = c.getScreenBounds();
        for (auto* p = c.getParentComponent(); p != nullptr; p = p->getParentComponent())
        {
            const auto outer = p->getScreenBounds();
            if (area.getX() < outer.getX() || area.getRight() > outer.getRight())
                return false;
        }
        return true;
    }

    // The labels, buttons and group captions of a window whose text does not show whole.
    void findClipped (const juce::Component& c, juce::StringArray& lines)
    {
        if (! c.isVisible() || c.getWidth() <= 0 || c.getHeight() <= 0)
            return;
        auto& lf = const_cast<juce::Component&> (c).getLookAndFeel();
        bool whole = true;
        juce::String text;
        if (auto* label = dynamic_cast<const juce::Label*> (&c))
        {
            auto& l = const_cast<juce::Label&> (*label);
            text = l.getText();
            const auto font = lf.getLabelFont (l);
            const auto area = lf.getLabelBorderSize (l).subtractedFrom (l.getLocalBounds());
            if (! l.isBeingEdited())
                whole = fitsWhole (c, text, font, area, l.getJustificationType(),
                                   juce::jmax (1, (int) ((float) area.getHeight() / font.getHeight())), l.getMinimumHorizontalScale());
        }
        else if (auto* toggle = dynamic_cast<const juce::ToggleButton*> (&c))
        {
            text = toggle->getButtonText();
            const float size = juce::jmin (15.0f, (float) c.getHeight() * 0.75f);
            whole = fitsWhole (c, text, juce::Font (size),
                               c.getLocalBounds().withTrimmedLeft (juce::roundToInt (size * 1.1f) + 5).withTrimmedRight (2),
                               juce::Justification::centredLeft, 10, 0.0f);
        }
        else if (auto* button = dynamic_cast<const juce::TextButton*> (&c))
        {
            auto& b = const_cast<juce::TextButton&> (*button);
            text = b.getButtonText();
            const auto font = lf.getTextButtonFont (b, b.getHeight());
            const int yIndent = juce::jmin (4, b.proportionOfHeight (0.3f));
            const int corner = juce::jmin (b.getHeight(), b.getWidth()) / 2;
            const int indent = juce::jmin (juce::roundToInt (font.getHeight() * 0.6f), 2 + corner / 2);
            whole = fitsWhole (c, text, font, { indent, yIndent, b.getWidth() - 2 * indent, b.getHeight() - 2 * yIndent },
                               juce::Justification::centred, 2, 0.0f);
        }
        else if (auto* group = dynamic_cast<const juce::GroupComponent*> (&c))
        {
            text = group->getText();
            // The caption stands in the frame's top edge, between its rounded corners.
            const float room = (float) c.getWidth() - 6.0f - 10.0f - 8.0f;
            whole = text.isEmpty() || juce::Font (15.0f).getStringWidthFloat (text) <= room;
        }
        if (text.trim().isNotEmpty() && ! withinItsParents (c))
            whole = false;
        if (! whole)
        {
            const auto area = c.getScreenBounds();
            lines.add (className (c) + " " + juce::String (area.getX()) + " " + juce::String (area.getY()) + " "
                       + juce::String (area.getWidth()) + " " + juce::String (area.getHeight()) + " name=" + oneLine (c.getName())
                       + " text=" + oneLine (text));
        }
        for (auto* child : c.getChildren())
            findClipped (*child, lines);
    }

    ControlLayoutManager* findStrip (juce::Component& c)
    {
        if (auto* strip = dynamic_cast<ControlLayoutManager*> (&c))
            return strip;
        for (auto* child : c.getChildren())
            if (auto* strip = findStrip (*child))
                return strip;
        return nullptr;
    }

    juce::String performUtilitiesItem (const juce::String& argument)
    {
        if (! argument.containsOnly ("0123456789") || argument.isEmpty())
            return "usage: utilities <result>";
        auto& desktop = juce::Desktop::getInstance();
        juce::Component* button = nullptr;
        for (int i = 0; i < desktop.getNumComponents() && button == nullptr; ++i)
            if (auto* window = desktop.getComponent (i))
                if (auto* strip = findStrip (*window))
                    button = strip->findWidget ("settingsButton");
        if (button == nullptr)
            return "no settings button";

        // The result may run a modal dialog: the check gets its answer before the dialog's loop.
        juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<juce::Component> (button), item = argument.getIntValue()]
        {
            if (safe != nullptr)
                ProgramMenus::performUtilitiesItem (item, *safe, {});
        });
        return "ok";
    }
}

void WindowCheckChannel::addCommand (const juce::String& verb, Command command)
{
    CheckCommands::add (verb, std::move (command));
}

std::unique_ptr<WindowCheckChannel> WindowCheckChannel::startIfAsked (Reporter reporter, Quitter quitter)
{
    const auto path = juce::SystemStats::getEnvironmentVariable ("ORVO_CHECK_DIR", {});
    if (path.isEmpty() || ! juce::File::isAbsolutePath (path))
        return nullptr;
    const juce::File folder (path);
    if (! folder.createDirectory())
        return nullptr;
    return std::make_unique<WindowCheckChannel> (folder, std::move (reporter), std::move (quitter));
}

WindowCheckChannel::WindowCheckChannel (const juce::File& f, Reporter r, Quitter q)
    : folder (f), reporter (std::move (r)), quitter (std::move (q))
{
    // The check waits on the channel's answers, not on time: polling here only sets how quickly
    // a command is picked up.
    startTimer (40);
}

WindowCheckChannel::~WindowCheckChannel()
{
    stopTimer();
}

juce::String WindowCheckChannel::describeLayout()
{
    juce::StringArray lines;
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* window = desktop.getComponent (i))
            describe (*window, 0, lines);
    return lines.joinIntoString ("\n");
}

bool WindowCheckChannel::writeScreenSnapshot (const juce::File& target)
{
    auto& desktop = juce::Desktop::getInstance();
    juce::Rectangle<int> area;
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* c = desktop.getComponent (i); c != nullptr && c->isVisible())
            area = area.isEmpty() ? c->getScreenBounds() : area.getUnion (c->getScreenBounds());
    if (area.isEmpty())
        return false;

    juce::Image image (juce::Image::ARGB, area.getWidth(), area.getHeight(), true);
    {
        juce::Graphics g (image);
        g.fillAll (juce::Colours::black);
        // The desktop lists its windows from the back to the front.
        for (int i = 0; i < desktop.getNumComponents(); ++i)
        {
            auto* c = desktop.getComponent (i);
            if (c == nullptr || ! c->isVisible())
                continue;
            g.drawImageAt (c->createComponentSnapshot (c->getLocalBounds()), c->getScreenX() - area.getX(),
                           c->getScreenY() - area.getY());
        }
    }

    juce::TemporaryFile temp (target);
    {
        juce::FileOutputStream out (temp.getFile());
        if (! out.openedOk() || ! juce::PNGImageFormat().writeImageToStream (image, out))
            return false;
    }
    return temp.overwriteTargetFileWithTemporary();
}

void WindowCheckChannel::timerCallback()
{
    // A command can open a modal window whose loop calls this timer again.
    if (busy)
        return;
    const auto commandFile = folder.getChildFile ("command");
    juce::MemoryBlock bytes;
    const auto read = platform::readRegularFile (commandFile, platform::ReadBound::checkCommand, bytes);
    if (read.outcome == platform::BoundedRead::missing)
        return;
    // Anything but a command of one line (a pipe, a device, a huge file) is taken away unrun.
    commandFile.deleteFile();
    if (! read.wasRead())
        return;
    const auto command = juce::String::fromUTF8 (static_cast<const char*> (bytes.getData()), (int) bytes.getSize()).trim();
    busy = true;
    answer (run (command));
    busy = false;
}

juce::String WindowCheckChannel::run (const juce::String& command)
{
    const auto verb = command.upToFirstOccurrenceOf (" ", false, false);
    const auto argument = command.fromFirstOccurrenceOf (" ", false, false).trim();
    if (verb == "sync")
        return "ok";
    if (verb == "layout")
        return describeLayout();
    if (verb == "clipped")
    {
        // One line per label, button or caption of a shown window whose text does not show whole.
        juce::StringArray lines;
        auto& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* window = desktop.getComponent (i))
                findClipped (*window, lines);
        return lines.isEmpty() ? juce::String ("none") : lines.joinIntoString ("\n");
    }
    if (verb == "unseen")
        return UnseenFocus::describeShownWindows (argument);
    if (verb == "snapshot")
        return juce::File::isAbsolutePath (argument) && writeScreenSnapshot (juce::File (argument)) ? "ok" : "failed";
    if (verb == "report")
        return reporter != nullptr ? reporter() : juce::String();
    if (verb == "hold-click")
    {
        // The check gives its click while this thread waits on the X server: the files tell it
        // when to press and when to let go.
        for (auto* stale : { "holding", "pressed" })
            folder.getChildFile (stale).deleteFile();
        const bool held = platform::holdWindowEventsThroughAClick (
            120, [this] (const char* stage) { folder.getChildFile (stage).replaceWithText ("yes"); });
        return held ? "held" : "no click came";
    }
    if (verb == "quit")
    {
        // Answer first: the quit may ask a question and only then end the program.
        juce::MessageManager::callAsync ([q = quitter] { if (q != nullptr) q(); });
        return "ok";
    }
    if (verb == "utilities")
        return performUtilitiesItem (argument);
    if (auto added = CheckCommands::find (verb))
        return added (argument);
    return "unknown command: " + verb;
}

void WindowCheckChannel::answer (const juce::String& text)
{
    const auto target = folder.getChildFile ("answer");
    const auto temp = folder.getChildFile ("answer.part");
    if (temp.replaceWithText (text + "\n", false, false, "\n"))
        temp.moveFileTo (target);
}
