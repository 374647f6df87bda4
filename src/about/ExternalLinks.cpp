#include "ExternalLinks.h"

#include <QDesktopServices>

namespace {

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
