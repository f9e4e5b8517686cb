// The gopher shop's set-up and teardown (terrain, camera, sky, shopkeeper,
// screen), its pages and menus, and leaving.
#include "MiniGame/GopherShop/AGopherShopGame.h"

#include "Animation/AAnimatableObject.h"
#include "Animation/AAnimatableObjectManager.h"
#include "Assets/AModelInstance.h"
#include "Cameras/ACamera.h"
#include "Cameras/ACameraManager.h"
#include "FX/AGameTimeFXManager.h"
#include "GUI/AGUI2FadeRectangle.h"
#include "GameInterface/Menus/AStartMenuState.h"
#include "Helpers/AGameTimeManager.h"
#include "HUD/AHudManager.h"
#include "HUD/AMenuNavHudElement.h"
#include "MiniGame/GopherShop/AGopherShopInterface.h"
#include "MiniGame/GopherShop/AGopherShopScreen.h"
#include "Player/APlayerManager.h"
#include "Player/APlayerProfileManager.h"
#include "Player/APlayerSet.h"
#include "Player/APlayerSimProfile.h"
#include "Render/ARenderer.h"
#include "Render/ASkyDome.h"
#include "Render/ASkyFlares.h"
#include "Services/ASoundService.h"
#include "Services/AStateStackService.h"
#include "Terrain/ATerrainInterface.h"
#include "Units/Components/AInventoryGroupComponent.h"
#include "Units/Core/AUnit.h"
#include "Units/Core/AVisibleUnit.h"

using namespace Vorlen;

namespace {

AUnit* GopherShopPlayer()
{
  APlayerManager* pPlayers = APlayerManager::GetSingleton();
  APlayerSet* pSet = pPlayers ? pPlayers->GetPlayerSet(0) : TNULL;
  return pSet ? pSet->GetHumanPlayerUnit(0) : TNULL;
}

TINT32 GopherShopMoney()
{
  APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton();
  return pProfiles ? pProfiles->GetMainProfile()->GetDisplayedPickups() : 0;
}

// Clears the bits of the first mask, then sets those of the second, and leaves the other sky flags
// alone. A bit in both masks ends up set. Sky and flares are handled separately, so either may be
// missing.
void GopherShopSetSky(TUINT8 a_uiClear, TUINT8 a_uiSet, TBOOL a_bFlares)
{
  ARenderer* pRenderer = ARenderer::GetSingleton();
  if (ASkyDome* pSky = pRenderer ? pRenderer->GetSkyDome() : TNULL) pSky->SetFlags(TUINT8((pSky->GetFlags() & ~a_uiClear) | a_uiSet));
  if (ASkyFlares* pFlares = ASkyFlares::GetSingleton()) pFlares->SetEnabled(a_bFlares);
}

}  // namespace

TINT32 AGopherShopGame::GetShelfTitle(TINT32 a_iShelf)
{
  // One text for each shelf in shelf order, the last for the selling shelf. An index outside 0 to
  // 6 gives -1.
  static constexpr TINT32 s_aiTitles[NUM_SHELVES] = {977, 978, 979, 980, 981, 982, 912};
  return a_iShelf >= 0 && a_iShelf < NUM_SHELVES ? s_aiTitles[a_iShelf] : -1;
}

void AGopherShopGame::SetShelfTitles()
{
  for (TINT32 i = 0; i < NUM_SHELVES; i++) m_aoShelves[i].SetTitle(GetShelfTitle(i));
}

// Insertion and removal

