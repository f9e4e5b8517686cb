// The gopher shop's life: per frame (shopkeeper, screen, the item page's
// requests), commands and mouse clicks, buying and selling on the screen.
#include "MiniGame/GopherShop/AGopherShopGame.h"

#include <cmath>

#include "ARandom.h"
#include "Animation/AAnimatableObject.h"
#include "GUI/AGUI2.h"
#include "GameInterface/Menus/AMessagePopupState.h"
#include "GameInterface/Menus/AStartMenuState.h"
#include "MiniGame/GopherShop/AGopherShopScreen.h"
#include "Player/APlayerProfileManager.h"
#include "Player/APlayerSimProfile.h"
#include "Services/ASoundService.h"
#include "Services/AStateStackService.h"

using namespace Vorlen;

TDEFINE_CLASS(AGopherShopGame, AGameState, 0, 1)

namespace {

// The names are built on the first call, not during static initialisation. The index must be 0 to
// 3, and 3 gives the empty name.
const TPString8& GopherShopAnimation(TINT32 a_iIndex)
{
  static const TPString8 s_astrNames[4] = {TPString8("gopher_callout"), TPString8("gopher_talk"), TPString8("gopher_idle"), TPString8()};
  return s_astrNames[a_iIndex];
}

constexpr TINT32 kGopherCallout = 0;
constexpr TINT32 kGopherTalk = 1;
constexpr TINT32 kGopherIdle = 2;
constexpr TINT32 kGopherShopMouseButton = 0x30001;

}  // namespace

AGopherShopGame::AGopherShopGame()
{
  SetInputMapIfKnown("AGopherShopGame");
}

AGopherShopGame::~AGopherShopGame()
{
  // Items are deleted through the shelves before SELL_SHELF and through the held list. The sell
  // shelf is only cleared, so it must never be an item's sole owner.
  for (TINT32 i = 0; i < SELL_SHELF; i++) m_aoShelves[i].DeleteItems();
  m_aoShelves[SELL_SHELF].Clear();
  for (TINT32 i = 0; i < m_iNumHeldItems; i++) delete m_apHeldItems[i];
  m_iNumHeldItems = 0;
  delete m_pScreen;
}

void AGopherShopGame::OnLoaded()
{
  // The count comes from the loaded records, so loading has to go first.
  LoadPriceList();
  m_iAvailableCount = CountAvailable();
}

void AGopherShopGame::OnActivate()
{
  if (AGUI2* pGUI = AGUI2::GetSingleton()) pGUI->SetCursorVisible(TTRUE);
  AGameState::OnActivate();
}

void AGopherShopGame::OnDeactivate()
{
  if (AGUI2* pGUI = AGUI2::GetSingleton()) pGUI->SetCursorVisible(TFALSE);
  AGameState::OnDeactivate();
}

// The shopkeeper

TBOOL AGopherShopGame::IsTalking() const
{
  const ASoundService& rSound = ASoundService::Get();
  return rSound.IsCueUsed(m_iSpeechCue) || rSound.IsCueUsed(m_iChatterCue);
}

// Starts a spoken line and keeps its cue in m_iSpeechCue, which OnUpdate waits for before leaving.
// The chatter slot is emptied, so only one of the two is in use.
void AGopherShopGame::Talk(TINT32 a_iCue)
{
  if (m_pShopkeeper)
  {
    m_pShopkeeper->KillAllAnimations();
    m_pShopkeeper->QueueAnimation(GopherShopAnimation(kGopherTalk));
  }
  m_iChatterCue = -1;
  m_iSpeechCue = ASoundService::Get().PlayCueAtPosition(a_iCue, m_vShopkeeperPosition);
}

