#include "sample_statistics.h"

#include <cmath>

namespace frecuencias {

double Log10ByNaturalLogs(double x)
{
    return std::log(x) / std::log(10.0);
}

void AddToValueSums(RunningSums& sums, double x)
{
    sums.sum = sums.sum + x;
    sums.sumSquares = sums.sumSquares + x * x;
}

void AddToRunningSums(RunningSums& sums, double x)
{
    AddToValueSums(sums, x);
    sums.sumLog = sums.sumLog + Log10ByNaturalLogs(x);
}

SampleStatistics ComputeValueStatistics(const SampleSeries& series, const RunningSums& sums)
{
    const int n = series.count;
    SampleStatistics statistics;
    statistics.mean = sums.sum / n;
    statistics.meanSquare = sums.sumSquares / n;
    double s1 = 0;
    for (int i = 0; i < n; ++i) {
        s1 = s1 + std::pow(series.values[static_cast<std::size_t>(i)] - statistics.mean, 2);
    }
    statistics.stdDev = std::pow(s1 / (n - 1), 0.5);
    statistics.count = series.count;
    return statistics;
}

SampleStatistics ComputeSampleStatistics(const SampleSeries& series, const RunningSums& sums)
{
    // Each sum runs over the values in file order whichever loop it is in, so the two loops give
    // the same numbers as one.
    SampleStatistics statistics = ComputeValueStatistics(series, sums);
    const int n = series.count;
    statistics.meanLog = sums.sumLog / n;

    double s2 = 0;
    double s3 = 0;
    for (int i = 0; i < n; ++i) {
        const double x = series.values[static_cast<std::size_t>(i)];
        s2 = s2 + std::pow(Log10ByNaturalLogs(x) - statistics.meanLog, 2);
        s3 = s3 + std::pow(Log10ByNaturalLogs(x) - statistics.meanLog, 3);
    }
    const int degreesOfFreedom = n - 1;
    statistics.stdDevLog = std::pow(s2 / degreesOfFreedom, 0.5);
    statistics.sumCubedLogDev = s3;
    return statistics;
}

} // namespace frecuencias
