// Whack-a-raccoon ("Whack"): nine holes in a 3 x 3 grid; raccoons, barnbuck
// coins and four characters (Ulric, Ormond, the egg, the coyote) pop up for
// a while, and the player moves a target ring from hole to hole and swings
// a mallet. Levels have a time limit and a target score; one to four human
// players play in turns, each on their own level with their own lives and
// scores. Hitting Ulric costs a life and stuns. When the game ends the
// results show as a child state; when they close the game starts again.
//
// The rules are plain functions over the game's record (AWhackARaccGame.h);
// this state runs the turn flow and is their scene.
#pragma once

#include "GUI/AGUI2AnythingPopup.h"
#include "GUI/AGUI2FadingText.h"
#include "GUI/AGUI2FloatHudElement.h"
#include "GUI/AGUI2LifeHud.h"
#include "GUI/AGUI2Portrait.h"
#include "MiniGame/AMiniGameState.h"
#include "MiniGame/WhackARacc/AWhackARaccData.h"
#include "MiniGame/WhackARacc/AWhackARaccGame.h"
#include "Vorlen/TGenericListener.h"

class AAnimatableObject;
namespace Vorlen {
class TModelInstance;
}

class AWhackARaccMiniGameState : public AMiniGameState, public AWhackARaccWorld
{
  TDECLARE_CLASS(AWhackARaccMiniGameState, AMiniGameState)

public:
  static constexpr Vorlen::TINT32 HIGH_SCORE_TABLE = 42;
  static constexpr Vorlen::TINT32 TERRAIN = 32;
  static constexpr Vorlen::TINT32 NUM_MODELS = 41;
  // Texts.
  static constexpr Vorlen::TINT32 TEXT_TAUNT = 509;
  static constexpr Vorlen::TINT32 TEXT_CLEAN = 511;
  static constexpr Vorlen::TINT32 TEXT_RACCOONS = 579;
  static constexpr Vorlen::TINT32 TEXT_COYOTES = 578;
  static constexpr Vorlen::TINT32 TEXT_EGGS = 682;
  static constexpr Vorlen::TINT32 TEXT_ORMONDS = 683;
  static constexpr Vorlen::TINT32 TEXT_LEVEL = 994;
  // Cues.
  static constexpr Vorlen::TINT32 CUE_MUSIC = 313;
  static constexpr Vorlen::TINT32 CUE_START = 314;
  static constexpr Vorlen::TINT32 CUE_START_2 = 324;
  // Added to the state stack's flags when play starts after the intro.
  static constexpr Vorlen::TUINT16 PLAY_STACK_FLAGS = 0x0004;

  AWhackARaccMiniGameState();
  ~AWhackARaccMiniGameState() override;
  // After the party's results this game plays its round again itself.
  Vorlen::TBOOL PlaysAgainAfterResults() const override { return TTRUE; }

  // The state's slots.
  Vorlen::TBOOL ProcessCommand(AInputCommand a_eCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent, Vorlen::TBOOL& a_rbStop) override;
  Vorlen::TINT32 GetSound() override { return 35; }
  void OnInsertion() override;
  void OnGameRemoval() override;
  void OnActivate() override;
  void OnDeactivate() override;
  void OnPause() override;
  // The mini-game's slots.
  void OnPreStart() override;
  Vorlen::TBOOL IsGameOver() override;
  void UpdateAlways(Vorlen::TFLOAT a_fDeltaTime) override;
  void UpdateGame(Vorlen::TFLOAT a_fDeltaTime) override;
  void UpdateGameOver(Vorlen::TFLOAT a_fDeltaTime) override;
  S1* GetResults() override;
  // The play facts: every human's total score, the current player's
  // raccoon points and lives.
  void GetPlayFacts(PlayFacts& a_rFacts) override;
  void OnStartHudFinished() override {}
  void OnObjectCollected(AAnimatableObject* a_pObject) override;

  // A new game from level 0 (every player), a level of the current player.
  void StartGame();
  void StartLevel(Vorlen::TBOOL a_bFull);
  void EndGame();
  void ShowMessage(const Vorlen::TWCHAR* a_wszText);
  // The intro cue has ended: its handle is let go.
  static void OnIntroCueFinished(Vorlen::TINT32 a_iKind, Vorlen::TINT32 a_iCue, void* a_pState);
  // The start cue's callback taken off (it holds this state) and its handle
  // forgotten; the cue plays on.
  void ReleaseStartCue();
  void HideHud();
  void ShowHud();
  void ResetScoreDials();

