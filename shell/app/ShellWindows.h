#pragma once

// Registers the shell's own windows (administration, master data) with the main menu.
void registerShellWindows();
