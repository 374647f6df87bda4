// Any file content either loads whole or is refused with both records left
// exactly as they were.
#include "AppError.h"
#include "ConfigRecord.h"
#include "SettingsFile.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TConfigRecord config;
    TUserDirectory users;
    // The two records get different fill bytes, so any byte that DecompressSettings changes before
    // it throws shows up against its own fill.
    std::memset(&config, 0x5A, sizeof config);
    std::memset(&users, 0xC3, sizeof users);
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    try {
        DecompressSettings(bytes, config, users);
    } catch (const AppError&) {
        // Checked only on a refusal: both records are walked byte by byte, and the first byte off
        // its fill aborts, which the fuzzer reports as a crash.
        const auto* c = reinterpret_cast<const unsigned char*>(&config);
        const auto* u = reinterpret_cast<const unsigned char*>(&users);
        for (std::size_t i = 0; i < sizeof config; ++i)
            if (c[i] != 0x5A)
                std::abort();
        for (std::size_t i = 0; i < sizeof users; ++i)
            if (u[i] != 0xC3)
                std::abort();
    }
    return 0;
}