void AGopherShopGame::UpdateShopkeeper(TFLOAT a_fDeltaTime)
{
  if (m_pShopkeeper)
  {
    TBOOL bAnimating = TFALSE;
    for (TINT32 i : {kGopherCallout, kGopherTalk, kGopherIdle}) bAnimating = bAnimating || m_pShopkeeper->IsAnimationPlaying(GopherShopAnimation(i), 0.0f);
    // Idle is queued when none of the three animations plays, and also whenever the shopkeeper is
    // silent, so it follows a talk animation whose cue has ended.
    if (!bAnimating || !IsTalking()) m_pShopkeeper->QueueAnimation(GopherShopAnimation(kGopherIdle));
  }
  // The timer counts silent time only; a spoken line pauses it without resetting it.
  if (IsTalking()) return;
  m_fChatterTimer += a_fDeltaTime;
  if (m_fChatterTimer <= 2.0f) return;
  m_fChatterTimer = 0.0f;
  ARandom* pRandom = ARandom::GetSingleton();
  // Rolled once after each stretch of more than two silent seconds. With values spread evenly over
  // 0 to 1, about one roll in five leads to chatter.
  if (!pRandom || pRandom->m_oRandom.GetFloat() <= 0.8f) return;
  Talk(489);
  // Talk has filed the cue as speech. Moving it to the chatter slot keeps idle talk from delaying
  // the exit, which waits for the speech cue alone.
  m_iChatterCue = m_iSpeechCue;
  m_iSpeechCue = -1;
}

// Per frame

TBOOL AGopherShopGame::OnUpdate(TFLOAT a_fDeltaTime)
{
  UpdateHover();
  m_fTotalTime += a_fDeltaTime;
  if (m_bLeaving)
  {
    // Leaving is put off until the spoken line has ended; until then the shopkeeper, screen and
    // requests below are skipped.
    if (ASoundService::Get().IsCueUsed(m_iSpeechCue)) return AGameState::OnUpdate(a_fDeltaTime);
    if (m_pShopkeeper) m_pShopkeeper->KillAllAnimations();
    Leave();
    return TTRUE;
  }
  UpdateShopkeeper(a_fDeltaTime);
  if (m_pScreen) m_pScreen->Update(a_fDeltaTime);
  m_fTimeInShop += a_fDeltaTime;
  // Requests already noted survive a busy screen, because ClearRequests is not reached until it is
  // free again.
  if (m_pScreen && m_pScreen->IsBusy()) return TTRUE;
  // Commands only raise flags such as m_bLeft and m_bSelect. They are acted on here once per
  // update and then cleared, so several events in one frame count as one.
  if (m_iMode == MODE_ITEM)
  {
    m_aoShelves[m_iCurrentShelf].Update(a_fDeltaTime);
    if (m_pScreen && m_pScreen->IsAmountMode())
      HandleAmountRequests();
    else
      HandleItemRequests();
    ClearRequests();
  }
  return AGameState::OnUpdate(a_fDeltaTime);
}

// Handles one request per update: a change of amount comes before a sale, and a sale before going
// back. The caller makes sure that m_pScreen is set.
void AGopherShopGame::HandleAmountRequests()
{
  if (m_bLeft || m_bRight)
  {
    ASoundService::Get().PlayCue(166);
    m_pScreen->FlashArrow(m_bLeft);
    TINT32 iAmount = m_pScreen->GetAmount() + (m_bRight ? 1 : -1);
    const TINT32 iHeld = m_pCurrentItem ? m_pCurrentItem->GetBought() : 1;
    // Limits the amount to the number held, then to at least 1. With 3 held, a step up from 3
    // gives 4 and returns to 3; a step down from 1 gives 0 and returns to 1.
    iAmount = iAmount > iHeld ? iHeld : iAmount;
    iAmount = iAmount < 1 ? 1 : iAmount;
    m_pScreen->SetAmount(iAmount);
    const TINT32 iMultiplier = m_pCurrentItem ? GetOfferMultiplier(m_pCurrentItem) : 1;
    // Total for the whole amount: 2 pieces at cost 10 with multiplier 3 show 60.
    m_pScreen->SetPrice(iAmount * iMultiplier * (m_pCurrentItem ? m_pCurrentItem->GetCost() : 0), iMultiplier);
    return;
  }
  if (m_bSelect)
  {
    Sell(m_pCurrentItem, m_pScreen->GetAmount());
    m_pScreen->SetAmountMode(TFALSE);
    // Some pieces are left, so the page stays on the same item.
    if (m_pCurrentItem && m_pCurrentItem->GetBought() > 0)
    {
      RefreshArrows();
      RefreshItem(TTRUE);
      return;
    }
    AShopItemCarousel& rShelf = m_aoShelves[SELL_SHELF];
    rShelf.Park(m_pCurrentItem);
    // Read again after parking the item that ran out. Null means nothing is left to sell, and the
    // shop returns to the main page.
    m_pCurrentItem = rShelf.GetCurrent();
    if (m_pCurrentItem)
    {
      RefreshArrows();
      RefreshItem(TTRUE);
      return;
    }
    ASoundService::Get().PlayCue(166);
    m_iMode = MODE_MAIN;
    SetPage(AGopherShopScreen::PAGE_MAIN);
    return;
  }
  if (m_bBack)
  {
    m_pScreen->SetAmountMode(TFALSE);
    RefreshArrows();
    RefreshItem(TTRUE);
  }
}

