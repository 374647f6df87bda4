/*
 * Checks the record about to be sent before anything reaches the module and turns the problem
 * found into the text the command line and a series show.
 */
#include "ProgrammingCheck.h"

#include "LinkMessages.h"
#include "ModuleMessages.h"
#include "ModuleSettings.h"
#include "SettingsModel.h"

QString ProgrammingCheck::message() const
{
    switch (problem) {
    case Problem::None:
        break;
    case Problem::NumbersNotInternational:
        // The link's message is used without a final stop, so one is appended here.
        return LinkMessages::NumbersNotInternational() + u'.';
    case Problem::NotStoredWhole:
        return ModuleMessages::NotStoredWhole(cut);
    }
    return {};
}

ProgrammingCheck CheckBeforeProgramming(const TConfigRecord& stored, const TUserDirectory& users)
{
    ProgrammingCheck check;
    // The numbers are checked first; when they fail, cut is never computed and stays empty.
    if (!UsersNumbersInternational(stored)) {
        check.problem = ProgrammingCheck::Problem::NumbersNotInternational;
        return check;
    }
    check.cut = ValuesNotStoredWhole(stored, users);
    if (!check.cut.isEmpty())
        check.problem = ProgrammingCheck::Problem::NotStoredWhole;
    return check;
}
