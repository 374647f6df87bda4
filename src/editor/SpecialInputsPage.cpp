#include "SpecialInputsPage.h"

#include "EventSets.h"
#include "PageWidgets.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
const QString EventCaption[2] = {QStringLiteral("załaczenie"), QStringLiteral("wyłączenie")};

struct VisibleSource {
    int k;
    QString caption;
};

enum Column { LabelColumn, ReactionColumn, NotificationColumn, SmsTextColumn, ColumnCount };

int BlockIndex(int k)
{
    return k == TamperSource ? 0 : 1;
}
}

SpecialInputsPage::SpecialInputsPage(QWidget* parent)
    : QWidget(parent)
{
    // The dialog handlers know the special inputs' buttons by this name.
    setObjectName(QStringLiteral("TabSheet4"));

    auto* grid = new QGridLayout(this);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(2);
    grid->addWidget(MakeHeading(this, QStringLiteral("Reakcja wyjść na"), 100), 0, ReactionColumn, Qt::AlignHCenter | Qt::AlignBottom);
    grid->addWidget(MakeHeading(this, QStringLiteral("Komunikaty"), 80), 0, NotificationColumn, Qt::AlignHCenter | Qt::AlignBottom);
    grid->addWidget(MakeHeading(this, QStringLiteral("Treść wiadomości SMS"), 305), 0, SmsTextColumn, Qt::AlignHCenter | Qt::AlignBottom);

    const VisibleSource sources[] = {{TamperSource, QStringLiteral("Wejście sabotażowe")},
                                     {BlockingSource, QStringLiteral("Wejscie blokujące")}};
    QWidget* previous = nullptr;
    int top = 1;
    for (const VisibleSource& source : sources) {
        const int k = source.k;
        if (k != sources[0].k)
            grid->addWidget(MakeSeparator(this), top++, 0, 1, ColumnCount);
        grid->addWidget(new QLabel(source.caption, this), top, LabelColumn, 2, 1, Qt::AlignVCenter);
        for (int m = 1; m <= 2; ++m) {
            auto* reaction = MakeEventButton(this, QStringLiteral("BB_ConfigNumerSpecWe%1Re%2").arg(k).arg(m), EventCaption[m - 1]);
            auto* notification = MakeEventButton(this, QStringLiteral("BBConfigWorkSpecWe%1Re%2").arg(k).arg(m), QStringLiteral("SMS/CLIP"));
            auto* text = MakeSmsTextEdit(this, QStringLiteral("ETSpecSMS_We%1_Re%2").arg(k).arg(m), 305, SmsTextLimit,
                                         source.caption + QStringLiteral(": Treść wiadomości SMS ") + EventCaption[m - 1]);
            m_reactionButton[BlockIndex(k)][m - 1] = reaction;
            m_notificationButton[BlockIndex(k)][m - 1] = notification;
            m_smsText[k - 3][m - 1] = text;
            grid->addWidget(reaction, top, ReactionColumn);
            grid->addWidget(notification, top, NotificationColumn);
            grid->addWidget(text, top, SmsTextColumn);
            for (QWidget* next : {static_cast<QWidget*>(reaction), static_cast<QWidget*>(notification), static_cast<QWidget*>(text)}) {
                if (previous)
                    setTabOrder(previous, next);
                previous = next;
            }
            ++top;
        }
    }
    grid->setRowStretch(top, 1);
    grid->setColumnStretch(ColumnCount, 1);

    for (int k : {UnusedSource4, UnusedSource6}) {
        for (int m = 1; m <= 2; ++m) {
            auto* hidden = MakeSmsTextEdit(this, QStringLiteral("ETSpecSMS_We%1_Re%2").arg(k).arg(m), 305, 0, QString());
            hidden->setVisible(false);
            m_smsText[k - 3][m - 1] = hidden;
        }
    }
}

QPushButton* SpecialInputsPage::ReactionButton(int k, int m) const
{
    return m_reactionButton[BlockIndex(k)][m - 1];
}

QPushButton* SpecialInputsPage::NotificationButton(int k, int m) const
{
    return m_notificationButton[BlockIndex(k)][m - 1];
}
