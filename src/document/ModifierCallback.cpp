#include "document/ModifierCallback.h"

ORVO_IMPLEMENT_SINGLETON (ModifierCallback)

ModifierCallback::~ModifierCallback()
{
    clearSingletonInstance();
}

void ModifierCallback::setModifier (const modifier_row* rows)
{
    firstGeneration = rows;
    sendChangeMessage();
}

void ModifierCallback::setModifier (const modifier2_record* records)
{
    secondGeneration = records;
    sendChangeMessage();
}
