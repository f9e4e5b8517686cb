// Cow tipping, on the "cowtipping" terrain beside its windmill.
//
// The rules: cows (targets "cowtipping_*") stand, rise on a lob and go about
// the field as the level's program says; the target arrow marks one of them.
// "Shoot" squirts milk at the marked cow (the aimed launcher's FireAt), one
// squirt a press; a cow that a squirt comes within TARGET_RADIUS of is
// tipped and scores a point. The squirt's milk is drawn by the game's own
// milk particles. The level's program (the data file's, 8-byte
// instructions, ACowTippingData) waits, branches on tipped cows and the
// score, shows pop-ups and the power bar, sets the time limit (the clock
// shows it), and ends the game won or lost. The result card shows the cows
// tipped, the shots and the points, and the total goes once into the
// level's high-score chart, whose grade the card gives a won game. At the
// end mod event 8 fires once, then
// the result text shows; the story's last level ends in the credits and a
// save, the others in the result screens.
#pragma once

#include "GUI/AGUI2TargetArrow.h"
#include "GUI/AGUI2TextBox.h"
#include "MiniGame/AMiniGameState.h"
#include "MiniGame/CowTipping/ACowTippingData.h"
#include "Units/Projectiles/AProjectileGravity.h"
#include "Vorlen/TRefCounted.h"

class AAimedSquirtProjectileLauncher;
class AProjectile;
class AUnitProxy;

class ACowTippingMiniGameState : public AMiniGameState
{
  TDECLARE_CLASS(ACowTippingMiniGameState, AMiniGameState)

public:
  typedef ACowTippingData::Instruction Instruction;
  typedef Vorlen::TBOOL (ACowTippingMiniGameState::*t_Handler)(const Instruction& a_rInstruction);

  static constexpr Vorlen::TINT32 MAX_TARGETS = ACowTippingData::MAX_TARGETS;
  // Instructions run after the first in one update, while they go on.
  static constexpr Vorlen::TINT32 MAX_FURTHER_INSTRUCTIONS = 80;
  static constexpr Vorlen::TFLOAT TARGET_RADIUS = 1.5f;
  // A target's body above its place (up is -y): squirts and the arrow aim
  // there.
  static constexpr Vorlen::TFLOAT TARGET_BODY_HEIGHT = 0.9f;
  static constexpr Vorlen::TINT32 POOL_SIZE = 25;
  static constexpr Vorlen::TINT32 POOL_TYPE = 0;
  static constexpr Vorlen::TFLOAT RESULT_TEXT_TIME = 2.0f;
  static constexpr const char* MILK_PARTICLES = "Data/MilkParticles/SimMilk.kvz";
  // The story level that ends the story.
  static constexpr Vorlen::TINT32 FINAL_LEVEL = 2;
  // The high-score charts of levels 0 to FINAL_LEVEL, one after another
  // (other levels keep none).
  static constexpr Vorlen::TINT32 FIRST_HIGH_SCORE_TABLE = 43;
  // The chart of a level, or -1.
  static Vorlen::TINT32 GetHighScoreTable(Vorlen::TINT32 a_iLevel);
  // Texts: the result card's lines, the result texts.
  static constexpr Vorlen::TINT32 TEXT_TIPPED = 3966;
  static constexpr Vorlen::TINT32 TEXT_SHOTS = 3967;
  static constexpr Vorlen::TINT32 TEXT_POINTS = 3968;
  static constexpr Vorlen::TINT32 TEXT_WON = 3970;
  static constexpr Vorlen::TINT32 TEXT_LOST = 3971;

  // The handlers, in opcode order.
  static const t_Handler ms_apHandlers[ACowTippingData::NUM_OPCODES];
  // The gravity of launch velocities while the game runs: 9.8, then the
  // data file's.
  static inline float& ms_fGravity = AProjectileGravity::ms_fGravity;

  enum OUTCOME : Vorlen::TINT32
  {
    OUTCOME_PLAYING = 0,
    OUTCOME_WON = 1,
    OUTCOME_LOST = 2,
  };

  struct Target
  {
    Vorlen::TVector4 m_vPosition;
    Vorlen::TFLOAT m_fGround;
    Vorlen::TFLOAT m_fRise;  // upward speed of a lob
    Vorlen::TBOOL m_bPlaced;
    Vorlen::TBOOL m_bShown;
    Vorlen::TBOOL m_bTipped;
    Vorlen::TBOOL m_bInAir;
  };

