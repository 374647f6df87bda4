#include "ModuleSettings.h"

#include "ImageCodec.h"

namespace {

constexpr std::uint8_t FrameSlots = 4;  // characters the PIN and the access code frames carry

// The record as a module programmed from it holds it when nothing is cut:
// the PIN (when it is not empty and fits its frame) and the access code with
// all four slots that their frames carry.
TConfigRecord AsFramesCarryIt(TConfigRecord config)
{
    if (config.SimPin.Length != 0 && config.SimPin.Length <= FrameSlots)
        config.SimPin.Length = FrameSlots;
    config.SmsAccessCode.Length = FrameSlots;
    return config;
}

}  // namespace

TConfigRecord DecodedModuleSettings(const TModuleImage& image)
{
    TConfigRecord config{};
    SetConfigDefaults(config);
    DecodeImage(image, config);
    return config;
}

TConfigRecord AsProgrammedIntoModule(const TConfigRecord& config)
{
    TModuleImage image{};
    EncodeImage(config, image);
    return DecodedModuleSettings(image);
}

QList<SettingDifference> CompareModuleSettings(const TConfigRecord& settings, const TConfigRecord& module,
                                               const TUserDirectory& users)
{
    SettingsPair left;
    left.config = AsFramesCarryIt(settings);
    left.users = users;
    SettingsPair right;
    right.config = module;
    right.users = users;
    return CompareSettings(left, right, CompareScope::ModuleOnly);
}

QList<SettingDifference> ValuesNotStoredWhole(const TConfigRecord& settings, const TUserDirectory& users)
{
    return CompareModuleSettings(settings, AsProgrammedIntoModule(settings), users);
}

QString DifferencePlace(const SettingDifference& difference)
{
    QStringList parts;
    for (const QString& part : {difference.group, difference.event, difference.caption})
        if (!part.isEmpty() && !parts.contains(part))
            parts << part;
    return parts.join(QStringLiteral(", "));
}
