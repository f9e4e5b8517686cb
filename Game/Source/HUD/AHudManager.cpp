/*
 * Keeps the elements in one list and lets the current game state's mask decide which are on
 * screen. AddElement initialises an element before linking it, so a failed one never enters the
 * list. From then on OnUpdate drives it each frame until OnDestroy or its own removal takes it
 * out. The Find methods search the same list by class.
 */
#include "HUD/AHudManager.h"

#include <initializer_list>

#include "GUI/AGUI2ModelRenderer.h"
#include "GameInterface/Stack/AGameState.h"
#include "GameInterface/Stack/AGameStateController.h"
#include "HUD/AInteractionHudElement.h"
#include "HUD/AMenuNavHudElement.h"
#include "HUD/ASimMiniMap.h"
#include "HUD/ASimPlayerPickUpHudElement.h"
#include "HUD/ATerrainSectionHudElement.h"
#include "Units/Population/AAnimalPopulationManager.h"
#include "Vorlen/TDebug.h"

using namespace Vorlen;

TDEFINE_CLASS(AHudManager, TTask, 0, 1)

AHudManager::~AHudManager()
{
  TASSERT(m_oElements.IsEmpty());
  // OnDestroy has normally done this already; a second call finds null pointers and does nothing.
  DestroyAimingElements();
}

void AHudManager::RefreshMenuNavPrompts()
{
  AHudManager* pManager = GetSingleton();
  AMenuNavHudElement* pPrompts = pManager ? pManager->FindMenuNavElement() : TNULL;
  if (!pPrompts) return;
  pPrompts->SetPrompt(0, AMenuNavHudElement::DEFAULT_PROMPT_1);
  pPrompts->SetPrompt(1, AMenuNavHudElement::DEFAULT_PROMPT_2);
}

TBOOL AHudManager::AddElement(AHudElement* a_pElement, TBOOL a_bOwned, TBOOL a_bAppend, TBOOL a_bShow)
{
  TASSERT(TDebug_IsValidAddress( a_pElement ));
  if (!a_pElement || a_pElement->IsLinked()) return TFALSE;
  // On failure the element stays with the caller, even if it was to be owned; OnCreate deletes it
  // in that case.
  if (!a_pElement->Initialise()) return TFALSE;
  // This ignores the HUD mask; the next OnUpdate hides the element again if the mask does not
  // match.
  if (a_bShow) a_pElement->Show();
  a_pElement->m_bOwned = a_bOwned;
  if (a_bAppend)
    m_oElements.PushBack(a_pElement);
  else
    m_oElements.PushFront(a_pElement);
  return TTRUE;
}

AHudElement* AHudManager::FindElement(const TClass* a_pClass) const
{
  // The first match in list order wins, so an element added at the front is found before an
  // appended one of the same class.
  for (auto it = m_oElements.Begin(); it != m_oElements.End(); it++)
    if ((*it).IsA(a_pClass)) return &*it;
  return TNULL;
}

ASimPlayerPickUpHudElement* AHudManager::FindPickUpElement() const
{
  return static_cast<ASimPlayerPickUpHudElement*>(FindElement(&TGetClass(ASimPlayerPickUpHudElement)));
}

AMenuNavHudElement* AHudManager::FindMenuNavElement() const
{
  return static_cast<AMenuNavHudElement*>(FindElement(&TGetClass(AMenuNavHudElement)));
}

ASimMiniMap* AHudManager::FindMiniMapElement() const
{
  return static_cast<ASimMiniMap*>(FindElement(&TGetClass(ASimMiniMap)));
}

AInteractionHudElement* AHudManager::FindInteractionElement() const
{
  return static_cast<AInteractionHudElement*>(FindElement(&TGetClass(AInteractionHudElement)));
}

TUINT32 AHudManager::GetCurrentHUDMask()
{
  AGameStateController* pStates = AGameStateController::GetSingleton();
  AGameState* pState = pStates ? pStates->GetCurrentState() : TNULL;
  // A mask of 0 matches no element, so without a state OnUpdate hides whatever is shown.
  return pState ? pState->GetHUDMask() : 0;
}

TBOOL AHudManager::Reset()
{
  for (auto it = m_oElements.Begin(); it != m_oElements.End(); it++) (*it).Reset();
  return TTRUE;
}

TBOOL AHudManager::OnCreate()
{
  AHudElement* pPrompt = new AInteractionHudElement;
  AHudElement* pSection = new ATerrainSectionHudElement;
  AHudElement* pMenuNav = new AMenuNavHudElement;
  // The constructor sets m_bShown, which would make OnUpdate skip Show; clearing it makes the
  // first matching frame call Show.
  pMenuNav->m_bShown = TFALSE;
  for (AHudElement* pElement : {pPrompt, pSection, pMenuNav})
    if (!AddElement(pElement, TTRUE, TTRUE, TFALSE)) delete pElement;
  return TTRUE;
}

TBOOL AHudManager::OnUpdate(TFLOAT a_fDeltaTime)
{
  const TUINT32 uiMask = GetCurrentHUDMask();
  for (auto it = m_oElements.Begin(); it != m_oElements.End(); it++)
  {
    AHudElement& rElement = *it;
    // A state mask of 0x40080 shares 0x40000 with an element of mask 0x40000, which is shown; an
    // element of mask 0x100 is hidden.
    if (!rElement.m_bHidden && rElement.MatchesMask(uiMask))
    {
      if (!rElement.m_bShown) rElement.Show();
      // The flag is read again because Show is virtual and may leave it clear; Update is then
      // skipped and Show is tried again next frame.
      if (rElement.m_bShown) rElement.Update(a_fDeltaTime);
    }
    else if (rElement.m_bShown)
    {
      rElement.Hide();
    }
  }
  AAnimalPopulationManager* pPopulation = AAnimalPopulationManager::GetSingleton();
  if (AGUI2ModelRenderer* pView = pPopulation ? pPopulation->GetExclamationView() : TNULL) pView->SetRenderEnabled((uiMask & EXCLAMATION_MASK) != 0);
  return TTRUE;
}

void AHudManager::OnDestroy()
{
  // The head is read afresh each round, since the element just handled is unlinked and perhaps
  // deleted.
  while (AHudElement* pElement = m_oElements.Head())
  {
    pElement->Deinitialise();
    pElement->Remove();
    if (pElement->m_bOwned) delete pElement;
  }
  DestroyAimingElements();
}

void AHudManager::OnActivate()
{
  const TUINT32 uiMask = GetCurrentHUDMask();
  for (auto it = m_oElements.Begin(); it != m_oElements.End(); it++)
    if ((*it).MatchesMask(uiMask) && !(*it).m_bHidden && !(*it).m_bShown) (*it).Show();
}

void AHudManager::OnDeactivate()
{
  const TUINT32 uiMask = GetCurrentHUDMask();
  // m_bHidden is left alone, so OnActivate can tell the elements to bring back from those held
  // hidden.
  for (auto it = m_oElements.Begin(); it != m_oElements.End(); it++)
    if ((*it).MatchesMask(uiMask) && (*it).m_bShown) (*it).Hide();
}
