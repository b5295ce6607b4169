#pragma once

// Registers the shell's own windows (about) with the main menu.
void registerShellWindows();
