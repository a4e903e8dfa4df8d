#pragma once

#include <string>

// The loaded cartridge in words, for the message line and the ROM information dialog.
namespace vorlen {

/// The header's checksum agrees with its complement and with the image.
bool ChecksumIsGood();

/// For example "ROM+RAM+BAT+SA-1".
std::string CartridgeContentsText();
/// The size that the header claims, for example "8Mbits".
std::string RomSizeText();
/// For example "8KB".
std::string SramSizeText();

/// The summary that is shown after a load.
std::string CartridgeInformationLine();

} // namespace vorlen
