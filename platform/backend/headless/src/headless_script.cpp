/*
 * Turns script text with one step per line into input and actions for a headless backend.
 * LoadHeadlessScript reads a file within a size limit and passes it to ParseHeadlessScript, which
 * runs LineParser over each line and collects good steps and error messages side by side.
 * QueueHeadlessScript then translates the steps, in order, into backend calls. It does not look at
 * the errors, so callers must check them first. A script that does not end in a quit step gets one
 * added.
 */
#include <platform/headless/headless_script.h>

#include <platform/headless/headless_backend.h>
#include <platform/user/input.h>
#include <platform/user/user.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>
#include <iterator>
#include <optional>

namespace {

constexpr int kMaxCoordinate = 32767;

std::string Lower(std::string_view word) {
    std::string lower(word);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// The named keys; letters and digits are their own names.
struct KeyName {
    const char* name;
    UINT vk;
};
constexpr KeyName kKeyNames[] = {
    {"return", VK_RETURN},   {"enter", VK_RETURN},    {"escape", VK_ESCAPE},   {"esc", VK_ESCAPE},
    {"tab", VK_TAB},         {"space", VK_SPACE},     {"backspace", VK_BACK},  {"delete", VK_DELETE},
    {"insert", VK_INSERT},   {"home", VK_HOME},       {"end", VK_END},         {"pageup", VK_PRIOR},
    {"pagedown", VK_NEXT},   {"up", VK_UP},           {"down", VK_DOWN},       {"left", VK_LEFT},
    {"right", VK_RIGHT},     {"f1", VK_F1},           {"f2", VK_F2},           {"f3", VK_F3},
    {"f4", VK_F4},           {"f5", VK_F5},           {"f6", VK_F6},           {"f7", VK_F7},
    {"f8", VK_F8},           {"f9", VK_F9},           {"f10", VK_F10},         {"f11", VK_F11},
    {"f12", VK_F12},         {"minus", VK_OEM_MINUS}, {"plus", VK_OEM_PLUS},   {"comma", VK_OEM_COMMA},
    {"period", VK_OEM_PERIOD}, {"ctrl", VK_CONTROL},  {"shift", VK_SHIFT},     {"alt", VK_MENU},
};

// A letter or digit has its upper-case ASCII code as virtual key, so "s" and "S" both give 0x53;
// other names are looked up in the table, whatever their case.
std::optional<UINT> KeyOf(std::string_view name) {
    const std::string lower = Lower(name);
    if (lower.size() == 1 && ((lower[0] >= 'a' && lower[0] <= 'z') || (lower[0] >= '0' && lower[0] <= '9')))
        return static_cast<UINT>(std::toupper(static_cast<unsigned char>(lower[0])));
    for (const KeyName& key : kKeyNames)
        if (lower == key.name) return key.vk;
    return std::nullopt;
}

// "ctrl+shift+s": modifiers, then one key; a modifier alone is a key too.
std::optional<HeadlessKeyCombo> ComboOf(std::string_view text) {
    HeadlessKeyCombo combo;
    for (;;) {
        // The search starts at 1, so a plus sign in first place counts as part of a name, which
        // KeyOf then refuses; the key itself is written "plus", as in ctrl+plus.
        const size_t plus = text.find('+', 1);
        const std::string_view part = text.substr(0, plus);
        if (part.empty()) return std::nullopt;
        // No separator is left, so this part is the key: "ctrl+shift" gives VK_SHIFT with ctrl
        // set.
        if (plus == std::string_view::npos) {
            const std::optional<UINT> vk = KeyOf(part);
            if (!vk) return std::nullopt;
            combo.vk = *vk;
            return combo;
        }
        const std::string modifier = Lower(part);
        if (modifier == "ctrl" || modifier == "control")
            combo.ctrl = true;
        else if (modifier == "shift")
            combo.shift = true;
        else if (modifier == "alt")
            combo.alt = true;
        else
            return std::nullopt;
        text.remove_prefix(plus + 1);
    }
}

// Decodes each sequence, so that wrong values are refused as well as wrong bytes. For example, E2
// 82 AC starts as 0x02, becomes 0x82 and then 0x20AC, and passes. Empty text passes too; Parse
// refuses it beforehand.
bool IsUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        size_t length = 0;
        uint32_t value = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        }
        if ((lead & 0xE0) == 0xC0) {
            length = 2;
            value = lead & 0x1Fu;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            value = lead & 0x0Fu;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            value = lead & 0x07u;
        } else {
            return false;
        }
        // Must come before the loop, which would otherwise read past the end when the last
        // sequence is cut off.
        if (text.size() - i < length) return false;
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            value = (value << 6) | (next & 0x3Fu);
        }
        // Overlong forms, surrogates and values past the last code point.
        static constexpr uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        // The table is indexed by length: C0 80 decodes to 0, below the 0x80 where two bytes are
        // first needed, and is refused.
        if (value < kSmallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

// Runs of blanks and tabs give no empty words. The results are views into text, so it must outlive
// them; Parse relies on this to find where a word ends in the line.
std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
        const size_t start = at;
        while (at < text.size() && text[at] != ' ' && text[at] != '\t') ++at;
        if (at > start) words.push_back(text.substr(start, at - start));
    }
    return words;
}

