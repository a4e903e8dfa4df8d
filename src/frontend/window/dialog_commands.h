#pragma once

// The commands that open a modal dialog over the main window and act on what it leaves.
namespace vorlen {

void LoadGame();
void ShowRomInformation();
void PlayMovie();
void RecordMovie();
void RecordAvi();

void ConfigureDisplay();
void ConfigureJoypads();
void ConfigureEmulation();
void ConfigureSpc7110Cache();
void ConfigureGraphicsPacks();
void ConfigureSound();

void EditCheats();
void SearchForCheats();

void ShowAbout();

} // namespace vorlen
