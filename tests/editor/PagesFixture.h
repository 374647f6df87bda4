#pragma once

#include "AnsweredBoxes.h"
#include "DialogAnswer.h"
#include "NamedControls.h"
#include "NotificationDialog.h"
#include "ReactionDialog.h"
#include "SettingsPages.h"

#include "ConfigRecord.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <cstring>

// Types the text key by key; characters beyond ASCII (Polish letters) come as
// keys that carry their text.
inline void TypeText(QWidget* widget, const QString& text)
{
    for (QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(widget, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// The five pages over a record of their own, with both dialogs handed over,
// loaded as at start-up and shown.
struct PagesFixture {
    TConfigRecord record{};
    SettingsPages pages{record};
    TFconfigNumberWeRe reactionDialog{&pages};
    TFConfigWorkWeRe notificationDialog{&pages};

    PagesFixture()
    {
        SetConfigDefaults(record);
        pages.setDialogs(&reactionDialog, &notificationDialog);
        pages.LoadPages(record);
        pages.RunOutputEnablingHandlers();
        pages.resize(760, 440);
        pages.show();
    }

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

    std::uint8_t byte(int offset) const { return RecordBytes(record)[offset]; }
    void setByte(int offset, std::uint8_t value) { RecordBytes(record)[offset] = value; }
};

// Ticks or unticks a box of a dialog by clicking it.
inline void ClickBox(QWidget* dialog, const QString& name)
{
    auto* box = FindNamed<QCheckBox>(dialog, name);
    if (!box)
        qFatal("no box %s", qPrintable(name));
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

inline void ClickOk(QWidget* dialog)
{
    QTest::mouseClick(FindNamed<QPushButton>(dialog, QStringLiteral("BitBtn1")), Qt::LeftButton);
}

inline void ClickCancel(QWidget* dialog)
{
    QTest::mouseClick(FindNamed<QPushButton>(dialog, QStringLiteral("BitBtn2")), Qt::LeftButton);
}
