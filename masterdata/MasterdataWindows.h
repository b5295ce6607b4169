#pragma once

// Registers the buildings, rooms, beds and fee-standard windows with the main menu.
void registerMasterdataWindows();
