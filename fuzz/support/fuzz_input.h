#pragma once

#include <QByteArrayView>

#include <cstddef>
#include <cstdint>

namespace KvFuzz {

// Takes the next byte off the front of the input (0 when it is empty).
struct Input
{
    const uint8_t* data;
    size_t size;
    uint8_t Byte()
    {
        if (size == 0)
            return 0;
        --size;
        return *data++;
    }
    QByteArrayView Rest() const { return {reinterpret_cast<const char*>(data), qsizetype(size)}; }
};

} // namespace KvFuzz
