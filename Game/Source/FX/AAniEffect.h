// One animated effect acting on a unit (or, for the kinds that move and
// fade a model, on an animatable object of a scene), made, run and freed by
// the animated-effect manager. Its flag byte: bit 0 active (it runs now),
// and the manager's own marks. An effect set as the next of another waits
// (inactive) until that one finishes; then it starts.
#pragma once

#include "Vorlen/TObject.h"

class AAnimatableObject;
class AUnit;

class AAniEffect : public Vorlen::TObject
{
  TDECLARE_CLASS(AAniEffect, Vorlen::TObject)

public:
  enum Flag : Vorlen::TUINT8
  {
    FLAG_ACTIVE = 0x01,
    // On the manager's running list (RemoveEffect takes it off).
    FLAG_RUNNING = 0x02,
    // Released: freed by the manager's next update.
    FLAG_RELEASED = 0x04,
    // Held by the one who asked for it: finishing deactivates it, its holder
    // releases it.
    FLAG_HELD = 0x08,
  };

  AAniEffect() = default;
  ~AAniEffect() override = default;
  AAniEffect(const AAniEffect&) = delete;
  AAniEffect& operator=(const AAniEffect&) = delete;

  // One frame of an active effect; true once it has finished.
  virtual Vorlen::TBOOL Update(Vorlen::TFLOAT a_fDeltaTime) { return TTRUE; }
  // Whether the effect acts on the unit: its own, or one it takes the unit
  // to.
  virtual Vorlen::TBOOL ActsOn(const AUnit* a_pUnit) const { return a_pUnit && a_pUnit == m_pUnit; }

  // The effect that starts when this one finishes; it waits until then.
  void SetNext(AAniEffect* a_pNext);
  AAniEffect* GetNext() const { return m_pNext; }
  void SetUnit(AUnit* a_pUnit) { m_pUnit = a_pUnit; }
  AUnit* GetUnit() const { return m_pUnit; }
  // An animatable object the effect acts on instead of a unit; its owner
  // ends the effect before destroying it.
  void SetObject(AAnimatableObject* a_pObject) { m_pObject = a_pObject; }
  AAnimatableObject* GetObject() const { return m_pObject; }
  void SetActive(Vorlen::TBOOL a_bActive) { SetFlag(FLAG_ACTIVE, a_bActive); }
  Vorlen::TBOOL IsActive() const { return (m_uiFlags & FLAG_ACTIVE) != 0; }
  Vorlen::TBOOL IsReleased() const { return (m_uiFlags & FLAG_RELEASED) != 0; }
  Vorlen::TUINT8 GetFlags() const { return m_uiFlags; }
  // Its number, given by the manager that made it (never reused; 0 for
  // one made outside a manager).
  Vorlen::TUINT32 GetHandle() const { return m_uiHandle; }

private:
  friend class AAniEffectManager;

  void SetFlag(Vorlen::TUINT8 a_uiFlag, Vorlen::TBOOL a_bOn)
  {
    m_uiFlags = a_bOn ? Vorlen::TUINT8(m_uiFlags | a_uiFlag) : Vorlen::TUINT8(m_uiFlags & ~a_uiFlag);
  }

  AAniEffect* m_pNext = TNULL;
  AUnit* m_pUnit = TNULL;
  AAnimatableObject* m_pObject = TNULL;
  // The manager's frame it last ran in.
  Vorlen::TUINT32 m_uiFrame = 0;
  Vorlen::TUINT32 m_uiHandle = 0;
  Vorlen::TUINT8 m_uiFlags = FLAG_ACTIVE | FLAG_RUNNING;
};
