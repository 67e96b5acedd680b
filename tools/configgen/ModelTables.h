#pragma once

#include <string>
#include <vector>

/*  The firmware model's tables as the generator reads them: the effect instances, each type's
    parameter count and bypass parameter, and the value texts the model defines. Every figure
    here is taken from the engine's own tables, never restated.                               */
struct ModelInstance
{
    std::string name;
    int id = 0;
    int type = 0;
    int blockIndex = 0;     // position in the model's block table
};

// One parameter as the model's descriptor describes it (described false: the model says nothing).
struct ModelParameter
{
    bool described = false;
    int kind = 0;               // param_kind
    int decimals = 0;
    std::string unit;
    double minimum = 0, maximum = 0, defaultValue = 0;   // in display units
    std::vector<std::string> texts;                      // the setter's value texts of a choice
};

struct ModelType
{
    int type = 0;
    int parameterCount = 0;
    int bypassParameter = -1;
    std::vector<ModelParameter> parameters;              // empty when the type has no descriptors
};

struct ModelTables
{
    bool available = false;
    std::vector<ModelInstance> instances;   // in block-table order
    std::vector<ModelType> types;           // every effect type, ascending
    std::vector<std::string> offOnTexts;
};

ModelTables firstGenerationTables();
ModelTables secondGenerationTables();       // available only once the second-generation engine is built in

// The amp models' names as the AMP type's value texts; empty until the amp block is built in.
std::vector<std::string> ampModelNames();
