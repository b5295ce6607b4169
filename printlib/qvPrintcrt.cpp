// libqvPrintcrt.so: the print layout library that the program loads by path
// for each print job. Its core (item model, layout store, item values and
// its own grid) is linked in whole from qvprint_core.

#define QVPRINT_EXPORT extern "C" __attribute__((visibility("default")))

// The library's version, so a host can tell which build it loaded.
QVPRINT_EXPORT const char *qvPrintcrtVersion()
{
    return "1.0";
}
