/*
 * Keeps a fixed number of flags in one heap block that the constructor allocates and the
 * destructor frees. Set and IsSet share a range check, but only Set reports a bad number; IsSet
 * just answers false.
 */
#include "Presentation/Sequences/ASSeqFlag.h"

#include <cstring>

#include "Core/TMemory.h"

using namespace Vorlen;

TDEFINE_CLASS(ASSeqFlag, TObject, 0, 1)

ASSeqFlag::ASSeqFlag(TINT32 a_iNumFlags) : m_iNumFlags(a_iNumFlags > 0 ? a_iNumFlags : 0), m_puiBits(TNULL)
{
  // The word count rounds up by adding one, so 256 flags take 9 words and a set of no flags still
  // has one.
  m_puiBits = static_cast<TUINT32*>(TMalloc(TUINT32(GetNumWords()) * sizeof(TUINT32)));
  Clear();
}

ASSeqFlag::~ASSeqFlag()
{
  TFree(m_puiBits);
}

void ASSeqFlag::Set(TINT32 a_iFlag)
{
  if (!TVERIFY_MSG(IsValid(a_iFlag), "Sequence flag out of range")) return;
  m_puiBits[a_iFlag / 32] |= 1u << (a_iFlag % 32);
}

TBOOL ASSeqFlag::IsSet(TINT32 a_iFlag) const
{
  if (!IsValid(a_iFlag)) return TFALSE;
  return (m_puiBits[a_iFlag / 32] & (1u << (a_iFlag % 32))) != 0;
}

void ASSeqFlag::Clear()
{
  if (m_puiBits) memset(m_puiBits, 0, TUINT32(GetNumWords()) * sizeof(TUINT32));
}
