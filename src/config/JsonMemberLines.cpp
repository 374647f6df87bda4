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

QList<JsonMemberLine> OutermostMemberLines(const QByteArray& json)
{
    QList<JsonMemberLine> members;
    int depth = 0;  // open objects and lists around the current character
    int line = 1;
    qsizetype stringStart = -1;  // where the string being read opens, or -1
    int stringLine = 0;
    // The last string read at depth 1, with its line: a member's name when a
    // colon follows it.
    QByteArray candidate;
    int candidateLine = 0;
    for (qsizetype i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (c == '\n')
            ++line;
        if (stringStart >= 0) {
            if (c == '\\')
                ++i;  // an escaped character never ends the string (nor is a raw line end)
            else if (c == '"') {
                if (depth == 1) {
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
        case '{':
        case '[':
            ++depth;
            candidate.clear();
            break;
        case '}':
        case ']':
            --depth;
            candidate.clear();
            break;
        case ':':
            if (!candidate.isEmpty())
                members.append(JsonMemberLine{Unquoted(candidate), candidateLine});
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