void AGopherShopGame::HandleItemRequests()
{
  if (!m_bLeft && !m_bRight) return;
  ASoundService::Get().PlayCue(166);
  AShopItemCarousel& rShelf = m_aoShelves[m_iCurrentShelf];
  // With one item or none there is nothing to turn to; the sound has been played, but arrow and
  // shelf stay still.
  if (rShelf.GetCount() <= 1) return;
  if (m_pScreen) m_pScreen->FlashArrow(m_bLeft);
  rShelf.Turn(m_bRight);
  RefreshArrows();
  RefreshItem(TTRUE);
}

// Commands

void AGopherShopGame::TryItem()
{
  AGopherShopItem* pItem = m_pCurrentItem;
  if (!pItem || !m_pScreen) return;
  // Selling needs at least one bought piece. Buying only asks that the remaining count is not
  // zero, so a negative count passes as in stock.
  const TBOOL bInStock = m_iSelling ? pItem->GetBought() > 0 : pItem->GetRemaining() != 0;
  if (!bInStock || !pItem->IsUnlocked() || !AreRequirementsMet(pItem)) return;
  if (!m_iSelling && GetMoney() < pItem->GetCost()) return;
  // A purchase stops at the confirmation here. A sale instead goes on to choose an amount,
  // starting with one piece and its price.
  if (!m_iSelling) return m_pScreen->SetConfirmVisible(TTRUE);
  m_pScreen->SetAmountMode(TTRUE);
  m_pScreen->SetAmount(1);
  const TINT32 iMultiplier = GetOfferMultiplier(pItem);
  m_pScreen->SetPrice(iMultiplier * pItem->GetCost(), iMultiplier);
}

TBOOL AGopherShopGame::ProcessItemCommand(AInputCommand a_eCommand, const TInputInterface::InputEvent* a_pEvent)
{
  switch (a_eCommand)
  {
    case AInputCommand_Cancel:
      if (m_pScreen && m_pScreen->IsAmountMode())
      {
        // Only noted here; HandleAmountRequests closes amount mode on a later update.
        m_bBack = TTRUE;
        return TTRUE;
      }
      ASoundService::Get().PlayCue(166);
      // Selling is entered without a choice of shelf, so cancelling goes to the main page, while
      // buying steps back to the shelves.
      if (m_iSelling)
      {
        m_iMode = MODE_MAIN;
        SetPage(AGopherShopScreen::PAGE_MAIN);
        return TTRUE;
      }
      m_iMode = MODE_SHELVES;
      m_iSelling = 0;
      SetPage(AGopherShopScreen::PAGE_SHELVES);
      return TTRUE;
    case AInputCommand_Left:
    case AInputCommand_Right:
      (a_eCommand == AInputCommand_Left ? m_bLeft : m_bRight) = TTRUE;
      // Asked for only on the first press; repeat events come back through this case and just
      // raise the flag again.
      if (a_pEvent && a_pEvent->GetEventType() == TInputInterface::EVENT_TYPE_DOWN) a_pEvent->StartRepeat(0.5f, 0.1f);
      return TTRUE;
    case AInputCommand_Look:
    {
      const TBOOL bStill = !a_pEvent || (TMath::Abs(a_pEvent->GetMagnitudeFloat(0)) <= 1.19209e-7f && TMath::Abs(a_pEvent->GetMagnitudeFloat(1)) <= 1.19209e-7f);
      // The look counts as handled only when it is unlocked, more than half a second has passed in
      // the shop, and one axis really moved. Otherwise the command goes on to the base class.
      return !(m_bLookLock || m_fTimeInShop <= 0.5f || bStill);
    }
    case AInputCommand_Shoot:
      if (m_pScreen && m_pScreen->IsAmountMode())
        m_bSelect = TTRUE;
      else
        TryItem();
      return TTRUE;
    default:
      return TFALSE;
  }
}

