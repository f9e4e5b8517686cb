/*
 * Watches typed keys for cheat codes and ties the story's progress to interaction requirements. A
 * key press goes from ProcessInput into AddKey's ring of recent keys; when HasSequence finds a
 * code there, ActivateCheat checks the game state, ApplyCheat does the work and ShowMessage puts
 * up a box. The second half keeps tables of requirement indices, here called latches.
 * ResolveLatches fills them by name when the interaction manager reports that it has loaded, and
 * until then they hold -1, which SetLatch ignores. Story notices then use the tables to force
 * requirements one way or the other.
 */
#include "ACheatActivator.h"

#include "APStringConstants.h"
#include "GUI/AGUI2.h"
#include "GUI/AGUI2MessageBoxState.h"
#include "GameInterface/FrontEnd/AFrontEndMainMenuState2.h"
#include "GameInterface/FrontEnd/AFrontEndMiniGameState2.h"
#include "GameInterface/Stack/AGameStateController.h"
#include "GameInterface/Play/ASimState.h"
#include "Helpers/ABikeManager.h"
#include "Helpers/APlayerProgress.h"
#include "Input/AInputHandler.h"
#include "Locale/ALocale.h"
#include "Locale/ALocaleManager.h"
#include "Player/APlayerManager.h"
#include "Player/APlayerProfileManager.h"
#include "Quests/AQuestManager.h"
#include "Services/ASoundService.h"
#include "Units/Interaction/AInteractionComponent.h"
#include "Units/Interaction/AInteractionManager.h"
#include "Units/Requirements/AInteractionRequirement.h"
#include "Units/Components/AInventoryGroupComponent.h"
#include "Units/Core/AUnit.h"
#include "Vorlen/T2String16.h"
#include "Vorlen/TString8.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

TDEFINE_CLASS(ACheatActivator, TObject, 0, 1)

typedef TInputDeviceKeyboard K;

// The keys ProcessInput lets into the window. The letters must stay first and in alphabetical
// order, because DebugTypeCheatCode indexes the list with c - 'A'.
const TINT32 ACheatActivator::ms_aValidKeys[NUM_VALID_KEYS] = {
    K::KEY_A, K::KEY_B, K::KEY_C, K::KEY_D, K::KEY_E, K::KEY_F, K::KEY_G, K::KEY_H, K::KEY_I, K::KEY_J,
    K::KEY_K, K::KEY_L, K::KEY_M, K::KEY_N, K::KEY_O, K::KEY_P, K::KEY_Q, K::KEY_R, K::KEY_S, K::KEY_T,
    K::KEY_U, K::KEY_V, K::KEY_W, K::KEY_X, K::KEY_Y, K::KEY_Z, K::KEY_RIGHT, K::KEY_LEFT,
};

