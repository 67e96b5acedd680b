#pragma once

#include "widgets/iKestrixWidget.h"

class KestrixFilter;

/*  A dialog that serves one processor document. Widgets placed inside it find that document
    through it (as a DocumentSource) when they open a modifier dialog of their own.             */
class KestrixDialog : public virtual juce::Component,
                      public iKestrixWidget::DocumentSource
{
public:
    ~KestrixDialog() override = default;

    virtual KestrixFilter* getProcessor() = 0;

    KestrixFilter* getModifierDocument() override   { return getProcessor(); }
};
