/*  A favourite view as the asset manager opens it: the file is read as view settings, its
    "DEFAULT" view applied to a manager view and the path it names opened, or the view's default
    opened instead.
      byte 0  even: open the favourite's own path; odd: the view's default
      rest    the favourite file's content
    The library lives in the target's own folder and no drive is listed; a path the favourite
    names elsewhere is only listed.                                                           */
#include "FuzzJuceSupport.h"
#include "library/AssetLibraryEnvironment.h"
#include "library/AssetManager.h"
#include "manager/AssetManagerComponent.h"
#include "library/OMXMLParserHelper.h"
#include "config/ModalRunner.h"
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
using FuzzSupport::Bytes;

juce::File work;
std::unique_ptr<juce::XmlElement> skin;

// The manager's own view settings: a default view on the presets and a tree with the favourites.
const char* const skinText = R"(<OMSKIN>
  <VIEWS><VIEW name="DEFAULT" baseColor="FF404040" defaultTreeNode="ORVOEDIT_PRESETS" defaultViewPath="ORVOEDIT_PRESETS"
               defaultViewport="DEFAULT" defaultViewportMode="LISTVIEW">
    <TREEPANEL treeview="T" collapsed="false" defaultWidth="180"/><INFOPANEL collapsed="true" defaultWidth="100"/>
  </VIEW></VIEWS>
  <VIEWPORTS><VIEWPORT name="DEFAULT" fileFilter="*.syx"/></VIEWPORTS>
  <TREEVIEWS rowHeight="20"><TREEVIEW name="T">
    <NODE name="Orvo-Edit" type="xmlNode" function="ORVOEDIT_ROOT" openByDefault="true">
      <NODE name="Presets" type="xmlNode" function="ORVOEDIT_PRESETS" fileFilter="PRESET,FOLDER" viewport="DEFAULT"/>
    </NODE>
    <NODE name="Utilities" type="xmlNode" function="UTILITIES_ROOT">
      <NODE name="Favorites" type="xmlNode" function="UTILITIES_FAVORITES" fileFilter="FOLDER" viewport="DEFAULT"/>
    </NODE>
  </TREEVIEW></TREEVIEWS>
  <FILETYPES><TYPE name="FAVORITE" icon="t-fav.png"/><TYPE name="FOLDER" icon="t-folder.png"/></FILETYPES>
</OMSKIN>)";

juce::File favourites()   { return juce::File (OMXMLParserHelper::getInstance()->getLocationSubPath (UTILITIES_FAVORITES)); }

std::vector<Bytes> seeds()
{
    // A favourite as the manager saves one: the skin's view under the user's own name, on the
    // presets (named by their location, so that the seeds hold in any workspace).
    auto favourite = juce::parseXML (skinText);
    favourite->setAttribute ("author", "USER_CUSTOM");
    favourite->setAttribute ("name", "ORVOEDIT_PRESETS");
    const auto text = favourite->toString();

    std::vector<Bytes> out;
    for (const uint8_t mode : { 0, 1 })
    {
        Bytes seed { mode };
        seed.insert (seed.end(), text.toRawUTF8(), text.toRawUTF8() + text.getNumBytesAsUTF8());
        out.push_back (seed);
    }
    return out;
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    work = FuzzJuceSupport::startTarget ("views", [] (const juce::File&) { return seeds(); });

    const auto workspace = work.getChildFile ("Workspace");
    AssetLibraryEnvironment::setWorkspaceFolderProvider ([workspace] { return workspace; });
    ModalRunner::setAnswerer ([] (const ModalRunner::Question&) { return 0; });
    ModalRunner::setMenuAnswerer ([] (const juce::PopupMenu&, const juce::PopupMenu::Options&) { return 0; });
    OMXMLParserHelper::setVolumeSource ([] { return std::vector<platform::VolumeInfo>(); });
    skin = juce::parseXML (skinText);
    OMXMLParserHelper::getInstance()->setSkinRoot (skin.get());
    OMXMLParserHelper::getInstance()->createLibraryFolders();
    AssetManager::getInstance()->openLibraryDBs (true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;

    const auto favourite = favourites().getChildFile ("Fuzz.sorvy");
    favourite.replaceWithData (data + 1, size - 1);

    {
        AssetManagerComponent view ("View : 0");
        view.applyViewConfig (skin.get(), true);
        view.openNode (favourite, (data[0] & 1) != 0);
    }
    return 0;
}
