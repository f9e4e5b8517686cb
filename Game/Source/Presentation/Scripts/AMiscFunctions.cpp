/*
 * Gives state-machine scripts a set of native functions that they call by name. InitialiseClass
 * puts the names and methods into a function table, and GetInstance supplies the object on which
 * the table runs them. The functions fetch the managers they need at the time of the call, and
 * where one is missing they mostly do nothing or answer with a neutral value. The random goals and
 * numbers share one generator, ShowChampionChart and HideChampionChart share the saved HUD
 * parameters, and both kinds of message box are built by PushMessageBox.
 */
#include "Presentation/Scripts/AMiscFunctions.h"

#include "ACheatActivator.h"
#include "ARandom.h"
#include "FSM/AMethodPointerNArgsRT.h"
#include "FX/AParticleEffectLocatorManager.h"
#include "FX/AParticleEffectManager.h"
#include "GUI/AGUI2.h"
#include "GUI/AGUI2MessageBoxState.h"
#include "GameInterface/Loader/AGameLoader.h"
#include "GameInterface/Stack/AGameStateController.h"
#include "HUD/AHudManager.h"
#include "HUD/AMenuNavHudElement.h"
#include "HUD/ASimPlayerPickUpHudElement.h"
#include "Helpers/APlayerProgress.h"
#include "Locale/ALocaleManager.h"
#include "Player/APlayerManager.h"
#include "Player/APlayerProfileManager.h"
#include "Presentation/Screens/AHighScoreManager.h"
#include "Quests/AQuestManager.h"
#include "Sound/ASoundManager.h"
#include "Sound/AVoiceOverStreamer.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Core/AUnit.h"
#include "Units/Core/AUnitType.h"
#include "Units/Player/APlayerControlComponent.h"
#include "Vorlen/TScheduler.h"
#include "Vorlen/TSystemManager.h"
#include "Vorlen/TUtil.h"
#include "World/AGopherShopPurchases.h"

using namespace Vorlen;

// Before the class record: the record's destruction may still deinitialise it.
AFunctionTable AMiscFunctions::ms_oFunctionTable(&TGetClass(AMiscFunctions), TNULL);
// One slot, written by ShowChampionChart and read by HideChampionChart, so the two must alternate:
// a second show would save the chart's own flags over the real ones.
AGameState::HUDParams AMiscFunctions::ms_oSavedHUDParams = {};

TDEFINE_CLASS_CREATE(AMiscFunctions)
TDEFINE_CLASS_RECORD(AMiscFunctions, TObject, 0, 1)

