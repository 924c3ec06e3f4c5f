// Console output as usual, followed by a table that sets each ORPEX
// benchmark against its SQLite counterpart from the same run.
#ifndef TAVRIN_BENCH_RATIO_REPORTER_H
#define TAVRIN_BENCH_RATIO_REPORTER_H

#include <map>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

namespace bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Each pair names an ORPEX benchmark and the SQLite benchmark it is
    // compared with, by their registered names.
    RatioReporter(OutputOptions options, std::vector<std::pair<std::string, std::string>> pairs)
        : ConsoleReporter(options), m_pairs(std::move(pairs)) {}

    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

private:
    struct Rate {
        double sum = 0;
        int count = 0;
    };
    std::vector<std::pair<std::string, std::string>> m_pairs;
    std::map<std::string, Rate> m_itemsPerSecond;  // by registered name
};

}  // namespace bench

#endif
