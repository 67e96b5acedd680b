#include "app/WindowCheckChannel.h"
#include "controlstrip/ControlLayoutManager.h"
#include "dialogs/ProgramMenus.h"
#include <cxxabi.h>
#include <map>
#include <cstdlib>
#include <typeinfo>

namespace
{
    juce::String className (const juce::Component& c)
    {
        int status = 0;
        const char* mangled = typeid (c).name();
        std::unique_ptr<char, void (*) (void*)> demangled (abi::__cxa_demangle (mangled, nullptr, nullptr, &status), std::free);
        return juce::String (status == 0 && demangled != nullptr ? demangled.get() : mangled).replace (" ", "");
    }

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

namespace
{
    std::map<juce::String, WindowCheckChannel::Command>& addedCommands()
    {
        static std::map<juce::String, WindowCheckChannel::Command> commands;
        return commands;
    }
}

void WindowCheckChannel::addCommand (const juce::String& verb, Command command)
{
    addedCommands()[verb] = std::move (command);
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
    if (! commandFile.existsAsFile())
        return;
    const auto command = commandFile.loadFileAsString().trim();
    commandFile.deleteFile();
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
    if (verb == "snapshot")
        return juce::File::isAbsolutePath (argument) && writeScreenSnapshot (juce::File (argument)) ? "ok" : "failed";
    if (verb == "report")
        return reporter != nullptr ? reporter() : juce::String();
    if (verb == "quit")
    {
        // Answer first: the quit may ask a question and only then end the program.
        juce::MessageManager::callAsync ([q = quitter] { if (q != nullptr) q(); });
        return "ok";
    }
    if (verb == "utilities")
        return performUtilitiesItem (argument);
    if (auto added = addedCommands().find (verb); added != addedCommands().end() && added->second != nullptr)
        return added->second (argument);
    return "unknown command: " + verb;
}

void WindowCheckChannel::answer (const juce::String& text)
{
    const auto target = folder.getChildFile ("answer");
    const auto temp = folder.getChildFile ("answer.part");
    if (temp.replaceWithText (text + "\n", false, false, "\n"))
        temp.moveFileTo (target);
}