void AMiscFunctions::InitialiseClass()
{
  typedef AMiscFunctions M;
  AFunctionTable& rTable = ms_oFunctionTable;
  // The table gets its instance callback here, before the functions are added. The strings below
  // are the names scripts use, so renaming a method is harmless but changing a string breaks its
  // callers.
  rTable.Initialise(&AMiscFunctions::GetInstance);
  rTable.AddFunction(AMakeMethodPointer("DebugPrint", &M::DebugPrint));
  rTable.AddFunction(AMakeMethodPointer("DebugAssert", &M::DebugAssert));
  // Bound to DebugPrint: it logs the text and does not assert.
  rTable.AddFunction(AMakeMethodPointer("DebugAssertFail", &M::DebugPrint));
  rTable.AddFunction(AMakeMethodPointer("AddComment", &M::AddComment));
  rTable.AddFunction(AMakeMethodPointer("Not", &M::Not));
  rTable.AddFunction(AMakeMethodPointer("Or", &M::Or));
  rTable.AddFunction(AMakeMethodPointer("And", &M::And));
  rTable.AddFunction(AMakeMethodPointer("Xor", &M::Xor));
  rTable.AddFunction(AMakeMethodPointer("Subtract", &M::Subtract));
  rTable.AddFunction(AMakeMethodPointer("Add", &M::Add));
  rTable.AddFunction(AMakeMethodPointer("Multiply", &M::Multiply));
  rTable.AddFunction(AMakeMethodPointer("DebugPrintValue", &M::DebugPrintValue));
  rTable.AddFunction(AMakeMethodPointer("GetRandom", &M::GetRandom));
  rTable.AddFunction(AMakeMethodPointer("GetRandomInt", &M::GetRandomInt));
  rTable.AddFunction(AMakeMethodPointer("GetCurTimeDelta", &M::GetCurTimeDelta));
  rTable.AddFunction(AMakeMethodPointer("GameMessage", &M::GameMessage));
  rTable.AddFunction(AMakeMethodPointer("GetRandomWaiterGoal", &M::GetRandomWaiterGoal));
  rTable.AddFunction(AMakeMethodPointer("GetRandomBartenderGoal", &M::GetRandomBartenderGoal));
  rTable.AddFunction(AMakeMethodPointer("PlayerHasBought", &M::PlayerHasBought));
  rTable.AddFunction(AMakeMethodPointer("PlayerCanGetOnBike", &M::PlayerCanGetOnBike));
  rTable.AddFunction(AMakeMethodPointer("EnableSuperSquirtParticles", &M::EnableSuperSquirtParticles));
  rTable.AddFunction(AMakeMethodPointer("EnablePlayerSquirt", &M::EnablePlayerSquirt));
  rTable.AddFunction(AMakeMethodPointer("PlayRandomVO", &M::PlayRandomVO));
  rTable.AddFunction(AMakeMethodPointer("IsVOPlaying", &M::IsVOPlaying));
  rTable.AddFunction(AMakeMethodPointer("PlayerNearUnit", &M::PlayerNearUnit));
  rTable.AddFunction(AMakeMethodPointer("ShowChampionChart", &M::ShowChampionChart));
  rTable.AddFunction(AMakeMethodPointer("HideChampionChart", &M::HideChampionChart));
  rTable.AddFunction(AMakeMethodPointer("SaveFinishedBarnDetail", &M::SaveFinishedBarnDetail));
  rTable.AddFunction(AMakeMethodPointer("DeinitBarnDetailQuest", &M::DeinitBarnDetailQuest));
  rTable.AddFunction(AMakeMethodPointer("EnableInstructionScreen", &M::EnableInstructionScreen));
  rTable.AddFunction(AMakeMethodPointer("GetCurAbsQuestTier", &M::GetCurAbsQuestTier));
  rTable.AddFunction(AMakeMethodPointer("ClearSquirtedAnimals", &M::ClearSquirtedAnimals));
}

void AMiscFunctions::DeinitialiseClass()
{
  ms_oFunctionTable.Deinitialise();
}

void* AMiscFunctions::GetInstance(AFunctionTable*, void*)
{
  // Both arguments are ignored; there is one instance for every call through the table.
  return GetSingleton();
}

TRandom& AMiscFunctions::Random()
{
  // Used while no ARandom exists. Being static, it carries on its sequence from call to call
  // instead of starting again.
  static TRandom s_oFallback;
  ARandom* pRandom = ARandom::GetSingleton();
  return pRandom ? pRandom->m_oRandom : s_oFallback;
}

TFLOAT AMiscFunctions::Uniform(TFLOAT a_fRange)
{
  // Dropping the lowest bit leaves 31 bits, which the factor 2^-31 scales to the range: a shifted
  // value of 2^30 with a range of 3 gives 1.5. The largest values round up as floats, so the range
  // itself can come out, and callers should not use the result directly as an index.
  return TFLOAT(double(Random().RandRaw() >> 1)) * a_fRange * 0x1p-31f;
}

// Debug, numbers and time

void AMiscFunctions::DebugPrint(TPString8 a_strText)
{
  TUtil::Log(TUtil::LogType_Info, "FSM: %s\n", a_strText.GetCString());
}

void AMiscFunctions::DebugAssert(bool a_bCondition, TPString8 a_strText)
{
  // One flag serves all callers: once it is set, later failures are silent, even those with
  // another text.
  static bool s_bFired = false;
  if (a_bCondition || s_bFired) return;
  TDebug_AssertFailed(s_bFired, "a_bCondition", "Source\\FSM\\AMiscFunctions", __LINE__, a_strText.GetCString());
}

float AMiscFunctions::GetRandom(float a_fMin, float a_fMax)
{
  return Random().GetFloatMinMax(a_fMin, a_fMax);
}

int AMiscFunctions::GetRandomInt(int a_iFirst, int a_iLast)
{
  // An empty or reversed range gives a_iFirst. Otherwise a_iLast is excluded: 3 and 7 give 3 to 6.
  // The unsigned arithmetic lets the span exceed the range of int, as from -2000000000 to
  // 2000000000.
  if (a_iLast <= a_iFirst) return a_iFirst;
  return int(TUINT32(a_iFirst) + TUINT32(Random().GetInt(TUINT32(a_iLast) - TUINT32(a_iFirst))));
}

