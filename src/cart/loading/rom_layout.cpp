/*
 * Puts a ROM image into the order that the console sees and decides between LoROM and HiROM.
 * Examine works on a copy of the file: it mends known bad headers, drops a hidden copier header,
 * settles the counted size, looks for an extended image and then chooses the layout, in that order
 * because later steps use what earlier ones found. ArrangeRomImage converts an image judged to be
 * interleaved and scores the result. If that contradicts the layout, it starts again from the
 * untouched file with this conversion turned off.
 */
#include "cart/loading/rom_layout.h"

#include "cart/loading/cartridge_header.h"
#include "cart/loading/interleave.h"
#include "core/bus/memory_state.h"

#include <algorithm>

namespace vorlen {
namespace {

using enum HeaderField;

struct Scores {
    int Lo;
    int Hi;

    int Best() const { return std::max(Lo, Hi); }
};

Scores Score(std::span<const u8> image, u32 offset, u32 imageSize) {
    return {ScoreLoRomHeader(image, offset, imageSize), ScoreHiRomHeader(image, offset, imageSize)};
}

// Needs CalculatedSize to be set, as Counted() is empty until then.
Scores Score(RomImage& image, u32 offset = 0) { return Score(image.Counted(), offset, image.CalculatedSize); }

u32 HeaderBase(const RomImage& image) { return image.ExtendedFormat == HeaderInUpperPart ? ExtendedRomStart : 0; }

void RepairHackedDumps(RomImage& image) {
    const auto warn = [&] {
        Report(image.Colour, ReportColour::Red);
        image.Notice = "Warning! Hacked Dump!";
    };
    for (const u32 position : {LoRomHeaderAt, HiRomHeaderAt}) {
        const CartridgeHeader header(image.Bytes, position);
        const size_t mapByteAt = position + static_cast<u32>(MapByte);
        const size_t typeAt = position + static_cast<u32>(CartridgeType);
        if (header.TitleBegins("HONKAKUHA IGO GOSEI") && header.Byte(MapByte) != 0x31 && typeAt < image.Bytes.size()) {
            // ChooseLayout reads this byte later. Without bit 4 it is 0x21, which fits at the
            // HiROM position but marks the image as interleaved at the LoROM one.
            image.Bytes[mapByteAt] = 0x31;
            image.Bytes[typeAt] = 0x02;
            warn();
        }
    }
    const CartridgeHeader header(image.Bytes, LoRomHeaderAt);
    if (header.TitleBegins("METAL COMBAT") && header.Byte(MapByte) == 0x42 && header.Byte(CartridgeType) == 0x13)
        warn();
}

void DropUnannouncedHeader(RomImage& image, u32 knownSize) {
    const Scores here = Score(image.Bytes, 0, knownSize);
    const Scores further = Score(image.Bytes, CopierHeaderSize, knownSize);
    // Only the layout that leads at the start is compared, LoROM on a tie. With Lo 10 and Hi 5
    // here, a Lo of 12 further on drops the header, whatever Hi is there.
    const bool betterFurther = here.Hi > here.Lo ? further.Hi > here.Hi : further.Lo > here.Lo;
    if (!betterFurther || image.Bytes.size() < CopierHeaderSize)
        return;

    const auto headerEnd = image.Bytes.begin() + CopierHeaderSize;
    // HeaderCount stays 0, which marks this header as a guess, so that it is put back when the
    // file is written.
    image.Origin.Header.assign(image.Bytes.begin(), headerEnd);
    image.Bytes.erase(image.Bytes.begin(), headerEnd);
    image.Notice = "Try specifying the -nhd command line option if the game doesn't work\n";
}

/// The S-DD1 and the SPC7110 switch banks themselves, so their images are large without being extended.
bool IsExtended(RomImage& image) {
    const auto hasChip = [&](u32 position, u8 mapByte, u8 chip) {
        const CartridgeHeader header(image.Counted(), position);
        return header.Byte(MapByte) == mapByte && (header.Byte(CartridgeType) & 0xF0) == chip;
    };
    return image.CalculatedSize > ExtendedRomStart && !hasChip(LoRomHeaderAt, 0x32, 0x40) &&
           !hasChip(HiRomHeaderAt, 0x3A, 0xF0);
}

// In bank 0 these boards show ROM from 0x8000 up, so a lower vector cannot start the game. Either
// position will do, because Examine asks before the layout is known.
bool HasResetVector(RomImage& image) {
    const auto pointsToRom = [&](u32 position) {
        return CartridgeHeader(image.Counted(), HeaderBase(image) + position).Word(ResetVector) >= 0x8000;
    };
    return pointsToRom(LoRomHeaderAt) || pointsToRom(HiRomHeaderAt);
}

void Reorder(RomImage& image, void (*converter)(std::span<u8>), std::span<u8> part, ReportColour colour) {
    converter(part);
    Report(image.Colour, colour);
    image.Origin.Reordered = true;
}

void Deinterleave(RomImage& image, std::span<u8> part) {
    Reorder(image, DeinterleaveBlocks, part, ReportColour::Green);
}

bool AnythingForced(const EmulatorSettings& s) {
    return s.ForceHiRom || s.ForceLoRom || s.ForceInterleaved || s.ForceInterleaved2 || s.ForceNotInterleaved ||
           s.ForcePal || s.ForceSuperFx || s.ForceDsp1 || s.ForceSa1 || s.ForceC4 || s.ForceSdd1;
}

/// Interleaving moves a header to the other layout's position, where its map byte gives it away.
void ChooseLayout(RomImage& image, const EmulatorSettings& settings) {
    const u32 base = HeaderBase(image);
    const Scores scores = Score(image, base);
    // ForceLoRom beats ForceHiRom, and equal scores mean LoROM.
    image.HiRom = !settings.ForceLoRom && (settings.ForceHiRom || scores.Hi > scores.Lo);

    // Bit 4 is only the ROM's speed. A $25 found at the LoROM position stands for a board of two chips, which only an
    // image above 4 MB can fill; in a smaller one it is more likely the last letter of a title of 22 characters.
    const u8 map =
        CartridgeHeader(image.Counted(), base + (image.HiRom ? HiRomHeaderAt : LoRomHeaderAt)).Byte(MapByte) & 0xEF;
    const bool twoChips = map == 0x25 && image.CalculatedSize > ExtendedRomStart;
    // A map byte of 0x30 at the HiROM position is 0x20 by now, a LoROM value, so the header must
    // have been moved there.
    const bool misplaced = image.HiRom ? map == 0x20 || map == 0x23 : map == 0x21 || twoChips;
    image.Interleaved = misplaced || settings.ForceInterleaved || settings.ForceInterleaved2;
    image.SecondHalfFirst = !image.HiRom && twoChips;

    // This title runs on into the map byte, and its '!' reads as HiROM.
    if (!AnythingForced(settings) &&
        CartridgeHeader(image.Counted(), LoRomHeaderAt).TitleBegins("YUYU NO QUIZ DE GO!GO!"))
        image.HiRom = image.Interleaved = false;
}

void Convert(RomImage& image, const EmulatorSettings& settings) {
    image.Notice = "ROM image is in interleaved format - converting...";
    const auto mapped = image.Counted();
    if (image.SecondHalfFirst) {
        // The 4 MB part and the rest were each interleaved by themselves.
        const size_t split =
            image.ExtendedFormat == HeaderInUpperPart ? ExtendedRomStart : mapped.size() - ExtendedRomStart;
        // In a 6 MB image the cut falls at 4 MB if the header is in the upper part, and otherwise
        // at 2 MB.
        Deinterleave(image, mapped.first(split));
        Deinterleave(image, mapped.subspan(split));
        image.HiRom = true;
    } else if (settings.ForceInterleaved2) {
        Reorder(image, ConvertInterleaveMode2, mapped, ReportColour::Orange);
    } else if (settings.ForceInterleaveGd24 && mapped.size() == Gd24ImageSize) {
        Reorder(image, FixGd24Interleave, mapped, ReportColour::Cyan);
        image.HiRom = !image.HiRom;
    } else {
        Deinterleave(image, mapped);
        // The layout was chosen by where the header lay while interleaved. Putting it back in its
        // own place makes the other layout the right one.
        image.HiRom = !image.HiRom;
    }
}

// After a conversion the header should score best in the layout now set, and not below zero. Equal
// scores count as LoROM, as they do in ChooseLayout.
bool LayoutLooksRight(RomImage& image) {
    const Scores scores = Score(image);
    return image.HiRom == (scores.Hi > scores.Lo) && scores.Best() >= 0;
}

/// Everything up to the conversion. `knownSize` is what an earlier pass found the size to be.
RomImage Examine(const RomFile& file, const EmulatorSettings& settings, u32 knownSize) {
    RomImage image{file};
    RepairHackedDumps(image);
    if (image.Origin.HeaderCount == 0 && !settings.ForceNoHeader)
        DropUnannouncedHeader(image, knownSize);

    // Rounds down: 0x81234 bytes count as 0x80000, and fewer than 0x2000 count as none and are
    // refused.
    image.CalculatedSize = std::min<size_t>(image.Bytes.size(), MaxRomSize) / RomSizeStep * RomSizeStep;
    if (image.CalculatedSize == 0)
        throw LoadRefusal("This file is too small to be a ROM image.");

    if (IsExtended(image)) {
        // Must be known before ChooseLayout, which finds the header through HeaderBase. Equal
        // scores favour the upper part.
        const bool upper = Score(image, ExtendedRomStart).Best() >= Score(image).Best();
        image.ExtendedFormat = upper ? HeaderInUpperPart : HeaderInLowerPart;
    } else if (!HasResetVector(image)) {
        Report(image.Colour, ReportColour::Green);
        // Under ForceInterleaved the image is left for Convert, since doing it here as well would
        // reorder it twice.
        if (!settings.ForceInterleaved)
            Deinterleave(image, image.Counted());
    }
    ChooseLayout(image, settings);
    return image;
}

} // namespace

RomImage ArrangeRomImage(const RomFile& file, const EmulatorSettings& settings) {
    RomImage image = Examine(file, settings, 0);
    if (image.Interleaved && !settings.ForceNotInterleaved) {
        Convert(image, settings);
        if (!LayoutLooksRight(image)) {
            EmulatorSettings retry = settings;
            retry.ForceNotInterleaved = true;
            retry.ForceInterleaved = false;
            // The fresh copy discards the failed conversion's bytes, colour and flags. The size
            // goes along because the first pass had only 0 to give the hidden header's scores.
            image = Examine(file, retry, image.CalculatedSize);
            if (image.Notice.empty())
                image.Notice = "ROM lied about its type! Trying again.";
        }
    }
    // Set only after Convert, which would take the flag to mean two parts that were interleaved
    // separately.
    if (image.ExtendedFormat == HeaderInLowerPart)
        image.SecondHalfFirst = true;
    // After a retry, Reordered speaks for the second pass alone.
    image.Origin.Scrambled = image.Origin.Reordered && !HasResetVector(image);
    return image;
}

} // namespace vorlen
