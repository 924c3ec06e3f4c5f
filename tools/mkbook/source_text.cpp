#include "source_text.h"

#include "common/gb2312.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace mkbook {

std::string Located(const std::string& file, int line, const std::string& message) {
    return file + ":" + std::to_string(line) + ": " + message;
}

bool ReadWholeFile(const std::string& path, std::string* bytes, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = path + ": cannot open: " + std::strerror(errno);
        return false;
    }
    std::ostringstream all;
    all << in.rdbuf();
    if (in.bad()) {
        *error = path + ": read error";
        return false;
    }
    *bytes = std::move(all).str();
    return true;
}

bool ConvertToGb2312(std::string_view utf8, const std::string& file, int firstLine, std::string* out,
                     std::string* error) {
    size_t bad = 0;
    if (Utf8ToGb2312(utf8, out, &bad)) return true;
    if (bad > utf8.size()) bad = utf8.size();
    int line = firstLine;
    for (size_t i = 0; i < bad; ++i)
        if (utf8[i] == '\n') ++line;
    // Show the offending character itself when it is well-formed UTF-8.
    size_t length = 1;
    const auto lead = static_cast<unsigned char>(bad < utf8.size() ? utf8[bad] : 0);
    if (lead >= 0xF0) length = 4;
    else if (lead >= 0xE0) length = 3;
    else if (lead >= 0xC0) length = 2;
    const std::string_view shown = utf8.substr(bad, length);
    *error = Located(file, line, "character \"" + std::string(shown) + "\" is not in GB2312 (or not valid UTF-8)");
    return false;
}

std::string NormalizeLineEnds(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            out += "\r\n";
        } else {
            out += c;
        }
    }
    if (out.size() >= 2 && out.compare(out.size() - 2, 2, "\r\n") == 0) out.resize(out.size() - 2);
    return out;
}

}  // namespace mkbook
