#include "Vorlen/TPString8.h"

#include <new>

namespace Vorlen {

const TString8& TPString8::GetEmptyString8()
{
  // Made on first use, so static constructors may read empty handles; an
  // empty string owns no memory, so it is never destroyed.
  alignas(TString8) static unsigned char s_aStorage[sizeof(TString8)];
  static const TString8* s_pEmpty = new (s_aStorage) TString8("");
  return *s_pEmpty;
}

TString8 operator+(const TString8& a_rLeft, const TPString8& a_rRight)
{
  TString8 oResult(a_rLeft, TString8::GetDefaultAllocatorCB());
  oResult.Concat(a_rRight.GetString8());
  return oResult;
}

}  // namespace Vorlen
