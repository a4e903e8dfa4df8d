/*
 * Sends each port access to one chip's read or write function, chosen anew every time, so a change
 * of SetaKind takes effect at the next access. Every kind but St011 leads to the ST-010.
 */
#include "coproc/seta/seta_port.h"

#include "base/emulator_settings.h"
#include "coproc/st010/st010.h"
#include "coproc/st011/st011.h"

namespace vorlen {
namespace {

struct SetaPortHandlers {
    void (*Write)(u32 address, u8 value);
    u8 (*Read)(u32 address);
};

SetaPortHandlers ActiveChip() {
    if (emulatorSettings.SetaKind == SetaChip::St011)
        return {WriteSt011Port, ReadSt011Port};
    return {WriteSt010Port, ReadSt010Port};
}

} // namespace

u8 ReadSetaPort(u32 address) { return ActiveChip().Read(address); }
void WriteSetaPort(u32 address, u8 value) { ActiveChip().Write(address, value); }

} // namespace vorlen