  ACowTippingMiniGameState();
  ~ACowTippingMiniGameState() override;
  // After the party's results this game plays its round again itself.
  Vorlen::TBOOL PlaysAgainAfterResults() const override { return TTRUE; }
  // Its third variant plays its end again behind the results.
  void OnResultsFaded(const AMiniGameResult& a_rResults) override;

  // The state's slots. The game's player is the set's human: started where
  // nobody chose players (its replay marker), the player takes part.
  Vorlen::TBOOL ProcessCommand(AInputCommand a_eCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent, Vorlen::TBOOL& a_rbStop) override;
  void OnInsertion() override;
  void OnGameRemoval() override;
  // The squirts' milk.
  void OnRender(Vorlen::TFLOAT a_fDeltaTime) override;
  // The mini-game's slots. A game played again after its result screens
  // starts its level afresh.
  void PlayAgain() override;
  Vorlen::TBOOL IsGameOver() override { return m_eOutcome != OUTCOME_PLAYING; }
  void UpdateAlways(Vorlen::TFLOAT a_fDeltaTime) override;
  void UpdateGame(Vorlen::TFLOAT a_fDeltaTime) override;
  void UpdateGameOver(Vorlen::TFLOAT a_fDeltaTime) override;
  S1* GetResults() override;
  // The play facts: points, cows tipped, shots.
  void GetPlayFacts(PlayFacts& a_rFacts) override;

  // The program of the current level from the data: false without one.
  Vorlen::TBOOL LoadData(const ACowTippingData& a_rData, Vorlen::TINT32 a_iLevel);
  // A program of the caller's (kept, not copied), checked first.
  Vorlen::TBOOL SetProgram(const Instruction* a_pProgram, Vorlen::TINT32 a_iCount);
  // One update of the program: the first instruction and at most 80
  // further while their handlers go on. The count run.
  Vorlen::TINT32 RunProgram(Vorlen::TFLOAT a_fDeltaTime);
  // "Shoot": a squirt at the marked target, a shot; false (no shot)
  // without one or while the launcher cannot squirt.
  Vorlen::TBOOL Shoot();
  // The targets that a squirt passes near are tipped; their number.
  Vorlen::TINT32 CheckHits();

  Vorlen::TINT32 GetProgramCounter() const { return m_iProgramCounter; }
  const Target& GetTarget(Vorlen::TINT32 a_iSlot) const { return m_aTargets[a_iSlot >= 0 && a_iSlot < MAX_TARGETS ? a_iSlot : 0]; }
  Vorlen::TINT32 GetMarkedTarget() const { return m_iMarkedTarget; }
  Vorlen::TVector4 GetAimPoint(Vorlen::TINT32 a_iSlot) const
  {
    const Target& rTarget = GetTarget(a_iSlot);
    return Vorlen::TVector4(rTarget.m_vPosition.x, rTarget.m_vPosition.y - TARGET_BODY_HEIGHT, rTarget.m_vPosition.z, 1.0f);
  }
  Vorlen::TINT32 GetArrowMode() const { return m_iArrowMode; }
  Vorlen::TINT32 GetNumTipped() const { return m_iNumTipped; }
  Vorlen::TINT32 GetNumShots() const { return m_iNumShots; }
  Vorlen::TINT32 GetPoints() const { return m_iPoints; }
  Vorlen::TFLOAT GetPower() const { return m_fPower; }
  Vorlen::TBOOL IsPowerBarShown() const { return m_bPowerBarShown; }
  Vorlen::TINT32 GetPopupText() const { return m_iPopupText; }
  OUTCOME GetOutcome() const { return m_eOutcome; }
  Vorlen::TBOOL IsResultTextShown() const { return m_bResultTextShown; }
  AAimedSquirtProjectileLauncher* GetLauncher() const { return m_pLauncher; }
  const ACowTippingData& GetData() const { return m_oData; }

protected:
  // A squirt within the distance of the point (the projectile manager's
  // nearest by its line of flight, there now); tests replace it.
  virtual Vorlen::TBOOL FindSquirtNear(const Vorlen::TVector4& a_rPoint, Vorlen::TFLOAT a_fDistance);
  // The level's place of a numbered target locator.
  virtual Vorlen::TBOOL FindTargetPlace(Vorlen::TINT32 a_iLocator, Vorlen::TVector4& a_rOut);

private:
  // Set-up and teardown (ACowTippingMiniGameStateSetup.cpp).
  void SetUpScene();
  static void AddPlayerIfNone();
  void SetUpMilkParticles();
  // The current camera over the field, the launcher in front.
  void PlaceCamera();
  void SetUpLauncher();
  void SetUpHud();
  void PlaceTargetUnit(Vorlen::TINT32 a_iSlot);
  void ShowTargetUnit(Vorlen::TINT32 a_iSlot, Vorlen::TBOOL a_bShown);
  // The unit stands, or lies on its side once tipped.
  void PoseTargetUnit(Vorlen::TINT32 a_iSlot);
  void UpdateHud(Vorlen::TFLOAT a_fDeltaTime);
  void ShowResultText();
  void EndGame();

