/*
 * Defines the addresses set at build time and sends every opened link through one replaceable
 * opener; when none is set, the desktop services open the link.
 */
#include "ExternalLinks.h"

#include "ProjectInfo.h"

#include <QDesktopServices>

const QString WebSiteAddress = QStringLiteral(VARNEL_HOMEPAGE);
const QString SupportMailAddress = QStringLiteral(VARNEL_SUPPORT_MAIL);

namespace {

// A function-local static exists from the first call onward, whatever order the static objects are
// initialised in.
ExternalLinkOpener& Opener()
{
    static ExternalLinkOpener opener;
    return opener;
}

}  // namespace

QUrl SupportMailLink()
{
    return QUrl(QStringLiteral("mailto:") + SupportMailAddress + QStringLiteral("?subject=") + SupportMailSubject);
}

void OpenExternalLink(const QUrl& url)
{
    if (Opener())
        Opener()(url);
    else
        QDesktopServices::openUrl(url);
}

void SetExternalLinkOpener(ExternalLinkOpener opener)
{
    Opener() = std::move(opener);
}
