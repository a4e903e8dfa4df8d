#include "debugger/next_instruction.h"

namespace vorlen {
namespace {

constexpr OpcodeShape ShapeOf(const OpcodeProperties& opcode, u16 status) {
    OpcodeShape shape{.Mode = opcode.Mode,
                      .Access = opcode.Access,
                      .Length = static_cast<u8>(opcode.Length(status)),
                      .DataSize = static_cast<u8>(opcode.IsWide(status) ? 2 : 1),
                      .PointerSize = static_cast<u8>(PointerSize(opcode.Mode))};

    // The pointer of an indirect jump is all the data that it has.
    if (opcode.Width == WidthClass::Fixed && shape.PointerSize != 0) {
        shape.DataSize = shape.PointerSize;
        shape.PointerSize = 0;
    }
    return shape;
}

} // namespace

constinit const std::array<std::array<OpcodeShape, 256>, 4> OpcodeShapes = [] {
    std::array<std::array<OpcodeShape, 256>, 4> shapes{};
    for (u16 widths = 0; widths < 4; ++widths)
        for (size_t opcode = 0; opcode < 256; ++opcode)
            shapes[widths][opcode] = ShapeOf(OpcodePropertyTable[opcode], widths * StatusIndex8);
    return shapes;
}();

} // namespace vorlen
