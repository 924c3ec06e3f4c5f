// Console output as usual, then each measured path set against a reference
// measured in the same run (typically the bare cost of moving the pixels
// the path ends with) and against its goal.
#ifndef TAVRIN_BENCH_GOAL_REPORTER_H
#define TAVRIN_BENCH_GOAL_REPORTER_H

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bench {

struct GoalLine {
    std::string path;       // registered benchmark name
    std::string reference;  // registered benchmark name
    double goalMs = 16.0;
};

class GoalReporter : public benchmark::ConsoleReporter {
public:
    // note is printed under the table: what the references measure.
    GoalReporter(OutputOptions options, std::vector<GoalLine> lines, std::string note)
        : ConsoleReporter(options), m_lines(std::move(lines)), m_strNote(std::move(note)) {}

    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

private:
    std::vector<GoalLine> m_lines;
    std::string m_strNote;
    std::map<std::string, double> m_secondsPerIteration;  // real time, by name
};

}  // namespace bench

#endif