void AGopherShopGame::OnInsertion()
{
  GetHUDParams().SetFlags(0x40);
  // Paired with PopUpdateState in OnRemoval; one without the other would leave the time manager's
  // states unbalanced.
  if (AGameTimeManager* pTime = AGameTimeManager::GetSingleton()) pTime->PushUpdateState();
  AStateStackService& rStates = AStateStackService::Get();
  // Requested ahead of the camera and the shopkeeper, which are placed at locators of the terrain.
  rStates.Request(AScreenRequest::Value(AScreenRequest::KIND_SCENE_TERRAIN, TERRAIN));
  rStates.Request(AScreenRequest(AScreenRequest::KIND_SCENE_SPAWN_PLAYER));
  if (AUnit* pPlayer = GopherShopPlayer())
  {
    pPlayer->SetStateBit2(TFALSE);
    pPlayer->SetStateBit3(TFALSE);
    pPlayer->SetStateBit4(TFALSE);
    if (pPlayer->IsA(&TGetClass(AVisibleUnit))) static_cast<AVisibleUnit*>(pPlayer)->SetVisible(TFALSE);
  }
  SetUpCameraAndSky();
  AHackedQuickSave::Buffer* pBuffer = AGopherShopInterface::GetSaveBuffer();
  // The buffer is marked full by Leave. It is read from the start and then marked empty, so one
  // record is loaded once. This has to happen before CreateScreen, which chooses the greeting by
  // m_bFirstVisit.
  if (pBuffer && pBuffer->IsFull())
  {
    pBuffer->SetCursor(0);
    LoadState(*pBuffer);
    pBuffer->SetFull(TFALSE);
  }
  SetShelfTitles();
  CreateShopkeeper();
  CreateScreen();
  m_iMode = MODE_MAIN;
  ClearRequests();
  if (AGameTimeFXManager* pTimeFX = AGameTimeFXManager::GetSingleton()) pTimeFX->SetOverrideFX(pTimeFX->FindFX("gophershop"));
  m_pFade = new AGUI2FadeRectangle();
  GetGUIElement().AddChildTail(*m_pFade);
  m_pFade->StartFade(0xFF000000, 0x00000000, 2.0f);
  // The two calls together leave bit 0 set and bits 1 and 2 clear: flags of 0x06 become 0x04, then
  // 0x01. RestoreCameraAndSky turns 0x01 into 0x03 and then 0x06.
  GopherShopSetSky(0x02, 0x00, TFALSE);
  GopherShopSetSky(0x05, 0x01, TFALSE);
  AGameState::OnInsertion();
}

void AGopherShopGame::SetUpCameraAndSky()
{
  if (ACameraManager* pCameras = ACameraManager::GetSingleton())
  {
    pCameras->DetachCameraHelpers();
    ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
    if (ACamera* pCamera = pCameras->GetCurrentCamera())
    {
      // Without a "camera" locator the camera stays where it is, but still gets the shop's
      // direction and field of view.
      if (pTerrain && pTerrain->FindLocator("camera")) pCamera->SetPosition(pTerrain->GetLocatorPos("camera"));
      pCamera->LookAtDirection(TVector4(0.0f, 0.0f, 1.0f, 0.0f));
      // Must be read before SetFOV replaces it, because RestoreCameraAndSky puts this value back.
      m_fSavedFOV = pCamera->GetFOV();
      pCamera->SetFOV(0.6981317f);
    }
  }
}

void AGopherShopGame::RestoreCameraAndSky()
{
  ACameraManager* pCameras = ACameraManager::GetSingleton();
  if (ACamera* pCamera = pCameras ? pCameras->GetCurrentCamera() : TNULL) pCamera->SetFOV(m_fSavedFOV);
  GopherShopSetSky(0x00, 0x02, TTRUE);
  GopherShopSetSky(0x05, 0x04, TTRUE);
}

// Both parts may fail on their own. Without the "gopher" locator the position keeps its default,
// and without the object type m_pShopkeeper stays null, so its users test it. The position is kept
// in a member because the greeting is played there too.
void AGopherShopGame::CreateShopkeeper()
{
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  TQuaternion oRotation;
  if (pTerrain && pTerrain->FindLocator("gopher")) pTerrain->GetLocatorPosAndRot("gopher", m_vShopkeeperPosition, oRotation);
  AAnimatableObjectManager* pObjects = AAnimatableObjectManager::GetSingleton();
  AAnimatableObjectType* pType = pObjects ? pObjects->FindAnimatableObjectType(TPString8("gopher_gs_anims")) : TNULL;
  m_pShopkeeper = pType ? pObjects->CreateAnimatableObject(pType, TNULL, 0) : TNULL;
  if (!m_pShopkeeper) return;
  m_pShopkeeper->SetVisible(TTRUE, TTRUE);
  m_pShopkeeper->SetModelInstanceFlag1(TTRUE);
  if (AModelInstance* pInstance = m_pShopkeeper->GetModelInstance().Get())
    pInstance->SetPositionAndRotation(m_vShopkeeperPosition, oRotation);
}

