#include "widgets/iKestrixWidget.h"
#include "uiframe/WindowKeys.h"
#include "widgets/WidgetMath.h"
#include "uiframe/iEditorRoot.h"
#include "config/SettingsGlobals.h"
#include "config/ModelNumbers.h"
#include "document/KestrixFilter.h"

namespace
{
    iKestrixWidget::ModifierDialogFactory& dialogFactory()
    {
        static iKestrixWidget::ModifierDialogFactory factory;
        return factory;
    }

    iKestrixWidget::ModifierDialogRunner& dialogRunner()
    {
        static iKestrixWidget::ModifierDialogRunner runner;
        return runner;
    }
}

const juce::String& iKestrixWidget::getLockParameter() const
{
    static const juce::String none;
    return none;
}

bool iKestrixWidget::showParameterModifierDialog (iKestrixWidget& widget, KestrixFilter* document)
{
    auto& factory = dialogFactory();
    if (document == nullptr || ! factory)
        return false;

    auto content = factory (widget, *document, isSecondGenerationModel());
    if (content == nullptr)
        return false;

    juce::DialogWindow::LaunchOptions options;
    options.dialogTitle = "Parameter Modifier...";
    options.dialogBackgroundColour = juce::Colour (0xFFD3D3D3);
    options.escapeKeyTriggersCloseButton = true;
    options.resizable = false;
    // The skin's title bar, as every other dialog has: a window manager's own may be missing.
    options.useNativeTitleBar = false;
    options.componentToCentreAround = iEditorRoot::componentHolding (widget);
    WindowKeys::giveOneMeaning (*content, true);
    // The window owns the content and deletes it when the modal loop returns.
    options.content.setOwned (content.release());

    if (auto& runner = dialogRunner())
        runner (options);
    else
        options.runModal();
    return true;
}

void iKestrixWidget::setModifierDialogFactory (ModifierDialogFactory factory)
{
    dialogFactory() = std::move (factory);
}

bool iKestrixWidget::hasModifierDialogFactory()
{
    return static_cast<bool> (dialogFactory());
}

void iKestrixWidget::setModifierDialogRunner (ModifierDialogRunner runner)
{
    dialogRunner() = std::move (runner);
}

KestrixFilter* iKestrixWidget::findModifierDocument (juce::Component& widgetComponent)
{
    if (auto* editor = widgetComponent.findParentComponentOfClass<iEditorRoot>())
        return &editor->getDocument();

    for (auto* parent = widgetComponent.getParentComponent(); parent != nullptr; parent = parent->getParentComponent())
        if (auto* source = dynamic_cast<DocumentSource*> (parent))
            return source->getModifierDocument();

    return nullptr;
}

bool iKestrixWidget::openModifierDialogFor (iKestrixWidget& widget)
{
    return showParameterModifierDialog (widget, findModifierDocument (widget));
}

bool iKestrixWidget::isSecondGenerationModel()
{
    return ::isSecondGeneration();
}

bool iKestrixWidget::isModifierAttached (int modifierIndex)
{
    return isSecondGenerationModel() ? modifierIndex > 0 : modifierIndex >= 0;
}

int iKestrixWidget::truncateToInt (double value) noexcept
{
    return WidgetMath::truncateToInt (value);
}

bool iKestrixWidget::stepByWheel (const juce::MouseWheelDetails& wheel)
{
    if (wheel.deltaY > 0.0f)
        increment (1);
    else if (wheel.deltaY < 0.0f)
        decrement (1);
    else
        return false;
    return true;
}
