#pragma once

#include <QString>
#include <QUrl>

#include <functional>

// The maker's addresses, shown in the about window and used by the help menu
// (set when the program is built: VARNEL_HOMEPAGE, VARNEL_SUPPORT_MAIL).
extern const QString WebSiteAddress;
extern const QString SupportMailAddress;
inline const QString SupportMailSubject = QStringLiteral("Uwagi do programu Varnel");

// The mailto link that opens a new message to technical support.
QUrl SupportMailLink();

// Hands a web address or a mailto link to the desktop (browser, mail program).
// The result is not examined: when nothing can open it, nothing is reported.
void OpenExternalLink(const QUrl& url);

// Who opens the links; an empty function restores the desktop's own handler.
// Tests give a function that records the link instead.
using ExternalLinkOpener = std::function<void(const QUrl&)>;
void SetExternalLinkOpener(ExternalLinkOpener opener);