void AGopherShopGame::CreateScreen()
{
  GetGUIElement().Show();
  m_pScreen = new AGopherShopScreen();
  m_pScreen->Create(&GetGUIElement());
  for (TINT32 i = 0; i < AGopherShopScreen::NUM_MENUS; i++)
  {
    // The callback is static, so the shop travels as user data and OnMenuItem casts it back. The
    // pointer must be this object.
    m_pScreen->GetMenu(i).SetItemActivatedCallback(&AGopherShopGame::OnMenuItem);
    m_pScreen->GetMenu(i).SetCallbackUserData(this);
  }
  // Buttons first get their own index, then the shelf buttons are renumbered to the shelf they
  // open: button 8 becomes 0 and buttons 3 to 7 become 1 to 5. Ids therefore repeat between pages,
  // and OnMenuItem needs the mode to tell them apart.
  for (TINT32 i = 0; i < AGopherShopScreen::NUM_BUTTONS; i++) m_pScreen->GetButton(i).SetId(i);
  m_pScreen->GetButton(8).SetId(0);
  for (TINT32 iShelf = 1; iShelf < SELL_SHELF; iShelf++) m_pScreen->GetButton(iShelf + 2).SetId(iShelf);
  m_pScreen->ShowPage(AGopherShopScreen::PAGE_MAIN);
  m_pScreen->SetMoney(GopherShopMoney());
  if (m_pShopkeeper) m_pShopkeeper->QueueAnimation(TPString8("gopher_callout"));
  m_iSpeechCue = ASoundService::Get().PlayCueAtPosition(m_bFirstVisit ? 494 : 496, m_vShopkeeperPosition);
  // Cleared only after the greeting was chosen. Leave saves the cleared flag, so a visit that
  // loads this record gets the other greeting.
  m_bFirstVisit = TFALSE;
  for (AShopItemCarousel& rShelf : m_aoShelves) rShelf.SetModelRenderer(&m_pScreen->GetModelRenderer());
}

void AGopherShopGame::OnRemoval()
{
  RestoreCameraAndSky();
  AMenuNavHudElement::ResetPrompts();
  delete m_pFade;
  m_pFade = TNULL;
  if (AGameTimeFXManager* pTimeFX = AGameTimeFXManager::GetSingleton()) pTimeFX->ClearOverrideFX();
  if (AGameTimeManager* pTime = AGameTimeManager::GetSingleton()) pTime->PopUpdateState();
  // The six buying shelves own their items. The selling shelf only borrows from m_apHeldItems, so
  // it is cleared without deleting and each held item is deleted once, in the loop that follows.
  for (TINT32 i = 0; i < SELL_SHELF; i++) m_aoShelves[i].DeleteItems();
  m_aoShelves[SELL_SHELF].Clear();
  for (TINT32 i = 0; i < m_iNumHeldItems; i++) delete m_apHeldItems[i];
  m_iNumHeldItems = 0;
  // Pointed at one of the items just deleted.
  m_pCurrentItem = TNULL;
  // The shelves' renderer goes with the screen.
  for (AShopItemCarousel& rShelf : m_aoShelves) rShelf.SetModelRenderer(TNULL);
  delete m_pScreen;
  m_pScreen = TNULL;
  AAnimatableObjectManager* pObjects = AAnimatableObjectManager::GetSingleton();
  // The object came from the manager and goes back through it instead of being deleted here.
  if (m_pShopkeeper && pObjects) pObjects->DestroyAnimatableObject(m_pShopkeeper);
  m_pShopkeeper = TNULL;
  AStartMenuState::SetQuitButtonText(AStartMenuState::QUIT_TEXT);
  AGameState::OnRemoval();
}

// Leaving

