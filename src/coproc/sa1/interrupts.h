#pragma once

#include "base/types.h"

// The interrupts between the two processors. Each function takes a set of Request bits. A request that is raised while
// it is not enabled waits in its flag register, and is delivered when it is. The SA-1 takes no NMI: it can only
// find that request in its flag register.
namespace vorlen::sa1 {

void RaiseForMainCpu(u8 requests);
void EnableForMainCpu(u8 requests);
void ClearForMainCpu(u8 requests);

void RaiseForSa1(u8 requests);
void EnableForSa1(u8 requests);
void ClearForSa1(u8 requests);

} // namespace vorlen::sa1
