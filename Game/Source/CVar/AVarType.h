// A named pooled-string constant: a static object holding the pool's entry
// of a fixed name, so that pooled strings are compared with it by identity.
//
// Constants link themselves into one list in order of construction (before
// main). The application interns the whole list once it has installed the
// pooled-string pool, and releases it at shutdown before the pool goes.
#pragma once

#include "Vorlen/TPString8.h"

class AVarType
{
public:
  // Empty until initialised; appended to the list. a_szName must live as
  // long as the program.
  explicit AVarType(const char* a_szName);
  ~AVarType();
  AVarType(const AVarType&) = delete;
  AVarType& operator=(const AVarType&) = delete;

  // Every constant takes the pool's entry of its name.
  static void Initialise(Vorlen::TPString8Pool* a_pPool);
  // Every constant lets its entry go.
  static void Deinitialise();
  static Vorlen::TBOOL IsInitialised() { return s_bInitialised; }

  const Vorlen::TPString8& GetPString() const { return m_oString; }
  operator const Vorlen::TPString8&() const { return m_oString; }
  const char* GetName() const { return m_szName; }
  const AVarType* GetNext() const { return m_pNext; }
  static const AVarType* GetFirst() { return ms_pHead; }

  // The type names of script declarations.
  static AVarType ms_oBool;
  static AVarType ms_oInt;
  static AVarType ms_oFloat;
  static AVarType ms_oString;
  static AVarType ms_oUnit;

private:
  Vorlen::TPString8 m_oString;
  const char* m_szName;
  AVarType* m_pNext;

  static AVarType* ms_pHead;
  static AVarType* ms_pTail;
  static Vorlen::TBOOL s_bInitialised;
};
