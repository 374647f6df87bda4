#pragma once

#include "AnsweredBoxes.h"
#include "DialogAnswer.h"
#include "NamedControls.h"
#include "NotificationDialog.h"
#include "PageInput.h"
#include "ReactionDialog.h"
#include "SettingsModel.h"
#include "SettingsPages.h"

#include "ConfigRecord.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <cstring>

// The five pages over a model of their own, with both dialogs handed over,
// loaded with the start-up record and shown; each page has been shown once, as
// by a user who looked at every tab, so that every control is made.
struct PagesFixture {
    TConfigRecord record{};  // the start-up values; a scratch record for tests
    SettingsModel model;
    SettingsPages pages{model};
    TFconfigNumberWeRe reactionDialog{&pages};
    TFConfigWorkWeRe notificationDialog{&pages};

    PagesFixture()
    {
        SetConfigDefaults(record);
        pages.setDialogs(&reactionDialog, &notificationDialog);
        model.loadConfig(record);
        pages.resize(760, 440);
        pages.show();
        for (int i = pages.count() - 1; i >= 0; --i)
            pages.setCurrentIndex(i);
    }

    // The settings the pages hold now.
    const TConfigRecord& held() const { return model.config(); }

    template <typename T = QWidget>
    T* control(const QString& name) const
    {
        T* found = FindNamed<T>(&pages, name);
        if (!found)
            qFatal("no control %s", qPrintable(name));
        return found;
    }

    // Brings the control's page to the front.
    void showPageOf(QWidget* w)
    {
        for (QWidget* p = w; p; p = p->parentWidget()) {
            if (pages.indexOf(p) >= 0) {
                pages.setCurrentWidget(p);
                return;
            }
        }
    }

    void click(const QString& buttonName)
    {
        auto* button = control<QPushButton>(buttonName);
        showPageOf(button);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // Types a number or a name into the phone page as a user would.
    void type(const QString& editName, const QString& text)
    {
        auto* edit = control<QLineEdit>(editName);
        showPageOf(edit);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        TypeText(edit, text);
    }

    // A byte of the settings held; setting one loads the scratch record with it.
    std::uint8_t byte(int offset) const { return RecordBytes(held())[offset]; }
    void setByte(int offset, std::uint8_t value)
    {
        record = held();
        RecordBytes(record)[offset] = value;
        model.loadConfig(record);
    }
};

inline void ClickOk(QWidget* dialog)
{
    QTest::mouseClick(FindNamed<QPushButton>(dialog, QStringLiteral("BitBtn1")), Qt::LeftButton);
}

inline void ClickCancel(QWidget* dialog)
{
    QTest::mouseClick(FindNamed<QPushButton>(dialog, QStringLiteral("BitBtn2")), Qt::LeftButton);
}
