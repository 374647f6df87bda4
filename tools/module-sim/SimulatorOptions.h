#pragma once

#include <QtGlobal>

// How the simulated module behaves on the line.
struct SimulatorOptions {
    enum class Fault {
        None,
        Silent,            // answers nothing at all
        StopAfterFrame,    // answers nothing from data frame `faultFrame` on
        BareAck,           // acknowledges data frames with "*1" alone
        Garbage,           // answers every command and frame with bytes holding no "*1"
        SplitReplies,      // writes every "OK*1" as "OK" and, a little later, "*1"
        HangUpAfterFrame,  // closes its end of the line after data frame `faultFrame`
        FloodThenDeaf,     // answers data frame `faultFrame` ("*2*1" for 0) with its reply
                           // and 300 x "a*1" in one write, then takes no more bytes
        DeafAfterFrame,    // answers data frame `faultFrame` ("*2*1" for 0) and then takes no
                           // more bytes: the program's next write waits for good
    };

    bool paced = false;           // both directions at 115200 baud, 10 bits per byte
    int chunkSize = 0;            // replies written in pieces of this many bytes (0: whole)
    int chunkGapMs = 0;           // pause between two pieces
    int replyDelayMs = 0;         // every reply starts this much after its request
    bool finishWithFive = false;  // after the last frame answer "X*1", then "OK*1" to "*5*1"
    quint8 leadByte = 0x00;       // the byte before the memory in a read-back
    int readBackLength = 1700;    // memory bytes sent in a read-back (fewer: a broken stream)
    int readBackFlood = 0;        // bytes holding no "*1" sent between the memory and "*1"
    Fault fault = Fault::None;
    int faultFrame = 0;
    int splitGapMs = 20;  // pause between "OK" and "*1" with SplitReplies
    // A faulty write: the memory byte at this address (-1: none) is stored as
    // corruptValue instead of what the data frame carried (corruptValue -1:
    // the received byte with its lowest bit flipped). Works beside any fault.
    int corruptAddress = -1;
    // Takes programming runs but answers no "*3*1" (a module that stops
    // answering after it was programmed). Works beside any fault.
    bool ignoreReadBack = false;
    int corruptValue = -1;
};
