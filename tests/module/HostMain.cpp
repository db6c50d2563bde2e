#include "ModuleReport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iostream>

// Without arguments of its own this is the test suite. "--dump" makes it write a report of
// the module it loads instead (see ModuleReport.h), and "--probe" only shows that this build
// of the host can be started here.
int main (int argc, char** argv)
{
    if (argc > 1 && std::strcmp (argv[1], "--probe") == 0)
    {
        std::cout << "vst3_test_host " << sizeof (void*) * 8 << "-bit\n";
        return 0;
    }

    if (argc > 1 && std::strcmp (argv[1], "--dump") == 0)
        return host::runReportMode (argc, argv);

    testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
