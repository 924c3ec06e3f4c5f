// Our SZDD compressor against libmspack's decompressor: plain files through
// the library's own file system, and scrambled files through the reader's
// in-memory expansion.
#include "test_tables.h"

#include "szdd_compressor.h"

#include "chinese/input/packed_file.h"

#include <gtest/gtest.h>
#include <mspack.h>

#include <fstream>
#include <iterator>
#include <random>

namespace tavrin::input {
namespace {

using test::Bytes;

// Opened as binary so that no byte is translated on the way in. A file that cannot be opened gives
// an empty result, just as an empty file does, so callers need another sign of failure.
Bytes ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Expands with the library's default stdio system: the reference reading.
bool LibraryExpand(const Bytes& packed, const std::string& name, Bytes* out) {
    std::string const in = test::ScratchPath(name + ".szdd");
    std::string const expanded = test::ScratchPath(name + ".out");
    test::WriteBytes(in, packed);
    msszdd_decompressor* d = mspack_create_szdd_decompressor(nullptr);
    if (d == nullptr) return false;
    int const result = d->decompress(d, in.c_str(), expanded.c_str());
    // The result code is already held in a local, so the decompressor can be released on success
    // and failure alike.
    mspack_destroy_szdd_decompressor(d);
    *out = ReadAll(expanded);
    // By now *out holds whatever the library wrote, even after an error; it means something only
    // when this returns true.
    return result == MSPACK_ERR_OK;
}

struct Sample {
    const char* name;
    Bytes data;
};

// The seed is fixed and the standard defines the generator's sequence, so every run gets the same
// samples. They share one generator: a new sample that draws from it changes the random samples
// after it.
std::vector<Sample> Samples() {
    std::mt19937 random(4096);
    std::vector<Sample> samples;
    samples.push_back({"empty", {}});
    samples.push_back({"one_byte", {0x41}});
    samples.push_back({"one_space", {0x20}});
    samples.push_back({"run_of_zeros", Bytes(100000, 0)});
    samples.push_back({"run_of_spaces", Bytes(5000, ' ')});  // the window's own fill
    Bytes randomBytes(70000);
    for (auto& b : randomBytes) b = static_cast<uint8_t>(random());
    samples.push_back({"random", randomBytes});
    Bytes fewLetters(60000);
    // Three letters give many short, overlapping matches, unlike both the long runs and the random
    // bytes.
    for (auto& b : fewLetters) b = static_cast<uint8_t>('a' + random() % 3);
    samples.push_back({"three_letters", fewLetters});
    // Repeats just inside, at and beyond the window's reach.
    for (std::size_t period : {4095u, 4096u, 4097u, 18u, 19u}) {
        Bytes block(period);
        for (auto& b : block) b = static_cast<uint8_t>(random());
        Bytes repeated;
        // Five copies let a match reach back one whole period again and again. Periods 18 and 19
        // sit at and just over the longest match of 18 bytes.
        for (int i = 0; i < 5; ++i) repeated.insert(repeated.end(), block.begin(), block.end());
        samples.push_back({"period", repeated});
    }
    // Lengths 2 to 40 cross one full match at 18 and two at 36. The length is also the byte value,
    // so n = 32 gives a run of spaces.
    for (std::size_t n = 2; n <= 40; ++n) samples.push_back({"short_run", Bytes(n, static_cast<uint8_t>(n))});
    return samples;
}

TEST(SzddRoundTrip, LibraryExpandsWhatWeCompress) {
    int index = 0;
    for (const Sample& s : Samples()) {
        Bytes const packed = mktables::SzddCompress(s.data);
        // The header alone is 14 bytes, so even the empty sample cannot be shorter.
        ASSERT_GE(packed.size(), 14u);
        Bytes out;
        // Files are numbered because several samples share a name, such as "period" and
        // "short_run".
        std::string const name = "sample" + std::to_string(index++);
        ASSERT_TRUE(LibraryExpand(packed, name, &out)) << s.name << " " << s.data.size();
        EXPECT_EQ(out, s.data) << s.name << " " << s.data.size();
    }
}

TEST(SzddRoundTrip, HeaderAndCompression) {
    Bytes const packed = mktables::SzddCompress(Bytes(1000, 'x'), '_');
    // The character passed in stands at byte 9. The last four bytes are the expanded length, low
    // byte first: 1000 is 0x03E8, stored as E8 03 00 00.
    Bytes const header = {'S', 'Z', 'D', 'D', 0x88, 0xF0, 0x27, 0x33, 'A', '_', 0xE8, 0x03, 0, 0};
    ASSERT_GE(packed.size(), header.size());
    EXPECT_EQ(Bytes(packed.begin(), packed.begin() + 14), header);
    // One literal and 56 matches of two bytes, with a flag byte for every eight items, come to 1 +
    // 112 + 8 = 121 bytes, or 135 with the header.
    EXPECT_LT(packed.size(), 200u);  // a run packs into matches of 18 bytes
}

TEST(SzddRoundTrip, ReaderExpandsScrambledFilesInMemory) {
    for (const Sample& s : Samples()) {
        Bytes out;
        bool const ok = ExpandPackedBytes(test::Pack(s.data), &out);
        // An empty expansion counts as a failure for the tables.
        EXPECT_EQ(ok, !s.data.empty()) << s.name;
        // Compared after a refusal too: the empty sample must leave the output empty.
        EXPECT_EQ(out, s.data) << s.name << " " << s.data.size();
    }
}

TEST(SzddRoundTrip, ReaderRefusesUnscrambledAndOversizedFiles) {
    Bytes const data(3000, 'q');
    Bytes out;
    // The compressor's output is handed over without scrambling; a valid SZDD file in the clear is
    // refused.
    EXPECT_FALSE(ExpandPackedBytes(mktables::SzddCompress(data), &out));
    EXPECT_TRUE(out.empty());
    // One byte over the limit. A run of one letter packs very small, so it is the expanded size
    // that gets refused, not the size of the file.
    Bytes const tooLarge(kMaxExpandedSize + 1, 'z');
    EXPECT_FALSE(ExpandPackedBytes(test::Pack(tooLarge), &out));
    EXPECT_TRUE(out.empty());
}

}  // namespace
}  // namespace tavrin::input
