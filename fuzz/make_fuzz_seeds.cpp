// Writes the seed inputs of the fuzz targets, which a mutated input alone
// would hardly reach (zlib itself is not instrumented, so the fuzzer gets no
// guidance inside a stream).
// Usage: make_fuzz_seeds <settings folder> <link folder>
#include "SettingsFile.h"

#include <zlib.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

Bytes deflated(const Bytes& plain)
{
    uLongf size = compressBound(uLong(plain.size()));
    Bytes out(size);
    if (compress2(out.data(), &size, plain.data(), uLong(plain.size()), Z_BEST_COMPRESSION) != Z_OK)
        return {};
    out.resize(size);
    return out;
}

bool write(const std::string& path, const Bytes& bytes)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_fuzz_seeds <settings folder> <link folder>\n");
        return 2;
    }
    const std::string settings = std::string(argv[1]) + "/";
    const std::string link = std::string(argv[2]) + "/";

    Bytes plain(SettingsStreamSize);
    for (std::size_t i = 0; i < plain.size(); ++i)
        plain[i] = static_cast<unsigned char>(i % 31);
    const Bytes whole = deflated(plain);
    const Bytes tooShort = deflated(Bytes(plain.begin(), plain.begin() + 100));
    Bytes longer = plain;
    longer.resize(plain.size() + 1000, 0x20);
    // Inflates to more than the 64 MiB that a settings stream may ever grow to.
    const Bytes overCap = deflated(Bytes(65 * 1024 * 1024 + 1, 0));

    // The link scripts: steps of fuzz_link_exchange.
    const Bytes programming = {0, 5, 0, 5 | (25 << 3), 1, 5, 0};
    const Bytes programmingFive = {0, 5, 0, 5 | (25 << 3), 1, 5, 6, 5, 0};
    const Bytes failedFrame = {0, 5, 0, 3, 5 | (30 << 3), 1, 2};
    const Bytes readBack = {1, 6, 26, 5, 2};
    const Bytes readBackThenProgramming = {1, 0, 6, 26, 5, 2, 5, 0, 2};

    const bool ok = write(settings + "whole", whole)
                    && write(settings + "cut-in-half", Bytes(whole.begin(), whole.begin() + whole.size() / 2))
                    && write(settings + "cut-by-one", Bytes(whole.begin(), whole.end() - 1))
                    && write(settings + "too-short", tooShort)
                    && write(settings + "empty-stream", deflated({}))
                    && write(settings + "longer", deflated(longer))
                    && write(settings + "over-cap", overCap)
                    && write(link + "programming", programming)
                    && write(link + "programming-five", programmingFive)
                    && write(link + "failed-frame", failedFrame)
                    && write(link + "read-back", readBack)
                    && write(link + "read-back-then-programming", readBackThenProgramming);
    if (!ok) {
        std::fprintf(stderr, "make_fuzz_seeds: cannot write the seeds\n");
        return 1;
    }
    return 0;
}
