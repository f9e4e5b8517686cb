// Bounds of a loaded resource file's memory, for readers of data in place:
// the loader relocates pointers without checking where they lead, so a
// reader checks every record and text it follows before reading it.
#pragma once

#include "File/TKVZ.h"

class PKVZRange
{
public:
  explicit PKVZRange(const Vorlen::TKVZ& a_rFile) : m_rFile(a_rFile) {}

  // a_uiSize bytes from a_pAddress lie inside one loaded section, and the
  // address is a multiple of a_uiAlignment.
  Vorlen::TBOOL Contains(const void* a_pAddress, Vorlen::TUINT64 a_uiSize, Vorlen::TUINT32 a_uiAlignment = 1) const;
  template <typename T>
  Vorlen::TBOOL ContainsRecords(const T* a_pRecords, Vorlen::TUINT64 a_uiCount) const
  {
    return Contains(a_pRecords, a_uiCount * sizeof(T), alignof(T));
  }
  // A zero-terminated text starts at a_szText inside one loaded section.
  Vorlen::TBOOL ContainsString(const char* a_szText) const;

private:
  const Vorlen::TKVZ& m_rFile;
};
