#include "JsonMemberLines.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// The string a quoted JSON token stands for, escapes resolved.
QString Unquoted(const QByteArray& token)
{
    return QJsonDocument::fromJson('[' + token + ']').array().at(0).toString();
}

}  // namespace

QList<JsonMemberLine> JsonMemberLines(const QByteArray& json)
{
    QList<JsonMemberLine> members;
    QList<int> open;  // the objects and lists around the character: an object's number, or -1 for a list
    int objects = 0;
    int line = 1;
    qsizetype stringStart = -1;  // where the string being read opens, or -1
    int stringLine = 0;
    // The last string read directly inside an object, with its line: a
    // member's name when a colon follows it.
    QByteArray candidate;
    int candidateLine = 0;
    QString outer;
    for (qsizetype i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (c == '\n')
            ++line;
        if (stringStart >= 0) {
            if (c == '\\') {
                ++i;  // an escaped character never ends the string
            } else if (c == '"') {
                if (!open.isEmpty() && open.last() >= 0) {
                    candidate = json.mid(stringStart, i - stringStart + 1);
                    candidateLine = stringLine;
                }
                stringStart = -1;
            }
            continue;
        }
        switch (c) {
        case '"':
            stringStart = i;
            stringLine = line;
            break;
        case ':':
            if (!candidate.isEmpty()) {
                const QString name = Unquoted(candidate);
                const bool outermost = open.size() == 1;
                members.append(JsonMemberLine{name, candidateLine, open.last(), outermost ? QString() : outer});
                if (outermost)
                    outer = name;
            }
            candidate.clear();
            break;
        case '{':
            open.append(objects++);
            candidate.clear();
            break;
        case '[':
            open.append(-1);
            candidate.clear();
            break;
        case '}':
        case ']':
            if (!open.isEmpty())
                open.removeLast();
            candidate.clear();
            break;
        case ',':
            candidate.clear();
            break;
        default:
            break;
        }
    }
    return members;
}
