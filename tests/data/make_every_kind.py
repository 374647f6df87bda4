#!/usr/bin/env python3
"""Writes every-kind.orv: a settings file with a value of every kind of field
(numbers in and out of range, flags, codes, texts with stale slots, reaction
and notification sets, bytes without an editor, names and notes).

The bytes are placed by their offsets in the record and the user directory,
independently of the program's code. Run it from this folder:
    python3 make_every_kind.py
"""
import zlib

config = bytearray(1228)
users = bytearray(1128)


def counted(buf, offset, text, stale=b""):
    raw = text.encode("cp1250")
    buf[offset] = len(raw)
    buf[offset + 1:offset + 1 + len(raw)] = raw
    if stale:
        buf[offset + 1 + len(raw):offset + 1 + len(raw) + len(stale)] = stale


# start-up values
config[0:8] = bytes([1] * 8)
config[16:24] = bytes([1] * 8)
config[41:57] = bytes([0x80] * 16)
config[73:85] = bytes([0x80] * 12)
config[1225:1228] = bytes([1, 1, 1])

config[0] = 15            # input 1 reaction time: 1,5 s
config[1] = 10            # input 2: 1 s
config[2] = 0             # input 3: below the range
config[16] = 3            # input 1 lock time: 30 s
config[8] = 5             # output 1 off time
config[10] = 30           # CLIP ring time
config[11] = 10           # CLIP reject time
config[12] = 0x15 | 0x40  # output 1 by SMS, output 1 timed off, report; bit 6 without an editor
config[13] = 0x13         # reserved
config[14] = 60           # SMS confirmation wait
config[15] = 3            # SMS attempts
config[24] = 12           # report interval
config[25:27] = b"Z1"     # output 1 on code
config[27:29] = b"A\0"    # output 2 on code, incomplete: absent
config[29:31] = b"W1"     # output 1 off code
counted(config, 33, "9876")
config[38] = 0x81         # user CLIP: switch output 1 on; forward unknown SMS
config[39] = 0xC2         # unknown CLIP: switch output 2 on, report; hidden bit 7
config[41] = 0x0A         # input 1 on: output 1 on, acoustic alarm
config[42] = 0x80         # input 1 off: inactive
config[43] = 0x88         # input 2 on: inactive with output 1 on
config[44] = 0x00         # input 2 off: nothing
config[45] = 0x45         # input 3 on: output 2 off, light alarm, sensor function
config[57] = 0x05         # input 1 on: SMS users 1 and 2
config[58] = 0x82         # input 1 off: CLIP users 1 and 4
config[73] = 0x88         # output 1 on: reaction without an editor
config[77] = 0x03         # tamper on: acoustic alarm; bit 0 without an editor
config[82] = 0x81         # blocking off: inactive; exit-time function
config[85:89] = bytes([1, 2, 3, 4])
config[89] = 0x43         # output 1 on: SMS users 1 and 4; CLIP user 1 without an editor
config[93] = 0x10         # tamper on: SMS user 3
counted(config, 101, "1234", b"567")          # PIN, slots 5-7 without an editor
counted(config, 109, "+48602951111")          # ERA
counted(config, 125, "+48600100200")
counted(config, 141, "+48600300400")
counted(config, 173, "+4860")
counted(config, 189, "Alarm wejście 1")                      # input 1 on
counted(config, 226, "Koniec", b" alarmu")                   # input 1 off, stale slots
counted(config, 781 + 74 * 2, "Sabotaż!")                    # tamper on
counted(config, 781, "Wyjście 1 załączone")                  # output 1 on
counted(config, 781 + 74 * 3, "ukryty")                      # source 4 on, hidden
config[1225] = 30
config[1226] = 15
config[1227] = 60

counted(users, 0, "Jan Kowalski")
counted(users, 31, "Brama\r\nwjazdowa")
counted(users, 282 * 2, "Ewa Żak")

with open("every-kind.orv", "wb") as f:
    f.write(zlib.compress(bytes(config) + bytes(users)))
