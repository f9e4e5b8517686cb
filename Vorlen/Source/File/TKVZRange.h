// Bounds of a loaded resource file's memory, for readers of data in place
// (skeletons, keyframe libraries, binary property trees): the loader relocates
// pointers without checking where they lead, so a reader checks every record
// and text it follows before using it.
#pragma once

#include "File/TKVZ.h"

namespace Vorlen {

class TKVZRange
{
public:
  explicit TKVZRange(const TKVZ& a_rFile) : m_rFile(a_rFile) {}

  // a_uiSize bytes from a_pAddress lie inside one loaded section, and the
  // address is a multiple of a_uiAlignment. Null is never inside.
  TBOOL Contains(const void* a_pAddress, TUINT64 a_uiSize, TUINT32 a_uiAlignment = 1) const;
  template <typename T>
  TBOOL ContainsRecords(const T* a_pRecords, TUINT64 a_uiCount) const
  {
    return Contains(a_pRecords, a_uiCount * sizeof(T), alignof(T));
  }
  // A zero-terminated text starts at a_szText inside one loaded section.
  TBOOL ContainsString(const char* a_szText) const;
  // The same for a 16-bit text, which must also be aligned.
  TBOOL ContainsString(const TWCHAR* a_wszText) const;

private:
  const TKVZ& m_rFile;
};

}  // namespace Vorlen
