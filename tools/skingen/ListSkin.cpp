#include "ListSkin.h"
#include "SkinArt.h"
#include "SkinDocuments.h"

namespace listskin
{
namespace
{
    struct Field { const char* id; const char* text; int width; };
    const Field fields[] =
    {
        { "DB_ICON", "", 24 }, { "ASSET_LOCATION", "#", 44 }, { "ASSET_NAME", "Name", 180 },
        { "DB_FILE_NAME", "File", 180 }, { "ASSET_EFFECTS_USED", "Effects", 200 }, { "ASSET_AMPS_USED", "Amps", 160 },
        { "ASSET_CABS_USED", "Cabs", 160 }, { "DB_FILE_SIZE", "Size", 70 }, { "DB_DATE_MODIFIED", "Modified", 130 },
        { "DB_DATE_CREATED", "Created", 130 }, { "ASSET_TYPE", "Type", 70 }, { "DB_FILE_TYPE", "Kind", 80 },
        { "ASSET_PRODUCT", "Model", 70 }, { "ASSET_VERSION", "Version", 60 }, { "ASSET_EFFECT_TYPE", "Effect", 90 },
        { "ASSET_GLOBAL_AMPS", "Global Amp", 80 }, { "DB_ID", "Index", 50 }, { "DB_UID", "Uid", 60 },
        { "USER_KEEPER", "Keeper", 50 }, { "DB_RATING", "Rating", 84 }, { "DB_DOWNLOADS", "Downloads", 70 },
        { "USER_ASSET_NAME", "Shared Name", 140 }, { "USER_HANDLE", "User", 100 }, { "USER_DESCRIPTION", "Description", 200 },
        { "DB_DATE_UPLOADED", "Uploaded", 130 }, { "DB_USER_UPLOADS", "Uploads", 60 }, { "USER_SETUP", "Setup", 120 },
        { "USER_GUITAR", "Guitar", 100 }, { "USER_CABS_USED", "User Cabs", 100 }, { "USER_GAIN", "Gain", 50 },
        { "USER_MIX", "Mix", 50 }, { "USER_GENRE", "Genre", 90 }, { "USER_ARTIST", "Artist", 110 },
        { "USER_SONG", "Song", 110 }, { "USER_GUITARIST", "Guitarist", 110 }, { "DB_URL", "Link", 140 },
        { "USER_CLIP_URL", "Clip", 140 }, { "USER_URL", "User Link", 140 }, { "DB_VOLUME_FREE", "Free", 80 },
        { "DB_VOLUME_SIZE", "Capacity", 80 },
    };

    // A viewport, the fields it shows at once, and the ones the detail view adds; every other
    // field is listed hidden, so the user can show any of them.
    struct Viewport
    {
        const char* name;
        const char* fileFilter;
        const char* defaultSort;
        bool forward;
        juce::StringArray shown, detail;
    };

    const juce::StringArray presetDetail { "ASSET_CABS_USED", "DB_FILE_SIZE", "DB_DATE_MODIFIED", "ASSET_VERSION" };

    std::vector<Viewport> viewports()
    {
        return {
            { "DEFAULT", "ANY", "ASSET_NAME", true,
              { "DB_ICON", "ASSET_NAME", "DB_FILE_NAME", "DB_FILE_SIZE", "DB_DATE_MODIFIED" }, { "ASSET_TYPE", "DB_FILE_TYPE" } },
            { "FOLDERS", "FOLDER,BANK,PRESET,EFFECT,CAB,DRIVE,REMOVABLE,CDROM", "ASSET_NAME", true,
              { "DB_ICON", "ASSET_NAME", "DB_FILE_NAME", "DB_FILE_SIZE", "DB_DATE_MODIFIED" }, { "ASSET_TYPE", "DB_VOLUME_FREE", "DB_VOLUME_SIZE" } },
            { "PRESETS", "PRESET,FOLDER", "ASSET_NAME", true,
              { "DB_ICON", "ASSET_NAME", "ASSET_EFFECTS_USED", "ASSET_AMPS_USED", "DB_FILE_NAME" }, presetDetail },
            { "BANK_FILES", "BANK,FOLDER", "ASSET_NAME", true,
              { "DB_ICON", "ASSET_NAME", "DB_FILE_NAME", "DB_FILE_SIZE", "DB_DATE_MODIFIED" }, { "ASSET_PRODUCT" } },
            { "BANK_EDIT", "PRESET", "ASSET_LOCATION", true,
              { "DB_ICON", "ASSET_LOCATION", "ASSET_NAME", "ASSET_EFFECTS_USED", "ASSET_AMPS_USED" }, presetDetail },
            { "DEVICE_BANK", "PRESET", "ASSET_LOCATION", true,
              { "DB_ICON", "ASSET_LOCATION", "ASSET_NAME", "ASSET_EFFECTS_USED", "ASSET_AMPS_USED" }, { "ASSET_CABS_USED", "ASSET_VERSION" } },
            { "DEVICE_CABS", "CAB", "ASSET_LOCATION", true,
              { "DB_ICON", "ASSET_LOCATION", "ASSET_NAME" }, { "DB_FILE_NAME", "ASSET_VERSION" } },
            { "CABS", "CAB,FOLDER", "ASSET_NAME", true,
              { "DB_ICON", "ASSET_NAME", "DB_FILE_NAME", "DB_FILE_SIZE" }, { "DB_DATE_MODIFIED", "ASSET_PRODUCT" } },
            { "EFFECTS", "EFFECT,FOLDER", "ASSET_NAME", true,
              { "DB_ICON", "ASSET_NAME", "ASSET_EFFECT_TYPE", "DB_FILE_NAME" }, { "DB_FILE_SIZE", "DB_DATE_MODIFIED" } },
            { "SHARED", "PRESET,CAB,EFFECT,FOLDER", "DB_RATING", false,
              { "DB_ICON", "USER_KEEPER", "ASSET_NAME", "DB_RATING", "DB_DOWNLOADS", "USER_HANDLE", "USER_CLIP_URL" },
              { "USER_DESCRIPTION", "DB_DATE_UPLOADED", "USER_GENRE", "USER_ARTIST", "USER_SONG" } },
        };
    }

