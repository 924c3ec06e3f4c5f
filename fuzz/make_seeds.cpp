// Writes the seed corpora of the fuzz targets: sound index and record files
// made by the engine itself, each wrapped as a fuzz input (fuzz_case.h) once
// in plain form and once as on disk.
//
//   make_seeds <index seed dir> <record seed dir>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <orpex/format.h>
#include <orpex/orpex.h>

#include "engine_session.h"
#include "exercise.h"
#include "memory_files.h"

namespace {

using fuzz::FuzzCase;
using fuzz::kLead;

// A file the engine builds, and the parameters to open it with.
struct Seed {
    std::string name;
    FuzzCase parameters;
    // Builds the file under its name in a fresh engine; false on any failure.
    std::function<bool(const char* file)> build;
};

void SetKey(FuzzCase& c, std::size_t slot, const std::string& text) {
    c.keys[slot] = {};
    std::copy_n(text.begin(), std::min(text.size(), FuzzCase::kKeyBytes - 1), c.keys[slot].begin());
}

// Topic-like keys: an optional class prefix, a GB2312 character, a number.
std::string TopicKey(int i) {
    static const char* const kPrefixes[] = {"", "=", "_"};
    std::string key = kPrefixes[i % 3];
    key += static_cast<char>(0xB0 + i % 8);
    key += static_cast<char>(0xA1 + (i * 37) % 94);
    key += std::to_string(i * 7919 % 100003);
    return key;
}

bool Ok(int32_t status) { return status == 0; }

bool BuildIndex(const char* file, int keyCount, int16_t keyLength, int16_t leafLayout,
                const std::function<bool(int16_t handle, std::vector<std::string>& keys)>& after) {
    const int32_t created = FN01_01(kLead, file, keyLength, 0, leafLayout, 200, fuzz::kKeepOpen);
    if (fuzz::Failed(created)) return false;
    const int16_t handle = fuzz::HighWord(created);
    std::vector<std::string> keys;
    bool ok = true;
    for (int i = 0; ok && i < keyCount; ++i) {
        keys.push_back(TopicKey(i));
        ok = Ok(FN03_00(kLead, handle, keys.back().c_str(), keyLength, 1030 + 206 * i, 0, 0));
    }
    ok = ok && (!after || after(handle, keys));
    return Ok(FN01_04(kLead, handle, 0)) && ok;
}

// Record files: `count` records of varied length, then `shape` frees and
// rewrites some of them.
bool BuildRecords(const char* file, int count,
                  const std::function<bool(int16_t handle, std::vector<int32_t>& positions)>& shape) {
    const int32_t created = FN01_00(kLead, file, 50, 0, 6);
    if (fuzz::Failed(created)) return false;
    const int16_t handle = fuzz::HighWord(created);
    std::vector<int32_t> positions;
    bool ok = true;
    for (int i = 0; ok && i < count; ++i) {
        const auto length = static_cast<int16_t>(8 + (i * 7) % 17 + (i % 50 == 49 ? 1500 : 0));
        int16_t err = 0;
        const int32_t p = FN02_03(kLead, handle, length, &err);
        std::vector<uint8_t> bytes(static_cast<std::size_t>(length));
        for (std::size_t b = 0; b < bytes.size(); ++b) bytes[b] = static_cast<uint8_t>('A' + (i + b) % 26);
        ok = p != 0 && Ok(FN02_01(kLead, handle, bytes.data(), p, length));
        positions.push_back(p);
    }
    ok = ok && (!shape || shape(handle, positions));
    return Ok(FN01_04(kLead, handle, 0)) && ok;
}

// Rewrites one header of a closed file in the store, in the store's form.
// The engine cannot make index files with extra trees, so seeds that have
// them are made by editing headers.
void PatchHeader(const char* file, int32_t position, const std::function<void(orpex::format::FileHeader&)>& change) {
    using namespace orpex::format;
    orpex::format::FileHeader header = fuzz::HeaderOf(file, position);
    change(header);
    uint8_t bytes[kHeaderSize];
    header.Encode(bytes);
    if (fuzz::MemoryFiles::Instance().storage() == fuzz::Storage::kAsOnDisk) Scramble(bytes, sizeof bytes);
    std::vector<uint8_t> image = *fuzz::MemoryFiles::Instance().Get(file);
    std::copy_n(bytes, sizeof bytes, image.begin() + kPrefixSize + position);
    fuzz::MemoryFiles::Instance().Put(file, image);
}

std::vector<Seed> IndexSeeds() {
    std::vector<Seed> seeds;
    {
        // Enough inserts of neighbouring keys to split a leaf into its parent.
        Seed s{"reader-300", {}, nullptr};
        s.parameters.flags = 3 << 4;  // 31 inserts
        SetKey(s.parameters, 0, "NEW TOPIC");
        SetKey(s.parameters, 2, TopicKey(17));
        s.parameters.numbers = {99999, 0, 0, 0};
        s.build = [](const char* f) { return BuildIndex(f, 300, 29, 0, nullptr); };
        seeds.push_back(s);
    }
    {
        // Deleting a run of neighbouring keys leaves empty leaves behind.
        Seed s{"reader-300-emptied", {}, nullptr};
        s.parameters.flags = 1 << 1;  // split mode 1
        SetKey(s.parameters, 0, TopicKey(5) + "X");
        SetKey(s.parameters, 1, TopicKey(9));
        SetKey(s.parameters, 2, TopicKey(60));
        s.parameters.numbers = {77777, 1030 + 206 * 9, 0, 0};
        s.build = [](const char* f) {
            return BuildIndex(f, 300, 29, 0, [](int16_t handle, std::vector<std::string>& keys) {
                std::vector<std::string> sorted = keys;
                std::sort(sorted.begin(), sorted.end());
                for (std::size_t i = 40; i < 120; ++i) {
                    const auto at = std::find(keys.begin(), keys.end(), sorted[i]) - keys.begin();
                    if (!Ok(FN03_01(kLead, handle, sorted[i].c_str(), 29, 1030 + 206 * static_cast<int32_t>(at), 0)))
                        return false;
                }
                return true;
            });
        };
        seeds.push_back(s);
    }
    {
        // Leaves whose keys carry the record position in their last bytes.
        Seed s{"positions-in-keys-200", {}, nullptr};
        s.parameters.flags = 1 << 3 | 2 << 1;  // zero tail, split mode 2
        SetKey(s.parameters, 0, "ZZ");
        SetKey(s.parameters, 2, TopicKey(3));
        s.parameters.numbers = {4242, 0, 0, 0};
        s.build = [](const char* f) { return BuildIndex(f, 200, 12, 1, nullptr); };
        seeds.push_back(s);
    }
    {
        // The main tree and one empty extra tree of the same shape.
        Seed s{"reader-300-extra-tree", {}, nullptr};
        s.parameters.flags = 1 << 4;  // 11 inserts
        SetKey(s.parameters, 0, TopicKey(8) + "0");
        SetKey(s.parameters, 2, TopicKey(8) + "0BB");
        s.parameters.numbers = {55555, 0, 0, 0};
        s.build = [](const char* f) {
            if (!BuildIndex(f, 300, 29, 0, nullptr)) return false;
            const orpex::format::FileHeader main = fuzz::HeaderOf(f);
            PatchHeader(f, orpex::format::kHeaderSize, [&main](orpex::format::FileHeader& h) {
                h = main;
                h.growth = 0xFFFF;
                h.mode = h.extraTrees = -1;
                h.lastUsed = h.allocatedEnd = -1;
                h.treeNumber = 1;
                h.keyCount = h.root = 0;
            });
            PatchHeader(f, 0, [](orpex::format::FileHeader& h) { h.extraTrees = 1; });
            return true;
        };
        seeds.push_back(s);
    }
    {
        Seed s{"reader-1", {}, nullptr};
        SetKey(s.parameters, 0, TopicKey(2));
        s.parameters.numbers = {1236, 0, 0, 0};
        s.build = [](const char* f) { return BuildIndex(f, 1, 29, 0, nullptr); };
        seeds.push_back(s);
    }
    {
        Seed s{"reader-empty", {}, nullptr};
        SetKey(s.parameters, 0, "0");
        s.parameters.numbers = {1030, 0, 0, 0};
        s.build = [](const char* f) { return BuildIndex(f, 0, 29, 0, nullptr); };
        seeds.push_back(s);
    }
    return seeds;
}

std::vector<Seed> RecordSeeds() {
    std::vector<Seed> seeds;
    {
        // Every other record freed: a free-space tree of two levels.
        Seed s{"records-500-half-free", {}, nullptr};
        s.parameters.numbers = {1030, 0, 0, 12};
        s.build = [](const char* f) {
            return BuildRecords(f, 500, [](int16_t handle, std::vector<int32_t>& positions) {
                for (std::size_t i = 1; i < positions.size(); i += 2)
                    if (!Ok(FN02_02(kLead, handle, positions[i]))) return false;
                return true;
            });
        };
        seeds.push_back(s);
    }
    {
        // Neighbours freed in both orders (one merges, one does not) and a
        // short rewrite that splits a free block off a long record.
        Seed s{"records-60-merged", {}, nullptr};
        s.parameters.numbers = {0, 0, 0, 100};
        s.build = [](const char* f) {
            return BuildRecords(f, 60, [](int16_t handle, std::vector<int32_t>& positions) {
                uint8_t shortText[4] = {'a', 'b', 'c', 'd'};
                return Ok(FN02_02(kLead, handle, positions[11])) && Ok(FN02_02(kLead, handle, positions[10])) &&
                       Ok(FN02_02(kLead, handle, positions[20])) && Ok(FN02_02(kLead, handle, positions[21])) &&
                       Ok(FN02_01(kLead, handle, shortText, positions[49], 4));
            });
        };
        seeds.push_back(s);
    }
    {
        Seed s{"records-empty", {}, nullptr};
        s.parameters.numbers = {1030, 0, 0, 20};
        s.build = [](const char* f) { return BuildRecords(f, 0, nullptr); };
        seeds.push_back(s);
    }
    return seeds;
}

// Builds each seed in both forms and writes it to `dir`; false on failure.
bool WriteSeeds(const std::vector<Seed>& seeds, const char* file, const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir);
    for (const Seed& seed : seeds) {
        for (const bool onDisk : {false, true}) {
            FuzzCase c = seed.parameters;
            c.flags = static_cast<uint8_t>((c.flags & ~1u) | (onDisk ? 1u : 0u));
            if (!fuzz::StartEmptyEngine(c.storage()) || !seed.build(file)) {
                std::fprintf(stderr, "make_seeds: building %s failed\n", seed.name.c_str());
                return false;
            }
            const std::vector<uint8_t>* image = fuzz::MemoryFiles::Instance().Get(file);
            const std::vector<uint8_t> input = c.Serialize(*image);
            const auto path = dir / (seed.name + (onDisk ? "-disk" : "-plain"));
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(input.data()), static_cast<std::streamsize>(input.size()));
            if (!out) {
                std::fprintf(stderr, "make_seeds: cannot write %s\n", path.c_str());
                return false;
            }
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_seeds <index seed dir> <record seed dir>\n");
        return 2;
    }
    return WriteSeeds(IndexSeeds(), fuzz::kIndexName, argv[1]) && WriteSeeds(RecordSeeds(), fuzz::kRecordName, argv[2])
               ? 0
               : 1;
}
