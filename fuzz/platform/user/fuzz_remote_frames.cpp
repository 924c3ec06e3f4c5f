// Feeds arbitrary bytes to the frame decoder.  What it accepts must write
// back to the very same bytes: every field is read, none is guessed.
#include "remote/wire_format.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    remote_wire::Frame frame;
    if (!remote_wire::DecodeFrame(data, size, &frame)) return 0;
    const std::vector<uint8_t> again = remote_wire::EncodeFrame(frame);
    if (again.size() != size || !std::equal(again.begin(), again.end(), data)) std::abort();
    return 0;
}
