#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>

// Prints as the console reporter does and keeps each benchmark's real time per
// iteration, so that a benchmark's main can print ratios measured in the same run.
class TimesReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &r : runs)
            if (!r.error_occurred && r.run_type == Run::RT_Iteration)
                times[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};