TBOOL AGopherShopGame::ProcessCommand(AInputCommand a_eCommand, const TInputInterface::InputEvent* a_pEvent, TBOOL& a_rbStop)
{
  // A busy screen swallows every command, so nothing can change mode or selection in the meantime.
  if (m_pScreen && m_pScreen->IsBusy()) return TTRUE;
  if (m_bLeaving) return TFALSE;
  if (a_eCommand == AInputCommand_Quit)
  {
    AStartMenuState* pMenu = new AStartMenuState();
    pMenu->SetHasRectangle2(TTRUE);
    AStartMenuState::SetQuitButtonText(332);
    // The handler gets this shop as a raw pointer, so the shop has to outlive the menu.
    pMenu->SetQuitHandler(&AGopherShopGame::OnStartMenuClosed, this);
    AStateStackService::Get().PushState(pMenu);
    return TTRUE;
  }
  const TBOOL bPressOrRepeat = a_pEvent && (a_pEvent->GetEventType() == TInputInterface::EVENT_TYPE_DOWN || a_pEvent->GetEventType() == TInputInterface::EVENT_TYPE_REPEAT);
  const TBOOL bConfirming = m_iMode == MODE_ITEM && m_pScreen && m_pScreen->IsConfirmVisible();
  // Away from the item page, or while a confirmation is open, presses and repeats belong to the
  // screen and go no further.
  if ((m_iMode != MODE_ITEM || bConfirming) && bPressOrRepeat)
  {
    if (m_pScreen) m_pScreen->ProcessCommand(a_eCommand, a_pEvent);
    return TTRUE;
  }
  // The lock holds back AInputCommand_Look while one of the directional look commands is in use.
  // Look and Move leave it alone; any other command, or another mode, lifts it.
  if (m_iMode != MODE_ITEM)
    m_bLookLock = TFALSE;
  else if (a_eCommand >= AInputCommand_LookUpWithUp && a_eCommand <= AInputCommand_LookRightWithUp)
  {
    if (a_pEvent && a_pEvent->GetEventType() == TInputInterface::EVENT_TYPE_DOWN)
    {
      a_pEvent->StartRepeat(0.0f, 0.0f);
      m_bLookLock = TTRUE;
    }
  }
  else if (a_eCommand != AInputCommand_Look && a_eCommand != AInputCommand_Move)
    m_bLookLock = TFALSE;
  const TBOOL bRelease = a_pEvent && a_pEvent->GetEventType() == TInputInterface::EVENT_TYPE_UP;
  // Releases skip the item commands, otherwise letting go of a key would raise its request a
  // second time.
  if (m_iMode == MODE_ITEM && !bRelease && ProcessItemCommand(a_eCommand, a_pEvent)) return TTRUE;
  return AGameState::ProcessCommand(a_eCommand, a_pEvent, a_rbStop);
}