namespace {

// MakeCode reads this list at compile time, also by letter. It has to match ms_aValidKeys: a code
// with a key missing there could not be typed.
constexpr TINT32 kValidKeys[ACheatActivator::NUM_VALID_KEYS] = {
    K::KEY_A, K::KEY_B, K::KEY_C, K::KEY_D, K::KEY_E, K::KEY_F, K::KEY_G, K::KEY_H, K::KEY_I, K::KEY_J,
    K::KEY_K, K::KEY_L, K::KEY_M, K::KEY_N, K::KEY_O, K::KEY_P, K::KEY_Q, K::KEY_R, K::KEY_S, K::KEY_T,
    K::KEY_U, K::KEY_V, K::KEY_W, K::KEY_X, K::KEY_Y, K::KEY_Z, K::KEY_RIGHT, K::KEY_LEFT,
};

// A code written as letters, with '>' for the right arrow and '<' for the
// left one.
constexpr ACheatActivator::CheatCode MakeCode(const char* a_szKeys, TUINT32 a_uiTextId, TUINT8 a_uiContexts)
{
  ACheatActivator::CheatCode oCode{};
  TINT32 iCount = 0;
  // A text longer than MAX_CODE_KEYS is cut, and m_iNumKeys then counts just the kept keys.
  for (const char* p = a_szKeys; *p && iCount < ACheatActivator::MAX_CODE_KEYS; p++)
  {
    // A character that is neither a capital letter nor an arrow sign becomes key 0.
    TINT32 iDoodad = 0;
    if (*p >= 'A' && *p <= 'Z') iDoodad = kValidKeys[*p - 'A'];
    if (*p == '>') iDoodad = K::KEY_RIGHT;
    if (*p == '<') iDoodad = K::KEY_LEFT;
    oCode.m_aKeys[iCount++] = iDoodad;
  }
  oCode.m_iNumKeys = iCount;
  oCode.m_uiTextId = a_uiTextId;
  oCode.m_uiContexts = a_uiContexts;
  oCode.m_uiShowMessage = 1;
  return oCode;
}

constexpr TUINT8 kMainMenu = ACheatActivator::CHEATCONTEXT_MAINMENU;
constexpr TUINT8 kSim = ACheatActivator::CHEATCONTEXT_SIM;
// The code works in several front-end screens: ActivateCheat needs just one bit in common with the
// current context.
constexpr TUINT8 kFrontEnd =
    ACheatActivator::CHEATCONTEXT_BONUS | ACheatActivator::CHEATCONTEXT_MINIGAMEMENU | ACheatActivator::CHEATCONTEXT_MAINMENU;

// The 23 items the Items cheat tops up.
TPString8* const s_apItems[] = {
    &g_oPS_apple,      &g_oPS_pumpkin,   &g_oPS_melon,      &g_oPS_lemon,       &g_oPS_walnut,     &g_oPS_berrys,
    &g_oPS_egg,        &g_oPS_honeycomb, &g_oPS_carrot,     &g_oPS_cream,       &g_oPS_butter,     &g_oPS_milkcarton,
    &g_oPS_strawberry, &g_oPS_cabbage,   &g_oPS_flour,      &g_oPS_chocolate,   &g_oPS_ice,        &g_oPS_snowdrops,
    &g_oPS_bluebells,  &g_oPS_foxgloves, &g_oPS_cownip,     &g_oPS_oxeyeddaisy, &g_oPS_treasurebells,
};
static_assert(sizeof(s_apItems) / sizeof(s_apItems[0]) == 23);

// Nine pieces, row by row from the top left to the bottom right. The horizontal and vertical
// textures each serve two opposite sides.
const char* const s_aszBorderTextures[AGUI2Dialog::NUM_FRAME_PIECES] = {
    "Border_Top_Left",    "Border_Horizontal", "Border_Top_Right",    "Border_Vertical",    "Border_Middle",
    "Border_Vertical",    "Border_Bottom_Left", "Border_Horizontal", "Border_Bottom_Right",
};

// Found by name on the first call and remembered.
TClass* s_pBonusStateClass = TNULL;
TClass* s_pArtGalleryStateClass = TNULL;
TClass* s_pBarnStateClass = TNULL;
TClass* s_pMiniGameStateClass = TNULL;
// Set after the first search whatever it found. A class that was not registered by then stays
// null, and its test in GetCheatContext is skipped from then on.
TBOOL s_bStateClassesLooked = TFALSE;

}  // namespace

// The codes, in index order (every one with its message box).
const ACheatActivator::CheatCode ACheatActivator::ms_aCheatCodes[NUM_CHEATS] = {
    MakeCode("MUDDYBOOTSJUMP", TEXT_UNLOCKED, kMainMenu),          // Mud Jump, 14 keys
    MakeCode("BARNPOOLCUEBALL", TEXT_UNLOCKED, kMainMenu),         // Barn Pool, 15
    MakeCode("PEDALPOWERS", TEXT_UNLOCKED, kMainMenu),             // Bike Race, 11
    MakeCode("CHICKSRUNAROUND", TEXT_UNLOCKED, kMainMenu),         // Chasing Chicks, 15
    MakeCode("VEGGIEPATCHES", TEXT_UNLOCKED, kMainMenu),           // Veggie Patch, 13
    MakeCode("SLEEPYCOWSTIPOVER<><>", TEXT_UNLOCKED, kMainMenu),   // Cow Tipping, 21
    MakeCode("POURMILK", TEXT_UNLOCKED, kMainMenu),                // Barntender, 8
    MakeCode("PIGGYBANKFULL", TEXT_MONEY, kSim),                   // Money, 13
    MakeCode("BASKETFUL", TEXT_ITEMS, kSim),                       // Items, 9
    MakeCode("GALLERYOPEN", TEXT_UNLOCKED, kFrontEnd),             // Bonus Items, 11
    MakeCode("ANTICS><><>", TEXT_UNLOCKED, kFrontEnd),             // Antics, 11
};

// The position of a name is its index in m_aNamedLatches, so the order must agree with the
// NAMED_LATCH constants. ResolveLatches looks the names up letter for letter.
const char* const ACheatActivator::ms_aszNamedLatches[NUM_NAMED_LATCHES] = {
    "Cooking Cheat Available", "Halvard (Night) Barn Pool Given", "Act 3 - Complete", "Act 1 Tier 0 - Complete",
    "Player has Gate Key",     "secondary_has_bike_key",          "instance_rock_close_to_secondary",
};