  AWhackARaccGame& GetGame() { return m_oGame; }
  AWhackARaccData& GetData() { return m_oData; }
  AWhackARaccPlayer& GetCurrentPlayer() { return m_oGame.GetCurrentPlayer(); }
  Vorlen::TFLOAT GetInterludeTimer() const { return m_fInterludeTimer; }
  Vorlen::TBOOL AreResultsShown() const { return m_bResultsShown; }
  Vorlen::TBOOL IsTauntRunning() const { return m_bTauntRunning; }
  const Vorlen::TWCHAR* GetAnnouncement() const { return m_awszAnnouncement; }
  AAnimatableObject* GetMallet() const { return m_pMallet; }
  AGUI2Portrait& GetPortrait() { return m_oPortrait; }
  // Within the first second after the time ran out.
  Vorlen::TBOOL IsTimeUpAlarm() const;
  // The hole a ray from p towards q passes nearest (within 50); -1 when none.
  static Vorlen::TINT32 PickHole(const AWhackARaccGame& a_rGame, const Vorlen::TVector4& a_rFrom, const Vorlen::TVector4& a_rTo);

  // The scene the rules act on.
  Vorlen::TBOOL HasAnimation(Vorlen::TINT32 a_iKind, Vorlen::TINT32 a_iIndex, const char* a_szAnimation) override;
  Vorlen::TBOOL IsStopped(Vorlen::TINT32 a_iKind, Vorlen::TINT32 a_iIndex, const char* a_szAnimation) override;
  Vorlen::TBOOL IsPlaying(Vorlen::TINT32 a_iKind, Vorlen::TINT32 a_iIndex, const char* a_szAnimation) override;
  void Queue(Vorlen::TINT32 a_iKind, Vorlen::TINT32 a_iIndex, const char* a_szAnimation) override;
  void StopAnimation(Vorlen::TINT32 a_iKind, Vorlen::TINT32 a_iIndex, const char* a_szAnimation) override;
  Vorlen::TBOOL IsVisible(Vorlen::TINT32 a_iKind, Vorlen::TINT32 a_iIndex) override;
  void SetVisible(Vorlen::TINT32 a_iKind, Vorlen::TINT32 a_iIndex, Vorlen::TBOOL a_bVisible) override;
  void PlaceModel(Vorlen::TINT32 a_iKind, Vorlen::TINT32 a_iIndex, const Vorlen::TVector4& a_rPosition) override;
  void SetModelMatrix(Vorlen::TINT32 a_iKind, Vorlen::TINT32 a_iIndex, const Vorlen::TMatrix44& a_rMatrix) override;
  void SetOpacity(Vorlen::TINT32 a_iKind, Vorlen::TINT32 a_iIndex, Vorlen::TFLOAT a_fOpacity) override;
  void SetScale(Vorlen::TINT32 a_iKind, Vorlen::TINT32 a_iIndex, Vorlen::TFLOAT a_fScale) override;
  Vorlen::TBOOL IsMalletPlaying(const char* a_szAnimation) override;
  Vorlen::TBOOL IsMalletStopped(const char* a_szAnimation) override;
  void QueueMallet(const char* a_szAnimation) override;
  void StopMallet(const char* a_szAnimation) override;
  Vorlen::TINT32 PlayCue(Vorlen::TINT32 a_iCue) override;
  Vorlen::TBOOL IsCueUsed(Vorlen::TINT32 a_iHandle) override;
  void StopCue(Vorlen::TINT32& a_riHandle) override;
  void CreateEffect(Vorlen::TINT32 a_iEffect, const Vorlen::TVector4& a_rPosition) override;
  void AddFloater(const Vorlen::TWCHAR* a_wszText, Vorlen::TUINT32 a_uiColour) override;
  void Rumble(Vorlen::TFLOAT a_fStrength) override;
  void ChangeLives(Vorlen::TINT32 a_iDelta) override;
  void ShakeCamera() override;
  void ShowStunRing(const Vorlen::TVector4& a_rPosition) override;
  void CollectBarnbuck(Vorlen::TINT32 a_iIndex) override;
  Vorlen::TFLOAT RandomFloat() override;
  Vorlen::TINT32 RandomInt(Vorlen::TINT32 a_iUpper) override;

protected:
  // The data file (tests put their own levels in the data first).
  virtual void LoadData();

private:
  // Set-up and teardown (AWhackARaccMiniGameStateSetup.cpp).
  void SetUpHoles();
  void SetUpModels();
  AAnimatableObject* CreateModel(const char* a_szType, Vorlen::TBOOL a_bFlag1);
  void SetUpHud();
  void RestoreSky();
  // The frame (AWhackARaccMiniGameStateHud.cpp: rings, dials, camera).
  void UpdateDialHand(Vorlen::TFLOAT a_fAngle);
  void UpdateRings(Vorlen::TFLOAT a_fDeltaTime);
  void UpdateMouseAim();
  void PlaceCamera();
  void UpdateScoreDialModels();
  void StartCountdown();
  void PassLevel();
  void NextLevel();
  void ShowResultScreen();
  void ReconnectImpact();
  Vorlen::TBOOL HasResultChild() const;
  void MoveCursor(AInputCommand a_eCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent);
  AAnimatableObject* GetModel(Vorlen::TINT32 a_iKind, Vorlen::TINT32 a_iIndex) const;
  static Vorlen::TBOOL OnImpactBreakpoint(void* a_pCaller, void* a_pOwner, void* a_pData);
  static void RenderTargetRing(Vorlen::TModelInstance* a_pInstance, void* a_pUserData);
  static void RenderStunRing(Vorlen::TModelInstance* a_pInstance, void* a_pUserData);
  static void DrawRing(Vorlen::TModelInstance* a_pInstance, Vorlen::TBOOL a_bRed);