    // The viewport (and the one used while the location's database is a bank) of a location.
    std::pair<const char*, const char*> viewportsFor (const juce::String& function)
    {
        if (function.startsWith ("KESTRIX_BANK"))           return { "DEVICE_BANK", "DEVICE_BANK" };
        if (function == "KESTRIX_CABS")                      return { "DEVICE_CABS", "DEVICE_CABS" };
        if (function == "ORVOEDIT_BANKS")                    return { "BANK_FILES", "BANK_EDIT" };
        if (function.startsWith ("ORVOCHANGE_") || function.startsWith ("KEEPERS_"))
            return { "SHARED", "BANK_EDIT" };
        if (function.endsWith ("_PRESETS"))                  return { "PRESETS", "BANK_EDIT" };
        if (function.endsWith ("_CABS"))                     return { "CABS", "BANK_EDIT" };
        if (function.endsWith ("_EFFECTS"))                  return { "EFFECTS", "BANK_EDIT" };
        return { "FOLDERS", "BANK_EDIT" };
    }

    void nameViewports (juce::XmlElement& element)
    {
        for (auto* child : element.getChildIterator())
        {
            if (child->hasTagName ("NODE") && child->hasAttribute ("function"))
            {
                const auto [viewport, bankViewport] = viewportsFor (child->getStringAttribute ("function"));
                child->setAttribute ("viewport", viewport);
                child->setAttribute ("bankEditViewport", bankViewport);
            }
            nameViewports (*child);
        }
    }

    juce::Image blank (int w, int h)   { return juce::Image (juce::Image::ARGB, w, h, true); }

    juce::Image drawStar (bool full)
    {
        auto image = blank (16, 16);
        juce::Graphics g (image);
        juce::Path star;
        star.addStar ({ 8.0f, 8.5f }, 5, 3.2f, 7.2f);
        g.setColour (skinart::palette().accent);
        if (full)
            g.fillPath (star);
        else
            g.strokePath (star, juce::PathStrokeType (1.0f));
        return image;
    }

    juce::Image drawPlay()
    {
        auto image = blank (16, 16);
        juce::Graphics g (image);
        juce::Path triangle;
        triangle.addTriangle (4.0f, 3.0f, 4.0f, 13.0f, 13.0f, 8.0f);
        g.setColour (skinart::palette().accent);
        g.fillPath (triangle);
        return image;
    }

    juce::Image drawCancel()
    {
        auto image = blank (20, 20);
        juce::Graphics g (image);
        g.setColour (skinart::palette().warning);
        g.fillEllipse (1.0f, 1.0f, 18.0f, 18.0f);
        g.setColour (skinart::palette().text);
        g.drawLine (6.0f, 6.0f, 14.0f, 14.0f, 2.0f);
        g.drawLine (14.0f, 6.0f, 6.0f, 14.0f, 2.0f);
        return image;
    }

