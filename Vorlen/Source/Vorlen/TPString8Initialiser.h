// A registered table of pooled-string constants.
//
// A table pairs static TPString8 handles with their texts. Its record links
// itself into a global list during static construction; every pool made with
// the four-argument constructor interns every registered table, so from then
// on each constant holds one reference to the entry of its text. The pool's
// destructor releases the constants again. Records are never unlinked, so
// they must be static.
//
//   constinit TPString8 g_oIdle;
//   const TPString8Initialiser::Entry s_aNames[] = {{&g_oIdle, "idle"}};
//   TPString8Initialiser s_oNames(s_aNames, 1, TTRUE);
#pragma once

#include "Core/Types.h"

namespace Vorlen {

class TPString8;
class TPString8Pool;

class TPString8Initialiser
{
public:
  struct Entry
  {
    TPString8* m_pString;
    const char* m_szString;
  };

  // Links the record in at the head of the list. With a_bReset the handles
  // are emptied before each interning.
  TPString8Initialiser(const Entry* a_pEntries, TUINT32 a_uiCount, TBOOL a_bReset);

  TPString8Initialiser(const TPString8Initialiser&) = delete;
  TPString8Initialiser& operator=(const TPString8Initialiser&) = delete;

  // Makes every handle of the table hold the pool's entry of its text.
  void Initialise(TPString8Pool* a_pPool);
  // Drops every handle's reference and empties it.
  void Deinitialise();

  TPString8Initialiser* GetNext() const { return m_pNext; }

  // The record registered last.
  static TPString8Initialiser* ms_pHead;

private:
  friend class TPString8Pool;

  const Entry* m_pEntries;
  TUINT32 m_uiCount;
  TPString8Initialiser* m_pNext;
  TBOOL m_bReset;
};

}  // namespace Vorlen
