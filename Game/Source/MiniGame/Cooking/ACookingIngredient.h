// One ingredient of the cooking scene: its unit type's name, model, display
// name and traits, the number the player carries, and the spin the board
// turns its model by.
#pragma once

#include "Vorlen/TPString8.h"

class AAnimatableObject;
class AObjectTraits;

class ACookingIngredient
{
public:
  ACookingIngredient() = default;
  // Copies share the model (the list entry that made it owns it).
  ACookingIngredient(const ACookingIngredient&) = default;
  ACookingIngredient& operator=(const ACookingIngredient&) = default;

  // The unit type's model, display name and traits, when the type exists.
  void Initialise(const char* a_szName, Vorlen::TFLOAT a_fScale, Vorlen::TBOOL a_bCentre);
  // A new ingredient with a model of its own, the same held count and traits.
  ACookingIngredient* Clone() const;
  void DestroyModel();

  void AddSpin(Vorlen::TFLOAT a_fTime) { m_fSpin += a_fTime; }
  Vorlen::TFLOAT GetSpin() const { return m_fSpin; }
  void SetSpin(Vorlen::TFLOAT a_fSpin) { m_fSpin = a_fSpin; }
  const AObjectTraits* GetTraits() const { return m_pTraits; }
  const Vorlen::TWCHAR* GetDisplayName() const { return m_wszDisplayName; }
  void SetDisplayName(const Vorlen::TWCHAR* a_wszName) { m_wszDisplayName = a_wszName; }
  Vorlen::TINT32 GetHeldCount() const { return m_iHeldCount; }
  void SetHeldCount(Vorlen::TINT32 a_iCount) { m_iHeldCount = a_iCount; }
  void IncreaseHeldCount() { m_iHeldCount++; }
  AAnimatableObject* GetModel() const { return m_pModel; }
  const Vorlen::TPString8& GetName() const { return m_strName; }
  Vorlen::TFLOAT GetScale() const { return m_fScale; }
  Vorlen::TBOOL IsCentred() const { return m_bCentre; }
  Vorlen::TINT32 GetExtra() const { return m_iExtra; }
  void SetExtra(Vorlen::TINT32 a_iExtra) { m_iExtra = a_iExtra; }

private:
  Vorlen::TFLOAT m_fSpin = 0.0f;
  const AObjectTraits* m_pTraits = TNULL;
  const Vorlen::TWCHAR* m_wszDisplayName = TNULL;
  Vorlen::TINT32 m_iHeldCount = 0;
  AAnimatableObject* m_pModel = TNULL;
  Vorlen::TPString8 m_strName;
  Vorlen::TFLOAT m_fScale = 1.0f;
  Vorlen::TBOOL m_bCentre = TFALSE;
  Vorlen::TINT32 m_iExtra = 3;
};
