#pragma once

#include "cart/saves/freeze_field.h"
#include "core/cpu/cpu_registers.h"
#include "core/dma/dma_channel.h"
#include "sound/dsp/synth_state.h"

// The fields of each record in the order that freeze files keep them. These lists are a file format.
namespace vorlen::freeze {

FreezeFieldTable TimingFields();
FreezeFieldTable RegisterFields(CpuRegisters& registers);
FreezeFieldTable PictureUnitFields();
FreezeFieldTable DmaChannelFields(DmaChannel& channel);
FreezeFieldTable DmaFields();

FreezeFieldTable SoundUnitFields();
FreezeFieldTable SoundRegisterFields();
FreezeFieldTable MixFields();
FreezeFieldTable VoiceFields(SoundVoice& voice);
/// MixFields, and then every voice's.
FreezeFieldTable SynthFields();
FreezeFieldTable Sa1Fields();
FreezeFieldTable Spc7110Fields();
FreezeFieldTable Spc7110RtcFields();

} // namespace vorlen::freeze