// The whole word must be a decimal number: from_chars stops early on "12px", takes no leading plus
// sign, and reports a value too large for an int as an error.
std::optional<int> NumberOf(std::string_view word, int lowest, int highest) {
    int value = 0;
    const char* end = word.data() + word.size();
    const auto [stop, error] = std::from_chars(word.data(), end, value);
    if (error != std::errc() || stop != end || value < lowest || value > highest) return std::nullopt;
    return value;
}

struct LineParser {
    HeadlessScript& script;
    int line;

    // Only records the message, so later lines are still parsed and one run reports the mistakes
    // of several lines.
    void Fail(const std::string& what) {
        script.errors.push_back(script.name + ":" + std::to_string(line) + ": " + what);
    }

    // count points from the words after the step's name.
    bool Points(const std::vector<std::string_view>& words, size_t count, POINT* points, const char* step) {
        if (words.size() != 1 + 2 * count) {
            Fail(std::string(step) + (count == 1 ? " takes X Y" : " takes X1 Y1 X2 Y2"));
            return false;
        }
        // Words alternate between x and y: drag 1 2 30 40 gives (1,2) and (30,40).
        for (size_t i = 0; i < 2 * count; ++i) {
            const std::optional<int> n = NumberOf(words[1 + i], -kMaxCoordinate, kMaxCoordinate);
            if (!n) {
                Fail(std::string(step) + ": \"" + std::string(words[1 + i]) + "\" is not a screen coordinate");
                return false;
            }
            if (i % 2 == 0)
                points[i / 2].x = *n;
            else
                points[i / 2].y = *n;
        }
        return true;
    }

