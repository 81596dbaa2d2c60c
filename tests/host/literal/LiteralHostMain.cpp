// The literal host as a program of its own, for the Windows DLL under Wine:
//
//   orvanta_literal_host <plug-in library>
//
// Runs every check of LiteralChecks.h, prints "ok <check>" or one
// "FAIL: <check>: ..." line per fault, and exits with the number of faults.
// The caller gives it a HOME of its own (the plug-in keeps its settings
// there).

#include "host/literal/LiteralChecks.h"

#include <cstdio>

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: orvanta_literal_host <plug-in library>\n");
        return 2;
    }

    int faults = 0;
    for (const auto& check : orvanta::literal::literalChecks())
    {
        const auto found = orvanta::literal::runLiteralCheck (check, argv[1]);
        for (const auto& fault : found)
            std::printf ("FAIL: %s: %s\n", check.name, fault.c_str());
        if (found.empty())
            std::printf ("ok %s\n", check.name);
        std::fflush (stdout);
        faults += static_cast<int> (found.size());
    }
    return faults;
}
