#include "InputsPage.h"

#include "PageWidgets.h"
#include "SpinEdit.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
const QString ReactionTimeHeading = QStringLiteral("Czas reakcji  [ x 0,1s]");
const QString LockTimeHeading = QStringLiteral("Blokada wejścia po reakcji. [x 10s]");
const QString ReactionHeading = QStringLiteral("Reakcja wyjść");
const QString NotificationHeading = QStringLiteral("Komunikaty");
const QString SmsTextHeading = QStringLiteral("Treść wiadomości SMS");
const QString EventCaption[2] = {QStringLiteral("na załączenie"), QStringLiteral("na wyłączenie")};

enum Column { LabelColumn, ReactionTimeColumn, LockTimeColumn, ReactionColumn, NotificationColumn, SmsTextColumn, ColumnCount };

SpinEdit* MakeTimeBox(QWidget* parent, const QString& name, const QString& accessibleName)
{
    auto* box = new SpinEdit(1, 255, 3, parent);
    box->setObjectName(name);
    box->setAccessibleName(accessibleName);
    box->setFixedWidth(56);
    return box;
}
}

InputsPage::InputsPage(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("TabSheet3"));

    auto* scrollArea = new QScrollArea(this);
    scrollArea->setObjectName(QStringLiteral("ScrollBox1Area"));
    scrollArea->setFrameShape(QFrame::NoFrame);
    scrollArea->setWidgetResizable(true);
    auto* pageLayout = new QVBoxLayout(this);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->addWidget(scrollArea);

    // The container of every control of the rows; the dialog handlers know
    // the inputs' buttons by this name.
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("ScrollBox1"));
    auto* grid = new QGridLayout(box);
    // Tight margins, so that the rows fit beside the vertical scroll bar.
    grid->setContentsMargins(8, 2, 4, 2);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(2);

    grid->addWidget(MakeHeading(box, ReactionTimeHeading, 80), 0, ReactionTimeColumn, Qt::AlignHCenter | Qt::AlignBottom);
    grid->addWidget(MakeHeading(box, LockTimeHeading, 90), 0, LockTimeColumn, Qt::AlignHCenter | Qt::AlignBottom);
    grid->addWidget(MakeHeading(box, ReactionHeading, 80), 0, ReactionColumn, Qt::AlignHCenter | Qt::AlignBottom);
    grid->addWidget(MakeHeading(box, NotificationHeading, 80), 0, NotificationColumn, Qt::AlignHCenter | Qt::AlignBottom);
    grid->addWidget(MakeHeading(box, SmsTextHeading, 281), 0, SmsTextColumn, Qt::AlignHCenter | Qt::AlignBottom);

    QWidget* previous = nullptr;
    auto chain = [&previous](QWidget* next) {
        if (previous)
            QWidget::setTabOrder(previous, next);
        previous = next;
    };

    for (int n = 1; n <= InputCount; ++n) {
        const int top = 1 + 3 * (n - 1);
        grid->addWidget(MakeSeparator(box), top, 0, 1, ColumnCount);
        const QString inputName = QStringLiteral("Wejscie %1").arg(n);
        grid->addWidget(new QLabel(inputName, box), top + 1, LabelColumn, 2, 1, Qt::AlignVCenter);

        m_reactionTime[n - 1] = MakeTimeBox(box, QStringLiteral("SEtimerPod%1").arg(n),
                                            inputName + QStringLiteral(": ") + ReactionTimeHeading);
        m_lockTime[n - 1] = MakeTimeBox(box, QStringLiteral("SEtimerTorBuf%1").arg(n),
                                        inputName + QStringLiteral(": ") + LockTimeHeading);
        grid->addWidget(m_reactionTime[n - 1], top + 1, ReactionTimeColumn, 2, 1, Qt::AlignCenter);
        grid->addWidget(m_lockTime[n - 1], top + 1, LockTimeColumn, 2, 1, Qt::AlignCenter);
        chain(m_reactionTime[n - 1]);
        chain(m_lockTime[n - 1]);

        for (int m = 1; m <= 2; ++m) {
            const int row = top + m;
            m_reactionButton[n - 1][m - 1] =
                MakeEventButton(box, QStringLiteral("BB_ConfigNumerWe%1Re%2").arg(n).arg(m), EventCaption[m - 1]);
            m_notificationButton[n - 1][m - 1] =
                MakeEventButton(box, QStringLiteral("BBConfigWorkWe%1Re%2").arg(n).arg(m), QStringLiteral("CLIP/SMS"));
            m_smsText[n - 1][m - 1] = MakeSmsTextEdit(box, QStringLiteral("ETSMS_We%1_Re%2").arg(n).arg(m), 281,
                                                      SmsTextLimit,
                                                      inputName + QStringLiteral(": ") + SmsTextHeading + QLatin1Char(' ') + EventCaption[m - 1]);
            grid->addWidget(m_reactionButton[n - 1][m - 1], row, ReactionColumn);
            grid->addWidget(m_notificationButton[n - 1][m - 1], row, NotificationColumn);
            grid->addWidget(m_smsText[n - 1][m - 1], row, SmsTextColumn);
            chain(m_reactionButton[n - 1][m - 1]);
            chain(m_notificationButton[n - 1][m - 1]);
            chain(m_smsText[n - 1][m - 1]);
        }
    }
    grid->addWidget(MakeSeparator(box), 1 + 3 * InputCount, 0, 1, ColumnCount);
    grid->setRowStretch(2 + 3 * InputCount, 1);
    grid->setColumnStretch(ColumnCount, 1);

    scrollArea->setWidget(box);
}

void InputsPage::LoadReactionTimes(const TConfigRecord& config)
{
    for (int n = 1; n <= InputCount; ++n)
        m_reactionTime[n - 1]->setValue(config.InputReactionTime[n - 1]);
}

void InputsPage::StoreReactionTimes(TConfigRecord& config) const
{
    for (int n = 1; n <= InputCount; ++n)
        config.InputReactionTime[n - 1] = static_cast<std::uint8_t>(m_reactionTime[n - 1]->value());
}

void InputsPage::LoadLockTimes(const TConfigRecord& config)
{
    for (int n = 1; n <= InputCount; ++n)
        m_lockTime[n - 1]->setValue(config.InputLockTime[n - 1]);
}

void InputsPage::StoreLockTimes(TConfigRecord& config) const
{
    for (int n = 1; n <= InputCount; ++n)
        config.InputLockTime[n - 1] = static_cast<std::uint8_t>(m_lockTime[n - 1]->value());
}