    juce::Image drawColourPicker()
    {
        auto image = blank (20, 20);
        juce::Graphics g (image);
        const juce::Colour quarters[] = { juce::Colour (0xffd9534f), juce::Colour (0xffe8a33d),
                                          juce::Colour (0xff5cb85c), juce::Colour (0xff4a90d9) };
        for (int i = 0; i < 4; ++i)
        {
            g.setColour (quarters[i]);
            g.fillRect (2 + (i % 2) * 8, 2 + (i / 2) * 8, 8, 8);
        }
        g.setColour (skinart::palette().text);
        g.drawRect (1, 1, 18, 18, 1);
        return image;
    }
}

juce::StringArray tableFields()
{
    juce::StringArray ids;
    for (auto& f : fields)
        ids.add (f.id);
    return ids;
}

void addSections (juce::XmlElement& root)
{
    const auto& p = skinart::palette();
    auto argb = [] (juce::Colour c) { return c.toDisplayString (true); };

    auto* look = root.createNewChildElement ("VIEWPORTS");
    look->setAttribute ("headerHeight", 22);
    for (auto* font : { "font", "fontUnknown", "fontEdited", "fontUnsaved", "fontURL" })
        look->setAttribute (font, skindocs::names().fontRegular);
    look->setAttribute ("fontLoaded", skindocs::names().fontBold);
    look->setAttribute ("fontSize", 13);
    look->setAttribute ("fontColor", argb (p.text));
    look->setAttribute ("fontColorLoaded", argb (p.background));
    look->setAttribute ("fontColorUnknown", argb (p.textDim));
    look->setAttribute ("fontColorURL", "FF6FA8E8");
    look->setAttribute ("fontColorUnsaved", argb (p.accent));
    look->setAttribute ("fontColorSelected", "FFFFFFFF");
    look->setAttribute ("fontColorSelectedLoaded", "FF000000");
    look->setAttribute ("fontColorEdited", argb (p.background));
    look->setAttribute ("fontColorTarget", "FFFFFFFF");
    look->setAttribute ("cellColor", argb (p.panel));
    look->setAttribute ("cellColorEdited", argb (p.accent));
    look->setAttribute ("cellColorLoaded", "FF7FC98A");
    look->setAttribute ("cellColorUnknown", argb (p.background));
    look->setAttribute ("cellColorUnsaved", "FF3B3324");
    look->setAttribute ("cellColorSelected", "FF35598A");
    look->setAttribute ("cellColorTarget", "FF2F7D9C");
    for (auto* side : { "Left", "Right", "Top", "Bottom" })
        look->setAttribute (juce::String ("cellBorder") + side + "Color", argb (p.panelLight));
    look->setAttribute ("cellBorderLeftThickness", 0);
    look->setAttribute ("cellBorderRightThickness", 1);
    look->setAttribute ("cellBorderTopThickness", 0);
    look->setAttribute ("cellBorderBottomThickness", 1);
    look->setAttribute ("cellHeight", 19);
    look->setAttribute ("cellAlign", 33);
    look->setAttribute ("cellPaddingX", 3);
    look->setAttribute ("cellPaddingY", 0);

    for (auto& v : viewports())
    {
        auto* viewport = look->createNewChildElement ("VIEWPORT");
        viewport->setAttribute ("name", v.name);
        viewport->setAttribute ("fileFilter", v.fileFilter);
        viewport->setAttribute ("defaultSort", v.defaultSort);
        viewport->setAttribute ("sortForward", v.forward ? "true" : "false");
        viewport->setAttribute ("viewportContextMenu", "VIEWPORT_MENU");
        viewport->setAttribute ("assetContextMenu", "ASSET_MENU");

        // The shown fields first, in their order, then the detail view's, then the rest hidden.
        juce::StringArray order (v.shown);
        order.addArray (v.detail);
        for (auto& f : fields)
            order.addIfNotAlreadyThere (f.id);
        for (auto& id : order)
        {
            const auto* field = std::find_if (std::begin (fields), std::end (fields), [&id] (const Field& f) { return id == f.id; });
            auto* column = viewport->createNewChildElement ("COLUMN");
            column->setAttribute ("id", id);
            column->setAttribute ("text", field->text);
            column->setAttribute ("defaultWidth", id == "ASSET_NAME" && juce::String (v.name) != "DEFAULT" ? juce::String ("AUTO")
                                                                                                          : juce::String (field->width));
            const bool shown = v.shown.contains (id), detail = v.detail.contains (id);
            column->setAttribute ("visible", shown ? "true" : detail ? "CONDITION" : "false");
            column->setAttribute ("visibleCondition", detail ? "DETAILVIEW" : "");
        }
    }

    // The detail view: the extra columns show in the table, not in the list's narrow groups.
    auto* conditions = root.createNewChildElement ("CONDITIONS");
    auto* detail = conditions->createNewChildElement ("CONDITION");
    detail->setAttribute ("name", "DETAILVIEW");
    auto* term = detail->createNewChildElement ("TERM");
    term->setAttribute ("operation", "VIEW_MODE_FILTER");
    term->setAttribute ("operator", "EQ");
    term->setAttribute ("operand", "TABLEVIEW");

    auto* swatches = root.createNewChildElement ("SWATCHES");
    swatches->setAttribute ("swatchesPerRow", 4);
    swatches->setAttribute ("swatchHeight", 22);
    for (auto colour : { "FF3A3F47", "FF2E4A62", "FF3D5A3A", "FF5A3A3A", "FF5A4E2E", "FF4A3A5A", "FF2E5A58", "FF505050" })
        swatches->createNewChildElement ("SWATCH")->setAttribute ("color", colour);

    if (auto* trees = root.getChildByName ("TREEVIEWS"))
        nameViewports (*trees);
}

std::vector<widgetart::NamedImage> drawPictures()
{
    return { { "rate.png", drawStar (true) }, { "rate-empty.png", drawStar (false) }, { "clip-play.png", drawPlay() },
             { "footer_cancel.png", drawCancel() }, { "color-picker.png", drawColourPicker() } };
}
}