float AMiscFunctions::GetCurTimeDelta()
{
  TScheduler* pScheduler = g_oSystemManager.GetScheduler();
  // Without a scheduler no time passes for the script.
  return pScheduler ? pScheduler->GetCurrentDeltaTime() : 0.0f;
}

// Goals

TPString8 AMiscFunctions::GetRandomWaiterGoal()
{
  static const char* const s_aszBaseTables[] = {"base_table", "table_gwendalinnea"};
  static const char* const s_aszExtraTables[] = {"table1", "table2", "table3"};
  static const char* const s_aszBooths[] = {"booth1", "booth2", "booth3", "booth4"};
  static const char* const s_aszFarBooths[] = {"booth8", "booth7", "booth6", "booth5"};

  // Purchases are read once before the loop, so all its passes judge by the same state.
  const TINT32 iNearBooths = AGopherShopPurchases::GetNumBought(KEY_WAITER_BOOTHS_1_4);
  const TINT32 iFarBooths = AGopherShopPurchases::GetNumBought(KEY_WAITER_BOOTHS_5_8);
  // One bit per extra table bought (a count above 1 sets no other bit).
  const TINT32 iMask = (AGopherShopPurchases::HasBought(955) ? 1 : 0) | (AGopherShopPurchases::HasBought(956) ? 2 : 0) |
                       (AGopherShopPurchases::HasBought(957) ? 4 : 0);
  // Draws until it hits a place that is available. It ends because "waiter_start" needs no
  // purchase and has a third of each pass. With nothing bought and the tier too low, a pass gives
  // "waiter_start" with 1/3 and "base_table" with 1/12, so the results come out at 80 and 20
  // percent.
  for (;;)
  {
    const TFLOAT fX = Uniform(3.0f);
    if (fX > 2.0f)
    {
      const TFLOAT fY = Uniform(2.0f);
      // A far draw without far booths falls through to the near ones, so near booths alone get the
      // whole third. A near draw without near booths starts over, so far booths alone get half of
      // it.
      if (fY > 1.0f && iFarBooths > 0) return TPString8(s_aszFarBooths[Random().GetInt(4u)]);
      if (iNearBooths > 0) return TPString8(s_aszBooths[Random().GetInt(4u)]);
      continue;
    }
    if (fX <= 1.0f) return TPString8("waiter_start");
    if (Uniform(2.0f) <= 1.0f)
    {
      // With no extra table bought the pass is drawn again from the top, which spreads its share
      // over the other goals.
      if (iMask == 0) continue;
      const TINT32 iTable = Random().GetInt(3u);
      // With 955 and 957 bought the mask is 1 + 4 = 5: tables 0 and 2 pass, while 1 tests 5 & 2 =
      // 0 and is drawn again.
      if (iMask & (1 << iTable)) return TPString8(s_aszExtraTables[iTable]);
      continue;
    }
    const TINT32 iTable = Random().GetInt(2u);
    // The first base table is open at any tier; the second needs BASE_TABLE_TIER, and below that
    // the loop starts over.
    if (iTable == 0 || GetCurAbsQuestTier() >= BASE_TABLE_TIER) return TPString8(s_aszBaseTables[iTable]);
  }
}

TPString8 AMiscFunctions::GetRandomBartenderGoal()
{
  struct Drink
  {
    TINT32 m_iKey;
    const char* m_szGoal;
  };
  // The first entry is the fallback; the sum below leaves it out.
  static const Drink s_aDrinks[] = {
      {924, "bn_cows_milk"}, {932, "bn_honey"}, {931, "bn_smoothie"}, {927, "bn_draft_milk"}, {925, "bn_goat_milk"}, {926, "bn_stud_molasses"},
  };
  TINT32 iSum = 0;
  // Drinks bought, not their numbers: a negative number read from a damaged
  // record must not make the pick below look for a drink that none is.
  for (TINT32 i = 1; i < 6; i++) iSum += AGopherShopPurchases::HasBought(s_aDrinks[i].m_iKey) ? 1 : 0;
  // With none of the other five bought, the first drink is served whether or not it was bought.
  // This return also guarantees that the loop below has something to find.
  if (iSum == 0) return TPString8(s_aDrinks[0].m_szGoal);
  for (;;)
  {
    // Redrawing keeps the bought drinks equally likely: with just 932 and 927 bought, each comes
    // out half the time. The first drink takes part only if it was bought.
    const Drink& rDrink = s_aDrinks[Random().GetInt(6u)];
    if (AGopherShopPurchases::HasBought(rDrink.m_iKey)) return TPString8(rDrink.m_szGoal);
  }
}

