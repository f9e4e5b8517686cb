// Basic types and constants shared by all engine and game code.
#pragma once

#include <cstddef>
#include <cstdint>

#define TTRUE true
#define TFALSE false
#define TNULL nullptr

namespace Vorlen {

typedef int8_t TINT8;
typedef uint8_t TUINT8;
typedef int16_t TINT16;
typedef uint16_t TUINT16;
typedef int32_t TINT32;
typedef uint32_t TUINT32;
typedef int64_t TINT64;
typedef uint64_t TUINT64;
typedef float TFLOAT;
typedef bool TBOOL;
typedef char16_t TWCHAR;  // wide text is 16-bit everywhere

// A marker for constructors that leave their storage untouched.
enum TUninitialised { TUNINITIALISED };

}  // namespace Vorlen
