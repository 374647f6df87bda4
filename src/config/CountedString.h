#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// A text of fixed capacity as the records keep it: one length byte followed by
// Capacity character slots (Windows-1250 bytes). Only slots 1..Length belong to
// the value; storing a shorter value leaves the slots beyond it as they were.
template <std::size_t Capacity>
struct TCountedString {
    static_assert(Capacity > 0 && Capacity < 256);

    std::uint8_t Length;
    char Slots[Capacity];

    static constexpr std::size_t capacity() { return Capacity; }

    // The length as it is used. A file or a module may deliver a length byte
    // above the capacity; it reads as the capacity, so nothing ever reads past
    // the field.
    std::size_t size() const { return Length > Capacity ? Capacity : Length; }

    const char* data() const { return Slots; }

    void clear() { Length = 0; }

    // Appends one character. A full string drops it and stays unchanged.
    void append(char c)
    {
        const std::size_t n = size();
        if (n >= Capacity)
            return;
        Slots[n] = c;
        Length = static_cast<std::uint8_t>(n + 1);
    }

    // Stores the first Capacity bytes of the value; slots beyond stay as they were.
    void assign(const char* bytes, std::size_t count)
    {
        if (count > Capacity)
            count = Capacity;
        if (count > 0)
            std::memcpy(Slots, bytes, count);
        Length = static_cast<std::uint8_t>(count);
    }
};
