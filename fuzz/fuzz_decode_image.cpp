// Any 2048 bytes from the line decode without reading or writing past the
// image or the record, and the decoded record encodes again.
#include "ConfigRecord.h"
#include "ImageCodec.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TModuleImage image{};
    std::memcpy(image.data(), data, size < image.size() ? size : image.size());
    TConfigRecord config;
    std::memset(&config, 0xA5, sizeof config);  // stale bytes everywhere
    DecodeImage(image, config);
    TModuleImage again;
    EncodeImage(config, again);
    return 0;
}
