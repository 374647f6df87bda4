// Whatever the module sends, in whatever pieces, and whichever writes fail:
// the exchange never reads or writes outside its records, never sends after a
// write has failed inside the reply handler, and never leaves the window busy
// without the reply time-out running.
//
// The input is a script of steps: the two buttons (only when they are
// enabled), the time-out (only while it runs), a failing next write, and
// deliveries of raw bytes, of typical replies, or of long runs of data.
#include "AppError.h"
#include "ConfigRecord.h"
#include "LinkExchange.h"
#include "LinkHost.h"
#include "TextCodec.h"

#include <QCoreApplication>

#include <cstdlib>
#include <cstring>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

class Host : public LinkHost {
public:
    int lines = 0;
    bool busy = false;

    int AddInfoLine(const QString&) override
    {
        lines = std::min(lines + 1, 7);
        return lines - 1;
    }
    void ReplaceInfoLine(int index, const QString&) override { check(index >= 0 && index < lines); }
    QString PortName() const override { return QStringLiteral("fuzz"); }
    void SetProgrammingBusy(bool value) override { busy = value; }
    void ShowLinkError(const QString&) override {}
};

const QByteArray Replies[] = {"OK*1", "a*1", "*1", "OK", "*", "1", "X*1", "OK*1a*1a*1", ""};

struct Script {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
    bool done() const { return at >= size; }
    std::uint8_t next() { return at < size ? data[at++] : 0; }
    QByteArray take(std::size_t n)
    {
        n = std::min(n, size - at);
        QByteArray bytes(reinterpret_cast<const char*>(data + at), qsizetype(n));
        at += n;
        return bytes;
    }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TProgramRecords records;
    Host host;
    LinkExchange link(host, records.ModuleImage);

    bool failNext = false;  // the next write fails
    bool inDelivery = false;
    bool deaf = false;  // a write failed inside the handler: nothing more may be sent
    link.setWriteHook([&](const QByteArray& bytes) {
        check(!deaf);
        check(!bytes.isEmpty() && bytes.size() <= 49);
        if (failNext) {
            failNext = false;
            if (inDelivery)
                deaf = true;
            throw AppError(QStringLiteral("WriteFile function failed (win error code: 5)"));
        }
    });

    Script script{data, size};
    while (!script.done()) {
        const std::uint8_t step = script.next();
        switch (step % 8) {
        case 0:
            if (!host.busy) {
                // Now and then a user's number that is not international.
                TConfigRecord settings{};
                SetConfigDefaults(settings);
                if (step & 0x80)
                    TextToCounted(QStringLiteral("600100200"), settings.UserPhone[0]);
                deaf = false;
                link.program(settings);
            }
            break;
        case 1:
            if (!host.busy) {
                deaf = false;
                link.readBack();
            }
            break;
        case 2:
            if (link.waitingForReply())
                link.replyTimedOut();
            break;
        case 3:
            failNext = true;
            break;
        case 4:  // raw bytes
            inDelivery = true;
            link.deliver(script.take(script.next()));
            inDelivery = false;
            break;
        case 5: {  // typical replies, repeated
            const QByteArray& reply = Replies[script.next() % std::size(Replies)];
            inDelivery = true;
            link.deliver(reply.repeated(1 + (step >> 3)));
            inDelivery = false;
            break;
        }
        case 6:  // a long run of data, as a read-back stream brings
            inDelivery = true;
            link.deliver(QByteArray(64 * (1 + script.next()), char(step)));
            inDelivery = false;
            break;
        case 7:  // an acknowledgement of a frame, alone
            inDelivery = true;
            link.deliver(QByteArray(1, char(script.next())) + "*1");
            inDelivery = false;
            break;
        }
        check(link.framesSent() >= 0 && link.framesSent() <= link.framesInAll());
        if (deaf)
            check(!link.programming() && !link.portOpen());
        // A busy window is always given back, by the end of the run or by the time-out.
        check(!link.programming() || host.busy);
        // Whatever runs (or keeps the window busy) ends by itself or by the time-out.
        check(!(host.busy || !link.atRest()) || link.waitingForReply());
    }
    return 0;
}
