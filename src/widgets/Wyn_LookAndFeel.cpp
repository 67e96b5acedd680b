#include "widgets/Wyn_LookAndFeel.h"
#include "config/SkinManager.h"
#include "config/LayoutXml.h"

namespace
{
    Wyn_LookAndFeel*& globalInstance()
    {
        static Wyn_LookAndFeel* instance = nullptr;
        return instance;
    }

    /*  Reads one skin element by the skin's conventions and notes every name it looked for and
        did not find: colours as hexadecimal ARGB (absent: transparent black), numbers (absent:
        0), gradients, pictures by the hash of their file name (absent: the skin's fallback
        picture) and typefaces by entry name (absent: the skin's fallback typeface).          */
    struct ElementReader
    {
        const SkinManager& skins;
        const juce::XmlElement& element;
        juce::String where;
        juce::StringArray& missing;

        juce::String text (const char* name) const
        {
            if (! element.hasAttribute (name))
                missing.add (where + "/" + name);
            return element.getStringAttribute (name);
        }

        juce::Colour colour (const char* name) const          { return LayoutXml::parseColour (text (name)); }
        int integer (const char* name) const                  { return LayoutXml::parseInteger (text (name)); }
        double number (const char* name) const                { return LayoutXml::parseNumber (text (name)); }
        juce::ColourGradient gradient (const char* name) const { return SkinManager::parseGradient (text (name)); }

        juce::Image image (const char* name) const
        {
            const auto file = text (name);
            auto picture = skins.findImage (file.hashCode64());
            if (picture.isValid())
                return picture;
            missing.add (where + "/" + name + "=" + file);
            return skins.findImage (juce::String (SkinManager::missingImageName).hashCode64());
        }

        juce::Font font (const char* name, const char* sizeName) const
        {
            const auto face = text (name);
            const auto height = (float) integer (sizeName);
            if (skins.findTypeface (face) == nullptr)
                missing.add (where + "/" + name + "=" + face);

            // Without even the fallback typeface the framework's own font carries the height.
            if (auto* typeface = getSkinTypeface (skins, face))
                return juce::Font (juce::Typeface::Ptr (typeface)).withHeight (height);
            return juce::Font (height);
        }
    };

    const juce::XmlElement* titlebarNamed (const juce::XmlElement* titlebars, const juce::String& name)
    {
        return LayoutXml::firstChildNamed (titlebars, "TITLEBAR", name);
    }

    void readStyle (const ElementReader& r, Wyn_LookAndFeel::TitleStyle& style, bool withText)
    {
        style.present = true;
        style.gradientActive = r.gradient ("gradientActive");
        style.gradientInactive = r.gradient ("gradientInactive");
        style.font = r.font ("font", "fontSize");
        style.fontColorActive = r.colour ("fontColorActive");
        style.fontColorInactive = r.colour ("fontColorInactive");
        style.fontUseContrast = r.number ("fontUseContrast");
        if (withText)
        {
            style.textAlign = r.integer ("textAlign");
            style.textOffsetX = r.integer ("textOffsetX");
            style.textOffsetY = r.integer ("textOffsetY");
        }
    }
}

Wyn_LookAndFeel::Wyn_LookAndFeel (const SkinManager* skinsToRead)
    : skinSource (skinsToRead)
{
}

Wyn_LookAndFeel::~Wyn_LookAndFeel()
{
    if (globalInstance() == this)
        globalInstance() = nullptr;
}

Wyn_LookAndFeel& Wyn_LookAndFeel::installGlobal()
{
    auto*& instance = globalInstance();
    if (instance == nullptr)
        instance = new Wyn_LookAndFeel();

    // Read now, when the skin has just been loaded: menus that take their item colours from the
    // default look-and-feel may be built before anything has been drawn.
    instance->ensureSkinRead();
    juce::LookAndFeel::setDefaultLookAndFeel (instance);
    return *instance;
}

