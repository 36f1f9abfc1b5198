#include "sample_statistics.h"

#include <cmath>

namespace frecuencias {

double Log10ByNaturalLogs(double x)
{
    return std::log(x) / std::log(10.0);
}

void AddToRunningSums(RunningSums& sums, double x)
{
    sums.sum = sums.sum + x;
    sums.sumSquares = sums.sumSquares + x * x;
    sums.sumLog = sums.sumLog + Log10ByNaturalLogs(x);
}

SampleStatistics ComputeSampleStatistics(const SampleSeries& series, const RunningSums& sums)
{
    const int n = series.count;
    SampleStatistics statistics;
    statistics.mean = sums.sum / n;
    statistics.meanLog = sums.sumLog / n;
    statistics.meanSquare = sums.sumSquares / n;

    double s1 = 0;
    double s2 = 0;
    double s3 = 0;
    for (int i = 0; i < n; ++i) {
        const double x = series.values[static_cast<std::size_t>(i)];
        s1 = s1 + std::pow(x - statistics.mean, 2);
        // The same logarithm for both sums: a pure function of x, computed once.
        const double logDeviation = Log10ByNaturalLogs(x) - statistics.meanLog;
        s2 = s2 + std::pow(logDeviation, 2);
        s3 = s3 + std::pow(logDeviation, 3);
    }
    const int degreesOfFreedom = n - 1;
    statistics.stdDev = std::pow(s1 / degreesOfFreedom, 0.5);
    statistics.stdDevLog = std::pow(s2 / degreesOfFreedom, 0.5);
    statistics.sumCubedLogDev = s3;
    statistics.count = series.count;
    return statistics;
}

} // namespace frecuencias
