// The table of per-type routines. Each block type's file declares `<prefix>_ops` in
// "engine/blocks/<prefix>.h"; the headers that exist are picked up here, so a new type plugs in
// without an edit of this file (cmake/extra/engine_registry.cmake rebuilds this file when a
// header appears). Types whose header is absent stay null: "not yet there".

#include "engine/core/block_params.h"
#include "engine/core/engine_tables.h"
#include "engine/core/engine_hooks.h"
#include "engine/core/engine_state.h"

#if __has_include("engine/blocks/compressor.h")
#include "engine/blocks/compressor.h"
#define ORVO_OPS_2 &compressor_ops
#else
#define ORVO_OPS_2 nullptr
#endif
#if __has_include("engine/blocks/graphic_eq.h")
#include "engine/blocks/graphic_eq.h"
#define ORVO_OPS_3 &graphic_eq_ops
#else
#define ORVO_OPS_3 nullptr
#endif
#if __has_include("engine/blocks/paraeq.h")
#include "engine/blocks/paraeq.h"
#define ORVO_OPS_4 &paraeq_ops
#else
#define ORVO_OPS_4 nullptr
#endif
#if __has_include("engine/blocks/amp.h")
#include "engine/blocks/amp.h"
#define ORVO_OPS_5 &amp_ops
#else
#define ORVO_OPS_5 nullptr
#endif
#if __has_include("engine/blocks/cabinet.h")
#include "engine/blocks/cabinet.h"
#define ORVO_OPS_6 &cabinet_ops
#else
#define ORVO_OPS_6 nullptr
#endif
#if __has_include("engine/blocks/reverb.h")
#include "engine/blocks/reverb.h"
#define ORVO_OPS_7 &reverb_ops
#else
#define ORVO_OPS_7 nullptr
#endif
#if __has_include("engine/blocks/delay.h")
#include "engine/blocks/delay.h"
#define ORVO_OPS_8 &delay_ops
#else
#define ORVO_OPS_8 nullptr
#endif
#if __has_include("engine/blocks/multidelay.h")
#include "engine/blocks/multidelay.h"
#define ORVO_OPS_9 &multidelay_ops
#else
#define ORVO_OPS_9 nullptr
#endif
#if __has_include("engine/blocks/chorus.h")
#include "engine/blocks/chorus.h"
#define ORVO_OPS_10 &chorus_ops
#else
#define ORVO_OPS_10 nullptr
#endif
#if __has_include("engine/blocks/flanger.h")
#include "engine/blocks/flanger.h"
#define ORVO_OPS_11 &flanger_ops
#else
#define ORVO_OPS_11 nullptr
#endif
#if __has_include("engine/blocks/rotary.h")
#include "engine/blocks/rotary.h"
#define ORVO_OPS_12 &rotary_ops
#else
#define ORVO_OPS_12 nullptr
#endif
#if __has_include("engine/blocks/phaser.h")
#include "engine/blocks/phaser.h"
#define ORVO_OPS_13 &phaser_ops
#else
#define ORVO_OPS_13 nullptr
#endif
#if __has_include("engine/blocks/wahwah.h")
#include "engine/blocks/wahwah.h"
#define ORVO_OPS_14 &wahwah_ops
#else
#define ORVO_OPS_14 nullptr
#endif
#if __has_include("engine/blocks/formant.h")
#include "engine/blocks/formant.h"
#define ORVO_OPS_15 &formant_ops
#else
#define ORVO_OPS_15 nullptr
#endif
#if __has_include("engine/blocks/pan_trem.h")
#include "engine/blocks/pan_trem.h"
#define ORVO_OPS_16 &pan_trem_ops
#else
#define ORVO_OPS_16 nullptr
#endif
#if __has_include("engine/blocks/pitch.h")
#include "engine/blocks/pitch.h"
#define ORVO_OPS_17 &pitch_ops
#else
#define ORVO_OPS_17 nullptr
#endif
#if __has_include("engine/blocks/filter.h")
#include "engine/blocks/filter.h"
#define ORVO_OPS_18 &filter_ops
#else
#define ORVO_OPS_18 nullptr
#endif
#if __has_include("engine/blocks/drive.h")
#include "engine/blocks/drive.h"
#define ORVO_OPS_19 &drive_ops
#else
#define ORVO_OPS_19 nullptr
#endif
#if __has_include("engine/blocks/enhancer.h")
#include "engine/blocks/enhancer.h"
#define ORVO_OPS_20 &enhancer_ops
#else
#define ORVO_OPS_20 nullptr
#endif
#if __has_include("engine/blocks/mixer.h")
#include "engine/blocks/mixer.h"
#define ORVO_OPS_22 &mixer_ops
#else
#define ORVO_OPS_22 nullptr
#endif
#if __has_include("engine/blocks/feedback_send.h")
#include "engine/blocks/feedback_send.h"
#define ORVO_OPS_23 &feedback_send_ops
#else
#define ORVO_OPS_23 nullptr
#endif
#if __has_include("engine/blocks/feedback_return.h")
#include "engine/blocks/feedback_return.h"
#define ORVO_OPS_24 &feedback_return_ops
#else
#define ORVO_OPS_24 nullptr
#endif
#if __has_include("engine/blocks/synth.h")
#include "engine/blocks/synth.h"
#define ORVO_OPS_25 &synth_ops
#else
#define ORVO_OPS_25 nullptr
#endif
#if __has_include("engine/blocks/vocoder.h")
#include "engine/blocks/vocoder.h"
#define ORVO_OPS_26 &vocoder_ops
#else
#define ORVO_OPS_26 nullptr
#endif
#if __has_include("engine/blocks/megatap.h")
#include "engine/blocks/megatap.h"
#define ORVO_OPS_27 &megatap_ops
#else
#define ORVO_OPS_27 nullptr
#endif
#if __has_include("engine/blocks/crossover.h")
#include "engine/blocks/crossover.h"
#define ORVO_OPS_28 &crossover_ops
#else
#define ORVO_OPS_28 nullptr
#endif
#if __has_include("engine/blocks/gate_exp.h")
#include "engine/blocks/gate_exp.h"
#define ORVO_OPS_29 &gate_exp_ops
#else
#define ORVO_OPS_29 nullptr
#endif
#if __has_include("engine/blocks/ring_mod.h")
#include "engine/blocks/ring_mod.h"
#define ORVO_OPS_30 &ring_mod_ops
#else
#define ORVO_OPS_30 nullptr
#endif
#if __has_include("engine/blocks/multicomp.h")
#include "engine/blocks/multicomp.h"
#define ORVO_OPS_31 &multicomp_ops
#else
#define ORVO_OPS_31 nullptr
#endif
#if __has_include("engine/blocks/quad_chorus.h")
#include "engine/blocks/quad_chorus.h"
#define ORVO_OPS_32 &quad_chorus_ops
#else
#define ORVO_OPS_32 nullptr
#endif
#if __has_include("engine/blocks/resonator.h")
#include "engine/blocks/resonator.h"
#define ORVO_OPS_33 &resonator_ops
#else
#define ORVO_OPS_33 nullptr
#endif
#if __has_include("engine/blocks/volume_pan.h")
#include "engine/blocks/volume_pan.h"
#define ORVO_OPS_34 &volume_pan_ops
#else
#define ORVO_OPS_34 nullptr
#endif
#if __has_include("engine/blocks/noisegate.h")
#include "engine/blocks/noisegate.h"
#define ORVO_OPS_35 &noisegate_ops
#else
#define ORVO_OPS_35 nullptr
#endif
#if __has_include("engine/core/controllers_block.h")
#include "engine/core/controllers_block.h"
#define ORVO_OPS_37 &control_ops
#else
#define ORVO_OPS_37 nullptr
#endif

