#pragma once

// Reads a PDF back with Debian's poppler-utils: its text and its properties.

#include <QProcess>
#include <QRegularExpression>
#include <QString>

inline QString RunTool(const QString& program, const QStringList& arguments)
{
    QProcess tool;
    tool.start(program, arguments);
    if (!tool.waitForFinished(60000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return {};
    return QString::fromUtf8(tool.readAllStandardOutput());
}

// The text in the order it is drawn, every run of blanks and line ends as one
// blank, so that a value wrapped inside its cell reads as one line.
inline QString PdfText(const QString& path)
{
    QString text = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), QStringLiteral("-enc"),
                                                         QStringLiteral("UTF-8"), path, QStringLiteral("-")});
    return text.simplified();
}

// One page's text, as PdfText.
inline QString PdfPageText(const QString& path, int page)
{
    const QString n = QString::number(page);
    return RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                                 QStringLiteral("-f"), n, QStringLiteral("-l"), n, path,
                                                 QStringLiteral("-")})
        .simplified();
}

// A property of pdfinfo's listing ("Pages", "Title", "Creator", "Page size").
inline QString PdfInfo(const QString& path, const QString& property)
{
    const QString info = RunTool(QStringLiteral("pdfinfo"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path});
    const QRegularExpression line(QStringLiteral("^") + QRegularExpression::escape(property) + QStringLiteral(":\\s*(.*)$"),
                                  QRegularExpression::MultilineOption);
    return line.match(info).captured(1).trimmed();
}

inline QString PdfFonts(const QString& path)
{
    return RunTool(QStringLiteral("pdffonts"), {path});
}