TBOOL AGopherShopGame::ProcessInput(const TInputInterface::InputEvent* a_pEvent)
{
  if (m_pScreen && m_pScreen->ProcessInput(a_pEvent)) return TTRUE;
  if (m_iMode != MODE_ITEM || !a_pEvent || a_pEvent->GetDoodad() != kGopherShopMouseButton || a_pEvent->GetEventType() != TInputInterface::EVENT_TYPE_DOWN)
    return AGameState::ProcessInput(a_pEvent);
  TBOOL bStop = TFALSE;
  // A click is turned into the command for whatever is under the cursor, the item before the
  // arrows. The hover flag is cleared first and UpdateHover sets it again if the cursor is still
  // there.
  if (m_bHoverItem)
  {
    m_bHoverItem = TFALSE;
    return ProcessCommand(AInputCommand_Shoot, a_pEvent, bStop);
  }
  if (m_bHoverLeft || m_bHoverRight)
  {
    const AInputCommand eCommand = m_bHoverLeft ? AInputCommand_Left : AInputCommand_Right;
    m_bHoverLeft = m_bHoverRight = TFALSE;
    return ProcessCommand(eCommand, a_pEvent, bStop);
  }
  // A click beside item and arrows is used up without effect.
  return TTRUE;
}

void AGopherShopGame::UpdateHover()
{
  AGUI2* pGUI = AGUI2::GetSingleton();
  if (!pGUI || !m_pScreen) return;
  const TVector2& rCursor = pGUI->GetMouseCursor().GetCursorPos();
  if (!m_bHoverItem) m_bHoverItem = AGUI2Menu::ContainsPoint(m_pScreen->GetModelRenderer(), rCursor);
  // Each arrow is tested only while the other is not hovered, so both flags are never set
  // together.
  if (!m_bHoverRight) m_bHoverLeft = AGUI2Menu::ContainsPoint(m_pScreen->GetRectangle(AGopherShopScreen::RECT_LEFT_ARROW), rCursor);
  if (!m_bHoverLeft) m_bHoverRight = AGUI2Menu::ContainsPoint(m_pScreen->GetRectangle(AGopherShopScreen::RECT_RIGHT_ARROW), rCursor);
  // One full swing per second between 0.95 and 1.05: at 0.25 s the sine is 1 and the scale 1.05.
  // An arrow that is not hovered returns to 1.
  const TFLOAT fPulse = 1.0f + 0.05f * std::sin(6.2831855f * m_fTotalTime);
  m_pScreen->GetRectangle(AGopherShopScreen::RECT_LEFT_ARROW).GetTransform().SetScale(m_bHoverLeft ? fPulse : 1.0f, m_bHoverLeft ? fPulse : 1.0f);
  m_pScreen->GetRectangle(AGopherShopScreen::RECT_RIGHT_ARROW).GetTransform().SetScale(m_bHoverRight ? fPulse : 1.0f, m_bHoverRight ? fPulse : 1.0f);
}

TBOOL AGopherShopGame::OnStartMenuClosed(AStartMenuState* a_pMenu, void* a_pShop, AMessagePopupState* a_pPopup, AInputCommand* a_pCommand)
{
  if (a_pPopup) a_pPopup->Remove();
  // The popup goes away on any answer, but only Yes removes the menu and leaves the shop. A
  // missing command counts as a refusal.
  if (!a_pCommand || *a_pCommand != AInputCommand_Yes) return TTRUE;
  if (a_pMenu) a_pMenu->Remove();
  static_cast<AGopherShopGame*>(a_pShop)->Leave();
  return TTRUE;
}

// The screen's side of trading

void AGopherShopGame::OnBought(AGopherShopItem* a_pItem)
{
  if (m_pScreen)
  {
    if (a_pItem->IsSoldOut())
      m_pScreen->SetStatus(STATUS_SOLD_OUT, TTRUE);
    else
      m_pScreen->SetStatus(GetMoney() < a_pItem->GetCost() ? STATUS_NOT_AFFORDABLE : STATUS_AVAILABLE, TFALSE);
  }
  // The thank-you line is skipped while another cue is running, so quick purchases do not cut
  // speech short.
  if (!IsTalking()) Talk(492);
  RefreshItem(a_pItem->GetKind() == AGopherCostRecord::KIND_INVENTORY);
}

void AGopherShopGame::OnSold(AGopherShopItem* a_pItem)
{
  // What counts after a sale is the number of pieces the player still has, not the shop's stock.
  if (m_pScreen) m_pScreen->SetStatus(a_pItem->GetBought() > 0 ? STATUS_AVAILABLE : STATUS_SOLD_OUT, TFALSE);
  RefreshItem(TTRUE);
}
