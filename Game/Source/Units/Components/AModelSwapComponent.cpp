/*
 * Shows one of several prepared models at the place of the unit's own and, if asked, takes it away
 * when its animation ends. SwapModel chooses the model and records it in m_pShownModel;
 * FLAG_WAIT_FOR_ANIMATION tells Update to watch m_strAnimation and finish the swap. FollowUnit
 * copies the transform of the unit's own model on each swap and update.
 */
#include "Units/Components/AModelSwapComponent.h"

#include "Animation/AAnimatableObject.h"
#include "Assets/AModelInstance.h"
#include "Math/TMatrix44.h"
#include "Units/Components/AGeneralUnitComponentManager.h"
#include "Units/Components/AModelAttachComponent.h"
#include "Units/Components/AModelSwapComponentData.h"
#include "Units/Core/AAnimatedUnit.h"

using namespace Vorlen;

TDEFINE_CLASS(AModelSwapComponent, AUnitComponent, 0, 1)

AModelSwapComponent::~AModelSwapComponent()
{
  // Points into m_aModels without owning the object, so it is dropped before the models are
  // destroyed.
  m_pShownModel = TNULL;
  AModelAttachComponent::DestroyModels(m_aModels);
}

AUnitComponentManager* AModelSwapComponent::GetManager()
{
  return AGeneralUnitComponentManager::GetSingleton();
}

TBOOL AModelSwapComponent::Initialise(AUnit* a_pUnit, AModelSwapComponentData* a_pData)
{
  if (a_pData) AModelAttachComponent::CreateModels(a_pUnit, a_pData->GetModelNames(), m_aModels);
  return TTRUE;
}

void AModelSwapComponent::PutAway(AAnimatableObject* a_pModel)
{
  a_pModel->KillAllAnimations();
  a_pModel->SetAnimControllersDisabled(TFALSE);
  if (a_pModel->GetModelInstance().Get()) a_pModel->SetVisible(TFALSE, TTRUE);
}

void AModelSwapComponent::FollowUnit()
{
  AUnit* pUnit = GetUnit();
  AModelInstance* pOwn = pUnit && pUnit->IsA(&TGetClass(AAnimatedUnit)) ? static_cast<AAnimatedUnit*>(pUnit)->GetModelInstance() : TNULL;
  AModelInstance* pShown = m_pShownModel ? m_pShownModel->GetModelInstance().Get() : TNULL;
  if (!pOwn || !pShown) return;
  TMatrix44 oMatrix;
  pOwn->GetLocalMatrix(oMatrix);
  pShown->SetTransform(oMatrix);
}

void AModelSwapComponent::SwapModel(TINT32 a_iIndex, TINT32 a_iTextureSwap, const TPString8* a_pAnimation, TBOOL a_bApplyTextureSwap)
{
  // Only an existing model can be shown.
  if (a_iIndex < 0 || a_iIndex >= m_aModels.Size() || !m_aModels[a_iIndex]) return;
  // Runs even when the same index is asked for again, so a repeated swap starts with the old
  // animations killed.
  if (m_pShownModel) PutAway(m_pShownModel);
  // A wait left over from the previous swap would otherwise let Update end the new one.
  m_uiFlags &= TUINT8(~FLAG_WAIT_FOR_ANIMATION);
  m_pShownModel = TNULL;
  AAnimatableObject* pModel = m_aModels[a_iIndex];
  const TBOOL bShowable = pModel->GetModelInstance().Get() != TNULL;

  if (a_pAnimation)
  {
    // Kept as a copy because Update asks for this animation by name after the call has returned.
    m_strAnimation = *a_pAnimation;
    pModel->QueueAnimation(m_strAnimation);
    pModel->SetAnimControllersDisabled(TTRUE);
    if (bShowable) pModel->SetVisible(TTRUE, TTRUE);
  }
  else
  {
    m_strAnimation = TPString8();
  }

  // The texture case is tested first: with both a texture and an animation no wait flag is set, so
  // the model stays after the animation has ended.
  if (a_bApplyTextureSwap)
  {
    pModel->ApplyTextureSwap(a_iTextureSwap, TTRUE);
    pModel->SetAnimControllersDisabled(TTRUE);
    if (bShowable) pModel->SetVisible(TTRUE, TTRUE);
    m_pShownModel = pModel;
  }
  else if (a_pAnimation)
  {
    m_uiFlags |= FLAG_WAIT_FOR_ANIMATION;
    m_pShownModel = pModel;
  }
  else
  {
    PutAway(pModel);
  }
  // Placed now, so the model does not stand at an old transform until the next Update.
  FollowUnit();
}

void AModelSwapComponent::Update(TFLOAT)
{
  FollowUnit();
  if (!(m_uiFlags & FLAG_WAIT_FOR_ANIMATION)) return;
  if (m_pShownModel)
  {
    // Still playing: the swap stays as it is and is checked again on the next update.
    if (m_pShownModel->IsAnimationPlaying(m_strAnimation, 0.0f)) return;
    m_pShownModel->KillAllAnimations();
    if (m_pShownModel->GetModelInstance().Get()) m_pShownModel->SetVisible(TFALSE, TTRUE);
    m_pShownModel->SetAnimControllersDisabled(TFALSE);
  }
  AUnit* pUnit = GetUnit();
  if (pUnit && pUnit->IsA(&TGetClass(AAnimatedUnit)))
  {
    AAnimatedUnit* pAnimated = static_cast<AAnimatedUnit*>(pUnit);
    AAnimatableObject* pBody = pAnimated->GetAnimatableObject();
    // The unit's own model is only switched on when the unit does not already report itself
    // visible.
    if (!pAnimated->IsVisible() && pBody && pBody->GetModelInstance().Get()) pBody->SetVisible(TTRUE, TTRUE);
  }
  // Ends the wait, so this closing part runs once per swap.
  m_uiFlags &= TUINT8(~FLAG_WAIT_FOR_ANIMATION);
  m_pShownModel = TNULL;
}
