#pragma once

#include <map>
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
    bool rawRange = false;      // minimum and maximum of a choice are its raw values, not 0..n-1
};

struct ModelType
{
    int type = 0;
    int parameterCount = 0;
    int bypassParameter = -1;
    std::vector<ModelParameter> parameters;              // empty when the type has no descriptors
    std::map<int, std::string> labels;                   // parameter -> the label its page shows
    std::vector<double> rawDefaults;                     // second generation: stored words after defaults
    std::vector<double> defaults;                        // first generation: the type's default of every
                                                         // parameter, in its setter's units (empty: none)
    std::map<int, std::string> bottomTexts;              // first generation: what a continuous parameter's
                                                         // setter writes at its lowest step
};

struct ModelTables
{
    bool available = false;
    std::vector<ModelInstance> instances;   // in block-table order
    std::vector<ModelType> types;           // every effect type, ascending
    std::vector<std::string> offOnTexts;
    int continuousValues = 0;               // numVals of a continuous parameter: its raw steps
};

ModelTables firstGenerationTables();
ModelTables secondGenerationTables();       // available only once the second-generation engine is built in

// The texts a first-generation type's setter writes for the stored values first..last of a
// parameter (empty when it writes none).
std::vector<std::string> firstGenerationSetterTexts (int type, int index, int first, int last);

/*  The tabs of a first-generation type's edit page, as the model's own page steps through them
    from the first tab to the last, with parameter `selector` set to the stored value `value`
    (selector < 0: the page as set up): per tab, the parameters it draws, in the order drawn.
    Empty when the type has no edit page.                                                     */
std::vector<std::vector<int>> firstGenerationTabs (int type, int selector, int value);

// The same for every stored value first .. first + count - 1 of the selector, on one set-up.
std::vector<std::vector<std::vector<int>>> firstGenerationTabsPerValue (int type, int selector, int first, int count);

// The common (mix) group's first parameter of a first-generation type; 0 when it has none.
int firstGenerationCommonIndex (int type);

// The tempo divisions' names as the first generation's setters write them.
std::vector<std::string> tempoDivisionNames();

// The amp models' names as the AMP type's value texts; empty until the amp block is built in.
std::vector<std::string> ampModelNames();

// The twelve note names the pitch block writes for its key and its scale's notes.
std::vector<std::string> noteNames();
