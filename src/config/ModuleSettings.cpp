#include "ModuleSettings.h"

#include "ImageCodec.h"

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

QList<SettingDifference> CompareModuleSettings(const TConfigRecord& a, const TConfigRecord& b,
                                               const TUserDirectory& users)
{
    SettingsPair left;
    left.config = a;
    left.users = users;
    SettingsPair right;
    right.config = b;
    right.users = users;
    return CompareSettings(left, right, CompareScope::ModuleOnly);
}

QString DifferencePlace(const SettingDifference& difference)
{
    QStringList parts;
    for (const QString& part : {difference.group, difference.event, difference.caption})
        if (!part.isEmpty() && !parts.contains(part))
            parts << part;
    return parts.join(QStringLiteral(", "));
}
