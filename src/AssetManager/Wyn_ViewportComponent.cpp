#include "AssetManager/Wyn_ViewportComponent.h"
#include "AssetManager/AssetManager.h"

void Wyn_ViewportComponent::openLocation (const juce::String& path, juce::XmlElement* nodeToShow)
{
    locationPath = path;
    node = nodeToShow;

    auto* assets = AssetManager::getInstance();
    if (assets == nullptr)
        return;

    if (node != nullptr && node->getStringAttribute ("type") == "xmlNode" && node->getStringAttribute ("function").contains ("_ROOT"))
        database = assets->openNodeDB (node);
    else
        database = assets->openDB (path);
}