  AWhackARaccData m_oData;
  AWhackARaccGame m_oGame;
  AAnimatableObject* m_apRaccoons[AWhackARaccGame::NUM_RACCOONS] = {};
  AAnimatableObject* m_apBarnbucks[AWhackARaccGame::NUM_BARNBUCKS] = {};
  AAnimatableObject* m_apCharacters[AWhackARaccGame::NUM_CHARACTERS] = {};
  AAnimatableObject* m_apDials[AWhackARaccGame::NUM_DIALS] = {};
  Vorlen::TVector4 m_avDialPositions[AWhackARaccGame::NUM_DIALS] = {};
  AAnimatableObject* m_pHand = TNULL;
  AAnimatableObject* m_pTargetRing = TNULL;
  AAnimatableObject* m_pStunRing = TNULL;
  AAnimatableObject* m_pMallet = TNULL;
  Vorlen::TVector4 m_vHandPosition = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 1.0f);
  Vorlen::TGenericListener m_oImpactListener;
  AGUI2FadingText m_oAnnouncement;
  AGUI2FloatHudElement m_oFloats;
  AGUI2Portrait m_oPortrait;
  AGUI2AnythingPopup* m_pMessage = TNULL;
  AGUI2LifeHud* m_pLives = TNULL;
  Vorlen::TINT32 m_aiEffectTypes[AWhackARaccRules::NUM_EFFECTS] = {-1, -1, -1, -1, -1, -1, -1};
  Vorlen::TFLOAT m_fInterludeTimer = -1.0f;
  Vorlen::TBOOL m_bMouseMode = TFALSE;
  Vorlen::TBOOL m_bAnnouncePending = TFALSE;
  Vorlen::TWCHAR m_awszAnnouncement[32] = {};
  Vorlen::TBOOL m_bResultsShown = TFALSE;
  Vorlen::TBOOL m_bRestartPending = TFALSE;
  Vorlen::TBOOL m_bTauntRunning = TFALSE;
  Vorlen::TBOOL m_bHorizontalHeld = TFALSE;
  Vorlen::TBOOL m_bVerticalHeld = TFALSE;
  Vorlen::TINT32 m_iMusicCue = -1;
  Vorlen::TINT32 m_iStartCue = -1;
  Vorlen::TINT32 m_iStartCue2 = -1;
};
