// The script natives that belong to no unit or manager (table
// "amiscfunctions"): boolean and arithmetic operations, debug output, random
// numbers, the frame's time step, message boxes, the waiter's and the
// bartender's random goals, purchase tests, the player's bike and squirt
// permissions, voice-over, a distance test, the champion chart, two
// barn-detail quest steps, instruction screens, the quest tier and the
// squirted animals. The state-machine manager makes the one object; every
// native runs for any caller.
#pragma once

#include "FSM/AFunctionTable.h"
#include "GameInterface/Stack/AGameState.h"
#include "Plugins/PPropertyParser/PPropertyValue.h"
#include "Vorlen/TObject.h"
#include "Vorlen/TPString8.h"
#include "Vorlen/TSingleton.h"

class AGUI2MessageBoxState;
class AUnit;

namespace Vorlen {
class TRandom;
}

class AMiscFunctions : public Vorlen::TObject, public Vorlen::TSingleton<AMiscFunctions>
{
  TDECLARE_CLASS(AMiscFunctions, Vorlen::TObject)

public:
  // Purchase keys of the saved-value store.
  static constexpr Vorlen::TINT32 KEY_BARN_DETAIL = 923;
  static constexpr Vorlen::TINT32 KEY_WAITER_BOOTHS_1_4 = 965;
  static constexpr Vorlen::TINT32 KEY_WAITER_BOOTHS_5_8 = 966;
  static constexpr Vorlen::TINT32 BARN_DETAIL_PRICE = 500;
  static constexpr Vorlen::TINT32 BASE_TABLE_TIER = 17;
  static constexpr Vorlen::TUINT32 CHAMPION_CHART_HUD_MASK = 64;
  static constexpr Vorlen::TINT32 CHAMPION_CHART_PROMPT = 1776;
  static constexpr Vorlen::TINT32 MESSAGE_SOUND_CUE = 161;

  AMiscFunctions() = default;
  ~AMiscFunctions() override = default;

  virtual AFunctionTable* GetFunctionTable() { return &ms_oFunctionTable; }

  // Logs "FSM: <text>".
  void DebugPrint(Vorlen::TPString8 a_strText);
  // A false condition reports an assertion failure with the text, once per run.
  void DebugAssert(bool a_bCondition, Vorlen::TPString8 a_strText);
  void AddComment(AUnit* a_pUnit, Vorlen::TPString8 a_strText) {}
  bool Not(bool a_bValue) { return !a_bValue; }
  bool Or(bool a_bA, bool a_bB) { return a_bA || a_bB; }
  bool And(bool a_bA, bool a_bB) { return a_bA && a_bB; }
  bool Xor(bool a_bA, bool a_bB) { return a_bA != a_bB; }
  float Subtract(float a_fA, float a_fB) { return a_fA - a_fB; }
  float Add(float a_fA, float a_fB) { return a_fA + a_fB; }
  float Multiply(float a_fA, float a_fB) { return a_fA * a_fB; }
  void DebugPrintValue(Vorlen::TPString8 a_strName, const PPropertyValue& a_rValue) {}
  // Uniform in [min, max).
  float GetRandom(float a_fMin, float a_fMax);
  // Uniform in [first, last); first when last is not above first.
  int GetRandomInt(int a_iFirst, int a_iLast);
  float GetCurTimeDelta();
  // A message box of the localised text with one button.
  void GameMessage(int a_iTextId, int a_iButtonTextId);
  Vorlen::TPString8 GetRandomWaiterGoal();
  Vorlen::TPString8 GetRandomBartenderGoal();
  // The saved value under the key is above 0.
  bool PlayerHasBought(int a_iKey);
  // Forces the bike-key requirement satisfied or unsatisfied.
  void PlayerCanGetOnBike(bool a_bAllowed);
  void EnableSuperSquirtParticles(bool a_bOn);
  // The human player's launcher and squirt inputs.
  void EnablePlayerSquirt(bool a_bOn);
  // The unit type's voice line "<type>_<name>" at the unit; nothing for no unit.
  void PlayRandomVO(AUnit* a_pUnit, Vorlen::TPString8 a_strName);
  bool IsVOPlaying();
  // The squared distance from player 0 to the unit is below the value (so a
  // radius of 10 is given as 100); false for no unit.
  bool PlayerNearUnit(AUnit* a_pUnit, float a_fDistanceSq);
  void ShowChampionChart();
  void HideChampionChart();
  void SaveFinishedBarnDetail();
  // Charges the barn detail's price unless it was bought.
  void DeinitBarnDetailQuest();
  void EnableInstructionScreen(Vorlen::TPString8 a_strName);
  // -1 without a quest manager.
  int GetCurAbsQuestTier();
  void ClearSquirtedAnimals();

  // The message box of the end-of-game state and the cow-tipping game.
  static void ShowMessageBox(Vorlen::TINT32 a_iTextId, Vorlen::TINT32 a_iButtonTextId);

  // The player's launcher and super squirt as the game loader's story
  // rewards set them; only kept yet.
  static void SetLauncherEnabled(Vorlen::TBOOL a_bEnabled) { ms_bLauncherEnabled = a_bEnabled; }
  static Vorlen::TBOOL IsLauncherEnabled() { return ms_bLauncherEnabled; }
  static void SetSuperSquirtEnabled(Vorlen::TBOOL a_bEnabled) { ms_bSuperSquirtEnabled = a_bEnabled; }
  static Vorlen::TBOOL IsSuperSquirtEnabled() { return ms_bSuperSquirtEnabled; }

  // Ignores both: the singleton.
  static void* GetInstance(AFunctionTable* a_pTable, void* a_pContext);
  static const AGameState::HUDParams& GetSavedHUDParams() { return ms_oSavedHUDParams; }

  static AFunctionTable ms_oFunctionTable;

private:
  // The game's random source (a fixed one without it).
  static Vorlen::TRandom& Random();
  // A uniform draw in [0, a_fRange) of the next raw value.
  static Vorlen::TFLOAT Uniform(Vorlen::TFLOAT a_fRange);
  // The styled box: sized from the GUI, the text and one button, the
  // colours, then pushed with the message sound.
  struct MessageBoxStyle
  {
    Vorlen::TFLOAT m_fWidth;
    Vorlen::TFLOAT m_fHeight;
    Vorlen::TBOOL m_bBackdrop;
    Vorlen::TFLOAT m_fTextScale;
    Vorlen::TFLOAT m_fButtonScale;
    // 0: the size from the GUI stays.
    Vorlen::TFLOAT m_fFixedWidth;
    Vorlen::TFLOAT m_fFixedHeight;
  };
  static void PushMessageBox(const MessageBoxStyle& a_rStyle, Vorlen::TINT32 a_iTextId, Vorlen::TINT32 a_iButtonTextId);
  static void RefreshHud();

  static AGameState::HUDParams ms_oSavedHUDParams;
  static inline Vorlen::TBOOL ms_bLauncherEnabled = TFALSE;
  static inline Vorlen::TBOOL ms_bSuperSquirtEnabled = TFALSE;
};
