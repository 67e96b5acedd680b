#include "engine/blocks/noisegate.h"
#include "engine/blocks/block_kit.h"

using namespace block_kit;

char noisegate_texts[NOISEGATE_PARAM_COUNT][PARAM_TEXT_BYTES];
const float noisegate_defaults[NOISEGATE_PARAM_COUNT] = { -80, 2.5f, 0.1f, 0.01f };

namespace
{
float gate_coefficient (float time)
{
    const double product = (double) sample_rate * time;
    return product > 0.0 ? (float) std::pow (2.7182817, -1.0 / product) : 0.0f;
}
}

void noisegate_set_param (fx_block* block, int index, int mode, float value)
{
    auto* st = block_state<noisegate_block_state> (block);
    apply_default (mode, value, index, noisegate_defaults, NOISEGATE_PARAM_COUNT);
    switch (index)
    {
        case 0:
            param_step_linear (&block->params[0], &st->threshold_db, mode, value, -100.0f, 0.0f);
            if (st->threshold_db < -99.5f)
                std::memcpy (noisegate_texts[0], "OFF", 4);
            break;
        case 1: param_step_log (&block->params[1], &st->ratio, mode, value, 1.0f, 8.0f); break;
        case 2:
            param_step_log (&block->params[2], &st->release, mode, value, 0.01f, 1.0f);
            st->release_coefficient = gate_coefficient (st->release);
            break;
        case 3:
            param_step_log (&block->params[3], &st->attack, mode, value, 0.001f, 0.1f);
            st->attack_coefficient = gate_coefficient (st->attack);
            break;
        default: break;   // 1001 included: the gate has no bypass
    }
}

void noisegate_load_defaults (fx_block* block, int mode)
{
    for (int i = 0; i < NOISEGATE_PARAM_COUNT; ++i)
        noisegate_set_param (block, i, mode, noisegate_defaults[i]);
}

const block_type_ops noisegate_ops = {
    noisegate_set_param, noisegate_load_defaults, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
};
