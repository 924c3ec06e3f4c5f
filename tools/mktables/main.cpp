// tavrin-mktables: writes the input tables "iptabs.i__" and "iptabs.t__" and
// the Pinyin index "PYIndex" from the Rime dictionaries of Terra Pinyin and
// Wubi 86, then reads them back through the reader's own loader.
#include "table_builder.h"

#include "chinese/input/table_format.h"
#include "chinese/input/table_loader.h"
#include "dialogs/pinyin_index/pinyin_index.h"

#include <platform/kernel/memory.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace tavrin;
using namespace tavrin::mktables;

constexpr const char* kUsage =
    "Usage: tavrin-mktables [--pinyin FILE] [--extra FILE] [--wubi FILE] OUTPUT_DIR\n"
    "\n"
    "Writes the input tables iptabs.i__ and iptabs.t__ and the Pinyin index\n"
    "PYIndex into OUTPUT_DIR (created if missing) from Rime dictionaries.\n"
    "Only GB2312 characters are kept, most frequent first.\n"
    "\n"
    "  --pinyin FILE  Terra Pinyin dictionary\n"
    "                 (default /usr/share/rime-data/terra_pinyin.dict.yaml)\n"
    "  --extra FILE   more readings in the same format, added to Terra Pinyin's\n"
    "                 (for the characters it lacks; none by default)\n"
    "  --wubi FILE    Wubi 86 dictionary\n"
    "                 (default /usr/share/rime-data/wubi86.dict.yaml)\n"
    "  --help         show this text\n";

bool WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes, std::string* error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing before the test matters: the last buffered bytes are written only now, so a full
    // disk may show up here first. A failed open also leaves the stream in a failed state and is
    // caught by the same test.
    out.close();
    if (!out) {
        *error = path.string() + ": cannot write";
        return false;
    }
    return true;
}

// Loads each table back from the files just written and looks up every key.
bool CheckTables(const std::filesystem::path& dir, const std::vector<InputTable>& tables, std::string* error) {
    std::string const index = (dir / input::kIndexTableFile).string();
    std::string const text = (dir / input::kTextTableFile).string();
    // One pair of blocks serves all the tables and is passed to LoadTable again for each. Either
    // allocation can fail alone, so each block is tested separately before it is freed.
    HGLOBAL const keyBlock = GlobalAlloc(GHND, input::kKeyBlockSize);
    HGLOBAL const textBlock = GlobalAlloc(GHND, input::kTextBlockSize);
    bool ok = keyBlock != nullptr && textBlock != nullptr;
    for (const InputTable& table : tables) {
        // The break in the key loop leaves only that loop; this test then ends the outer one. It
        // also keeps LoadTable from running on a block that could not be allocated.
        if (!ok) break;
        if (!input::LoadTable(index.c_str(), text.c_str(), table.name, keyBlock, textBlock)) {
            *error = index + ": the reader cannot load table \"" + table.name + "\"";
            ok = false;
            break;
        }
        for (const KeyCandidates& k : table.keys) {
            input::CandidateRecord record;
            // A list longer than kMaxCandidateBytes - 1 bytes is expected back cut to that length,
            // so characters beyond the limit are not checked here.
            std::string expected = k.characters.substr(0, input::kMaxCandidateBytes - 1);
            // The record's text is read only after a successful lookup, because || stops at the
            // first true operand.
            if (!input::AppendExactMatch(keyBlock, textBlock, k.key, &record) || record.Text() != expected) {
                *error = index + ": table \"" + table.name + "\" reads back wrong at key \"" + k.key + "\"";
                ok = false;
                break;
            }
        }
    }
    if (keyBlock != nullptr) GlobalFree(keyBlock);
    if (textBlock != nullptr) GlobalFree(textBlock);
    return ok;
}

// Reads the index back and compares it with the syllables it was built from, position by position.
// The order counts as well as the content: the same syllables in another order are an error.
bool CheckPinyinIndex(const std::filesystem::path& path, const std::vector<KeyCandidates>& syllables,
                      std::string* error) {
    dialogs::CPinyinIndex reader;
    if (!reader.Load(path.string().c_str())) {
        *error = path.string() + ": the reader cannot load it";
        return false;
    }
    std::vector<std::string> const read = reader.Syllables();
    // The sizes are compared first because the loop uses one index for both lists. When they
    // differ, ok is false and the loop does not start, so syllables[i] stays in range.
    bool ok = read.size() == syllables.size();
    for (std::size_t i = 0; ok && i < read.size(); ++i) {
        std::string list;
        // The list that CharacterList returns has two bytes ahead of the characters, which
        // substr(2) skips; those two are not compared. It must be at least two bytes long, since
        // substr throws when the start lies past the end.
        ok = read[i] == syllables[i].key && reader.CharacterList(i, &list) &&
             list.substr(2) == syllables[i].characters;
    }
    if (!ok) *error = path.string() + ": reads back wrong";
    return ok;
}

