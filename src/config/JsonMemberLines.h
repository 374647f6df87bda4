#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// A member name of a JSON object, with the line (from 1) on which it stands.
struct JsonMemberLine {
    QString name;
    int line = 0;
    // The object it belongs to: 0 the outermost, then every object in the
    // order it opens.
    int object = 0;
    // For a member of a nested object: the name of the outermost object's
    // member it lies in; empty for the outermost object's own members.
    QString outer;
};

// The member names of every object of a JSON text, in the order they are
// written. QJsonDocument keeps only the last of two members with the same
// name, so this is how a repeated name is found. Meant for a text that has
// parsed as an object: for anything else the list is what the scan made of it.
QList<JsonMemberLine> JsonMemberLines(const QByteArray& json);
