#include "ratio_reporter.h"

#include <cstdio>
#include <ostream>

namespace bench {

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
        const auto counter = run.counters.find("items_per_second");
        if (counter == run.counters.end()) continue;
        Rate& rate = m_itemsPerSecond[run.run_name.function_name];
        rate.sum += counter->second.value;
        ++rate.count;
    }
}

void RatioReporter::Finalize() {
    auto meanRate = [this](const std::string& name) {
        const auto found = m_itemsPerSecond.find(name);
        if (found == m_itemsPerSecond.end() || found->second.count == 0) return 0.0;
        return found->second.sum / found->second.count;
    };
    std::ostream& out = GetOutputStream();
    char line[160];
    std::snprintf(line, sizeof line, "%-16s %-14s %15s %15s %7s\n", "ORPEX", "SQLite", "ORPEX items/s",
                  "SQLite items/s", "ratio");
    out << "\nORPEX against SQLite, same data, same run\n" << line;
    for (const auto& [orpex, sqlite] : m_pairs) {
        const double a = meanRate(orpex);
        const double b = meanRate(sqlite);
        if (a == 0 || b == 0) continue;
        std::snprintf(line, sizeof line, "%-16s %-14s %15.0f %15.0f %7.2f\n", orpex.c_str(), sqlite.c_str(), a, b,
                      a / b);
        out << line;
    }
    out << "ratio = ORPEX items per second / SQLite items per second: above 1 ORPEX is faster,\n"
           "below 1 it is slower (0.50: SQLite does the same work in half the time).\n";
    out.flush();
}

}  // namespace bench