bool AMiscFunctions::PlayerHasBought(int a_iKey)
{
  return AGopherShopPurchases::HasBought(a_iKey);
}

int AMiscFunctions::GetCurAbsQuestTier()
{
  AQuestManager* pQuests = AQuestManager::GetSingleton();
  // -1 stands for no quest manager.
  return pQuests ? pQuests->GetCurAbsQuestTier() : -1;
}

// The player

void AMiscFunctions::PlayerCanGetOnBike(bool a_bAllowed)
{
  ACheatActivator* pCheats = ACheatActivator::GetSingleton();
  if (pCheats) ACheatActivator::SetLatch(pCheats->GetNamedLatch(ACheatActivator::NAMED_LATCH_BIKE_KEY), a_bAllowed);
}

void AMiscFunctions::EnableSuperSquirtParticles(bool a_bOn)
{
  AParticleEffectManager* pEffects = AParticleEffectManager::GetSingleton();
  AParticleEffectLocatorManager* pLocators = AParticleEffectLocatorManager::GetSingleton();
  // A missing effect manager and an unknown effect both end as a negative type, so one test below
  // covers them.
  const TINT32 iType = pEffects ? pEffects->FindEffectType("supersquirt") : -1;
  if (iType < 0 || !pLocators) return;
  for (TINT32 i = 0; i < pLocators->GetNumLocators(); i++)
  {
    AParticleEffectLocatorManager::Locator& rLocator = pLocators->GetLocator(i);
    // All locators of this effect type are switched, wherever they are; those of other types and
    // the other flag bits stay as they were.
    if (rLocator.m_iEffectType != iType) continue;
    if (a_bOn)
      rLocator.m_uiFlags |= AParticleEffectLocatorManager::LOCATOR_FLAG_ENABLED;
    else
      rLocator.m_uiFlags &= TUINT8(~AParticleEffectLocatorManager::LOCATOR_FLAG_ENABLED);
  }
}

void AMiscFunctions::EnablePlayerSquirt(bool a_bOn)
{
  APlayerManager* pPlayers = APlayerManager::GetSingleton();
  APlayerSet* pSet = pPlayers ? pPlayers->GetPlayerSet(0) : TNULL;
  AUnit* pPlayer = pSet ? pSet->GetHumanPlayerUnit(0) : TNULL;
  APlayerControlComponent* pControl = pPlayer ? pPlayer->GetComponent<APlayerControlComponent>() : TNULL;
  // Left before anything is saved, so the saved launcher input does not change when there is no
  // player to apply it to.
  if (!pControl) return;
  // The launcher input is also stored with the quests; the squirt input is set on the player
  // alone.
  AQuestManager::SetSavedLauncherInput(a_bOn);
  pControl->SetLauncherInput(a_bOn);
  pControl->SetSquirtInput(a_bOn);
}

void AMiscFunctions::PlayRandomVO(AUnit* a_pUnit, TPString8 a_strName)
{
  AVoiceOverStreamer* pStreamer = AVoiceOverStreamer::GetSingleton();
  ASteer* pSteer = a_pUnit ? a_pUnit->GetSteer() : TNULL;
  AUnitType* pType = a_pUnit ? a_pUnit->GetUnitType() : TNULL;
  // The unit's type name selects the voice together with a_strName, and its steering gives the
  // position, so a unit without either stays silent.
  if (!pStreamer || !pSteer || !pType) return;
  TVector4 vPosition;
  pSteer->GetPosition(vPosition);
  pStreamer->PlayNamed(pType->GetName().GetCString(), a_strName.GetCString(), vPosition);
}

bool AMiscFunctions::IsVOPlaying()
{
  AVoiceOverStreamer* pStreamer = AVoiceOverStreamer::GetSingleton();
  return pStreamer && pStreamer->IsPlaying();
}

