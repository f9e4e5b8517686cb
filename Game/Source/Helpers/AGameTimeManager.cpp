#include "Helpers/AGameTimeManager.h"

using namespace Vorlen;

TDEFINE_CLASS(AGameTimeManager, TTask, 1, 0)

void AGameTimeManager::OnSerialize(AHackedQuickSave::Buffer* a_pBuffer)
{
  if (!a_pBuffer) return;
  a_pBuffer->WriteInt32(m_iHour).WriteInt32(m_iMinute).WriteInt32(m_iSecond).WriteInt32(m_iDayPhase);
  a_pBuffer->WriteBool(m_bNight);
}

void AGameTimeManager::OnDeserialize(AHackedQuickSave::Buffer* a_pBuffer)
{
  if (!a_pBuffer) return;
  const TINT32 iHour = a_pBuffer->ReadInt32();
  const TINT32 iMinute = a_pBuffer->ReadInt32();
  const TINT32 iSecond = a_pBuffer->ReadInt32();
  const TINT32 iPhase = a_pBuffer->ReadInt32();
  const TBOOL bNight = a_pBuffer->ReadBool();
  // A clock no day has is not taken.
  if (a_pBuffer->HasOverrun() || iHour < 0 || iHour > 23 || iMinute < 0 || iMinute > 59 || iSecond < 0 || iSecond > 59 || iPhase < 0 || iPhase > 4)
    return;
  SetTime(iHour, iMinute, iSecond);
  m_iDayPhase = iPhase;
  m_bNight = bNight;
}
