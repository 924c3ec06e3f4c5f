// Console output as usual, then each measured path set against a floor
// measured in the same run (the bare cost of moving the pixels it ends
// with), and against the one-frame goal of 16 ms.
#ifndef BENCH_PLATFORM_USER_FLOOR_REPORTER_H
#define BENCH_PLATFORM_USER_FLOOR_REPORTER_H

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

class CFloorReporter : public benchmark::ConsoleReporter {
public:
    // Each pair names a benchmark and the floor it is set against.
    CFloorReporter(OutputOptions options, std::vector<std::pair<std::string, std::string>> pairs)
        : ConsoleReporter(options), m_pairs(std::move(pairs)) {}

    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

private:
    std::vector<std::pair<std::string, std::string>> m_pairs;
    std::map<std::string, double> m_secondsPerIteration;  // real time, by name
};

#endif