bool AMiscFunctions::PlayerNearUnit(AUnit* a_pUnit, float a_fDistanceSq)
{
  APlayerManager* pPlayers = APlayerManager::GetSingleton();
  AUnit* pPlayer = pPlayers ? pPlayers->GetPlayerUnit(0) : TNULL;
  ASteer* pPlayerSteer = pPlayer ? pPlayer->GetSteer() : TNULL;
  ASteer* pUnitSteer = a_pUnit ? a_pUnit->GetSteer() : TNULL;
  if (!pPlayerSteer || !pUnitSteer) return false;
  TVector4 vPlayer, vUnit;
  pPlayerSteer->GetPosition(vPlayer);
  pUnitSteer->GetPosition(vUnit);
  // Squares are compared, which saves the root: for a distance of 5 the script must pass 25. A
  // unit at exactly that distance is not near.
  return a_fDistanceSq > TVector4::DistanceSq(vPlayer, vUnit);
}

void AMiscFunctions::EnableInstructionScreen(TPString8 a_strName)
{
  AGameLoader::UnlockSimLoadingPicture(a_strName);
}

void AMiscFunctions::ClearSquirtedAnimals()
{
  if (APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton()) pProfiles->GetMainProfile()->ClearSquirtedUnits();
}

// Progress and the HUD

void AMiscFunctions::SaveFinishedBarnDetail()
{
  if (APlayerProgress* pProgress = APlayerProgress::GetSingleton()) pProgress->SetCurrentSlotBarnDetail();
}

void AMiscFunctions::DeinitBarnDetailQuest()
{
  AHudManager* pHud = AHudManager::GetSingleton();
  ASimPlayerPickUpHudElement* pCounter =
      pHud ? static_cast<ASimPlayerPickUpHudElement*>(pHud->FindElement(&TGetClass(ASimPlayerPickUpHudElement))) : TNULL;
  // The pickup counter stops following while the price is taken and follows again at the end,
  // whether or not anything was charged. Keep the two calls paired.
  if (pCounter) pCounter->SetFollowing(TFALSE);
  APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton();
  APlayerSimProfile* pProfile = pProfiles ? pProfiles->GetMainProfile() : TNULL;
  // Charged only when the displayed pickups cover the price and the barn detail is not already
  // bought, so the deduction cannot exceed what the player sees.
  if (pProfile && pProfile->GetDisplayedPickups() >= BARN_DETAIL_PRICE && !PlayerHasBought(KEY_BARN_DETAIL))
    pProfile->AddPickups(-BARN_DETAIL_PRICE);
  if (pCounter) pCounter->SetFollowing(TTRUE);
}

void AMiscFunctions::RefreshHud()
{
  // A zero time step makes the HUD take up changed flags and prompts now, without moving its time
  // on.
  if (AHudManager* pHud = AHudManager::GetSingleton()) pHud->OnUpdate(0.0f);
}

void AMiscFunctions::ShowChampionChart()
{
  if (AHighScoreManager* pScores = AHighScoreManager::GetSingleton()) pScores->ShowChampionChart();
  AGameStateController* pStates = AGameStateController::GetSingleton();
  if (AGameState* pState = pStates ? pStates->GetCurrentState() : TNULL)
  {
    // Copied before SetFlags, which changes the state's live parameters through the reference.
    ms_oSavedHUDParams = pState->GetHUDParams();
    pState->GetHUDParams().SetFlags(CHAMPION_CHART_HUD_MASK);
  }
  AHudManager* pHud = AHudManager::GetSingleton();
  // Without the prompts' element the prompt step is left out.
  if (AHudElement* pPrompts = pHud ? pHud->FindElement(&TGetClass(AMenuNavHudElement)) : TNULL)
    static_cast<AMenuNavHudElement*>(pPrompts)->SetPrompts(-1, -1, CHAMPION_CHART_PROMPT);
  RefreshHud();
}

void AMiscFunctions::HideChampionChart()
{
  if (AHighScoreManager* pScores = AHighScoreManager::GetSingleton()) pScores->HideChart();
  AGameStateController* pStates = AGameStateController::GetSingleton();
  // Only the flags go back, and to the state that is current now, so the state that was current at
  // the show should be so again. Without an earlier show the flags of the empty initial value
  // would be set.
  if (AGameState* pState = pStates ? pStates->GetCurrentState() : TNULL) pState->GetHUDParams().SetFlags(ms_oSavedHUDParams.GetFlags());
  AHudManager* pHud = AHudManager::GetSingleton();
  // Undoes the prompts that ShowChampionChart set; the refresh comes last so that it sees both the
  // flags and the prompts.
  if (AHudElement* pPrompts = pHud ? pHud->FindElement(&TGetClass(AMenuNavHudElement)) : TNULL)
    static_cast<AMenuNavHudElement*>(pPrompts)->SetDefaultPrompts();
  RefreshHud();
}