namespace
{
    const block_type_ops* const type_ops[ENGINE_TYPE_COUNT] = {
        nullptr, nullptr,
        ORVO_OPS_2, ORVO_OPS_3, ORVO_OPS_4, ORVO_OPS_5, ORVO_OPS_6, ORVO_OPS_7, ORVO_OPS_8, ORVO_OPS_9, ORVO_OPS_10, ORVO_OPS_11, ORVO_OPS_12, ORVO_OPS_13, ORVO_OPS_14, ORVO_OPS_15, ORVO_OPS_16, ORVO_OPS_17, ORVO_OPS_18, ORVO_OPS_19, ORVO_OPS_20, &effects_loop_ops, ORVO_OPS_22, ORVO_OPS_23, ORVO_OPS_24, ORVO_OPS_25, ORVO_OPS_26, ORVO_OPS_27, ORVO_OPS_28, ORVO_OPS_29, ORVO_OPS_30, ORVO_OPS_31, ORVO_OPS_32, ORVO_OPS_33, ORVO_OPS_34, ORVO_OPS_35, &main_output_ops, ORVO_OPS_37
    };
}

namespace
{
    const block_type_ops* test_ops[ENGINE_TYPE_COUNT] = {};
}

void block_type_ops_set_for_tests (int type, const block_type_ops* ops)
{
    if (type >= 0 && type < ENGINE_TYPE_COUNT)
        test_ops[type] = ops;
}

const block_type_ops* block_type_ops_for (int type)
{
    if (type < 0 || type >= ENGINE_TYPE_COUNT)
        return nullptr;
    return test_ops[type] != nullptr ? test_ops[type] : type_ops[type];
}

bool block_type_available (int type)
{
    const block_type_ops* ops = block_type_ops_for (type);
    return ops != nullptr && ops->set_param != nullptr && ops->load_defaults != nullptr;
}