    // Each mistake goes through Fail and returns before the push_back at the end, so a line adds
    // one step or one error, or nothing when it is blank or a comment.
    void Parse(std::string_view text) {
        // Files with CRLF line ends leave the CR here, where it would stick to the last word.
        if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
        const std::vector<std::string_view> words = Words(text);
        // Words leaves out empty words, so words[0] has a first character. A # later in the line
        // is ordinary text.
        if (words.empty() || words[0][0] == '#') return;
        HeadlessScriptStep step;
        step.line = line;
        const std::string name = Lower(words[0]);
        if (name == "key") {
            step.kind = HeadlessScriptStep::Kind::Key;
            if (words.size() < 2) return Fail("key takes one or more keys, e.g. key ctrl+s");
            for (size_t i = 1; i < words.size(); ++i) {
                const std::optional<HeadlessKeyCombo> combo = ComboOf(words[i]);
                if (!combo) return Fail("key: unknown key \"" + std::string(words[i]) + "\"");
                step.keys.push_back(*combo);
            }
        } else if (name == "type") {
            step.kind = HeadlessScriptStep::Kind::Type;
            // The text after one blank, kept as written (blanks too).
            const size_t start = static_cast<size_t>(words[0].data() - text.data()) + words[0].size();
            // start is where the word ends, and exactly one separator is skipped: with two blanks
            // after "type", the second one is typed.
            std::string_view typed = start < text.size() ? text.substr(start + 1) : std::string_view();
            if (typed.empty()) return Fail("type takes the text to type");
            if (typed.size() > kHeadlessScriptMaxText) return Fail("type: the text is too long");
            if (!IsUtf8(typed)) return Fail("type: the text is not UTF-8");
            step.text = std::string(typed);
        } else if (name == "click" || name == "rclick" || name == "dclick") {
            step.kind = name == "click"    ? HeadlessScriptStep::Kind::Click
                        : name == "rclick" ? HeadlessScriptStep::Kind::RightClick
                                           : HeadlessScriptStep::Kind::DoubleClick;
            if (!Points(words, 1, &step.from, name.c_str())) return;
        } else if (name == "drag") {
            step.kind = HeadlessScriptStep::Kind::Drag;
            POINT points[2];
            if (!Points(words, 2, points, "drag")) return;
            step.from = points[0];
            step.to = points[1];
        } else if (name == "wheel") {
            step.kind = HeadlessScriptStep::Kind::Wheel;
            if (words.size() != 4) return Fail("wheel takes X Y NOTCHES");
            POINT point{};
            // The notches are cut off because Points insists on exactly three words for one point.
            if (!Points(std::vector<std::string_view>(words.begin(), words.begin() + 3), 1, &point, "wheel")) return;
            const std::optional<int> notches = NumberOf(words[3], -100, 100);
            if (!notches || *notches == 0) return Fail("wheel: notches are a number from -100 to 100, not 0");
            step.from = point;
            step.amount = *notches;
        } else if (name == "wait") {
            step.kind = HeadlessScriptStep::Kind::Wait;
            if (words.size() > 2) return Fail("wait takes at most a number of milliseconds");
            // Without a number amount keeps its default; an explicit 0 is valid.
            if (words.size() == 2) {
                const std::optional<int> ms = NumberOf(words[1], 0, kHeadlessScriptMaxWaitMs);
                if (!ms)
                    return Fail("wait: milliseconds are a number from 0 to " + std::to_string(kHeadlessScriptMaxWaitMs));
                step.amount = *ms;
            }
        } else if (name == "snapshot") {
            step.kind = HeadlessScriptStep::Kind::Snapshot;
            const size_t start = static_cast<size_t>(words[0].data() - text.data()) + words[0].size();
            // Taken from the line and not from words, so a path may hold blanks; only those around
            // it are trimmed.
            std::string_view path = start < text.size() ? text.substr(start) : std::string_view();
            while (!path.empty() && (path.front() == ' ' || path.front() == '\t')) path.remove_prefix(1);
            while (!path.empty() && (path.back() == ' ' || path.back() == '\t')) path.remove_suffix(1);
            if (path.empty()) return Fail("snapshot takes the path of the picture to write");
            // Functions that take a C string would stop at the NUL and open a different file from
            // the one named.
            if (path.find('\0') != std::string_view::npos) return Fail("snapshot: the path holds a NUL");
            step.text = std::string(path);
        } else if (name == "windows" || name == "quit") {
            step.kind = name == "windows" ? HeadlessScriptStep::Kind::Windows : HeadlessScriptStep::Kind::Quit;
            if (words.size() != 1) return Fail(name + " takes nothing after it");
        } else {
            return Fail("unknown step \"" + std::string(words[0]) + "\"");
        }
        script.steps.push_back(std::move(step));
    }
};

void ListWindows(const CHeadlessBackend& backend, std::FILE* out) {
    constexpr int kCapacity = 1024;
    std::vector<HWND> windows(kCapacity);
    int count = 0;
    GetTopLevelWindowsBottomUp(windows.data(), &count, kCapacity);
    const HWND active = GetActiveWindow();
    // The list comes bottom first, so it is walked backwards to print the topmost window first.
    for (int i = count - 1; i >= 0; --i) {
        HWND hwnd = windows[static_cast<size_t>(i)];
        RECT rect{};
        if (!IsWindowVisible(hwnd) || !GetWindowRect(hwnd, &rect)) continue;
        std::fprintf(out, "window \"%s\" at %d,%d size %dx%d%s\n", backend.WindowTitle(hwnd).c_str(),
                     static_cast<int>(rect.left), static_cast<int>(rect.top), static_cast<int>(rect.right - rect.left),
                     static_cast<int>(rect.bottom - rect.top), hwnd == active ? " active" : "");
    }
    std::fflush(out);
}

}  // namespace

