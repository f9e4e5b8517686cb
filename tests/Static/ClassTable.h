// The table of every registered run-time class of the program (the rows of
// ClassTable.inc): name, parent, version, and how it is created.
#pragma once

#include <cstddef>
#include <cstdint>

namespace classtable {

// kCreate: both create functions; kNoCreate: create functions that refuse
// with an assertion; kNoFunctions: none.
enum Creation
{
  kCreate,
  kNoCreate,
  kNoFunctions,
};

struct ClassRow
{
  const char* m_szName;
  const char* m_szParent;
  uint16_t m_uiVersionMajor;
  uint16_t m_uiVersionMinor;
  Creation m_eCreation;
};

inline constexpr ClassRow kRows[] = {
#include "Static/ClassTable.inc"
};

inline constexpr size_t kNumRows = sizeof(kRows) / sizeof(kRows[0]);

}  // namespace classtable
