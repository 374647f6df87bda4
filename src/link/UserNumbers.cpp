/*
 * Fails at the first user number longer than two characters that does not start with a plus.
 */
#include "UserNumbers.h"

#include "TextCodec.h"

bool UsersNumbersInternational(const TConfigRecord& config)
{
    for (const auto& phone : config.UserPhone) {
        const QString text = CountedToText(phone);
        if (text.size() > 2 && !text.startsWith(u'+'))
            return false;
    }
    return true;
}
