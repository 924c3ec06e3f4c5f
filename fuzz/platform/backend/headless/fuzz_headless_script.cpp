// Feeds arbitrary bytes to the script parser.  Every line is either a step
// or an error naming it, never both, and steps keep the order and the
// bounds of their lines.
#include <platform/headless/headless_script.h>

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const HeadlessScript script = ParseHeadlessScript(text, "f");
    size_t lines = 1;
    for (char c : text) lines += c == '\n';
    if (script.steps.size() + script.errors.size() > lines) std::abort();
    int previous = 0;
    for (const HeadlessScriptStep& step : script.steps) {
        if (step.line <= previous || static_cast<size_t>(step.line) > lines) std::abort();
        previous = step.line;
        if (step.text.size() > kHeadlessScriptMaxText && step.kind == HeadlessScriptStep::Kind::Type) std::abort();
        if (step.kind == HeadlessScriptStep::Kind::Key && step.keys.empty()) std::abort();
    }
    return 0;
}