HeadlessScript ParseHeadlessScript(std::string_view text, const std::string& name) {
    HeadlessScript script;
    script.name = name;
    LineParser parser{script, 0};
    size_t at = 0;
    // end is clamped to the text size, so a last line without a newline is parsed too: for "wait"
    // and "quit" joined by one newline (9 bytes), at goes 0, 5, 10 and the loop ends.
    while (at <= text.size()) {
        const size_t end = std::min(text.find('\n', at), text.size());
        ++parser.line;
        parser.Parse(text.substr(at, end - at));
        at = end + 1;
    }
    return script;
}

HeadlessScript LoadHeadlessScript(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::string text;
    if (file) {
        // One byte over the limit is enough to tell a file that is too long from one that just
        // fits, without reading it all.
        text.resize(kHeadlessScriptMaxBytes + 1);
        file.read(text.data(), static_cast<std::streamsize>(text.size()));
        text.resize(static_cast<size_t>(std::max<std::streamsize>(file.gcount(), 0)));
    }
    // A file shorter than the buffer sets both fail and eof, which is the normal case; fail
    // without eof means that it did not open or that reading broke.
    if (!file && !file.eof()) {
        HeadlessScript script;
        script.name = path;
        script.errors.push_back(path + ": cannot be read");
        return script;
    }
    if (text.size() > kHeadlessScriptMaxBytes) {
        HeadlessScript script;
        script.name = path;
        script.errors.push_back(path + ": longer than " + std::to_string(kHeadlessScriptMaxBytes) + " bytes");
        return script;
    }
    return ParseHeadlessScript(text, path);
}

// The lambdas copy the path and position they need, so they do not depend on script staying alive.
// They hold backend by reference and out and err as pointers, which must stay valid until the
// actions have run.
void QueueHeadlessScript(CHeadlessBackend& backend, const HeadlessScript& script, std::FILE* out, std::FILE* err) {
    using Kind = HeadlessScriptStep::Kind;
    for (const HeadlessScriptStep& step : script.steps) {
        const std::string where = script.name + ":" + std::to_string(step.line) + ": ";
        switch (step.kind) {
        case Kind::Key:
            for (const HeadlessKeyCombo& combo : step.keys) backend.Key(combo.vk, combo.shift, combo.ctrl, combo.alt);
            break;
        case Kind::Type: backend.Type(step.text); break;
        case Kind::Click: backend.Click(step.from); break;
        case Kind::RightClick: backend.Click(step.from, MouseButton::Right); break;
        case Kind::DoubleClick: backend.DoubleClick(step.from); break;
        case Kind::Drag: backend.Drag(step.from, step.to); break;
        case Kind::Wheel: backend.Wheel(step.from, step.amount); break;
        // An amount of 0 hands over an empty action instead of a timed hold, so the step keeps its
        // place in the order.
        case Kind::Wait:
            if (step.amount > 0)
                backend.Hold(static_cast<DWORD>(step.amount));
            else
                backend.Run([] {});
            break;
        case Kind::Snapshot: {
            const std::string path = step.text;
            backend.Run([&backend, path, where, err] {
                if (!backend.SaveSnapshot(path)) std::fprintf(err, "%scannot write the picture %s\n", where.c_str(), path.c_str());
            });
            break;
        }
        case Kind::Windows:
            backend.Run([&backend, out] { ListWindows(backend, out); });
            break;
        case Kind::Quit:
            // Whether a main window can close is tested when the action runs. If none can,
            // PostQuitMessage ends the message loop with exit code 1.
            backend.Run([where, err] {
                if (InjectCloseOfMainWindows()) return;
                // Nothing can be asked (a modal dialog holds the main
                // window): the program is told to end all the same.
                std::fprintf(err, "%squit: no main window can close now; ending the program\n", where.c_str());
                PostQuitMessage(1);
            });
            break;
        }
    }
    // Only the last step counts; an earlier quit does not stop this one from being added. The
    // added script itself ends in quit, so the call nests one level deep.
    if (script.steps.empty() || script.steps.back().kind != Kind::Quit) {
        HeadlessScriptStep quit;
        quit.kind = Kind::Quit;
        HeadlessScript closing;
        closing.name = script.name;
        quit.line = script.steps.empty() ? 1 : script.steps.back().line;
        closing.steps.push_back(quit);
        QueueHeadlessScript(backend, closing, out, err);
    }
}
