/*
 * Builds input events and drives the device list through each frame. ProcessEvents first updates
 * the acquired devices, then hands the input-event emitter to the devices that may throw, so
 * listeners run while that call is still in progress. The loops that acquire, flush, update or
 * release devices read the next node before calling into the current one, so they never step from
 * a device that has just gone. AddDevice and RemoveDevice change the list and the device's pointer
 * back to the interface together.
 */
#include "Input/TInputInterface.h"

#include "Input/TInputDevice.h"
#include "Input/TInputDeviceKeyboard.h"
#include "Input/TInputDeviceMouse.h"

namespace Vorlen {

TDEFINE_CLASS_NORUNTIME(TInputInterface, TObject, 0, 1)

// Events

TInputInterface::InputEvent::InputEvent(TInputDevice* a_pSource, TINT32 a_iDoodad, EVENT_TYPE a_eType)
    : m_iDoodad(a_iDoodad), m_eEventType(a_eType), m_bMagnitudeFloat(TFALSE), m_iAxisCount(0), m_pSource(a_pSource)
{
  // Zeroed first, so the text constructor need only copy characters and whatever it leaves is
  // already a terminator.
  for (TWCHAR& rChar : m_wszString) rChar = 0;
  // Both axes start at zero, so the second axis of a one-axis event holds no leftover stack data.
  m_aMagnitudes[0].iValue = 0;
  m_aMagnitudes[1].iValue = 0;
}

TInputInterface::InputEvent::InputEvent(TInputDevice* a_pSource, TINT32 a_iDoodad, EVENT_TYPE a_eType, const TWCHAR* a_wszText)
    : InputEvent(a_pSource, a_iDoodad, a_eType)
{
  if (!a_wszText) return;
  // Stops at the terminator or after three characters: "abcd" stores a, b and c with no
  // terminator, so readers must bound themselves by MAX_EVENT_TEXT.
  for (TINT32 i = 0; i < MAX_EVENT_TEXT && a_wszText[i]; i++) m_wszString[i] = a_wszText[i];
}

TInputInterface::InputEvent::InputEvent(TInputDevice* a_pSource, TINT32 a_iDoodad, EVENT_TYPE a_eType, TINT32 a_iMagnitude1)
    : InputEvent(a_pSource, a_iDoodad, a_eType)
{
  m_iAxisCount = 1;
  m_aMagnitudes[0].iValue = a_iMagnitude1;
}

TInputInterface::InputEvent::InputEvent(TInputDevice* a_pSource, TINT32 a_iDoodad, EVENT_TYPE a_eType, TINT32 a_iMagnitude1,
                                        TINT32 a_iMagnitude2)
    : InputEvent(a_pSource, a_iDoodad, a_eType)
{
  m_iAxisCount = 2;
  m_aMagnitudes[0].iValue = a_iMagnitude1;
  m_aMagnitudes[1].iValue = a_iMagnitude2;
}

TInputInterface::InputEvent::InputEvent(TInputDevice* a_pSource, TINT32 a_iDoodad, EVENT_TYPE a_eType, TFLOAT a_fMagnitude1)
    : InputEvent(a_pSource, a_iDoodad, a_eType)
{
  // The flag records which union member is in use and both getters choose by it, so it must change
  // together with fValue.
  m_bMagnitudeFloat = TTRUE;
  m_iAxisCount = 1;
  m_aMagnitudes[0].fValue = a_fMagnitude1;
}

TInputInterface::InputEvent::InputEvent(TInputDevice* a_pSource, TINT32 a_iDoodad, EVENT_TYPE a_eType, TFLOAT a_fMagnitude1,
                                        TFLOAT a_fMagnitude2)
    : InputEvent(a_pSource, a_iDoodad, a_eType)
{
  m_bMagnitudeFloat = TTRUE;
  m_iAxisCount = 2;
  m_aMagnitudes[0].fValue = a_fMagnitude1;
  m_aMagnitudes[1].fValue = a_fMagnitude2;
}

TINT32 TInputInterface::InputEvent::GetMagnitudeInt(TINT32 a_iAxis) const
{
  TASSERT(a_iAxis >= 0 && a_iAxis < GetAxisCount());
  // This bound is the array's size, not the event's axis count.
  if (a_iAxis < 0 || a_iAxis > 1) return 0;
  if (!m_bMagnitudeFloat) return m_aMagnitudes[a_iAxis].iValue;
  const TFLOAT fValue = m_aMagnitudes[a_iAxis].fValue;
  // Exactly 0.5 still reads as 0, while 0.6 and 12.0 both read as 1: only the direction survives.
  if (fValue < -0.5f) return -1;
  if (fValue > 0.5f) return 1;
  return 0;
}

TFLOAT TInputInterface::InputEvent::GetMagnitudeFloat(TINT32 a_iAxis) const
{
  TASSERT(a_iAxis >= 0 && a_iAxis < GetAxisCount());
  if (a_iAxis < 0 || a_iAxis > 1) return 0.0f;
  return m_bMagnitudeFloat ? m_aMagnitudes[a_iAxis].fValue : TFLOAT(m_aMagnitudes[a_iAxis].iValue);
}

TBOOL TInputInterface::InputEvent::StartRepeat(TFLOAT a_fFirstDelay, TFLOAT a_fRepeatDelay) const
{
  // Only the doodad number and the delays go to the device, so the repeat does not depend on this
  // short-lived event. An event without a source returns false.
  return m_pSource && m_pSource->StartRepeat(m_iDoodad, a_fFirstDelay, a_fRepeatDelay);
}

// The interface

TInputInterface::TInputInterface() : m_bExclusiveMode(TFALSE), m_oInputEventEmitter(this), m_oDeviceStatusEmitter(this) {}

TInputInterface::~TInputInterface() = default;

TBOOL TInputInterface::AcquireAll()
{
  TBOOL bResult = TTRUE;
  for (TInputDevice* pDevice = m_oDeviceList.Begin(); pDevice != m_oDeviceList.End();)
  {
    TInputDevice* pNext = pDevice->Next();
    // A failure only lowers the result: if the second of three devices fails, the third is still
    // called and the answer is false. An empty list gives true.
    if (!pDevice->Acquire()) bResult = TFALSE;
    pDevice = pNext;
  }
  return bResult;
}

TBOOL TInputInterface::UnacquireAll()
{
  TBOOL bResult = TTRUE;
  for (TInputDevice* pDevice = m_oDeviceList.Begin(); pDevice != m_oDeviceList.End();)
  {
    TInputDevice* pNext = pDevice->Next();
    if (!pDevice->Unacquire()) bResult = TFALSE;
    pDevice = pNext;
  }
  return bResult;
}

TBOOL TInputInterface::FlushAll()
{
  TBOOL bResult = TTRUE;
  for (TInputDevice* pDevice = m_oDeviceList.Begin(); pDevice != m_oDeviceList.End();)
  {
    TInputDevice* pNext = pDevice->Next();
    if (!pDevice->Flush()) bResult = TFALSE;
    pDevice = pNext;
  }
  return bResult;
}

void TInputInterface::SetExclusiveMode(TBOOL a_bExclusive)
{
  // This base version only stores the flag; it calls no device.
  m_bExclusiveMode = a_bExclusive;
}

TBOOL TInputInterface::GetExclusiveMode() const
{
  return m_bExclusiveMode;
}

TINT32 TInputInterface::ProcessEvents(TFLOAT a_fDeltaTime)
{
  // Updating is a pass of its own, so every acquired device has this frame's state before the
  // first listener runs and perhaps asks another device.
  for (TInputDevice* pDevice = m_oDeviceList.Begin(); pDevice != m_oDeviceList.End();)
  {
    TInputDevice* pNext = pDevice->Next();
    if (pDevice->IsAcquired()) pDevice->Update(a_fDeltaTime);
    pDevice = pNext;
  }

  TINT32 iCount = 0;
  for (TInputDevice* pDevice = m_oDeviceList.Begin(); pDevice != m_oDeviceList.End();)
  {
    TInputDevice* pNext = pDevice->Next();
    // An unacquired keyboard still throws its events while injected keys are pending, and an
    // unacquired mouse with buttons down runs only its repeats. An acquired mouse takes the first
    // branch, so its repeats are not processed twice.
    if (pDevice->IsAcquired() || (TInputDeviceKeyboard::Dev_HasInjectedKeys() && pDevice->IsA(&TGetClass(TInputDeviceKeyboard))))
      iCount += pDevice->ProcessEvents(m_oInputEventEmitter, a_fDeltaTime);
    else if (TInputDeviceMouse::Dev_HasButtonsDown() && pDevice->IsA(&TGetClass(TInputDeviceMouse)))
      iCount += static_cast<TInputDeviceMouse*>(pDevice)->Dev_ProcessRepeats(m_oInputEventEmitter, a_fDeltaTime);
    pDevice = pNext;
  }
  return iCount;
}

void TInputInterface::StopAllRepeats()
{
  // The next node is read after the call here, so a device must stay in the list while it stops
  // its repeats.
  for (TInputDevice* pDevice = m_oDeviceList.Begin(); pDevice != m_oDeviceList.End(); pDevice = pDevice->Next())
    pDevice->StopAllRepeats();
}

void TInputInterface::AddDevice(TInputDevice* a_pDevice)
{
  if (!a_pDevice) return;
  // Appending keeps the order of addition, which is the order GetDeviceByIndex counts in.
  m_oDeviceList.InsertTail(a_pDevice);
  a_pDevice->SetInputInterface(this);
}

void TInputInterface::RemoveDevice(TInputDevice* a_pDevice)
{
  if (!a_pDevice) return;
  m_oDeviceList.Remove(a_pDevice);
  a_pDevice->SetInputInterface(TNULL);
}

void TInputInterface::ReleaseAllDevices()
{
  for (TInputDevice* pDevice = m_oDeviceList.Begin(); pDevice != m_oDeviceList.End();)
  {
    TInputDevice* pNext = pDevice->Next();
    // The device is shut down while still linked, then unlinked before the delete because the list
    // steps through the devices themselves. Results are ignored, so a device that fails to release
    // is deleted all the same.
    pDevice->Unacquire();
    pDevice->Release();
    m_oDeviceList.Remove(pDevice);
    delete pDevice;
    pDevice = pNext;
  }
}

void TInputInterface::SendEvent(TInputDevice* a_pSource, TINT32 a_iDoodad, EVENT_TYPE a_eType)
{
  InputEvent oEvent(a_pSource, a_iDoodad, a_eType);
  // The event lives on this stack frame, so a listener must copy what it wants to keep.
  m_oInputEventEmitter.Throw(&oEvent);
}

TInputDevice* TInputInterface::GetDeviceByIndex(const TClass* a_pClass, TUINT32 a_uiIndex) const
{
  if (m_oDeviceList.IsEmpty()) return TNULL;
  TUINT32 uiCount = 0;
  for (TInputDevice* pDevice = m_oDeviceList.Begin(); pDevice != m_oDeviceList.End(); pDevice = pDevice->Next())
  {
    if (!pDevice->GetClass()->IsA(a_pClass)) continue;
    // Only matching devices advance the count: in the list keyboard, controller, mouse,
    // controller, index 1 of the controller class is the last entry.
    if (uiCount++ == a_uiIndex) return pDevice;
  }
  return TNULL;
}

}  // namespace Vorlen
