#include "mdi/MDICursorManager.h"
#include "config/SkinManager.h"
#include "platform/KeyboardState.h"

ORVO_IMPLEMENT_SINGLETON (MDICursorManager)

MDICursorManager::MDICursorManager()
{
    loadCursors();
}

MDICursorManager::~MDICursorManager()
{
    freeCursors();
    clearSingletonInstance();
}

std::unique_ptr<juce::MouseCursor> MDICursorManager::loadCursor (const juce::XmlElement* cursors, const char* tag) const
{
    const auto* entry = cursors != nullptr ? cursors->getChildByName (tag) : nullptr;
    if (entry == nullptr)
        return nullptr;   // the framework's own cursor stands in

    auto image = getSkinImageByHash (entry->getStringAttribute ("image").hashCode64());
    if (! image.isValid())
        return nullptr;

    return std::make_unique<juce::MouseCursor> (image, entry->getIntAttribute ("hotSpotX"), entry->getIntAttribute ("hotSpotY"));
}

void MDICursorManager::loadCursors()
{
    auto* skins = SkinManager::getInstanceWithoutCreating();
    const auto* root = skins != nullptr ? skins->getSkinRoot() : nullptr;
    const auto* cursors = root != nullptr ? root->getChildByName ("CURSORS") : nullptr;

    // A cursor the skin lacks falls back to the framework's matching one.
    auto orDefault = [] (std::unique_ptr<juce::MouseCursor> c, juce::MouseCursor::StandardCursorType fallback)
    {
        return c != nullptr ? std::move (c) : std::make_unique<juce::MouseCursor> (fallback);
    };

    copyCursor = orDefault (loadCursor (cursors, "COPY"), juce::MouseCursor::CopyingCursor);
    normalCursor = orDefault (loadCursor (cursors, "NORM"), juce::MouseCursor::NormalCursor);
    swapCursor = orDefault (loadCursor (cursors, "SWAP"), juce::MouseCursor::DraggingHandCursor);
    moveCursor = orDefault (loadCursor (cursors, "MOVE"), juce::MouseCursor::DraggingHandCursor);
    noopCursor = orDefault (loadCursor (cursors, "NOOP"), juce::MouseCursor::NormalCursor);

    juce::Component* active = nullptr;
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* c = desktop.getComponent (i); c != nullptr && c->getPeer() != nullptr && c->getPeer()->isFocused())
            active = c;
    resetCursor (active);
}

void MDICursorManager::freeCursors()
{
    currentCursor = nullptr;
    copyCursor.reset();
    normalCursor.reset();
    swapCursor.reset();
    noopCursor.reset();
    moveCursor.reset();
}

void MDICursorManager::applySkin()
{
    freeCursors();
    loadCursors();
}

juce::MouseCursor* MDICursorManager::cursorOfKind (int kind) const
{
    switch (kind)
    {
        case current:  return currentCursor;
        case normal:   return normalCursor.get();
        case copy:     return copyCursor.get();
        case swap:     return swapCursor.get();
        case noop:     return noopCursor.get();
        case move:     return moveCursor.get();
        default:       return nullptr;
    }
}

void MDICursorManager::setCursor (juce::Component* component, int kind)
{
    if (kind >= current && kind <= move)
        applyCursor (component, cursorOfKind (kind));
    else
        resetCursor (component);
}

void MDICursorManager::applyCursor (juce::Component* component, juce::MouseCursor* cursor)
{
    if (cursor == currentCursor)
        return;

    currentCursor = cursor;
    if (component != nullptr && cursor != nullptr)
        component->setMouseCursor (*cursor);
    juce::Desktop::getInstance().getMainMouseSource().forceMouseCursorUpdate();
}

MDICursorManager::Kind MDICursorManager::kindForModifiers (juce::ModifierKeys modifiers)
{
    Kind kind = normal;
    if (modifiers.isShiftDown())  kind = swap;
    if (modifiers.isAltDown())    kind = normal;
    if (modifiers.isCtrlDown())   kind = copy;
    return kind;
}

void MDICursorManager::updateCursorForModifiers (juce::Component* component, juce::ModifierKeys modifiers)
{
    currentCursor = cursorOfKind (kindForModifiers (modifiers));
    if (component != nullptr && currentCursor != nullptr)
        component->setMouseCursor (*currentCursor);
    juce::Desktop::getInstance().getMainMouseSource().forceMouseCursorUpdate();
}

void MDICursorManager::updateCursorForModifiers (juce::Component* component)
{
    updateCursorForModifiers (component, platform::currentModifiers());
}

void MDICursorManager::resetCursor (juce::Component* component)
{
    currentCursor = normalCursor.get();
    if (component != nullptr && currentCursor != nullptr)
        component->setMouseCursor (*currentCursor);
    juce::Desktop::getInstance().getMainMouseSource().forceMouseCursorUpdate();
}

juce::MouseCursor MDICursorManager::getCurrentCursor() const
{
    return currentCursor != nullptr ? *currentCursor : juce::MouseCursor();
}
