/*
 * Builds the fixed-size about dialog without a layout: a sunken frame holds the emblem, three
 * centred caption labels and a link label showing the web address, and an OK button below it
 * accepts the dialog. Activating the link calls CommentsClick, which passes the address to
 * OpenExternalLink, so whichever link opener is installed handles it. showEvent centres the dialog
 * on its screen and moves the focus to OK each time the dialog is shown, and draws the emblem only
 * the first time.
 */
#include "About.h"

#include "Emblem.h"
#include "ExternalLinks.h"
#include "LinkLabel.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace {

constexpr int LabelHeight = 16;

// Places a label with absolute bounds in its parent, since the dialog has no layout; the parent
// owns the label and deletes it.
QLabel* CentredLabel(const QString& name, const QString& text, const QRect& bounds, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setGeometry(bounds);
    return label;
}

}  // namespace

TAboutBox::TAboutBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About"));
    // Every geometry below is in pixels inside this 298 x 213 size: the panel spans 8 to 289
    // across and 8 to 169 down, and the button sits at 180 to 205, which leaves an 8 to 11 pixel
    // margin.
    setFixedSize(298, 213);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Sunken);
    Panel1->setLineWidth(1);
    Panel1->setMidLineWidth(1);
    Panel1->setGeometry(8, 8, 281, 161);

    ProgramIcon = new QLabel(Panel1);
    ProgramIcon->setObjectName(QStringLiteral("ProgramIcon"));
    ProgramIcon->setGeometry(8, 8, 65, 65);
    // The emblem is drawn at 140 pixels and scaled down here to 65 x 65.
    ProgramIcon->setScaledContents(true);  // the emblem is drawn when the window is first shown

    ProductName = CentredLabel(QStringLiteral("ProductName"), QStringLiteral("Varnel"),
                               QRect(88, 16, 185, LabelHeight), Panel1);
    Version = CentredLabel(QStringLiteral("Version"), QStringLiteral("Version 0.9"),
                           QRect(88, 40, 185, LabelHeight), Panel1);
    Credits = CentredLabel(QStringLiteral("Credits"),
                           QStringLiteral("Konfigurator modułu GSM \u2014 zespół Varnel"),
                           QRect(8, 80, 265, LabelHeight), Panel1);

    // The label's text is the address itself; it gets two label heights (32 pixels) with word
    // wrap, so a long address can break onto a second line.
    Comments = new LinkLabel(WebSiteAddress, Panel1);
    Comments->setObjectName(QStringLiteral("Comments"));
    Comments->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Comments->setWordWrap(true);
    Comments->setGeometry(8, 96, 265, 2 * LabelHeight);
    Comments->setAccessibleName(QStringLiteral("Strona internetowa"));
    connect(Comments, &LinkLabel::activated, this, &TAboutBox::CommentsClick);

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setGeometry(111, 180, 75, 25);
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

    // OK comes first in the tab order and holds the focus, so Return presses it as the default
    // button; showEvent gives it the focus again on each show.
    setTabOrder(OKButton, Comments);
    OKButton->setFocus();
}

void TAboutBox::CommentsClick()
{
    OpenExternalLink(QUrl(WebSiteAddress));
}

void TAboutBox::showEvent(QShowEvent* event)
{
    // If the dialog has no screen, its position is left unchanged; otherwise its centre is moved
    // to the centre of the available area. Example: 1920 x 1040 gives a centre of (959, 519), and
    // the dialog's centre is (148, 106), so it moves to (811, 413).
    if (QScreen* desktop = screen())
        move(desktop->availableGeometry().center() - rect().center());
    OKButton->setFocus();
    // The pixmap is still null only on the first show, so the emblem is drawn once for each
    // dialog.
    if (ProgramIcon->pixmap().isNull())
        ProgramIcon->setPixmap(ProgramEmblem(140));
    QDialog::showEvent(event);
}
