// Any text either imports or is refused with a message; what imports exports
// and imports again to the same bytes.
#include "AppError.h"
#include "SettingsJson.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray json(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    SettingsPair pair;
    try {
        pair = SettingsFromJson(json);
    } catch (const AppError& error) {
        if (error.message().isEmpty())
            std::abort();
        return 0;
    }
    const SettingsPair again = SettingsFromJson(SettingsToJson(pair));
    if (std::memcmp(&again.config, &pair.config, sizeof pair.config) != 0
        || std::memcmp(&again.users, &pair.users, sizeof pair.users) != 0)
        std::abort();
    return 0;
}
