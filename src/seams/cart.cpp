/*
 * Lets callers of the cart's loading, saving and cheat functions link; those with a result return
 * false.
 */
#include "cart/cheats/cheat_list.h"
#include "cart/loading/rom_loader.h"
#include "cart/saves/sram_file.h"

namespace vorlen {

bool LoadRomFile(const std::string&) { return false; }
bool SaveRomImage() { return false; }
bool LoadSramFile(const std::string&) { return false; }
bool SaveSramFile(const std::string&) { return false; }
void TickSramAutoSave() {}
void ApplyAllCheats() {}

} // namespace vorlen