  // The handlers (ACowTippingMiniGameStateRules.cpp).
  Vorlen::TBOOL OpNop(const Instruction& a_rInstruction);
  Vorlen::TBOOL OpPlace(const Instruction& a_rInstruction);
  Vorlen::TBOOL OpLob(const Instruction& a_rInstruction);
  Vorlen::TBOOL OpHide(const Instruction& a_rInstruction);
  Vorlen::TBOOL OpWait(const Instruction& a_rInstruction);
  Vorlen::TBOOL OpWaitHit(const Instruction& a_rInstruction);
  Vorlen::TBOOL OpJump(const Instruction& a_rInstruction);
  Vorlen::TBOOL OpJumpIfTipped(const Instruction& a_rInstruction);
  Vorlen::TBOOL OpJumpIfScore(const Instruction& a_rInstruction);
  Vorlen::TBOOL OpArrow(const Instruction& a_rInstruction);
  Vorlen::TBOOL OpMark(const Instruction& a_rInstruction);
  Vorlen::TBOOL OpPopup(const Instruction& a_rInstruction);
  Vorlen::TBOOL OpPowerBar(const Instruction& a_rInstruction);
  Vorlen::TBOOL OpPower(const Instruction& a_rInstruction);
  Vorlen::TBOOL OpScore(const Instruction& a_rInstruction);
  Vorlen::TBOOL OpTimeLimit(const Instruction& a_rInstruction);
  Vorlen::TBOOL OpWin(const Instruction& a_rInstruction);
  Vorlen::TBOOL OpLose(const Instruction& a_rInstruction);
  // A wait of the current instruction: false while it runs.
  Vorlen::TBOOL WaitFor(Vorlen::TFLOAT a_fSeconds);
  void MoveTargets(Vorlen::TFLOAT a_fDeltaTime);

  ACowTippingData m_oData;
  const Instruction* m_pProgram = TNULL;
  Vorlen::TINT32 m_iProgramLength = 0;
  Vorlen::TINT32 m_iProgramCounter = 0;
  Vorlen::TINT32 m_iCurrentInstruction = -1;
  Vorlen::TFLOAT m_fWaitLeft = 0.0f;
  Vorlen::TBOOL m_bWaiting = TFALSE;
  Target m_aTargets[MAX_TARGETS] = {};
  AUnit* m_apTargetUnits[MAX_TARGETS] = {};
  Vorlen::TINT32 m_iMarkedTarget = -1;
  Vorlen::TINT32 m_iArrowMode = 4;
  Vorlen::TINT32 m_iNumTipped = 0;
  Vorlen::TINT32 m_iNumShots = 0;
  Vorlen::TINT32 m_iPoints = 0;
  Vorlen::TFLOAT m_fPower = 1.0f;
  Vorlen::TBOOL m_bPowerBarShown = TFALSE;
  Vorlen::TINT32 m_iPopupText = -1;
  Vorlen::TFLOAT m_fPopupLeft = 0.0f;
  OUTCOME m_eOutcome = OUTCOME_PLAYING;
  Vorlen::TBOOL m_bGameOverHandled = TFALSE;
  Vorlen::TBOOL m_bResultTextShown = TFALSE;
  Vorlen::TFLOAT m_fResultTextLeft = 0.0f;
  Vorlen::TBOOL m_bEnded = TFALSE;
  AAimedSquirtProjectileLauncher* m_pLauncher = TNULL;
  AUnit* m_pLauncherUnit = TNULL;
  AGUI2TargetArrow m_oArrow;
  AGUI2TextBox m_oPopup;
  Vorlen::T2GUIRectangle m_oPowerBar;
};