namespace cheatactivator {

// A plain function, as the quest manager's listener gets no object; it finds the activator through
// the singleton and drops the notice if there is none.
void OnStoryNotice(AQuestManager::StoryNotice a_eNotice)
{
  ACheatActivator* pCheats = ACheatActivator::GetSingleton();
  if (!pCheats) return;
  switch (a_eNotice)
  {
  case AQuestManager::STORY_TIER_CHANGED:
    // A change during play only refreshes the stored act and tier; the latches are left alone.
    pCheats->UpdateQuestTier();
    break;
  case AQuestManager::STORY_TIER_LOADED:
    // Must come first, as ApplyQuestTierLatches works from the act and tier stored here.
    pCheats->UpdateQuestTier();
    pCheats->ApplyQuestTierLatches();
    break;
  // The sleepy cows' quest keeps the rock's latch forced while it holds the
  // player.
  case AQuestManager::STORY_PLAYER_HELD:
    ACheatActivator::SetLatch(pCheats->GetNamedLatch(ACheatActivator::NAMED_LATCH_ROCK_CLOSE), TFALSE);
    break;
  case AQuestManager::STORY_PLAYER_RELEASED:
    ACheatActivator::ReleaseLatch(pCheats->GetNamedLatch(ACheatActivator::NAMED_LATCH_ROCK_CLOSE));
    break;
  }
}

}  // namespace cheatactivator

ACheatActivator::ACheatActivator()
    : m_piKeys(new TINT32[KEY_CAPACITY]),
      m_iKeyCapacity(KEY_CAPACITY),
      m_iFirstKey(0),
      m_iNumKeys(0),
      m_iCheatIndex(-1),
      m_iAct(1),
      m_iTier(1),
      m_piTierLatches(TNULL),
      m_iNumTierLatches(0),
      m_wszMessageText{}
{
  for (TINT32 i = 0; i < KEY_CAPACITY; i++) m_piKeys[i] = 0;
  // -1 stands for a requirement that has not been found.
  for (TINT32& rLatch : m_aNamedLatches) rLatch = -1;
  AQuestManager* pQuests = AQuestManager::GetSingleton();
  // One entry per tier and one more per act. Without a quest manager there is room for the acts
  // alone, and ResolveLatches resizes the table later.
  ResizeTierLatches((pQuests ? pQuests->GetNumTiers() : 0) + NUM_ACTS);
  m_oInteractionListener.Connect(this, &ACheatActivator::OnInteractionEvent);
  AQuestManager::SetStoryListener(cheatactivator::OnStoryNotice);
}

ACheatActivator::~ACheatActivator()
{
  // Both callbacks are cut off before the arrays go, so that no notice can reach a deleted table.
  AQuestManager::SetStoryListener(TNULL);
  m_oInteractionListener.Disconnect();
  delete[] m_piKeys;
  delete[] m_piTierLatches;
}


// Key window

TBOOL ACheatActivator::IsListening() const
{
  AInputHandler* pHandler = AInputHandler::GetSingleton();
  TInputDeviceKeyboard* pKeyboard = pHandler ? pHandler->GetKeyboardDevice() : TNULL;
  // Codes count as being entered while Tab is held; with no handler or keyboard the answer is no.
  return pKeyboard && pKeyboard->IsDown(K::KEY_TAB);
}

TBOOL ACheatActivator::ResetKeys()
{
  // The old values stay in the array, but GetKey does not read past m_iNumKeys, so a count of 0
  // empties the window.
  m_iNumKeys = 0;
  m_iFirstKey = 0;
  return TFALSE;
}

TBOOL ACheatActivator::Reset()
{
  ResetKeys();
  m_iAct = 1;
  m_iTier = 1;
  return TTRUE;
}

// Index 0 is the oldest key. If the capacity were 32 and the oldest key sat in slot 30, index 5
// would be slot 35 % 32 = 3. Outside the window the result is 0.
TINT32 ACheatActivator::GetKey(TINT32 a_iIndex) const
{
  if (a_iIndex < 0 || a_iIndex >= m_iNumKeys) return 0;
  return m_piKeys[(m_iFirstKey + a_iIndex) % m_iKeyCapacity];
}