// Message boxes

void AMiscFunctions::PushMessageBox(const MessageBoxStyle& a_rStyle, TINT32 a_iTextId, TINT32 a_iButtonTextId)
{
  // The nine pieces of the frame row by row, from top left to bottom right; opposite edges share
  // one piece.
  static const char* const s_aszBorders[AGUI2Dialog::NUM_FRAME_PIECES] = {
      "Border_Top_Left",    "Border_Horizontal",  "Border_Top_Right",  "Border_Vertical",     "Border_Middle",
      "Border_Vertical",    "Border_Bottom_Left", "Border_Horizontal", "Border_Bottom_Right",
  };
  TFLOAT fWidth = 0.0f, fHeight = 0.0f;
  if (AGUI2* pGUI = AGUI2::GetSingleton()) pGUI->GetDimensions(fWidth, fHeight);
  AGUI2MessageBoxState* pBox = new AGUI2MessageBoxState;
  // The style's width and height are fractions of the GUI's size: 0.4 and 0.5 of 1280 by 720 give
  // 512 by 360. Without a GUI both are 0.
  pBox->Create(fWidth * a_rStyle.m_fWidth, fHeight * a_rStyle.m_fHeight, "rekord26", "rekord26", s_aszBorders, a_rStyle.m_bBackdrop);
  pBox->GetTextBox().SetScale(a_rStyle.m_fTextScale);
  const TWCHAR* wszText = ALocaleManager::FindString(a_iTextId);
  // A text id that is not found shows as an empty text rather than passing null on.
  pBox->SetText(wszText ? wszText : u"");
  const TWCHAR* wszButton = ALocaleManager::FindString(a_iButtonTextId);
  pBox->AddButton(wszButton ? wszButton : u"");
  pBox->SetAutoSize(TTRUE);
  // A fixed width of 0 means that the style has no fixed size, and the fixed height is then
  // ignored.
  if (a_rStyle.m_fFixedWidth > 0.0f) pBox->SetSize(a_rStyle.m_fFixedWidth, a_rStyle.m_fFixedHeight);
  pBox->SetTextColour(0xFFFFEFB4);
  pBox->SetFrameColour(0xFFFFFFFF);
  pBox->SetButtonScales(a_rStyle.m_fButtonScale, a_rStyle.m_fButtonScale);
  pBox->SetButtonColours(0xFFFFFFFF, 0xFF74482B);
  pBox->SetShadowEnabled(TTRUE);
  pBox->SetShadowColour(0xA0000000);
  pBox->SetShadowAlpha(0.5f);
  pBox->SetShadowOffset(5.0f, 5.0f);
  pBox->SetMargins(64.0f, 64.0f);

  if (ASoundManager* pSound = ASoundManager::GetSingleton()) pSound->PlayCue(MESSAGE_SOUND_CUE);
  // The state controller takes the box over when it is pushed. Without a controller nobody would
  // own it, so it is deleted here; the sound has been played either way.
  if (AGameStateController* pStates = AGameStateController::GetSingleton())
    pStates->PushState(pBox);
  else
    delete pBox;
}

void AMiscFunctions::GameMessage(int a_iTextId, int a_iButtonTextId)
{
  // A box without backdrop, at 0.4 by 0.5 of the GUI; the closing zeros leave out the fixed size.
  PushMessageBox(MessageBoxStyle{0.4f, 0.5f, TFALSE, 0.8f, 0.8f, 0.0f, 0.0f}, a_iTextId, a_iButtonTextId);
}

void AMiscFunctions::ShowMessageBox(TINT32 a_iTextId, TINT32 a_iButtonTextId)
{
  // With a backdrop and smaller text; the fixed 500 by 400 is set after the fractions have been
  // used to create the box.
  PushMessageBox(MessageBoxStyle{0.5f, 0.6f, TTRUE, 0.7f, 0.7f, 500.0f, 400.0f}, a_iTextId, a_iButtonTextId);
}