void AGopherShopGame::Leave()
{
  // Once: the frames of the fade out must not hand the purchases over again.
  if (m_bHasLeft) return;
  m_bHasLeft = TTRUE;
  if (m_pShopkeeper && m_pShopkeeper->IsAnimationStopped(TPString8("gopher_talk"))) m_pShopkeeper->QueueAnimation(TPString8("gopher_talk"));
  if (AHackedQuickSave::Buffer* pBuffer = AGopherShopInterface::GetSaveBuffer())
  {
    // The record is written from the start of the buffer and marked full only when complete, which
    // is what OnInsertion looks for.
    pBuffer->SetCursor(0);
    SaveState(*pBuffer);
    pBuffer->SetFull(TTRUE);
  }
  AUnit* pPlayer = GopherShopPlayer();
  // Comes before the two saves below, so that the saved state includes the purchases.
  HandOverPurchases(pPlayer ? pPlayer->GetComponent<AInventoryGroupComponent>() : TNULL);
  if (AHackedQuickSave* pSave = AHackedQuickSave::GetSingleton())
  {
    pSave->SaveDayState();
    pSave->SaveProfileState();
  }
  m_bLeaving = TTRUE;
  AStateStackService::Get().Request(AScreenRequest::Flag(AScreenRequest::KIND_SCENE_LEAVE, TFALSE));
}

// Menus and pages

void AGopherShopGame::OnMenuItem(void* a_pShop, AGUI2MenuItem* a_pItem)
{
  AGopherShopGame* pShop = static_cast<AGopherShopGame*>(a_pShop);
  if (!a_pItem) return;
  // The mode decides what an id means. On the shelves page the back button, 9, is recognised by
  // its address and passed on as -1. On the item page button 10 is yes and every other item is no.
  if (pShop->m_iMode == MODE_MAIN) return pShop->OnMainMenuItem(a_pItem->GetId());
  if (pShop->m_iMode == MODE_SHELVES)
    return pShop->OnShelfMenuItem(a_pItem == &pShop->m_pScreen->GetButton(9) ? -1 : a_pItem->GetId());
  pShop->OnConfirmMenuItem(a_pItem == &pShop->m_pScreen->GetButton(10));
}

// Buttons 0 and 1 open the shelves and the selling page; any other id starts leaving. That last
// case does not call Leave itself but sets m_bLeaving and a timer of 2 and, unless the gopher is
// already talking, plays a farewell that depends on whether something was bought.
void AGopherShopGame::OnMainMenuItem(TINT32 a_iButton)
{
  if (a_iButton == 0)
  {
    m_iMode = MODE_SHELVES;
    m_iSelling = 0;
    SetPage(AGopherShopScreen::PAGE_SHELVES);
    if (m_pScreen) m_pScreen->GetMenu(1).SetFocusAt(m_pScreen->GetButton(8));
    return;
  }
  if (a_iButton == 1)
  {
    // Mode and m_iSelling are set first because SetPage reads m_iSelling to fill the selling
    // shelf, and sets both back if there is nothing to sell.
    m_iMode = MODE_ITEM;
    m_iSelling = 1;
    SetPage(AGopherShopScreen::PAGE_ITEM);
    return;
  }
  if (!IsTalking()) Talk(m_bBoughtSomething ? 491 : 493);
  m_bLeaving = TTRUE;
  m_fChatterTimer = 2.0f;
}

void AGopherShopGame::OnShelfMenuItem(TINT32 a_iShelf)
{
  if (a_iShelf < 0)
  {
    m_iMode = MODE_MAIN;
    SetPage(AGopherShopScreen::PAGE_MAIN);
    return;
  }
  // An empty shelf is ignored and the shelves page stays, so the item page is not opened without
  // an item to show.
  if (a_iShelf >= SELL_SHELF || m_aoShelves[a_iShelf].GetCount() == 0) return;
  m_iMode = MODE_ITEM;
  m_iCurrentShelf = a_iShelf;
  SetPage(AGopherShopScreen::PAGE_ITEM);
}

void AGopherShopGame::OnConfirmMenuItem(TBOOL a_bYes)
{
  if (m_pScreen) m_pScreen->SetConfirmVisible(TFALSE);
  // The item may be null or no longer for sale by now; Buy checks this again.
  if (a_bYes) Buy(m_pCurrentItem);
}

