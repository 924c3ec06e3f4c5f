// The add-on rules over text from a profile or a window: the AddOnDll list
// cut into library names and checked, the folder list of TAVRIN_ADDONS,
// the 12-byte answer built from a row of a book, a selection and a title.
// Input: the whole input is the list, the folder list, the selection and
// the title; its first byte picks the column, the next up to 6 bytes are
// the text found and the rest the row.
#include "shell/add_on.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    for (const std::string& piece : addons::SplitAddOnList(input)) {
        const std::string name = addons::LibraryNameOf(piece);
        if (addons::IsPlainLibraryName(name)) {
            // A name that may load never leads out of the folder it is
            // looked for in.
            if (name.find('/') != std::string::npos || name.find("..") != std::string::npos) std::abort();
            for (const std::string& file : addons::LibraryFilesIn("/folder", name))
                if (file.rfind("/folder/", 0) != 0 || file.find('/', 8) != std::string::npos) std::abort();
        }
    }
    addons::AddOnFolders(input, input, input);
    if (size > 0) {
        const int column = static_cast<int>(data[0]) - 8;
        const std::string_view rest = input.substr(1);
        const std::string_view found = rest.substr(0, 6);
        const std::string_view row = rest.substr(found.size());
        char out[addons::kTextUnderMouseSize];
        addons::FormatTextUnderMouse(found, row, column, out);
        // The text found is always closed by a NUL and the answer by two.
        if (out[std::min<size_t>(found.size(), 4)] != '\0' || out[addons::kTextUnderMouseSize - 1] != '\0') std::abort();
    }
    std::string text;
    if (addons::LookupTextOfSelection(input, &text) && text.size() >= addons::kLookupLimit) std::abort();
    addons::IsDictionaryTitle(input);
    return 0;
}
