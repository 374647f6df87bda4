/*
 * Lays out the special-inputs page when LazyPage first asks for it. It makes a heading row, then,
 * for each of the two sources, a caption spanning two rows and one event row per state ("on", then
 * "off"). Each event row has a reaction button, a notification button and an SMS text, and a
 * separator goes between sources. Every control comes from MakeEventRow bound to its catalog
 * entry, and the tab order runs through all rows in reading order.
 */
#include "SpecialInputsPage.h"

#include "CatalogSetting.h"
#include "EventSets.h"
#include "PageWidgets.h"
#include "SettingBinders.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <utility>

namespace {
// key is the source's part of each setting key; a separator goes before every source whose k
// differs from the first one's.
struct VisibleSource {
    int k;
    const char* key;
};

// Builds the key "special_inputs.<source>.<on|off>.<part>": m 1 picks "on" and any other m picks
// "off", so ("blocking", 2, "sms_text") gives "special_inputs.blocking.off.sms_text".
const SettingEntry& SourceSetting(const char* source, int m, const char* part)
{
    return EditedSetting(QStringLiteral("special_inputs.%1.%2.%3")
                             .arg(QLatin1String(source), m == 1 ? QLatin1String("on") : QLatin1String("off"), QLatin1String(part)));
}

// ColumnCount is also the separator's span and the index of an empty last column whose stretch
// takes up spare width.
enum Column {
    LabelColumn,
    ReactionColumn,
    NotificationColumn,
    SmsTextColumn,
    ColumnCount,
};
}

SpecialInputsPage::SpecialInputsPage(SettingsModel& model, EventDialogOpener openEvent, QWidget* parent)
    : LazyPage(model, QStringLiteral("TabSheet4"), parent), m_openEvent(std::move(openEvent))
{
}

void SpecialInputsPage::build()
{
    QWidget* page = body();
    auto* grid = new QGridLayout(page);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(2);
    // Both sources' rows have the same columns: the headings are those of the first.
    const auto heading = [](const char* part) { return SourceSetting("tamper", 1, part).caption; };
    grid->addWidget(MakeHeading(page, heading("reaction"), 100), 0, ReactionColumn, Qt::AlignHCenter | Qt::AlignBottom);
    grid->addWidget(MakeHeading(page, heading("notification"), 80), 0, NotificationColumn, Qt::AlignHCenter | Qt::AlignBottom);
    grid->addWidget(MakeHeading(page, heading("sms_text"), 305), 0, SmsTextColumn, Qt::AlignHCenter | Qt::AlignBottom);

    const VisibleSource sources[] = {{TamperSource, "tamper"}, {BlockingSource, "blocking"}};
    QWidget* previous = nullptr;
    // Worked through: tamper fills rows 1–2, its separator row 3 and blocking rows 4–5, so top
    // ends at 6, the stretched row that keeps the rows at the top.
    int top = 1;
    for (const VisibleSource& source : sources) {
        const int k = source.k;
        if (k != sources[0].k)
            grid->addWidget(MakeSeparator(page), top++, 0, 1, ColumnCount);
        const QString& sourceCaption = SourceSetting(source.key, 1, "reaction").group;
        grid->addWidget(new QLabel(sourceCaption, page), top, LabelColumn, 2, 1, Qt::AlignVCenter);
        for (int m = 1; m <= 2; ++m) {
            const SettingEntry& reactionSetting = SourceSetting(source.key, m, "reaction");
            const SettingEntry& notificationSetting = SourceSetting(source.key, m, "notification");
            const SettingEntry& textSetting = SourceSetting(source.key, m, "sms_text");
            const EventRowControls controls =
                MakeEventRow(page, m_model, m_openEvent, reactionSetting, notificationSetting, QStringLiteral("SMS/CLIP"),
                             textSetting, 305, sourceCaption);
            grid->addWidget(controls.reaction, top, ReactionColumn);
            grid->addWidget(controls.notification, top, NotificationColumn);
            grid->addWidget(controls.smsText, top, SmsTextColumn);
            // previous carries over between rows and sources, so the chain links the last SMS text
            // of one row to the next row's reaction button.
            for (QWidget* next : {static_cast<QWidget*>(controls.reaction), static_cast<QWidget*>(controls.notification),
                                  static_cast<QWidget*>(controls.smsText)}) {
                if (previous)
                    setTabOrder(previous, next);
                previous = next;
            }
            ++top;
        }
    }
    grid->setRowStretch(top, 1);
    grid->setColumnStretch(ColumnCount, 1);
}