TBOOL ACheatActivator::ProcessInput(const TInputInterface::InputEvent* a_pEvent)
{
  // Releases and other event types are left alone, so one press enters a key once.
  if (!a_pEvent || a_pEvent->GetEventType() != TInputInterface::EVENT_TYPE_DOWN) return TFALSE;
  if (TInputDevice* pSource = a_pEvent->GetSource()) pSource->StopRepeat(a_pEvent->GetDoodad());
  // A key that is not in the list is skipped without clearing the window, so a digit typed between
  // two letters does not spoil a code. The result is TTRUE for such a press as well.
  for (TINT32 iValid : ms_aValidKeys)
    if (iValid == a_pEvent->GetDoodad())
    {
      AddKey(a_pEvent->GetDoodad());
      break;
    }
  return TTRUE;
}

// Adds one key and then looks for a code in the whole window. TTRUE means that a code was found,
// even if ActivateCheat then refused it.
TBOOL ACheatActivator::AddKey(TINT32 a_iDoodad)
{
  if (m_iNumKeys < m_iKeyCapacity)
  {
    m_piKeys[(m_iFirstKey + m_iNumKeys) % m_iKeyCapacity] = a_iDoodad;
    m_iNumKeys++;
  }
  else
  {
    // The window is full: the new key takes the oldest one's slot, and the next oldest becomes the
    // first.
    m_piKeys[m_iFirstKey] = a_iDoodad;
    m_iFirstKey = (m_iFirstKey + 1) % m_iKeyCapacity;
  }
  // The lowest index wins if the window holds more than one code, and the search ends there
  // because the cheat may have emptied the window.
  for (TINT32 i = 0; i < NUM_CHEATS; i++)
  {
    if (!HasSequence(ms_aCheatCodes[i].m_aKeys, ms_aCheatCodes[i].m_iNumKeys)) continue;
    ActivateCheat(i);
    return TTRUE;
  }
  return TFALSE;
}

// Tries each place where the code could begin. With 16 keys in the window and a code of 11, these
// are 0 to 5, so the code need not be the last thing typed.
TBOOL ACheatActivator::HasSequence(const TINT32* a_piKeys, TINT32 a_iNumKeys) const
{
  if (!a_piKeys || a_iNumKeys <= 0 || m_iNumKeys < a_iNumKeys) return TFALSE;
  for (TINT32 iStart = 0; iStart <= m_iNumKeys - a_iNumKeys; iStart++)
  {
    TINT32 i = 0;
    while (i < a_iNumKeys && GetKey(iStart + i) == a_piKeys[i]) i++;
    if (i == a_iNumKeys) return TTRUE;
  }
  return TFALSE;
}

// Cheats

TUINT8 ACheatActivator::GetCheatContext()
{
  AGameStateController* pStates = AGameStateController::GetSingleton();
  AGameState* pState = pStates ? pStates->GetCurrentState() : TNULL;
  // CHEATCONTEXT_ANYWHERE is part of every result, so a code carrying that bit would pass in all
  // states.
  if (!pState) return CHEATCONTEXT_ANYWHERE | CHEATCONTEXT_OTHER;
  if (!s_bStateClassesLooked)
  {
    s_pBonusStateClass = TClass::Find("AFrontEndBonusState");
    s_pArtGalleryStateClass = TClass::Find("AFrontEndArtGalleryState");
    s_pBarnStateClass = TClass::Find("ABarnExploreMinigameState");
    s_pMiniGameStateClass = TClass::Find("AMiniGameState");
    s_bStateClassesLooked = TTRUE;
  }
  // The barn state is tested here, ahead of the IsA test below, so it counts as the sim even if it
  // should derive from the mini game class.
  if (pState->IsExactly(&TGetClass(ASimState)) || (s_pBarnStateClass && pState->IsExactly(s_pBarnStateClass)))
    return CHEATCONTEXT_ANYWHERE | CHEATCONTEXT_SIM;
  if (pState->IsExactly(&TGetClass(AFrontEndMainMenuState2))) return CHEATCONTEXT_ANYWHERE | CHEATCONTEXT_MAINMENU;
  if ((s_pBonusStateClass && pState->IsExactly(s_pBonusStateClass)) || (s_pArtGalleryStateClass && pState->IsExactly(s_pArtGalleryStateClass)))
    return CHEATCONTEXT_ANYWHERE | CHEATCONTEXT_BONUS;
  if (pState->IsExactly(&TGetClass(AFrontEndMiniGameState2))) return CHEATCONTEXT_ANYWHERE | CHEATCONTEXT_MINIGAMEMENU;
  // IsA also accepts derived classes, while the tests above want the exact class.
  if (s_pMiniGameStateClass && pState->IsA(s_pMiniGameStateClass)) return CHEATCONTEXT_ANYWHERE | CHEATCONTEXT_MINIGAME;
  return CHEATCONTEXT_ANYWHERE | CHEATCONTEXT_OTHER;
}

