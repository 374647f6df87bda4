#pragma once

#include "ConfigRecord.h"
#include "SettingsComparison.h"

#include <QList>
#include <QString>

// What stops settings from being programmed, found before anything goes on
// the line: a user's number that is not in international form, or values the
// module would not hold whole (a user's number longer than its place). The
// window, the command line and a series all ask this one check.
struct ProgrammingCheck {
    enum class Problem {
        None,
        NumbersNotInternational,
        NotStoredWhole,
    };
    Problem problem = Problem::None;
    QList<SettingDifference> cut;  // NotStoredWhole: the values and what the module would hold

    bool passed() const { return problem == Problem::None; }
    // The problem as the command line and a series say it; empty when passed.
    QString message() const;
};

// `stored` is the record as it would be sent; `users` name the users in the message.
ProgrammingCheck CheckBeforeProgramming(const TConfigRecord& stored, const TUserDirectory& users);
