#pragma once

// Registers the administration windows with the main menu.
void registerAdminWindows();
