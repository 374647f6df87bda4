#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// A member name of a JSON object with the line (from 1) on which it stands.
struct JsonMemberLine {
    QString name;
    int line = 0;
};

// The member names of the outermost object of a JSON text, in the order they
// are written, each with its line; members of nested objects are not listed.
// QJsonDocument keeps only the last of two members with the same name, so
// this is how a repeated name is found. Meant for a text that has parsed as
// an object: for anything else the list is what the scan made of it.
QList<JsonMemberLine> OutermostMemberLines(const QByteArray& json);
