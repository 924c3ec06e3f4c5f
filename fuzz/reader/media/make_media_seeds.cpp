// Writes small sound containers for the media fuzzer's seed corpus.
#include "media/media_container_writer.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_media_seeds DIRECTORY\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    struct Seed {
        const char* file;
        std::vector<std::pair<std::string, std::vector<uint8_t>>> items;
    };
    const std::vector<Seed> seeds = {
        {"empty.mmd", {}},
        {"one.mmd", {{"fires.bmp", std::vector<uint8_t>(64, 0x42)}}},
        {"three.mmd",
         {{"Fires.BMP", std::vector<uint8_t>{'B', 'M', 1, 2, 3}},
          {"song.wav", std::vector<uint8_t>(300, 0x80)},
          {"clip.avi", {}}}},
        {"long.mmd", {{"abcdefghijklmnopqrstu", std::vector<uint8_t>(9000, 7)}, {"missing", {1}}}},
    };
    for (const Seed& seed : seeds) {
        CMediaContainerWriter writer;
        std::string error;
        bool ok = writer.Create((dir / seed.file).string(), &error);
        for (const auto& [name, bytes] : seed.items) ok = ok && writer.AddItem(name, bytes, &error);
        ok = ok && writer.Finish(&error);
        if (!ok) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}
