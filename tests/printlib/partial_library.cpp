// A stand-in print library that has only two of the six exports, so a host
// can be seen going on past the missing ones. It records what it receives.

#include <string>

#define PARTIAL_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
std::string &calls()
{
    static std::string text;
    return text;
}
} // namespace

PARTIAL_EXPORT void AddGrid(const char *name, int rowCount, int colCount)
{
    calls() += "AddGrid(" + std::string(name ? name : "") + "," + std::to_string(rowCount) + ","
               + std::to_string(colCount) + ");";
}

PARTIAL_EXPORT void SetGridCells(const char *name, int col, int row, const char *value)
{
    calls() += "Cell(" + std::string(name ? name : "") + "," + std::to_string(col) + "," + std::to_string(row) + ","
               + std::string(value ? value : "") + ");";
}

PARTIAL_EXPORT const char *PartialCalls()
{
    return calls().c_str();
}
