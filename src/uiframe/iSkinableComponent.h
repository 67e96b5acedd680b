#pragma once

/*  Anything that takes its look from the current skin. Each object registers itself with the
    skin-change registry for its whole life; when another skin is loaded the registry calls
    applySkin on every registered object so it re-reads its own part of the skin.            */
class iSkinableComponent
{
public:
    iSkinableComponent();
    iSkinableComponent (const iSkinableComponent&);
    iSkinableComponent& operator= (const iSkinableComponent&) = default;
    virtual ~iSkinableComponent();

    virtual void applySkin() = 0;
};
