// The veggie thief's slingshot: a model of its own, hidden until a perched
// thief draws it in its right hand with the tomato in the pouch; hidden
// again after the shot and whenever the thief lets go of it.
#include "Animation/AAnimatableObject.h"
#include "Animation/AAnimatableObjectManager.h"
#include "Math/TQuaternion.h"
#include "Units/MiniGameUnits/AVeggiePatchThief.h"

using namespace Vorlen;

// Keeps a separate slingshot model for the thief, shown just while it is in use. Drawing hangs the
// slingshot on the thief's hand bone and the tomato on the slingshot, firing frees the tomato
// again, and releasing undoes both attachments and hides the pair. m_bSlingshotShown follows the
// model's visibility. When the manager or the type is missing, m_pSlingshot stays null, and the
// other methods test for that before they touch the model.
void AVeggiePatchThief::CreateSlingshot()
{
  AAnimatableObjectManager* pObjects = AAnimatableObjectManager::GetSingleton();
  AAnimatableObjectType* pType = pObjects ? pObjects->FindAnimatableObjectType(TPString8(SLINGSHOT_TYPE)) : TNULL;
  m_pSlingshot = pType ? pObjects->CreateAnimatableObject(pType, TNULL, 0) : TNULL;
  if (m_pSlingshot) m_pSlingshot->SetVisible(TFALSE, TTRUE);
  m_bSlingshotShown = TFALSE;
}

// The pointer is cleared even when the manager is already gone, so a second call finds nothing to
// destroy.
void AVeggiePatchThief::DestroySlingshot()
{
  AAnimatableObjectManager* pObjects = AAnimatableObjectManager::GetSingleton();
  if (m_pSlingshot && pObjects) pObjects->DestroyAnimatableObject(m_pSlingshot);
  m_pSlingshot = TNULL;
  m_bSlingshotShown = TFALSE;
}

void AVeggiePatchThief::DrawSlingshot()
{
  AAnimatableObjectManager* pObjects = AAnimatableObjectManager::GetSingleton();
  AAnimatableObject* pThief = GetAnimatableObject();
  AAnimatableObject* pTomato = GetTomatoObject();
  // Without a model the tomato stays where it is attached and the shown flag is not raised.
  if (!m_pSlingshot || !pObjects) return;
  m_pSlingshot->SetVisible(TTRUE, TTRUE);
  m_bSlingshotShown = TTRUE;
  // Both objects leave their old parents first; the slingshot may still hang on the hand, because
  // hiding it does not detach it.
  if (m_pSlingshot->GetAttachedParent()) pObjects->DetachObject(m_pSlingshot, m_pSlingshot->GetAttachedParent());
  if (pTomato && pTomato->GetAttachedParent()) pObjects->DetachObject(pTomato, pTomato->GetAttachedParent());
  const TVector4 vZero(0.0f, 0.0f, 0.0f, 1.0f);
  if (pThief) pObjects->AttachObjectToBone(m_pSlingshot, pThief, TPString8(), TPString8("cb_rlocator"), vZero, TQuaternion::IDENTITY, 1.0f);
  // The tomato goes from the left hand into the pouch.
  if (pTomato) pObjects->AttachObjectToBone(pTomato, m_pSlingshot, TPString8(), TPString8("cb_ss3"), vZero, TQuaternion::IDENTITY, 1.0f);
  m_pSlingshot->QueueAnimation(TPString8("slingshot_draw"));
}

void AVeggiePatchThief::FireSlingshot()
{
  AAnimatableObjectManager* pObjects = AAnimatableObjectManager::GetSingleton();
  AAnimatableObject* pTomato = GetTomatoObject();
  // Off the pouch bone, the tomato no longer follows the slingshot and can fly by its own
  // velocity; the slingshot stays in the hand.
  if (pTomato && pObjects && pTomato->GetAttachedParent()) pObjects->DetachObject(pTomato, pTomato->GetAttachedParent());
  if (m_pSlingshot) m_pSlingshot->QueueAnimation(TPString8("slingshot_fire"));
}

void AVeggiePatchThief::HideSlingshot()
{
  if (m_pSlingshot) m_pSlingshot->SetVisible(TFALSE, TTRUE);
  m_bSlingshotShown = TFALSE;
}

void AVeggiePatchThief::ReleaseSlingshot()
{
  AAnimatableObjectManager* pObjects = AAnimatableObjectManager::GetSingleton();
  if (m_pSlingshot && pObjects && m_pSlingshot->GetAttachedParent()) pObjects->DetachObject(m_pSlingshot, m_pSlingshot->GetAttachedParent());
  AAnimatableObject* pTomato = GetTomatoObject();
  if (pTomato && pObjects && pTomato->GetAttachedParent()) pObjects->DetachObject(pTomato, pTomato->GetAttachedParent());
  HideSlingshot();
  ReleaseTomato();
}

AAnimatableObject* AVeggiePatchThief::GetTomatoObject() const
{
  return m_pTomato && m_pTomato->IsA(&TGetClass(AAnimatedUnit)) ? static_cast<AAnimatedUnit*>(m_pTomato)->GetAnimatableObject() : TNULL;
}
