// Picture files of any content: SHOWPCX must show what it can and give an
// error value, never write outside the page or stop.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "platform/services.h"
#include "toolkit/pcx.h"
#include "tests/support/work_folder.h"

namespace {

std::string scratch_file() {
    static WorkFolder folder("fuzz-showpcx");
    static const std::string path = (folder.path / "FUZZ.PCX").string();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 300000) return 0;
    const std::string path = scratch_file();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
    struct At { int x, y; };
    for (At at : {At{0, 0}, At{3, 1}, At{637, 347}}) {
        int16_t error = 77;
        SHOWPCX(path, at.x, at.y, error);
        if (error != 0 && error != -2 && error != 77) std::abort();
        if (size == 0 && error != 77) std::abort();
        if (size > 0 && data[0] != 10 && error != -2) std::abort();
    }
    return 0;
}
