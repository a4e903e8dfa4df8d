#pragma once

#include "debugger/operand_address.h"
#include "debugger/text_line.h"

#include <string>

// An instruction as one line of text: its address, bytes and operand, where that leads, and the registers. Memory is
// only peeked at. A line has no line end.
namespace vorlen {

/// The instruction at PB:PC of `registers`, in the layout that TraceOptions choose. Returns its length.
u32 DisassembleCpuInstruction(const CpuRegisters& registers, TextLine& line);

/// The same for the SA-1, which has one fixed layout.
u32 DisassembleSa1Instruction(const CpuRegisters& registers, PeekFunction peek, TextLine& line);

/// The console's line, with its end, for the instruction at which the main CPU stands.
std::string DescribeNextInstruction();

/// The "Disassemble" listing. M and X start as `status` has them, and follow the SEP and REP instructions on the way.
/// It ends where the console could hold no more of it.
std::string ListInstructions(u32 start, u32 end, u16 status);

} // namespace vorlen