void ACheatActivator::ActivateCheat(TINT32 a_iIndex)
{
  if (a_iIndex < 0 || a_iIndex >= NUM_CHEATS) return;
  // Nothing happens while the player is in an interaction.
  if (APlayerManager* pPlayers = APlayerManager::GetSingleton())
    if (AUnit* pPlayer = pPlayers->GetPlayerUnit(0))
      if (AInteractionComponent* pInteraction = pPlayer->GetComponent<AInteractionComponent>())
        if (pInteraction->IsInteracting()) return;

  // Set before the context is checked, so it can also name a cheat that was refused. The return
  // above, during an interaction, leaves the window alone: the code is still in it and is tried
  // again with the next key.
  m_iCheatIndex = a_iIndex;
  const CheatCode& rCode = ms_aCheatCodes[a_iIndex];
  if ((GetCheatContext() & rCode.m_uiContexts) == 0)
  {
    // In the wrong place the typed keys are dropped, so the code has to be entered again in full.
    ResetKeys();
    return;
  }
  ApplyCheat(a_iIndex);
  if (!rCode.m_uiShowMessage) return;
  ShowMessage(a_iIndex);
}

void ACheatActivator::ShowMessage(TINT32 a_iIndex)
{
  // Tab and Shift are let go for every listener: the box takes the input.
  AInputHandler* pHandler = AInputHandler::GetSingleton();
  TInputInterface* pInput = TInputInterface::GetSingleton();
  TInputDeviceKeyboard* pKeyboard = pHandler ? pHandler->GetKeyboardDevice() : TNULL;
  if (pInput)
  {
    pInput->SendEvent(pKeyboard, K::KEY_TAB, TInputInterface::EVENT_TYPE_UP);
    pInput->SendEvent(pKeyboard, K::KEY_LSHIFT, TInputInterface::EVENT_TYPE_UP);
  }

  TFLOAT fWidth = 0.0f, fHeight = 0.0f;
  if (AGUI2* pGUI = AGUI2::GetSingleton()) pGUI->GetRootElement()->GetDimensions(fWidth, fHeight);
  // The cheat is already applied at this point, so running out of memory costs just the message.
  AGUI2MessageBoxState* pBox = new (std::nothrow) AGUI2MessageBoxState;
  if (!pBox) return;
  // The box takes 40% of the root element's width and half its height: 512 by 360 on a root of
  // 1280 by 720.
  pBox->Create(fWidth * 0.4f, fHeight * 0.5f, "rekord26", "rekord26", s_aszBorderTextures, TFALSE);
  pBox->GetTextBox().SetScale(0.8f);
  const TWCHAR* wszTitle = ALocaleManager::FindString(TITLE_TEXT);
  pBox->SetText(wszTitle ? wszTitle : u"");

  const TUINT32 uiTextId = ms_aCheatCodes[a_iIndex].m_uiTextId;
  const TWCHAR* wszText = ALocaleManager::FindString(TINT32(uiTextId));
  // The unlock text passes through the input tag formatter; the others are copied as they are,
  // limited to the buffer's size, with an empty text in place of a missing one.
  if (uiTextId == TEXT_UNLOCKED)
    ALocale::FormatInputTags(m_wszMessageText, MESSAGE_TEXT_SIZE, wszText);
  else
    T2String16::CopySafe(m_wszMessageText, wszText ? wszText : u"", MESSAGE_TEXT_SIZE);
  pBox->AddButton(m_wszMessageText);

  pBox->SetAutoSize(TTRUE);
  pBox->SetTextColour(0xFFFFEFB4);
  pBox->SetButtonScales(0.8f, 0.8f);
  pBox->SetFrameColour(0xFFFFFFFF);
  pBox->SetButtonColours(0xFFFFFFFF, 0xFF74482B);
  pBox->SetShadowEnabled(TTRUE);
  pBox->SetShadowColour(0xA0000000);
  pBox->SetShadowAlpha(0.5f);
  pBox->SetShadowOffset(5.0f, 5.0f);
  pBox->SetMargins(64.0f, 128.0f);

  ASoundService::Get().PlayCue(MESSAGE_SOUND_CUE);
  // The controller takes over the box. Without one nothing else holds it, so it is deleted here.
  if (AGameStateController* pStates = AGameStateController::GetSingleton())
    pStates->PushState(pBox);
  else
    delete pBox;
}