Wyn_LookAndFeel* Wyn_LookAndFeel::getGlobal() noexcept
{
    return globalInstance();
}

void Wyn_LookAndFeel::deleteGlobal()
{
    auto* instance = globalInstance();
    if (instance == nullptr)
        return;

    if (&juce::LookAndFeel::getDefaultLookAndFeel() == instance)
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    delete instance;
}

void Wyn_LookAndFeel::applySkin()
{
    readSkin();
    juce::LookAndFeel::setDefaultLookAndFeel (this);
}

void Wyn_LookAndFeel::ensureSkinRead()
{
    if (! skinRead)
        readSkin();
}

void Wyn_LookAndFeel::readSkin()
{
    // Never makes the skin manager: during shut-down it may already be gone.
    const auto* source = skinSource != nullptr ? skinSource : SkinManager::getInstanceWithoutCreating();
    if (source == nullptr || ! source->isSkinChanged())
        return;

    const auto& skins = *source;
    missingSkinNames.clear();
    auto* editorRoot = skins.getEditorSkinRoot();
    auto* viewRoot = skins.getSkinRoot();
    auto section = [this] (const juce::XmlElement* parent, const char* name) -> const juce::XmlElement*
    {
        auto* found = parent != nullptr ? parent->getChildByName (name) : nullptr;
        if (found == nullptr)
            missingSkinNames.add (name);
        return found;
    };

    // The popup menus. Without the section the framework's menu font and colours stay.
    menuFont.reset();
    auto* menu = section (editorRoot, "MenuSkin");
    if (menu != nullptr)
    {
        const ElementReader r { skins, *menu, "MenuSkin", missingSkinNames };
        menuFont = std::make_unique<juce::Font> (r.font ("font", "fontSize"));
        menuFontHeight = (float) r.integer ("fontSize");
        menuBorderColor = r.colour ("menuBorderColor");
        itemBorderColor = r.colour ("itemBorderColor");
        itemHighlightedBorderColor = r.colour ("itemHighlightedBorderColor");
    }
    // The skin's accent: the colour its menus mark the item under the pointer with.
    focusRingColour = juce::Colour (0xffe8a33d);
    if (menu != nullptr && menu->hasAttribute ("itemHighlightedColor"))
        focusRingColour = LayoutXml::parseColour (menu->getStringAttribute ("itemHighlightedColor")).withAlpha (1.0f);

    // The main windows' icon, kept grey. The picture is shared with the skin's cache, so it turns
    // grey wherever else it is used: the skin gives it to nothing else.
    titleIcon = {};
    if (auto* titlebarSkin = section (editorRoot, "TitlebarSkin"))
    {
        titleIcon = ElementReader { skins, *titlebarSkin, "TitlebarSkin", missingSkinNames }.image ("iconImage");
        if (titleIcon.isValid())
            titleIcon.desaturate();
    }

    // The manager's tree nodes; without them the framework's plus and minus boxes are drawn.
    treeOpenedImage = treeClosedImage = {};
    if (auto* trees = section (viewRoot, "TREEVIEWS"))
    {
        const ElementReader r { skins, *trees, "TREEVIEWS", missingSkinNames };
        treeOpenedImage = r.image ("openedImage");
        treeClosedImage = r.image ("closedImage");
    }

    if (menu != nullptr)
    {
        const ElementReader r { skins, *menu, "MenuSkin", missingSkinNames };
        setColour (juce::PopupMenu::backgroundColourId, r.colour ("menuBackgroundColor"));
        setColour (juce::PopupMenu::highlightedBackgroundColourId, r.colour ("itemHighlightedColor"));
        setColour (juce::PopupMenu::textColourId, r.colour ("fontColor"));
        setColour (juce::PopupMenu::headerTextColourId, r.colour ("fontHeaderColor"));
        setColour (juce::PopupMenu::highlightedTextColourId, r.colour ("fontHighlightedColor"));
    }

    // The program's fixed greys, whatever the skin says.
    setColour (juce::TooltipWindow::backgroundColourId, juce::Colour (0xffaaaaaa));
    setColour (juce::TextEditor::highlightColourId, juce::Colour (0xffaaaaaa));
    setColour (juce::TextEditor::focusedOutlineColourId, juce::Colour (0xffaaaaaa));
    setColour (juce::Slider::thumbColourId, juce::Colour (0xff8a8a8a));
    setColour (juce::ProgressBar::foregroundColourId, juce::Colour (0xff8a8a8a));
    setColour (juce::ProgressBar::backgroundColourId, juce::Colour (0xff555555));
    setColour (juce::DirectoryContentsDisplayComponent::highlightColourId, juce::Colour (0xffaaaaaa));
    setColour (juce::AlertWindow::backgroundColourId, juce::Colour (0xffababab));
    setColour (juce::TextButton::buttonColourId, juce::Colour (0xff8a8a8a));
    setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xff5b5b5b));
    setColour (juce::ComboBox::buttonColourId, juce::Colour (0xff8a8a8a));

    // The title styles: the main windows' named by the view settings' root, every other window's
    // and the tabs' by the DEFAULT view's title-bar link; a link naming no style takes the one
    // before it. Without any style the framework draws the title bars and tabs.
    mainTitleStyle = windowTitleStyle = tabStyle = {};
    auto* titlebars = section (viewRoot, "TITLEBARS");
    const auto mainName = viewRoot != nullptr ? viewRoot->getStringAttribute ("titlebar") : juce::String();
    const auto* mainElement = titlebarNamed (titlebars, mainName);
    if (titlebars != nullptr && mainElement == nullptr)
        missingSkinNames.add ("TITLEBARS/TITLEBAR name=" + mainName);

    if (mainElement != nullptr)
    {
        const ElementReader r { skins, *mainElement, "TITLEBARS/" + mainName, missingSkinNames };
        titleBaseColor = r.colour ("baseColor");
        readStyle (r, mainTitleStyle, true);
        iconOffsetX = r.integer ("iconOffsetX");
        iconOffsetY = r.integer ("iconOffsetY");
        messageFont = r.font ("messageFont", "messageFontSize");
        messageFontColorActive = r.colour ("messageFontColorActive");
        messageFontColorInactive = r.colour ("messageFontColorInactive");
        messageFontUseContrast = r.number ("messageFontUseContrast");
        messageTextOffsetX = r.integer ("messageTextOffsetX");
        messageTextOffsetY = r.integer ("messageTextOffsetY");
    }

    const auto* view = LayoutXml::firstChildNamed (viewRoot != nullptr ? viewRoot->getChildByName ("VIEWS") : nullptr,
                                                   "VIEW", "DEFAULT");
    const auto* link = view != nullptr ? view->getChildByName ("TITLEBAR") : nullptr;
    if (link == nullptr)
        missingSkinNames.add ("VIEWS/VIEW name=DEFAULT/TITLEBAR");

    // The style the link's attribute names, else the one chosen before it.
    auto linkedStyle = [&] (const char* attribute, const juce::XmlElement* before)
    {
        const auto name = link != nullptr ? link->getStringAttribute (attribute) : juce::String();
        if (const auto* found = titlebarNamed (titlebars, name))
            return found;
        missingSkinNames.add ("TITLEBARS/TITLEBAR name=" + name);
        return before;
    };
    auto readLinked = [&] (const juce::XmlElement* element, TitleStyle& style, bool withText)
    {
        if (element != nullptr)
            readStyle ({ skins, *element, "TITLEBARS/" + element->getStringAttribute ("name"), missingSkinNames }, style,
                       withText);
    };

    const auto* window = linkedStyle ("titlebar", mainElement);
    readLinked (window, windowTitleStyle, true);
    readLinked (linkedStyle ("tab", window), tabStyle, false);

    skinRead = true;
}
