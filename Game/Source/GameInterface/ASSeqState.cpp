#include "GameInterface/ASSeqState.h"

#include "Services/AGameMode.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(ASSeqState, AGameState, 0, 1)

TINT32 ASSeqState::ms_iNumActive = 0;

ASSeqState::ASSeqState(const char* a_szLibrary, const char* a_szSequence, const char* a_szCamera, const TVector4&, TINT32, TINT32, TINT32, TINT32,
                       TINT32 a_iParameter, TBOOL a_bOverrideActive, TUINT8 a_uiByte, TINT32, TINT32)
    : m_strLibrary(a_szLibrary ? a_szLibrary : ""),
      m_strSequence(a_szSequence ? a_szSequence : ""),
      m_strCamera(a_szCamera ? a_szCamera : ""),
      m_iParameter(a_iParameter),
      m_bOverrideActive(a_bOverrideActive),
      m_uiByte(a_uiByte),
      m_bSkippable(TTRUE),
      m_bCounted(TFALSE)
{
}

ASSeqState::~ASSeqState()
{
  if (m_bCounted) Count(-1);
}

void ASSeqState::OnInsertion()
{
  if (!m_bCounted)
  {
    m_bCounted = TTRUE;
    Count(1);
  }
  AGameState::OnInsertion();
}

void ASSeqState::OnRemoval()
{
  if (m_bCounted)
  {
    m_bCounted = TFALSE;
    Count(-1);
  }
  AGameState::OnRemoval();
}

void ASSeqState::Count(TINT32 a_iChange)
{
  ms_iNumActive += a_iChange;
  AGameMode::SetSequenceActive(ms_iNumActive > 0);
}
