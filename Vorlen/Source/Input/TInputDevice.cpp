#include "Input/TInputDevice.h"

namespace Vorlen {

TDEFINE_CLASS_NORUNTIME(TInputDevice, TObject, 0, 1)

TInputDevice* TInputDevice::ms_aDevices[MAX_DEVICE_COUNT];
TINT32 TInputDevice::ms_iDeviceCount = 0;

// Room for 16 repeats; a 17th makes exactly the room it needs.
TInputDevice::TInputDevice() : m_aRepeats(1, INITIAL_REPEAT_CAPACITY), m_bIsAcquired(TFALSE), m_pInputInterface(TNULL) {}

TInputDevice::~TInputDevice()
{
  // A device deleted while still in a list leaves it.
  if (IsLinked()) GetList()->Remove(this);
}

TINT32 TInputDevice::FindRepeat(TINT32 a_iDoodad) const
{
  TArray<RepeatInfo>& rRepeats = const_cast<TArray<RepeatInfo>&>(m_aRepeats);
  for (TINT32 i = 0; i < rRepeats.Size(); i++)
    if (rRepeats.At(i).m_iDoodad == a_iDoodad) return i;
  return -1;
}

void TInputDevice::RemoveRepeatAt(TINT32 a_iIndex)
{
  const TINT32 iLast = m_aRepeats.Size() - 1;
  if (a_iIndex != iLast) m_aRepeats.At(a_iIndex) = m_aRepeats.At(iLast);
  m_aRepeats.Pop();
}

TBOOL TInputDevice::StartRepeat(TINT32 a_iDoodad, TFLOAT a_fFirstDelay, TFLOAT a_fRepeatDelay)
{
  const TINT32 iIndex = FindRepeat(a_iDoodad);
  if (iIndex >= 0)
  {
    m_aRepeats.At(iIndex).m_fRepeatDelay = a_fRepeatDelay;
    return TTRUE;
  }
  m_aRepeats.Push(RepeatInfo{a_iDoodad, a_fFirstDelay, a_fRepeatDelay});
  return TTRUE;
}

void TInputDevice::StopRepeat(TINT32 a_iDoodad)
{
  if (m_aRepeats.Size() == 0) return;
  const TINT32 iIndex = FindRepeat(a_iDoodad);
  if (iIndex >= 0) RemoveRepeatAt(iIndex);
}

void TInputDevice::StopAllRepeats()
{
  m_aRepeats.Clear();
}

void TInputDevice::ThrowRepeatEvent(t_Emitter& a_rEmitter, RepeatInfo* a_pRepeatInfo, TFLOAT a_fDeltaTime)
{
  TInputInterface::InputEvent oEvent(this, a_pRepeatInfo->m_iDoodad, TInputInterface::EVENT_TYPE_REPEAT);
  a_rEmitter.Throw(&oEvent);
}

TINT32 TInputDevice::ProcessRepeats(t_Emitter& a_rEmitter, TFLOAT a_fDeltaTime)
{
  TINT32 iCount = 0;
  for (TINT32 i = 0; i < m_aRepeats.Size(); i++)
  {
    RepeatInfo& rRepeat = m_aRepeats.At(i);
    if (!IsDown(rRepeat.m_iDoodad))
    {
      // The last entry moves here and is examined in this call too: a
      // control still held keeps its repeat when another is let go.
      RemoveRepeatAt(i--);
      continue;
    }
    rRepeat.m_fLeftUntilRepeat -= a_fDeltaTime;
    if (rRepeat.m_fLeftUntilRepeat > 0.0f) continue;
    rRepeat.m_fLeftUntilRepeat = rRepeat.m_fRepeatDelay;
    // Listeners may start or stop repeats: the event gets a copy.
    RepeatInfo oRepeat = rRepeat;
    ThrowRepeatEvent(a_rEmitter, &oRepeat, a_fDeltaTime);
    iCount++;
  }
  return iCount;
}

}  // namespace Vorlen
