// Alternative whole-body models of an animated unit: on request one of them
// is shown in place of the unit's own model, with a costume texture and an
// animation; asked to wait for the animation, the component hides it again
// after the animation and shows the unit's own model.
#pragma once

#include "Units/Components/AUnitComponent.h"
#include "Vorlen/TArray.h"
#include "Vorlen/TPString8.h"

class AAnimatableObject;
class AModelSwapComponentData;

class AModelSwapComponent : public AUnitComponent
{
  TDECLARE_CLASS(AModelSwapComponent, AUnitComponent)

public:
  enum Flags : Vorlen::TUINT8
  {
    // The shown model's animation ends, then the unit's own model returns.
    FLAG_WAIT_FOR_ANIMATION = 0x1,
  };

  AModelSwapComponent() : m_aModels(10), m_pShownModel(TNULL), m_uiFlags(0) {}
  // Every model is destroyed.
  ~AModelSwapComponent() override;

  // The general component manager.
  AUnitComponentManager* GetManager() override;
  // The shown model stands where the unit's own model stands. While
  // waiting: once the shown model's animation has ended, it is hidden and
  // the unit's own model shown.
  void Update(Vorlen::TFLOAT a_fDeltaTime) override;

  // One object per name of the data (null for a name of no type), owned by
  // the unit, its controllers enabled. True.
  Vorlen::TBOOL Initialise(AUnit* a_pUnit, AModelSwapComponentData* a_pData);
  // The shown model is put away; the model of the index then plays the
  // animation (when given) and takes the texture swap (when asked), staying
  // shown until the next swap with the texture, while its animation plays
  // without it, and not at all with neither. An index of no model (outside
  // the array, or a name of no type) changes nothing.
  void SwapModel(Vorlen::TINT32 a_iIndex, Vorlen::TINT32 a_iTextureSwap, const Vorlen::TPString8* a_pAnimation, Vorlen::TBOOL a_bApplyTextureSwap);
  AAnimatableObject* GetSwappedObject() const { return m_pShownModel; }

  Vorlen::TINT32 GetNumModels() const { return m_aModels.Size(); }
  AAnimatableObject* GetModel(Vorlen::TINT32 a_iIndex) const { return m_aModels[a_iIndex]; }
  Vorlen::TUINT8 GetFlags() const { return m_uiFlags; }
  const Vorlen::TPString8& GetAnimationName() const { return m_strAnimation; }

private:
  void PutAway(AAnimatableObject* a_pModel);
  // The shown model takes the transform of the unit's own model.
  void FollowUnit();

  Vorlen::TArray<AAnimatableObject*> m_aModels;
  AAnimatableObject* m_pShownModel;
  Vorlen::TPString8 m_strAnimation;
  Vorlen::TUINT8 m_uiFlags;
};
