// libFuzzer target: the integrity checker and the read-only file view on a
// damaged file.  The input is laid out as for the engine targets, so their
// seeds serve here too; the image is written to disk as it stands.
#include <orpex/inspect/checker.h>
#include <orpex/inspect/file_view.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_case.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = [] {
        const char* tmp = std::getenv("TMPDIR");
        return std::string(tmp && *tmp ? tmp : "/tmp") + "/fuzz_orpex_check." + std::to_string(getpid());
    }();
    const fuzz::FuzzCase c = fuzz::FuzzCase::Parse(data, size);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(c.image.data(), 1, c.image.size(), f);
    std::fclose(f);
    orpex::inspect::CheckFile(path);
    std::string error;
    if (auto view = orpex::inspect::FileView::Open(path, &error))
        for (int t = 0; t < view->TreeCount(); ++t) view->Entries(t);
    return 0;
}