void AGopherShopGame::SetPage(TINT32 a_iPage)
{
  // Has to come before m_iSelling is reset below. Clearing only empties the selling shelf, and the
  // held items live on for the next time.
  if (a_iPage == AGopherShopScreen::PAGE_MAIN && m_iSelling) m_aoShelves[SELL_SHELF].Clear();
  if (a_iPage != AGopherShopScreen::PAGE_ITEM)
  {
    if (a_iPage == AGopherShopScreen::PAGE_MAIN) m_iSelling = 0;
    if (m_pScreen) m_pScreen->SetSellMode(m_iSelling);
    if (m_pScreen) m_pScreen->ShowPage(a_iPage);
    return;
  }
  if (m_pScreen) m_pScreen->SetSellMode(m_iSelling);
  if (m_iSelling)
  {
    AShopItemCarousel& rSell = m_aoShelves[SELL_SHELF];
    // Filled anew on each opening, so items sold out since then disappear and newly bought ones
    // appear. The test for more than 0 leaves out both 0 and the -1 of items not carried.
    rSell.Clear();
    for (TINT32 i = 0; i < m_iNumHeldItems; i++)
      if (m_apHeldItems[i]->GetBought() > 0) rSell.Add(m_apHeldItems[i]);
    // With nothing to sell, the changes made by OnMainMenuItem are undone and the function returns
    // before ShowPage, so the main page stays up.
    if (rSell.GetCount() == 0)
    {
      m_iMode = MODE_MAIN;
      m_iSelling = 0;
      return;
    }
    m_iCurrentShelf = SELL_SHELF;
  }
  SelectShelf(m_iCurrentShelf);
  if (m_pScreen) m_pScreen->ShowPage(AGopherShopScreen::PAGE_ITEM);
}

// Takes an index from 0 to 6 and does not check it. The previous shelf's models are removed before
// Arrange sets up the new one, and m_iCurrentShelf must be set before the two refreshes, which
// both read it.
void AGopherShopGame::SelectShelf(TINT32 a_iShelf)
{
  AShopItemCarousel& rShelf = m_aoShelves[a_iShelf];
  if (m_pScreen)
  {
    m_pScreen->SetTitle(rShelf.GetTitleId());
    m_pScreen->GetModelRenderer().RemoveAllModels();
  }
  m_iCurrentShelf = a_iShelf;
  rShelf.Arrange();
  RefreshArrows();
  RefreshItem(TTRUE);
}

// With three or more items both arrows show, with one or none neither does. Two items do not wrap
// round: index 0 shows only the right arrow, index 1 only the left.
void AGopherShopGame::RefreshArrows()
{
  const AShopItemCarousel& rShelf = m_aoShelves[m_iCurrentShelf];
  const TINT32 iCount = rShelf.GetCount();
  TBOOL bLeft = iCount > 2;
  TBOOL bRight = iCount > 2;
  if (iCount == 2)
  {
    bLeft = rShelf.GetSelectedIndex() == 1;
    bRight = rShelf.GetSelectedIndex() == 0;
  }
  if (m_pScreen) m_pScreen->SetArrowsVisible(bLeft, bRight);
}

void AGopherShopGame::RefreshItem(TBOOL a_bWithStatus)
{
  // Set even when there is no screen, because OnConfirmMenuItem buys whatever m_pCurrentItem
  // points to.
  m_pCurrentItem = m_aoShelves[m_iCurrentShelf].GetCurrent();
  AGopherShopItem* pItem = m_pCurrentItem;
  if (!pItem || !m_pScreen) return;
  const TINT32 iMoney = GetMoney();
  m_pScreen->SetMoney(iMoney);
  m_pScreen->SetItemName(pItem->GetNameText());
  // The owned count belongs to selling; when buying, -1 is passed in its place.
  m_pScreen->SetOwnedCount(m_iSelling ? pItem->GetBought() : -1);
  if (a_bWithStatus)
  {
    // The first case that applies wins, so an item both sold out and locked shows as sold out. The
    // starting value remains when no case matches, which happens only when buying with too little
    // money.
    TINT32 iStatus = STATUS_NOT_AFFORDABLE;
    if (IsAtMaximum(pItem))
      iStatus = STATUS_NOT_AVAILABLE;
    else if (!m_iSelling && pItem->IsSoldOut())
      iStatus = STATUS_SOLD_OUT;
    else if (!pItem->IsUnlocked() || !AreRequirementsMet(pItem))
      iStatus = STATUS_NOT_AVAILABLE;
    else if (m_iSelling)
      iStatus = pItem->GetBought() > 0 ? STATUS_AVAILABLE : STATUS_NONE_HELD;
    else if (iMoney >= pItem->GetCost())
      iStatus = STATUS_AVAILABLE;
    m_pScreen->SetStatus(iStatus, TFALSE);
  }
  m_pScreen->SetPrice(GetPrice(pItem), 1);
}
