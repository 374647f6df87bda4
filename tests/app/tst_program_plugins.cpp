// The program finds its plug-ins where they are put: beside it (a build tree,
// the Windows folder) or in its library folder as the package installs them,
// and says where it looked when they are not there.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QStringList Plugins{QStringLiteral("varnel-printing"), QStringLiteral("varnel-zip")};

bool CopyInto(const QString& file, const QString& folder)
{
    return QDir().mkpath(folder) && QFile::copy(file, QDir(folder).filePath(QFileInfo(file).fileName()));
}

}  // namespace

class TestProgramPlugins : public QObject {
    Q_OBJECT

private slots:
    void foundWhereTheyAreInstalled_data()
    {
        QTest::addColumn<QString>("pluginFolder");  // relative to the program's folder; "-": none
        QTest::addColumn<QString>("output");        // %1: the program's folder, %2: the library folder
        QTest::newRow("installed (Linux)") << VARNEL_PLUGIN_DIR_FROM_BIN << "varnel-printing: ok\nvarnel-zip: ok\n";
        QTest::newRow("beside the program") << "."
                                            << "varnel-printing: ok\nvarnel-zip: ok\n";
        QTest::newRow("missing") << "-"
                                 << "varnel-printing: Brak pliku varnel-printing.so (szukano w: %1, %2).\n"
                                    "varnel-zip: Brak pliku varnel-zip.so (szukano w: %1, %2).\n";
    }
    void foundWhereTheyAreInstalled()
    {
        QFETCH(QString, pluginFolder);
        QFETCH(QString, output);
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString bin = root.filePath("usr/bin");
        QVERIFY(CopyInto(PLUGIN_PROBE, bin));
        if (pluginFolder != "-") {
            for (const QString& plugin : Plugins)
                QVERIFY(CopyInto(QStringLiteral(VARNEL_PLUGIN_BUILD_DIR "/%1.so").arg(plugin),
                                 QDir::cleanPath(bin + '/' + pluginFolder)));
        }

        QProcess probe;
        probe.start(QDir(bin).filePath(QFileInfo(PLUGIN_PROBE).fileName()), Plugins);
        QVERIFY(probe.waitForFinished(30000));
        const QString library = QDir::cleanPath(bin + QStringLiteral("/" VARNEL_PLUGIN_DIR_FROM_BIN));
        QCOMPARE(QString::fromUtf8(probe.readAllStandardOutput()), output.arg(bin, library));
        QCOMPARE(probe.exitCode(), pluginFolder == "-" ? 1 : 0);
    }
};

QTEST_GUILESS_MAIN(TestProgramPlugins)
#include "tst_program_plugins.moc"
