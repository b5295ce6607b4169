#pragma once

// Registers the windows of every subsystem with the main menu.
void registerAllWindows();
