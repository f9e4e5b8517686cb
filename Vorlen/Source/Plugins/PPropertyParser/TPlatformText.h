// Platform helpers: a thread sleep, path-separator conversions in place, and
// text conversion between UTF-16 and UTF-8.
#pragma once

#include "Vorlen/TString16.h"
#include "Vorlen/TString8.h"

namespace Vorlen {

void ThreadSleep(unsigned int a_uiMilliseconds);

// Every '/' becomes '\\'.
void FixPathSlashes(TString8& a_rPath);
// Every '\\' becomes '/'.
void FixPathSlashesBack(TString8& a_rPath);

// Empty for a null or empty text, or when the conversion fails.
TString8 UTF16ToUTF8(const TWCHAR* a_wszText);
TString16 UTF8ToUTF16(const char* a_szText);

}  // namespace Vorlen