// Returns 1 so that main can leave with "return Fail(...)". Here wrong arguments take this way
// too, so they give the same exit status as a failed read or write.
int Fail(const std::string& message) {
    std::fprintf(stderr, "tavrin-mktables: %s\n", message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    // These two defaults are also spelled out in kUsage, so a change to either path has to be made
    // in both places.
    std::string pinyinPath = "/usr/share/rime-data/terra_pinyin.dict.yaml";
    std::string wubiPath = "/usr/share/rime-data/wubi86.dict.yaml";
    std::string extraPath;
    std::string outDir;
    for (int i = 1; i < argc; ++i) {
        std::string const arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        // The option takes the next argument as its value whatever it looks like, even one that
        // starts with a dash. The test on i + 1 keeps argv[++i] inside the arguments; an option
        // given last goes on to the refusal below.
        if ((arg == "--pinyin" || arg == "--wubi" || arg == "--extra") && i + 1 < argc) {
            (arg == "--pinyin" ? pinyinPath : arg == "--wubi" ? wubiPath : extraPath) = argv[++i];
        } else if (!arg.empty() && arg[0] == '-') {
            return Fail("unknown option \"" + arg + "\" (see --help)");
        } else if (outDir.empty()) {
            outDir = arg;
        } else {
            return Fail("more than one output directory (see --help)");
        }
    }
    // An empty argument ends here as well, since it is stored as the directory and leaves outDir
    // empty.
    if (outDir.empty()) return Fail("no output directory (see --help)");

    std::string error;
    std::vector<DictionaryEntry> pinyinEntries;
    std::vector<DictionaryEntry> wubiEntries;
    if (!ReadRimeDictionary(wubiPath, &wubiEntries, &error)) return Fail(error);
    if (!ReadRimeDictionary(pinyinPath, &pinyinEntries, &error)) return Fail(error);
    std::vector<DictionaryEntry> extraEntries;
    // Without --extra the list stays empty, and the second source below then has an empty path and
    // no entries.
    if (!extraPath.empty() && !ReadRimeDictionary(extraPath, &extraEntries, &error)) return Fail(error);
    // Wubi's weights are character frequencies; they order both methods.
    CharacterWeights const weights = CollectWeights(wubiEntries);

    // Slot 0 is Pinyin and slot 1 is Wubi, which the final message relies on. Both exist from the
    // start, so the builders can fill them through pointers without the vector growing.
    std::vector<InputTable> tables(2);
    std::vector<KeyCandidates> syllables;
    // The entries are moved out here, so pinyinEntries and extraEntries must not be read
    // afterwards. wubiEntries is left whole because BuildWubiTable still needs it, as
    // CollectWeights did before.
    std::vector<DictionarySource> const readings = {{pinyinPath, std::move(pinyinEntries)},
                                                     {extraPath, std::move(extraEntries)}};
    // This one call fills both the Pinyin table and the syllable list, so it must come before
    // LayOutPinyinIndex and CheckPinyinIndex, which work from that list.
    if (!BuildPinyinTable(readings, weights, &tables[0], &syllables, &error)) return Fail(error);
    if (!BuildWubiTable(wubiPath, wubiEntries, weights, &tables[1], &error)) return Fail(error);

    TableImages images;
    std::vector<uint8_t> pinyinIndex;
    // Both layouts are finished in memory before the directory is created, so bad dictionary data
    // ends the run without touching the disk.
    if (!LayOutTables(tables, &images, &error)) return Fail(error);
    if (!LayOutPinyinIndex(syllables, &pinyinIndex, &error)) return Fail(error);

    std::filesystem::path const dir(outDir);
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) return Fail(outDir + ": cannot create the directory: " + ec.message());
    // The two table files go through PackTable, the Pinyin index through ScrambleAll. The chain
    // stops at the first failure, so error names the file that could not be written.
    if (!WriteFile(dir / input::kIndexTableFile, PackTable(images.index), &error) ||
        !WriteFile(dir / input::kTextTableFile, PackTable(images.text), &error) ||
        !WriteFile(dir / dialogs::kPinyinIndexFile, ScrambleAll(pinyinIndex), &error)) {
        return Fail(error);
    }
    // The checks run only after all three files are written, because CheckTables needs the index
    // and text files together. They compare against the same tables and syllables the images were
    // laid out from, so these must not be changed in between.
    if (!CheckTables(dir, tables, &error)) return Fail(error);
    if (!CheckPinyinIndex(dir / dialogs::kPinyinIndexFile, syllables, &error)) return Fail(error);
    std::printf("tavrin-mktables: pinyin %zu keys, wubi %zu keys, %zu syllables in %s\n", tables[0].keys.size(),
                tables[1].keys.size(), syllables.size(), outDir.c_str());
    return 0;
}
