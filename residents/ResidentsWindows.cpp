#include "ResidentsWindows.h"

void registerResidentsWindows() {}
