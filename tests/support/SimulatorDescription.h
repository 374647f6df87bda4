/*
 * Turns the simulator's options into one line of words for the message of a failed random search:
 * the fault by its enumerator's name, then each setting a draw may change, in a fixed order.
 */
#pragma once

#include "SimulatorOptions.h"

#include <QString>

// The simulator's settings in words, for the message of a random search that
// failed: the fault by its name and every setting a draw may change.
inline QString SimulatorFaultName(SimulatorOptions::Fault fault)
{
    using Fault = SimulatorOptions::Fault;
    // Each Fault value has its own case, so the switch names the fault as it is written in the
    // enum.
    switch (fault) {
    case Fault::None:
        return QStringLiteral("None");
    case Fault::Silent:
        return QStringLiteral("Silent");
    case Fault::StopAfterFrame:
        return QStringLiteral("StopAfterFrame");
    case Fault::BareAck:
        return QStringLiteral("BareAck");
    case Fault::Garbage:
        return QStringLiteral("Garbage");
    case Fault::SplitReplies:
        return QStringLiteral("SplitReplies");
    case Fault::HangUpAfterFrame:
        return QStringLiteral("HangUpAfterFrame");
    case Fault::FloodThenDeaf:
        return QStringLiteral("FloodThenDeaf");
    case Fault::DeafAfterFrame:
        return QStringLiteral("DeafAfterFrame");
    }
    // A value that no case names falls back to its number.
    return QString::number(int(fault));
}

inline QString DescribeSimulator(const SimulatorOptions& o)
{
    // The placeholders are filled in order by the arg calls, %10 to %14 included. leadByte is
    // padded to two lowercase hex digits, so 10 shows as 0x0a.
    return QStringLiteral("fault %1 frame %2, paced %3, chunkSize %4, chunkGapMs %5, replyDelayMs %6, "
                          "splitGapMs %7, finishWithFive %8, leadByte 0x%9, readBackLength %10, readBackFlood %11, "
                          "corruptAddress %12, corruptValue %13, ignoreReadBack %14")
        .arg(SimulatorFaultName(o.fault))
        .arg(o.faultFrame)
        .arg(o.paced)
        .arg(o.chunkSize)
        .arg(o.chunkGapMs)
        .arg(o.replyDelayMs)
        .arg(o.splitGapMs)
        .arg(o.finishWithFive)
        .arg(o.leadByte, 2, 16, QLatin1Char('0'))
        .arg(o.readBackLength)
        .arg(o.readBackFlood)
        .arg(o.corruptAddress)
        .arg(o.corruptValue)
        .arg(o.ignoreReadBack);
}
