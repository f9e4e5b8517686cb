// What a mini-game's set-up made (units, HUD elements, objects of its own):
// each entry is the object and how it goes. The base state releases the
// scene on removal, last made first. A full scene refuses the entry (and
// releases the object at once, so that nothing is left behind).
#pragma once

#include "Core/Types.h"

class AHudElement;
class AUnit;

class AMiniGameScene
{
public:
  typedef void (*t_Release)(void* a_pObject);
  static constexpr Vorlen::TINT32 MAX_ENTRIES = 256;

  AMiniGameScene() = default;
  ~AMiniGameScene() { Release(); }
  AMiniGameScene(const AMiniGameScene&) = delete;
  AMiniGameScene& operator=(const AMiniGameScene&) = delete;

  // False when the scene is full (the object was released then).
  Vorlen::TBOOL Add(void* a_pObject, t_Release a_fnRelease);
  // An object deleted with the scene.
  template <class T>
  Vorlen::TBOOL AddOwned(T* a_pObject)
  {
    return Add(a_pObject, [](void* a_pAny) { delete static_cast<T*>(a_pAny); });
  }
  // A unit killed (taken out of the world) with the scene.
  Vorlen::TBOOL AddUnit(AUnit* a_pUnit);
  // An element taken off the HUD with the scene (not deleted).
  Vorlen::TBOOL AddHudElement(AHudElement* a_pElement);

  // Every entry released, the last added first; the scene is empty again.
  void Release();
  Vorlen::TINT32 GetNumEntries() const { return m_iNumEntries; }

private:
  struct Entry
  {
    void* m_pObject;
    t_Release m_fnRelease;
  };
  Entry m_aEntries[MAX_ENTRIES] = {};
  Vorlen::TINT32 m_iNumEntries = 0;
};
