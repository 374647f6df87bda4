#pragma once

#include <QByteArray>
#include <QList>

// The seeds of a random search: the test's own, or those an environment
// variable gives for a longer search by hand ("1-200,5000": ranges and single
// seeds, separated by commas).
inline QList<quint32> SeedList(const char* variable, const QList<quint32>& own)
{
    const QByteArray given = qgetenv(variable);
    if (given.isEmpty())
        return own;
    QList<quint32> seeds;
    for (const QByteArray& part : given.split(',')) {
        const QList<QByteArray> range = part.split('-');
        for (quint32 seed = range.first().toUInt(); seed <= range.last().toUInt(); ++seed)
            seeds << seed;
    }
    return seeds;
}