// Does the cheat's work without asking for the context or showing a message; ActivateCheat and
// DebugActivateCheat decide on those. A manager that does not exist makes its cheat do nothing.
void ACheatActivator::ApplyCheat(TINT32 a_iIndex)
{
  APlayerProgress* pProgress = APlayerProgress::GetSingleton();
  switch (a_iIndex)
  {
    case CHEAT_MUD_JUMP:
    case CHEAT_BARN_POOL:
    case CHEAT_BIKE_RACE:
    case CHEAT_CHASING_CHICKS:
    case CHEAT_VEGGIE_PATCH:
    case CHEAT_COW_TIPPING:
    case CHEAT_BARNTENDER:
      // The index picks the flag: cheat 0 unlocks 0x10 and cheat 6 unlocks 0x400. These seven
      // cheats must therefore keep their places at the start of the table.
      if (pProgress) pProgress->UnlockFlags(0x10u << a_iIndex);
      break;
    case CHEAT_MONEY:
      if (APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton()) pProfiles->GetMainProfile()->SetPickups(9999, TFALSE, TTRUE);
      break;
    case CHEAT_ITEMS:
    {
      AInventoryGroupComponent* pInventory = TNULL;
      if (APlayerManager* pPlayers = APlayerManager::GetSingleton())
        if (APlayerSet* pSet = pPlayers->GetPlayerSet(0))
          if (AUnit* pPlayer = pSet->GetHumanPlayerUnit(0)) pInventory = pPlayer->GetComponent<AInventoryGroupComponent>();
      // The player's unit has no inventory or there is no such unit, so the current bike's
      // inventory is tried instead.
      if (!pInventory)
      {
        ABikeManager* pBikes = ABikeManager::GetSingleton();
        AUnit* pBike = pBikes ? pBikes->GetCurrentBikeUnit() : TNULL;
        if (pBike) pInventory = pBike->GetComponent<AInventoryGroupComponent>();
      }
      // No inventory: the window stays as it is.
      if (!pInventory) return;
      const TPString8 oDefaultGroup;
      for (TPString8* pItem : s_apItems)
      {
        const TINT32 iCount = pInventory->GetCountOfType(*pItem);
        // Fills up to ITEM_TOP_UP and takes nothing away. If that were 10, a count of 3 would get
        // 7 more and a count of 12 would get 0.
        pInventory->AddItemByName(*pItem, iCount < ITEM_TOP_UP ? ITEM_TOP_UP - iCount : 0, oDefaultGroup);
      }
      break;
    }
    case CHEAT_BONUS_ITEMS:
      if (pProgress)
        for (TINT32 j = 0; j <= 8; j++)
        {
          pProgress->UnlockFlags(0x2000u << j);
          pProgress->UnlockFlags(0x400000u << j);
        }
      break;
    case CHEAT_ANTICS:
      if (pProgress)
        for (TINT32 k = 4; k <= 10; k++) pProgress->UnlockFlags(1u << k);
      break;
    default: break;
  }
  // HasSequence searches the whole window, so without this the same code would be found again at
  // the next key.
  ResetKeys();
}

// In a fitting context the cheat takes the normal way with its message, and an interaction of the
// player can still stop it. Elsewhere a front-end cheat is applied directly, while a sim cheat is
// just logged as refused.
void ACheatActivator::DebugActivateCheat(TINT32 a_iIndex)
{
  ACheatActivator* pThis = GetSingleton();
  if (!pThis || a_iIndex < 0 || a_iIndex >= NUM_CHEATS) return;
  const TUINT8 uiContexts = ms_aCheatCodes[a_iIndex].m_uiContexts;
  if (GetCheatContext() & uiContexts)
  {
    TUtil::Log(TUtil::LogType_Info, "[debugmenu] cheat %d\n", a_iIndex);
    pThis->ActivateCheat(a_iIndex);
  }
  else if (!(uiContexts & CHEATCONTEXT_SIM))
  {
    TUtil::Log(TUtil::LogType_Info, "[debugmenu] cheat %d (front end cheat, no popup)\n", a_iIndex);
    pThis->ApplyCheat(a_iIndex);
  }
  else
  {
    TUtil::Log(TUtil::LogType_Warning, "[debugmenu] cheat %d only works in the sim\n", a_iIndex);
  }
}

// Feeds the text through AddKey, so a code typed this way is subject to the same context check as
// one from the keyboard. Keys already in the window stay there in front of it.
void ACheatActivator::DebugTypeCheatCode(const char* a_szText)
{
  ACheatActivator* pThis = GetSingleton();
  if (!pThis || !a_szText) return;
  TUtil::Log(TUtil::LogType_Info, "[debugmenu] typing the cheat code %s\n", a_szText);
  for (const char* p = a_szText; *p; p++)
  {
    char c = *p;
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    // Small letters were raised above. Other characters are skipped, the arrow signs of the code
    // table among them.
    if (c >= 'A' && c <= 'Z') pThis->AddKey(ms_aValidKeys[c - 'A']);
  }
}

