// Console output as usual, followed by a table that sets each measured
// benchmark against its reference from the same run (by default ORPEX
// against SQLite).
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
    // Each pair names a measured benchmark and the reference it is compared
    // with, by their registered names; the labels head the table.
    RatioReporter(OutputOptions options, std::vector<std::pair<std::string, std::string>> pairs,
                  std::string subject = "ORPEX", std::string reference = "SQLite")
        : ConsoleReporter(options),
          m_pairs(std::move(pairs)),
          m_strSubject(std::move(subject)),
          m_strReference(std::move(reference)) {}

    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

private:
    struct Rate {
        double sum = 0;
        int count = 0;
    };
    std::vector<std::pair<std::string, std::string>> m_pairs;
    std::string m_strSubject;
    std::string m_strReference;
    std::map<std::string, Rate> m_itemsPerSecond;  // by registered name
};

}  // namespace bench

#endif
