// One source of input. A device names each of its controls by a doodad: the
// device kind in the high half (1 game controller, 2 keyboard, 3 mouse) and
// an index in the low half. The base keeps the auto-repeat table: a listener
// asks for a held doodad to repeat, and every device's ProcessEvents throws
// the due repeat events before it reads new data.
#pragma once

#include "Input/TInputInterface.h"
#include "Vorlen/TArray.h"

namespace Vorlen {

class TInputDevice : public TObject, public TNodeList<TInputDevice>::TNode
{
  TDECLARE_CLASS(TInputDevice, TObject)

public:
  static constexpr TINT32 MAX_DEVICE_COUNT = 14;
  static constexpr TINT32 INITIAL_REPEAT_CAPACITY = 16;

  enum DOODAD_KIND : TINT32
  {
    DOODAD_KIND_CONTROLLER = 1,
    DOODAD_KIND_KEYBOARD = 2,
    DOODAD_KIND_MOUSE = 3,
  };

  struct DoodadProperties
  {
    TINT32 m_iAxisCount;
    TBOOL m_bIsAnalog;
  };

  struct RepeatInfo
  {
    TINT32 m_iDoodad;
    TFLOAT m_fLeftUntilRepeat;
    TFLOAT m_fRepeatDelay;
  };

  typedef TInputInterface::t_InputEventEmitter t_Emitter;

  TInputDevice();
  ~TInputDevice() override;

  virtual TBOOL Acquire() = 0;
  virtual TBOOL Unacquire() = 0;
  // Drops the back-end device object.
  virtual void Release() = 0;
  // Reads this frame's state.
  virtual void Update(TFLOAT a_fDeltaTime) = 0;
  virtual TBOOL Flush() { return TTRUE; }
  // Throws this frame's events; how many.
  virtual TINT32 ProcessEvents(t_Emitter& a_rEmitter, TFLOAT a_fDeltaTime) = 0;
  virtual TINT32 GetButtonCount() const = 0;
  virtual TINT32 GetAxisCount() const = 0;
  // False (the record untouched) for a doodad the device does not know.
  virtual TBOOL GetDoodadProperties(TINT32 a_iDoodad, DoodadProperties& a_rProperties) const = 0;
  // A doodad that has an entry only has its repeat delay replaced.
  virtual TBOOL StartRepeat(TINT32 a_iDoodad, TFLOAT a_fFirstDelay, TFLOAT a_fRepeatDelay);
  virtual void StopRepeat(TINT32 a_iDoodad);
  virtual void StopAllRepeats();
  virtual TBOOL IsForceFeedbackDevice() const { return TFALSE; }
  // "UNKNOWN" for a doodad without a name.
  virtual const char* GetButtonFromDoodad(TINT32 a_iDoodad) const = 0;
  virtual TBOOL IsDown(TINT32 a_iDoodad) const = 0;
  // The filtered readings (dead zone applied where the back end has one);
  // the "2" forms are unfiltered.
  virtual TINT32 GetAxisInt(TINT32 a_iDoodad, TINT32 a_iAxis) const = 0;
  virtual TINT32 GetAxisInt2(TINT32 a_iDoodad, TINT32 a_iAxis) const { return GetAxisInt(a_iDoodad, a_iAxis); }
  virtual TFLOAT GetAxisFloat(TINT32 a_iDoodad, TINT32 a_iAxis) const = 0;
  virtual TFLOAT GetAxisFloat2(TINT32 a_iDoodad, TINT32 a_iAxis) const { return GetAxisFloat(a_iDoodad, a_iAxis); }
  virtual TBOOL IsEnabled() const = 0;
  virtual void ThrowRepeatEvent(t_Emitter& a_rEmitter, RepeatInfo* a_pRepeatInfo, TFLOAT a_fDeltaTime);

  // Throws the due repeats and drops the entries of doodads no longer down;
  // how many repeats.
  TINT32 ProcessRepeats(t_Emitter& a_rEmitter, TFLOAT a_fDeltaTime);

  TBOOL IsAcquired() const { return m_bIsAcquired; }
  void SetAcquired(TBOOL a_bAcquired) { m_bIsAcquired = a_bAcquired; }
  TInputInterface* GetInputInterface() const { return m_pInputInterface; }
  void SetInputInterface(TInputInterface* a_pInterface) { m_pInputInterface = a_pInterface; }
  TINT32 GetNumRepeats() const { return m_aRepeats.Size(); }
  const RepeatInfo& GetRepeat(TINT32 a_iIndex) { return m_aRepeats.At(a_iIndex); }

  // A table of devices nothing adds to.
  static TInputDevice** GetRegisteredDevices() { return ms_aDevices; }
  static TINT32 GetNumRegisteredDevices() { return ms_iDeviceCount; }

  static TINT32 GetDoodadKind(TINT32 a_iDoodad) { return a_iDoodad >> 16; }

protected:
  TINT32 FindRepeat(TINT32 a_iDoodad) const;
  void RemoveRepeatAt(TINT32 a_iIndex);

  TArray<RepeatInfo> m_aRepeats;
  TBOOL m_bIsAcquired;
  TInputInterface* m_pInputInterface;

private:
  static TInputDevice* ms_aDevices[MAX_DEVICE_COUNT];
  static TINT32 ms_iDeviceCount;
};

template <class C>
C* TInputInterface::GetDeviceByIndex(TUINT32 a_uiIndex) const
{
  TInputDevice* pDevice = GetDeviceByIndex(&TGetClass(C), a_uiIndex);
  TASSERT(pDevice == TNULL || pDevice->GetClass()->IsA(&TGetClass(C)));
  return static_cast<C*>(pDevice);
}

}  // namespace Vorlen
