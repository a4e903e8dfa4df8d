/*
 * Builds the text of the ROM information box, a fact to a line, from what the globals memoryState
 * and gameFiles hold about the cartridge. RomInformationText() formats most values straight from
 * there and opens a CartridgeHeader on the ROM bytes for two more, the old maker byte and the
 * version. The maker takes two steps, first to a number in LicenseeCode() and then to a name in
 * LicenseeName(). The code here only reads the shared state, so the text is a snapshot and has to
 * be built again once another cartridge is loaded.
 */
#include "frontend/dialogs/rom_information.h"

#include "base/bits.h"
#include "base/game_files.h"
#include "cart/loading/cartridge_header.h"
#include "cart/loading/cartridge_texts.h"
#include "core/bus/memory_state.h"

#include <algorithm>
#include <fmt/core.h>

namespace vorlen {
namespace {

// A row of the table that turns a maker's code into a name. LicenseeName() searches from the top,
// so the rows need no particular order, but of two rows with the same code only the upper one
// would be found.
struct Licensee {
    // One byte is enough, since a code comes either from two hex digits or from a single header
    // byte.
    u8 Code;
    // Several codes can share a name: 0x28, 0x7F and 0xC2 are all Kemco. A name therefore can't be
    // turned back into a code.
    const char* Name;
};

// clang-format off
constexpr Licensee Licensees[] = {
    {0x00, "INVALID COMPANY"},            {0x01, "Nintendo"},                   {0x02, "Ajinomoto"},
    {0x03, "Imagineer-Zoom"},             {0x04, "Enterprises Inc."},           {0x05, "Zamuse"},
    {0x06, "Falcom"},                     {0x08, "Capcom"},                     {0x09, "HOT-B"},
    {0x0A, "Jaleco"},                     {0x0B, "Coconuts"},                   {0x0C, "Rage Software"},
    {0x0D, "Micronet"},                   {0x0E, "Technos"},                    {0x0F, "Mebio Software"},
    {0x10, "SHOUEi System"},              {0x11, "Starfish"},                   {0x12, "Gremlin Graphics"},
    {0x13, "Electronic Arts"},            {0x14, "NCS / Masaya"},               {0x15, "COBRA Team"},
    {0x16, "Human/Field"},                {0x17, "KOEI"},                       {0x18, "Hudson Soft"},
    {0x19, "Game Village"},               {0x1A, "Yanoman"},                    {0x1C, "Tecmo"},
    {0x1E, "Open System"},                {0x1F, "Virgin Games"},               {0x20, "KSS"},
    {0x21, "Sunsoft"},                    {0x22, "POW"},                        {0x23, "Micro World"},
    {0x26, "Enix"},                       {0x27, "Loriciel/Electro Brain"},     {0x28, "Kemco"},
    {0x29, "Seta Co.,Ltd."},              {0x2A, "Culture Brain"},              {0x2B, "Irem Japan"},
    {0x2C, "Pal Soft"},                   {0x2D, "Visit Co.,Ltd."},             {0x2E, "INTEC Inc."},
    {0x2F, "System Sacom Corp."},         {0x30, "Viacom New Media"},           {0x31, "Carrozzeria"},
    {0x32, "Dynamic"},                    {0x33, "Nintendo"},                   {0x34, "Magifact"},
    {0x35, "Hect"},                       {0x38, "Capcom Europe"},              {0x39, "Accolade Europe"},
    {0x3B, "Arcade Zone"},                {0x3C, "Empire Software"},            {0x3D, "Loriciel"},
    {0x3E, "Gremlin Graphics"},           {0x40, "Seika Corp."},                {0x41, "UBI Soft"},
    {0x44, "LifeFitness Exertainment"},   {0x46, "System 3"},                   {0x47, "Spectrum Holobyte"},
    {0x49, "Irem"},                       {0x4B, "Raya Systems/Sculptured Software"}, {0x4C, "Renovation Products"},
    {0x4D, "Malibu Games/Black Pearl"},   {0x4F, "U.S. Gold"},                  {0x50, "Absolute Entertainment"},
    {0x51, "Acclaim"},                    {0x52, "Activision"},                 {0x53, "American Sammy"},
    {0x54, "GameTek"},                    {0x55, "Hi Tech Expressions"},        {0x56, "LJN Toys"},
    {0x5A, "Mindscape"},                  {0x5B, "Romstar, Inc."},              {0x5D, "Tradewest"},
    {0x5F, "American Softworks Corp."},   {0x60, "Titus"},                   {0x61, "Virgin Interactive Entertainment"},
    {0x62, "Maxis"},                      {0x63, "Origin/FCI/Pony Canyon"},     {0x67, "Ocean"},
    {0x69, "Electronic Arts"},            {0x6B, "Laser Beam"},                 {0x6E, "Elite"},
    {0x6F, "Electro Brain"},              {0x70, "Infogrames"},                 {0x71, "Interplay"},
    {0x72, "LucasArts"},                  {0x73, "Parker Brothers"},            {0x74, "Konami"},
    {0x75, "STORM"},                      {0x78, "THQ Software"},               {0x79, "Accolade Inc."},
    {0x7A, "Triffix Entertainment"},      {0x7C, "Microprose"},                 {0x7F, "Kemco"},
    {0x80, "Misawa"},                     {0x81, "Teichio"},                    {0x82, "Namco Ltd."},
    {0x83, "Lozc"},                       {0x84, "Koei"},                       {0x86, "Tokuma Shoten Intermedia"},
    {0x87, "Tsukuda Original"},           {0x88, "DATAM-Polystar"},             {0x8B, "Bullet-Proof Software"},
    {0x8C, "Vic Tokai"},                  {0x8E, "Character Soft"},             {0x8F, "I''Max"},
    {0x90, "Takara"},                     {0x91, "CHUN Soft"},                  {0x92, "Video System Co., Ltd."},
    {0x93, "BEC"},                        {0x95, "Varie"},                      {0x96, "Yonezawa / S'Pal Corp."},
    {0x97, "Kaneco"},                     {0x99, "Pack in Video"},              {0x9A, "Nichibutsu"},
    {0x9B, "TECMO"},                      {0x9C, "Imagineer Co."},              {0xA0, "Telenet"},
    {0xA1, "Hori"},                       {0xA4, "Konami"},                     {0xA5, "K.Amusement Leasing Co."},
    {0xA7, "Takara"},                     {0xA9, "Technos Jap."},               {0xAA, "JVC"},
    {0xAC, "Toei Animation"},             {0xAD, "Toho"},                       {0xAF, "Namco Ltd."},
    {0xB0, "Media Rings Corp."},          {0xB1, "ASCII Co. Activison"},        {0xB2, "Bandai"},
    {0xB4, "Enix America"},               {0xB6, "Halken"},                     {0xBA, "Culture Brain"},
    {0xBB, "Sunsoft"},                    {0xBC, "Toshiba EMI"},                {0xBD, "Sony Imagesoft"},
    {0xBF, "Sammy"},                      {0xC0, "Taito"},                      {0xC2, "Kemco"},
    {0xC3, "Square"},                     {0xC4, "Tokuma Soft"},                {0xC5, "Data East"},
    {0xC6, "Tonkin House"},               {0xC8, "KOEI"},                       {0xCA, "Konami USA"},
    {0xCB, "NTVIC"},                      {0xCD, "Meldac"},                     {0xCE, "Pony Canyon"},
    {0xCF, "Sotsu Agency/Sunrise"},       {0xD0, "Disco/Taito"},                {0xD1, "Sofel"},
    {0xD2, "Quest Corp."},                {0xD3, "Sigma"},                      {0xD4, "Ask Kodansha Co., Ltd."},
    {0xD6, "Naxat"},                      {0xD8, "Capcom Co., Ltd."},           {0xD9, "Banpresto"},
    {0xDA, "Tomy"},                       {0xDB, "Acclaim"},                    {0xDD, "NCS"},
    {0xDE, "Human Entertainment"},        {0xDF, "Altron"},                     {0xE0, "Jaleco"},
    {0xE2, "Yutaka"},                     {0xE4, "T&ESoft"},                    {0xE5, "EPOCH Co.,Ltd."},
    {0xE7, "Athena"},                     {0xE8, "Asmik"},                      {0xE9, "Natsume"},
    {0xEA, "King Records"},               {0xEB, "Atlus"},                      {0xEC, "Sony Music Entertainment"},
    {0xEE, "IGS"},                        {0xF1, "Motown Software"},            {0xF2, "Left Field Entertainment"},
    {0xF3, "Beam Software"},              {0xF4, "Tec Magik"},                  {0xF9, "Cybersoft"},
    {0xFB, "Psygnosis"},                  {0xFE, "Davidson"},
};

/// By the header's region byte. The last is for all higher values too.
constexpr const char* RegionNames[] = {
    "Japan", "USA/Canada", "Oceania, Europe, and Asia", "Sweden", "Finland", "Denmark", "France", "Holland", "Spain",
    "Germany, Austria, and Switzerland", "Italy", "Hong Kong and China", "Indonesia", "South Korea",
    "Unknown region 14", "Unknown region 15",
};
// clang-format on

/// Later cartridges spell the code in two characters; earlier ones have a byte for it.
int LicenseeCode(const CartridgeHeader& header) {
    // An empty MakerCode, or one of any length but two, fails the test below and leads to the
    // header's single byte.
    const std::string& maker = memoryState.MakerCode;
    // The digits are checked before the conversion because std::stoi throws on text that does not
    // begin with a number, and would stop without complaint at the bad character in a text like
    // "3Z". Only capital A to F pass. "00" is turned down as well, so such a cartridge is looked
    // up by its old byte.
    const bool spelt = maker.size() == 2 && maker.find_first_not_of("0123456789ABCDEF") == maker.npos && maker != "00";
    // Base 16 matters: "33" has to become 0x33, while a decimal reading would look up 0x21,
    // another company.
    return spelt ? std::stoi(maker, nullptr, 16) : header.Byte(HeaderField::OldMaker);
}

// A code without a row is printed in decimal. The table has no 0x1B, for example, so that code
// gives "Unknown Company 27".
std::string LicenseeName(int code) {
    // The projection makes the search compare nothing but the codes. Code is widened to int for
    // this, so a number such as 0x101 is not cut down to a byte and taken for 0x01.
    const auto* const row = std::ranges::find(Licensees, code, &Licensee::Code);
    // When nothing matches, the search returns the end of the array, which must not be
    // dereferenced.
    return row != std::end(Licensees) ? row->Name : fmt::format("Unknown Company {}", code);
}

// SramMask is taken as one less than the size in bytes, so mask * 8 + 8 is the size in bits, and
// the shift by 10 turns that into Kbit. A mask of 0x1FFF gives 65536 bits, shown as 64Kbit. A mask
// of 0 gives 8 bits, which the shift rounds down to 0Kbit.
std::string SramKbitText() { return fmt::format(" ({}Kbit)", (memoryState.SramMask * 8 + 8) >> 10); }

} // namespace

// No newline follows the last line. RunTextDialog() counts the newlines to choose the height of
// its box, so a fact added here makes the box taller by itself.
std::string RomInformationText() {
    const MemoryState& memory = memoryState;
    // The header's place in the image depends on the map, so the offset must agree with
    // memory.HiRom. With the wrong one, the maker and the version would be read from unrelated
    // bytes.
    const CartridgeHeader header(memory.Rom, memory.HiRom ? HiRomHeaderAt : LoRomHeaderAt);
    // The order here is the order on screen. Some values are derived. Bit 4 of the map byte gives
    // the speed, so 0x30 is FastROM and 0x20 is SlowROM. The calculated size is in bytes, and the
    // shift by 17 makes Mbits of it: 0x80000 becomes 4, and a remainder is dropped. Regions 2 to
    // 12 count as PAL, which leaves 0, 1 and everything from 13 up as NTSC. The index of the
    // region's name is held to 15, so a byte such as 0x40 can't read past the table.
    const std::string lines[] = {
        "File: " + gameFiles.RomFilePath,
        "Name: " + memory.RomTitle,
        fmt::format("Speed: {:02X}/{}", memory.MapByte, Bit(memory.MapByte, 4) ? "FastROM" : "SlowROM"),
        fmt::format("ROM Map: {}", memory.HiRom ? "HiROM" : "LoROM"),
        fmt::format("Type: {:02x}", memory.CartridgeType),
        "Kart contents: " + CartridgeContentsText(),
        "Header ROM Size: " + RomSizeText(),
        fmt::format("Calculated ROM Size: {} Mbits", memory.CalculatedSize >> 17),
        "SRAM size: " + SramSizeText() + SramKbitText(),
        fmt::format("Actual Checksum: {:04X}", memory.CalculatedChecksum),
        fmt::format("Header Checksum: {:04X}", memory.HeaderChecksum),
        fmt::format("Header Checksum Compliment: {:04X}", memory.HeaderComplement),
        fmt::format("Output: {}", memory.Region >= 2 && memory.Region <= 12 ? "PAL 50Hz" : "NTSC 60Hz"),
        fmt::format("CRC32:\t{:08X}", memory.RomCrc32),
        "Licensee: " + LicenseeName(LicenseeCode(header)),
        fmt::format("ROM Version: 1.{}", header.Byte(HeaderField::Version)),
        fmt::format("Region: {}", RegionNames[std::min<size_t>(memory.Region, std::size(RegionNames) - 1)]),
    };

    std::string text;
    // The text is empty only before the first line, as every entry starts with a label. The
    // separator thus goes between lines and not in front of them.
    for (const std::string& line : lines)
        text.append(text.empty() ? "" : "\n").append(line);
    return text;
}

} // namespace vorlen