// Story-progress latches

void ACheatActivator::UpdateQuestTier()
{
  // Without a quest manager the last known act and tier stay as they are.
  if (AQuestManager* pQuests = AQuestManager::GetSingleton())
  {
    m_iAct = pQuests->GetAct();
    m_iTier = pQuests->GetTier();
  }
}

TINT32 ACheatActivator::GetNumStoryTiers()
{
  AQuestManager* pQuests = AQuestManager::GetSingleton();
  TINT32 iCount = 0;
  // GetNumTiersInAct counts acts from 0, while the act numbers in the latch names and in m_iAct
  // start at 1.
  for (TINT32 iAct = 0; pQuests && iAct < NUM_ACTS; iAct++) iCount += pQuests->GetNumTiersInAct(iAct);
  return iCount;
}

// With an unchanged size the table and its contents are kept. Otherwise the old entries are thrown
// away and the new ones start at -1.
void ACheatActivator::ResizeTierLatches(TINT32 a_iCount)
{
  if (a_iCount < NUM_ACTS) a_iCount = NUM_ACTS;
  if (m_piTierLatches && a_iCount == m_iNumTierLatches) return;
  delete[] m_piTierLatches;
  m_piTierLatches = new TINT32[a_iCount];
  m_iNumTierLatches = a_iCount;
  for (TINT32 i = 0; i < m_iNumTierLatches; i++) m_piTierLatches[i] = -1;
}

void ACheatActivator::SetTierLatchEntry(TINT32 a_iEntry, TINT32 a_iLatch)
{
  // An entry outside the table is dropped without notice.
  if (a_iEntry >= 0 && a_iEntry < m_iNumTierLatches) m_piTierLatches[a_iEntry] = a_iLatch;
}

TINT32 ACheatActivator::GetTierLatchEntry(TINT32 a_iEntry) const
{
  return a_iEntry >= 0 && a_iEntry < m_iNumTierLatches ? m_piTierLatches[a_iEntry] : -1;
}

// Acts and tiers count from 1, and a tier of -1 asks for the act's own latch. With 15 tiers in the
// story, act 2's latch is entry 15 + 2 - 1 = 16. Tier 0 matches neither case and gives -1.
TINT32 ACheatActivator::GetTierLatch(TINT32 a_iAct, TINT32 a_iTier) const
{
  AQuestManager* pQuests = AQuestManager::GetSingleton();
  if (!pQuests) return -1;
  if (a_iAct > 0 && a_iTier > 0) return GetTierLatchEntry(pQuests->GetAbsQuestTier(a_iAct, a_iTier) - 1);
  // The act latches follow the tier latches, where ResolveLatches put them.
  if (a_iAct > 0 && a_iAct <= NUM_ACTS && a_iTier == -1) return GetTierLatchEntry(GetNumStoryTiers() + a_iAct - 1);
  return -1;
}

TINT32 ACheatActivator::GetNamedLatch(TINT32 a_iIndex) const
{
  return a_iIndex >= 0 && a_iIndex < NUM_NAMED_LATCHES ? m_aNamedLatches[a_iIndex] : -1;
}

// Turns requirement names into indices. It runs again after each load, since the indices belong to
// the requirements loaded at that time. A name that cannot be looked up for lack of a manager gets
// -1.
void ACheatActivator::ResolveLatches()
{
  AQuestManager* pQuests = AQuestManager::GetSingleton();
  AInteractionManager* pInteractions = AInteractionManager::GetSingleton();
  // The quest data may have come since the table was made.
  ResizeTierLatches(GetNumStoryTiers() + NUM_ACTS);
  // ResizeTierLatches keeps the old entries when the size is unchanged, so they are cleared here
  // in either case.
  for (TINT32 i = 0; i < m_iNumTierLatches; i++) m_piTierLatches[i] = -1;

  TString8 oName;
  // Counts the tiers gone through, which gives the entry where the act latches begin; GetTierLatch
  // finds the same place with GetNumStoryTiers.
  TINT32 iWritten = 0;
  if (pQuests)
    for (TINT32 iAct = 1; iAct <= NUM_ACTS; iAct++)
      for (TINT32 iTier = 1; iTier <= pQuests->GetNumTiersInAct(iAct - 1); iTier++)
      {
        // For act 2 and tier 3 this is "Act 2 Tier 3 - Complete". The spelling has to match the
        // requirement's name.
        oName.Format("Act %d Tier %d - Complete", iAct, iTier);
        SetTierLatchEntry(pQuests->GetAbsQuestTier(iAct, iTier) - 1, pInteractions ? pInteractions->FindRequirement(TPString8(oName.GetString())) : -1);
        iWritten++;
      }
  for (TINT32 iAct = 0; iAct < NUM_ACTS; iAct++)
  {
    oName.Format("Act %d - Complete", iAct + 1);
    SetTierLatchEntry(iWritten + iAct, pInteractions ? pInteractions->FindRequirement(TPString8(oName.GetString())) : -1);
  }
  for (TINT32 i = 0; i < NUM_NAMED_LATCHES; i++)
    m_aNamedLatches[i] = pInteractions ? pInteractions->FindRequirement(TPString8(ms_aszNamedLatches[i])) : -1;
}

