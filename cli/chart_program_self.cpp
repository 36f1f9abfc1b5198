// frecuencias-cli-grafico: the program with the chart runs every command line itself.

#include "chart_program.h"

namespace frecuencias {

void RunChartProgramIfAsked(bool /*chartAsked*/, char** /*argv*/) {}

} // namespace frecuencias
