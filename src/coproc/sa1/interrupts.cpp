/*
 * Records requests between the two processors in the shadows of SFR and CFR, and passes the
 * enabled ones on. Raising checks a request against the enable register and enabling checks it
 * against the flag register, so either may come first. Clearing removes both the recorded request
 * and the delivered IRQ.
 */
#include "coproc/sa1/interrupts.h"

#include "base/diagnostics.h"
#include "coproc/sa1/registers.h"
#include "coproc/sa1/sa1_state.h"
#include "core/machine/cpu_timing.h"
#include "core/machine/interrupts.h"

namespace vorlen::sa1 {
namespace {

constexpr u8 MainCpuIrqs = RequestIrq | RequestDma;
constexpr u8 Sa1Irqs = RequestIrq | RequestTimer | RequestDma;

static_assert(MainCpuIrqs == (IrqSa1 | IrqSa1Conversion), "the requests serve as the main CPU's IRQ sources");

void DeliverToMainCpu(u8 requests) {
    if (requests & MainCpuIrqs)
        RaiseIrqSource(requests & MainCpuIrqs);
}

void DeliverToSa1(u8 requests) {
    if (requests & Sa1Irqs) {
        sa1CoreState.Sa1IrqSources |= requests & Sa1Irqs;
        sa1CoreState.Flags |= Sa1FlagIrqPending;
    }
}

} // namespace

void RaiseForMainCpu(u8 requests) {
    Shadow(SFR) |= requests;
    DeliverToMainCpu(requests & Shadow(SIE));
}

// The register code passes only the enable bits that a write newly sets, so a request that was
// already enabled is not delivered twice.
void EnableForMainCpu(u8 requests) { DeliverToMainCpu(requests & Shadow(SFR)); }

void ClearForMainCpu(u8 requests) {
    if (const u8 irqs = requests & MainCpuIrqs) {
        Shadow(SFR) &= ~irqs;
        ClearIrqSource(irqs);
    }
}

void RaiseForSa1(u8 requests) {
    Shadow(CFR) |= requests;
    DeliverToSa1(requests & Shadow(CIE));
    if (requests & RequestNmi)
        PrintDiagnostic("###SA1 NMI");
}

void EnableForSa1(u8 requests) {
    DeliverToSa1(requests & Shadow(CFR));
    if (requests & Shadow(CFR) & RequestNmi)
        PrintDiagnostic("###SA1 NMI");
}

void ClearForSa1(u8 requests) {
    Shadow(CFR) &= ~(requests & (Sa1Irqs | RequestNmi));
    sa1CoreState.Sa1IrqSources &= ~(requests & Sa1Irqs);
    // Other sources keep the flag up: with DMA and IRQ both delivered, clearing DMA leaves the IRQ
    // pending.
    if (sa1CoreState.Sa1IrqSources == 0)
        sa1CoreState.Flags &= ~Sa1FlagIrqPending;
}

} // namespace vorlen::sa1