// Leaves the latest milestone satisfied and forces the earlier ones unsatisfied. At act 2, tier 3,
// with four tiers in act 1, the loop clears act 1's tiers 1 to 4, act 1 itself and act 2's tiers 1
// and 2; then act 2's tier 2 is set.
void ACheatActivator::ApplyQuestTierLatches()
{
  AQuestManager* pQuests = AQuestManager::GetSingleton();
  const TINT32 iAct = m_iAct;
  const TINT32 iTier = m_iTier;
  for (TINT32 i = 1; i <= iAct; i++)
  {
    // Finished acts are gone through to their last tier, the current act only up to the tier
    // before the present one.
    const TINT32 iEnd = i < iAct ? (pQuests ? pQuests->GetNumTiersInAct(i - 1) : 0) + 1 : iTier;
    for (TINT32 k = 1; k < iEnd; k++) SetLatch(GetTierLatch(i, k), TFALSE);
    if (i < iAct) SetLatch(GetTierLatch(i, -1), TFALSE);
  }
  if (iAct != 1 && iTier != 1) SetLatch(m_aNamedLatches[NAMED_LATCH_ACT1_TIER0_COMPLETE], TFALSE);
  // This has to follow the loop, which has just cleared the same latch. On the first tier of a
  // later act the latest milestone is the previous act as a whole. At act 1, tier 1 nothing is
  // complete yet and no latch is set.
  if (iTier == 1 && iAct != 1)
    SetLatch(GetTierLatch(iAct - 1, -1), TTRUE);
  else if (!(iAct == 1 && iTier == 1))
    SetLatch(GetTierLatch(iAct, iTier - 1), TTRUE);
}

// TFALSE as the second argument forces the requirement to fail; it does not lift an override,
// which is what ReleaseLatch is for. An unresolved latch of -1 fails the range test and changes
// nothing.
TBOOL ACheatActivator::SetLatch(TINT32 a_iLatch, TBOOL a_bSatisfied)
{
  AInteractionManager* pInteractions = AInteractionManager::GetSingleton();
  if (!pInteractions || a_iLatch < 0 || a_iLatch >= pInteractions->GetNumRequirements()) return TFALSE;
  pInteractions->GetRequirement(a_iLatch)->SetOverride(a_bSatisfied ? LATCH_FORCED_SATISFIED : LATCH_FORCED_UNSATISFIED);
  return TTRUE;
}

TBOOL ACheatActivator::ReleaseLatch(TINT32 a_iLatch)
{
  AInteractionManager* pInteractions = AInteractionManager::GetSingleton();
  if (!pInteractions || a_iLatch < 0 || a_iLatch >= pInteractions->GetNumRequirements()) return TFALSE;
  // Takes back the override that SetLatch put on the requirement.
  pInteractions->GetRequirement(a_iLatch)->SetOverride(LATCH_NORMAL);
  return TTRUE;
}

void ACheatActivator::OnInteractionManagerEvent(const AInteractionManagerEvent& a_rEvent)
{
  // The code is tested as a set of bits, so a load is noticed even when other bits are set with
  // it.
  if (a_rEvent.GetCode() & AInteractionManagerEvent::BIT_LOADED) ResolveLatches();
}

// Static bridge for the listener: the receiver is the object passed to Connect in the constructor.
// The result is TTRUE whether or not the event was of use.
TBOOL ACheatActivator::OnInteractionEvent(void* a_pReceiver, AInteractionManagerEvent* a_pEvent)
{
  if (a_pReceiver && a_pEvent) static_cast<ACheatActivator*>(a_pReceiver)->OnInteractionManagerEvent(*a_pEvent);
  return TTRUE;
}
