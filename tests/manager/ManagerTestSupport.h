#pragma once

#include "library/AssetTestSupport.h"
#include "library/OMXMLParserHelper.h"
#include "manager/SourceTreeView.h"
#include "config/ModalRunner.h"

namespace assettest
{
    // View settings of the tests' own: a DEFAULT view on the Presets folder, a tree of the
    // program's folders, the utilities, the computer (its workspace and drives) and a node with
    // neither filter nor nodes, a few icons and the overlay.
    inline const char* managerFixture()
    {
        return R"(<OMSKIN>
      <VIEWS><VIEW name="DEFAULT" baseColor="FF404040" defaultTreeNode="ORVOEDIT_PRESETS" defaultViewPath="ORVOEDIT_PRESETS"
                   defaultViewport="DEFAULT" defaultViewportMode="LISTVIEW">
        <TREEPANEL treeview="T" collapsed="false" defaultWidth="180"/><INFOPANEL collapsed="true" defaultWidth="100"/>
        <TOOLBARS toolbar="DEFAULT"/>
      </VIEW></VIEWS>
      <VIEWPORTS><VIEWPORT name="DEFAULT" fileFilter="*.syx"/></VIEWPORTS>
      <TREEVIEWS rowHeight="20" indentChildren="16" fontSize="12" lineColorOffset="0.5" textOffsetX="20">
        <TREEVIEW name="T">
          <NODE name="Orvo-Edit" type="xmlNode" function="ORVOEDIT_ROOT" openByDefault="true">
            <NODE name="Banks" type="xmlNode" function="ORVOEDIT_BANKS" fileFilter="BANK,FOLDER" viewport="DEFAULT"/>
            <NODE name="Presets" type="xmlNode" function="ORVOEDIT_PRESETS" fileFilter="PRESET,FOLDER" viewport="DEFAULT"/>
          </NODE>
          <NODE name="Utilities" type="xmlNode" function="UTILITIES_ROOT">
            <NODE name="Favorites" type="xmlNode" function="UTILITIES_FAVORITES" fileFilter="FOLDER" viewport="DEFAULT"/>
          </NODE>
          <NODE name="COMPUTER" type="xmlNode" function="COMPUTER_ROOT">
            <NODE name="Workspace" type="xmlNode" function="COMPUTER_WORKSPACE" fileFilter="FOLDER" viewport="DEFAULT"/>
            <NODE name="Drives" type="xmlNode" function="COMPUTER_ROOT_DRIVES" fileFilter="FOLDER" viewport="DEFAULT"
                  nodeContextMenu="N" assetContextMenu="A"/>
          </NODE>
          <NODE name="Plain" type="xmlNode" function="ORVOEDIT_CABS"/>
        </TREEVIEW>
      </TREEVIEWS>
      <FILETYPES><TYPE name="FAVORITE" icon="t-fav.png"/><TYPE name="FOLDER" icon="t-folder.png"/>
                 <TYPE name="DRIVE" icon="t-drive.png"/><TYPE name="CAB" icon="t-cab.png" iconEdited="t-cab-e.png"/></FILETYPES>
      <ICONOVERLAYS><NOOP image="t-noop.png"/></ICONOVERLAYS>
    </OMSKIN>)";
    }

    // A workspace, the fixture as the skin's view settings, drives of the test's own and every
    // question answered with 0; all restored afterwards.
    struct ManagerRig
    {
        ManagerRig()
        {
            OMXMLParserHelper::getInstance()->setSkinRoot (document.get());
            OMXMLParserHelper::setVolumeSource ([this] { return volumes; });
            ModalRunner::setAnswerer ([] (const ModalRunner::Question&) { return 0; });
        }
        ~ManagerRig()
        {
            ModalRunner::setAnswerer ({});
            ModalRunner::setMenuAnswerer ({});
            OMXMLParserHelper::setVolumeSource ({});
            OMXMLParserHelper::getInstance()->setSkinRoot (nullptr);
        }

        juce::XmlElement* treeview() const   { return document->getChildByName ("TREEVIEWS")->getChildByName ("TREEVIEW"); }
        juce::String presets() const         { return ws.location (ORVOEDIT_PRESETS); }
        juce::String banks() const           { return ws.location (ORVOEDIT_BANKS); }

        // The child row of that node name or file name.
        static SourceTreeViewItem* child (SourceTreeViewItem* item, const juce::String& name)
        {
            for (int i = 0; item != nullptr && i < item->getNumSubItems(); ++i)
                if (auto* c = item->getSubItem (i); c->getUniqueName() == name || (c->getFile() != nullptr && c->getFile()->getFileName() == name))
                    return c;
            return nullptr;
        }

        static juce::StringArray names (SourceTreeViewItem* item)
        {
            juce::StringArray result;
            for (int i = 0; item != nullptr && i < item->getNumSubItems(); ++i)
            {
                auto* c = item->getSubItem (i);
                auto* node = c->getNodeElement();
                result.add (node != nullptr ? node->getStringAttribute ("name") : c->getUniqueName());
            }
            return result;
        }

        juce::ScopedJuceInitialiser_GUI gui;
        Workspace ws;
        std::unique_ptr<juce::XmlElement> document { juce::parseXML (managerFixture()) };
        std::vector<platform::VolumeInfo> volumes;
    };
}
