// The shadows: a game-system manager object. Blob shadows are kept, one per
// unit, as the units ask for them; nothing draws them yet.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TArray.h"
#include "Vorlen/TObject.h"
#include "Vorlen/TSingleton.h"

class AUnit;

class AShadowManager : public Vorlen::TObject, public Vorlen::TSingleton<AShadowManager>
{
  TDECLARE_CLASS(AShadowManager, Vorlen::TObject)

public:
  // One unit's blob shadow; kind 1 uses the effect "shadow_car", any other
  // "shadow".
  struct Shadow
  {
    AUnit* m_pUnit;
    Vorlen::TFLOAT m_fSize;
    Vorlen::TUINT32 m_uiColour;
    Vorlen::TFLOAT m_fOffset;
    Vorlen::TUINT32 m_uiFlags;
    Vorlen::TINT32 m_iKind;
  };

  AShadowManager() = default;
  ~AShadowManager() override = default;

  void Reset() { m_aShadows.Clear(); }
  // The unit's shadow; a unit that has one keeps it unchanged. Null for a
  // null unit.
  Shadow* AddShadow(AUnit* a_pUnit, Vorlen::TFLOAT a_fSize, Vorlen::TUINT32 a_uiColour, Vorlen::TFLOAT a_fOffset, Vorlen::TUINT32 a_uiFlags,
                    Vorlen::TINT32 a_iKind);
  // The unit's blob shadow goes (null is ignored).
  void RemoveShadow(AUnit* a_pUnit);
  // The unit's shadow, or null.
  const Shadow* FindShadow(const AUnit* a_pUnit) const;
  Vorlen::TINT32 GetNumShadows() const { return m_aShadows.Size(); }

private:
  Vorlen::TINT32 FindIndex(const AUnit* a_pUnit) const;

  Vorlen::TArray<Shadow> m_aShadows;
};
