// Settings not saved are kept while the program runs and offered again at the
// next start; the status bar tells whether the settings differ from their file.
#include "MainWindow.h"

#include "AppError.h"
#include "SettingsDocument.h"
#include "UnsavedSettings.h"
#include "UnsavedSettingsKeeper.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUndoStack>

void TGlownaF::BuildUnsavedBar()
{
    // The bar starts hidden, and only OfferLeftOver shows it, once a left-over file has been
    // decoded.
    UnsavedBar = new QFrame(this);
    UnsavedBar->setObjectName(QStringLiteral("UnsavedBar"));
    UnsavedBar->setFrameShape(QFrame::StyledPanel);
    UnsavedBar->setAutoFillBackground(true);
    QPalette colours = UnsavedBar->palette();
    // The background is pale yellow and the text black, set on the palette so that they hold
    // whatever style is in use.
    colours.setColor(QPalette::Window, QColor(255, 244, 196));
    colours.setColor(QPalette::WindowText, Qt::black);
    UnsavedBar->setPalette(colours);
    auto* row = new QHBoxLayout(UnsavedBar);
    row->setContentsMargins(6, 2, 6, 2);
    UnsavedText = new QLabel(UnsavedBar);
    UnsavedText->setObjectName(QStringLiteral("UnsavedText"));
    UnsavedText->setWordWrap(true);
    row->addWidget(UnsavedText, 1);
    auto* restore = new QPushButton(QStringLiteral("Przywróć"), UnsavedBar);
    restore->setObjectName(QStringLiteral("Przywroc"));
    auto* drop = new QPushButton(QStringLiteral("Odrzuć"), UnsavedBar);
    drop->setObjectName(QStringLiteral("Odrzuc"));
    row->addWidget(restore);
    row->addWidget(drop);
    connect(restore, &QPushButton::clicked, this, &TGlownaF::RestoreLeftOver);
    connect(drop, &QPushButton::clicked, this, &TGlownaF::DropLeftOver);
    UnsavedBar->hide();
}

void TGlownaF::KeepUnsavedSettings(const QString& folder)
{
    // The old keeper refers to the old store, so it is deleted before make_unique replaces, and so
    // destroys, that store.
    delete UnsavedKeeper;
    UnsavedStore = std::make_unique<UnsavedSettingsStore>(folder);
    UnsavedKeeper = new UnsavedSettingsKeeper(*Document, *UnsavedStore, this);
    connect(UnsavedKeeper, &UnsavedSettingsKeeper::writeFailed, this, [this](const QString& reason) {
        AddInfoLine(QStringLiteral("Nie można zapisać kopii niezapisanych ustawień: %1").arg(reason));
    });
    // Left-overs are looked for as soon as a store exists for the folder.
    OfferLeftOver();
}

void TGlownaF::OfferLeftOver()
{
    // The earlier offer is cleared first, so that with no left-over the bar stays hidden and
    // RestoreLeftOver does nothing.
    LeftOver.reset();
    UnsavedBar->hide();
    // Each takeLeftOver call gives the next path, or an empty one when none is left. The loop
    // stops at the first file that decodes, so one left-over is offered at a time, and a damaged
    // file is set aside before the next one is tried.
    for (QString path = UnsavedStore->takeLeftOver(); !path.isEmpty(); path = UnsavedStore->takeLeftOver()) {
        QFile file(path);
        try {
            if (!file.open(QIODevice::ReadOnly))
                throw AppError(file.errorString());
            const UnsavedSettings unsaved = DecodeUnsavedSettings(file.readAll());
            LeftOver = std::make_unique<SettingsPair>(unsaved.settings);
            LeftOverFile = unsaved.filePath;
            const QString from = unsaved.filePath.isEmpty() ? QStringLiteral("bez pliku")
                                                            : QDir::toNativeSeparators(unsaved.filePath);
            UnsavedText->setText(QStringLiteral("Znaleziono niezapisane ustawienia z %1 (%2).")
                                     .arg(unsaved.time.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")),
                                          from));
            UnsavedBar->show();
            return;
        } catch (const AppError&) {
            // The file is closed before the store sets it aside.
            file.close();
            const QString aside = UnsavedStore->setLeftOverAside();
            AddInfoLine(QStringLiteral("Niezapisane ustawienia w pliku %1 są uszkodzone; odłożono je jako %2.")
                            .arg(QDir::toNativeSeparators(path), QFileInfo(aside).fileName()));
        }
    }
}

void TGlownaF::RestoreLeftOver()
{
    if (!LeftOver)
        return;
    Document->replace(QStringLiteral("przywrócenie niezapisanych ustawień"), *LeftOver);
    // The save dialog proposes the file the settings came from.
    if (!LeftOverFile.isEmpty())
        OpenedFileName = LeftOverFile;
    // Kept from now on in this program's own file.
    if (UnsavedKeeper)
        UnsavedKeeper->flush();
    // This drops the restored left-over from the store and offers the next one, if any.
    DropLeftOver();
}

void TGlownaF::DropLeftOver()
{
    UnsavedStore->dropLeftOver();
    // This offers the next left-over, or hides the bar when none remains.
    OfferLeftOver();
}

void TGlownaF::ShowModifiedMark()
{
    // An unmodified document clears the mark. A modified one with the file "a.orv" shows "a.orv
    // *", and one with no file shows "zmienione".
    if (!Document->modified()) {
        ModifiedMark->clear();
        return;
    }
    const QString path = Document->filePath();
    ModifiedMark->setText(path.isEmpty() ? QStringLiteral("zmienione")
                                         : QFileInfo(path).fileName() + QStringLiteral(" *"));
}
