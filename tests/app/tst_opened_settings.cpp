// A window just started opens a settings file and stores its pages, as
// "programuj" does: the record equals the one the settings model makes of the
// file without any window, as the command line and the sheet use it.
#include "DialogAnswer.h"
#include "MainWindowUnderTest.h"
#include "ModuleSettings.h"
#include "SettingsFile.h"
#include "SettingsModel.h"
#include "SettingsPages.h"
#include "TextCodec.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>

namespace {

QByteArray Bytes(const TConfigRecord& r)
{
    return QByteArray(reinterpret_cast<const char*>(&r), sizeof r);
}

// Random bytes everywhere, then texts and flags in the shapes that matter:
// zero bytes inside texts, lengths above the capacity, codes with a zero byte,
// CLIP boxes that exclude each other, values outside the boxes' ranges.
TConfigRecord RandomRecord(QRandomGenerator& random)
{
    TConfigRecord r{};
    auto* bytes = RecordBytes(r);
    for (std::size_t i = 0; i < sizeof r; ++i)
        bytes[i] = std::uint8_t(random.bounded(256));
    auto shapeText = [&random](auto& text) {
        const int kind = random.bounded(4);
        if (kind == 0)
            text.Length = std::uint8_t(random.bounded(int(text.capacity()) + 1));
        else if (kind == 1)
            text.Slots[random.bounded(int(text.capacity()))] = 0;
        else if (kind == 2)
            text.Length = 0;
        // kind 3: anything, lengths above the capacity included
    };
    for (auto& pair : r.InputSmsText)
        for (auto& text : pair)
            shapeText(text);
    for (auto& pair : r.SpecialSmsText)
        for (auto& text : pair)
            shapeText(text);
    for (auto& phone : r.UserPhone)
        shapeText(phone);
    shapeText(r.SimPin);
    shapeText(r.SmsCentre);
    shapeText(r.SmsAccessCode);
    if (random.bounded(3) == 0)
        r.OutputOnCode[0][1] = 0;
    return r;
}

}  // namespace

class TestOpenedSettings : public QObject {
    Q_OBJECT
private slots:
    void windowStoresWhatTheRulesStore()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("random.orv"));
        QRandomGenerator random(20261212);
        for (int run = 0; run < 60; ++run) {
            const TConfigRecord record = RandomRecord(random);
            SaveSettingsFile(record, file, TUserDirectory{});

            MainWindowUnderTest window;
            FileDialogAnswer answer(file);
            window.Button2Click();
            QVERIFY(answer.answered());

            const TConfigRecord expected = StoredAfterOpening(record);
            if (Bytes(window.ShownSettings().config) != Bytes(expected)) {
                for (std::size_t i = 0; i < sizeof record; ++i)
                    if (RecordBytes(window.ShownSettings().config)[i] != RecordBytes(expected)[i])
                        qWarning("run %d: byte %zu: window %02x, rules %02x (file %02x)", run, i,
                                 RecordBytes(window.ShownSettings().config)[i], RecordBytes(expected)[i], RecordBytes(record)[i]);
                QFAIL("the window stored another record");
            }
        }
    }
};

QTEST_MAIN(TestOpenedSettings)
#include "tst_opened_settings.moc"
