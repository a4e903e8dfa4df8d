#include "base/byte_reader.h"
#include "base/diagnostics.h"
#include "base/truncate.h"
#include "coproc/c4/operations.h"
#include "coproc/c4/page.h"
#include "core/bus/bus.h"

#include <cmath>
#include <optional>

// Points in space, rotated and projected, and the lines between them.
namespace vorlen::c4 {
namespace {

constexpr u32 PointRecords = 0x6000;
constexpr u32 StepRecords = 0x6600;
constexpr u32 LineList = 0x6B00;

constexpr u32 WireCount = 0x6295;
constexpr u32 WireBitmap = 0x6300; ///< 12 by 12 tiles of four colours
constexpr s32 WireBitmapSide = 96;
constexpr u32 WireTileRowBytes = 192;
/// As a line's first point: the line goes on from the end of the last.
constexpr u16 Continued = 0xFFFF;

struct Vector {
    double X, Y, Z;
};

struct Point {
    s16 X, Y;
};

/// Angles about each axis, in 128ths of a turn, and a scale.
struct View {
    u8 AboutX, AboutY, AboutZ;
    s32 Scale;
};

/// The steps have 8 bits of fraction.
struct LineStep {
    u16 Count;
    s16 X, Y;
};

void Turn(double& a, double& b, u8 angle) {
    const double radians = angle * -6.2831853 / 128;
    const double cosine = std::cos(radians);
    const double sine = std::sin(radians);
    const double turned = cosine * a - sine * b;
    b = cosine * b + sine * a;
    a = turned;
}

Vector Rotate(Vector v, const View& view) {
    Turn(v.Y, v.Z, view.AboutX);
    Turn(v.Z, v.X, view.AboutY);
    Turn(v.X, v.Y, view.AboutZ);
    return v;
}

Point Truncate(double x, double y) {
    return {static_cast<s16>(TruncateToInteger(x)), static_cast<s16>(TruncateToInteger(y))};
}

Point Moved(Point point, int x, int y) { return {static_cast<s16>(point.X + x), static_cast<s16>(point.Y + y)}; }

Vector VectorAt(u32 address, u32 spacing) {
    const auto part = [=](u32 i) -> double { return SignedWord(address + i * spacing); };
    return {part(0), part(1), part(2)};
}

Point RotateC4Point(Vector v, const View& view) {
    v = Rotate(v, view);
    return Truncate(view.Scale * v.X / 256, view.Scale * v.Y / 256);
}

Point ProjectC4Point(Vector v, const View& view) {
    constexpr double Distance = 149; // from the eye to the centre of the rotation
    v = Rotate({v.X, v.Y, v.Z - Distance}, view);
    const double depth = (v.Z + Distance) * 144;
    if (depth == 0)
        return {};
    return Truncate(view.Scale * v.X / depth * Distance, view.Scale * v.Y / depth * Distance);
}

/// A line of no length is still one pixel.
LineStep ComputeC4LineStep(Point from, Point to) {
    const Point d = Moved(to, -from.X, -from.Y);
    const int length = std::max(std::abs(d.X), std::abs(d.Y));
    if (length == 0)
        return {1, 0, 0};
    return {static_cast<u16>(length + 1), static_cast<s16>(d.X * 256 / length), static_cast<s16>(d.Y * 256 / length)};
}

Point ProjectedPoint(u32 number) {
    const u32 record = PointRecords + 16 * number;
    return {SignedWord(record + 1), SignedWord(record + 5)};
}

void StoreLineStep(u32 number, LineStep step) {
    const u32 record = StepRecords + 8 * number;
    SetWord(record, step.Count);
    SetWord(record + 2, step.X);
    SetWord(record + 5, step.Y);
}

void PlotWirePixel(u32 x, u32 y, u8 colour) {
    const u32 address = WireBitmap + y / 8 * WireTileRowBytes + x / 8 * 16 + y % 8 * 2;
    const u8 mask = 0x80 >> x % 8;
    for (u32 plane = 0; plane < 2; ++plane)
        SetByte(address + plane, (Byte(address + plane) & ~mask) | (Bit(colour, plane) ? mask : 0));
}

void DrawC4WireLine(Point from, Point to, u8 colour) {
    const LineStep step = ComputeC4LineStep(from, to);
    for (s32 i = 0; i < step.Count; ++i) {
        const s32 x = (256 * from.X + i * step.X) >> 8;
        const s32 y = (256 * from.Y + i * step.Y) >> 8;
        if (x > 0 && x < WireBitmapSide && y > 0 && y < WireBitmapSide)
            PlotWirePixel(x, y, colour);
    }
}

/// Where in the bitmap a point of the game's model falls; nowhere if its address leads to no memory.
std::optional<Point> PlaceWirePoint(u16 offset) {
    ByteReader reader(GetStorageFrom(MakeAddress(Byte(R0 + 2), offset)), std::endian::big);
    if (reader.Remaining() == 0)
        return std::nullopt;
    const auto next = [&]() -> double { return reader.Read<s16>(); };
    const View view = {Byte(R2), Byte(R2 + 1), Byte(R2 + 2), Byte(R5 + 1)};
    return Moved(RotateC4Point({next(), next(), next()}, view), WireBitmapSide / 2, WireBitmapSide / 2);
}

/// Games are known to use only the middle byte of the scale register, and 1.0 in the other.
void CheckScales(const char* operation, Register other) {
    if (Long(R5) & 0xFF00FF)
        PrintDiagnostic("{}: Unexpected value in $7f8f: {:06x}", operation, Long(R5));
    if (Long(other) != 0x1000)
        PrintDiagnostic("{}: Unexpected value in ${:04x}: {:06x}", operation, u32{other}, Long(other));
}

} // namespace

void ProjectC4Lines() {
    const View view = {Byte(R1), Byte(R2), Byte(R3), Byte(R4)};
    if (Byte(R3 + 1) != 0x90)
        PrintDiagnostic("lines: $7f8a = {:02x}, expected 90", Byte(R3 + 1));

    for (u32 record = PointRecords, left = Word(R0); left > 0 && IsInPage(record); record += 16, --left) {
        const Point point = ProjectC4Point(VectorAt(record + 1, 4), view);
        SetWord(record + 1, point.X + 128);
        SetWord(record + 5, point.Y + 80);
    }

    for (const u32 line : {0, 1})
        StoreLineStep(line, {23, 96, 64});
    for (u32 line = 0, count = Word(LineList); line < count && IsInPage(StepRecords + 8 * line); ++line) {
        const u32 ends = LineList + 2 + 2 * line;
        StoreLineStep(line, ComputeC4LineStep(ProjectedPoint(Byte(ends)), ProjectedPoint(Byte(ends + 1))));
    }
}

void ClearC4Wireframe() { Clear(WireBitmap, WireBitmapSide / 8 * WireTileRowBytes); }

void DrawC4Wireframe() {
    CheckScales("wireframe", R12);
    ByteReader list(GetStorageFrom(Long(R0)), std::endian::big);
    if (list.Remaining() == 0)
        return;

    // A list may begin in the middle of a longer one, with a line that goes on from the record before it.
    u16 lastEnd = MakeWord(PeekBusByte(Long(R0) - 2), PeekBusByte(Long(R0) - 3));
    for (u32 left = Byte(WireCount); left > 0; --left) {
        const u16 start = list.Read<u16>();
        const u16 end = list.Read<u16>();
        const u8 colour = list.Read<u8>();
        const auto from = PlaceWirePoint(start == Continued ? lastEnd : start);
        const auto to = PlaceWirePoint(end);
        if (from && to)
            DrawC4WireLine(*from, *to, colour);
        if (end != Continued)
            lastEnd = end;
    }
}

void TransformC4Coordinates() {
    CheckScales("2d transform coords", R4);
    const Point point = RotateC4Point(VectorAt(R0 + 1, 3), {Byte(R3), Byte(R3 + 1), Byte(R3 + 2), SignedWord(R5 + 1)});
    SetWord(R0, point.X);
    SetWord(R1, point.Y);
}

} // namespace vorlen::c4
