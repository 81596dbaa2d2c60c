// The literal host's checks (LiteralChecks.h) against the built Linux
// plug-in, one test case each. The Windows stage runs the same checks
// against the x86-64 DLL (LiteralHostMain.cpp under Wine).

#include <gtest/gtest.h>

#include "host/literal/LiteralChecks.h"

namespace orvanta::literal
{
namespace
{
class LiteralNumberHost : public ::testing::TestWithParam<LiteralCheck>
{
};

TEST_P (LiteralNumberHost, Holds)
{
    for (const auto& fault : runLiteralCheck (GetParam(), ORVANTA_PLUGIN_PATH))
        ADD_FAILURE() << fault;
}

INSTANTIATE_TEST_SUITE_P (Plugin, LiteralNumberHost, ::testing::ValuesIn (literalChecks()),
                          [] (const ::testing::TestParamInfo<LiteralCheck>& info) { return std::string (info.param.name); });
} // namespace
} // namespace orvanta::literal
