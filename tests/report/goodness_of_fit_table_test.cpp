// The Smirnov–Kolmogorov table of --ajuste: its layout, its numbers in either decimal convention,
// and a method left out.

#include "goodness_of_fit_table.h"

#include <gtest/gtest.h>

#include <string>

namespace frecuencias {
namespace {

// Figures of a ten-value series: Δ₀ for n = 10 is the tabulated 0.40925; SQRT-ETmax fails.
GoodnessOfFit TenValueFit()
{
    GoodnessOfFit fit;
    fit.gumbel = MethodFit{0.09282, 0.40925, true, 10.3904};
    fit.lpiii = MethodFit{0.05397, 0.40925, true, 12.9432};
    fit.sqrtEt = MethodFit{0.41250, 0.40925, false, 1009.7177};
    return fit;
}

TEST(GoodnessOfFitTable, MethodsSideBySideInBothDecimalConventions)
{
    EXPECT_EQ(GoodnessOfFitTerminalText(TenValueFit(), 10, "."),
              " PRUEBA DE BONDAD DE AJUSTE DE SMIRNOV-KOLMOGOROV\n"
              "   nivel de significación del 5 %, 10 valores\n"
              "\n"
              " -------------------------------------------------------------\n"
              "                          GUMBEL         LPIII        SQRTet\n"
              " -------------------------------------------------------------\n"
              "    Δ                     0.0928        0.0540        0.4125\n"
              "    Δ₀                    0.4093        0.4093        0.4093\n"
              "    Resultado          se acepta     se acepta    se rechaza\n"
              "    Error estándar         10.39         12.94       1009.72\n"
              " -------------------------------------------------------------\n"
              " Se acepta el ajuste de un método si Δ es menor que Δ₀.\n"
              " Error estándar de ajuste en las unidades de los datos.\n");
    const std::vector<std::string> comma = GoodnessOfFitLines(TenValueFit(), 10, ",");
    ASSERT_EQ(comma.size(), 13U);
    EXPECT_EQ(comma[6], "    Δ                     0,0928        0,0540        0,4125");
    EXPECT_EQ(comma[9], "    Error estándar         10,39         12,94       1009,72");
}

TEST(GoodnessOfFitTable, MethodLeftOutShowsNoFigures)
{
    GoodnessOfFit fit = TenValueFit();
    fit.lpiii.reset();
    const std::vector<std::string> lines = GoodnessOfFitLines(fit, 10, ".");
    EXPECT_EQ(lines[6], "    Δ                     0.0928                      0.4125");
    EXPECT_EQ(lines[8], "    Resultado          se acepta sin resultado    se rechaza");
    EXPECT_EQ(lines[9], "    Error estándar         10.39                     1009.72");
}

} // namespace
} // namespace frecuencias
