// The state that plays one scripted sequence. At insertion it waits for the
// terrain, shows the letter box, has the controller make its actor table,
// loads "<file name>.qmx" at the origin and binds every id the sequence's
// tracks name: camera ids make the sequence camera current, the parent-node
// ids take the controller's parent node, other ids an existing unit of that
// kind or one spawned from the type "actor_<id name>" (at most 30 per
// state). After its start delay (1 s, 3 s with the title card, none when
// started at once) it plays the sequence, and it ends once nothing plays or
// the player skips (Escape or Start after the first second). One is active
// while inserted.
#pragma once

#include "GameInterface/Stack/AGameState.h"
#include "HUD/ALetterBoxHudElement.h"
#include "Math/TVector4.h"
#include "Units/Core/AUnitProxy.h"
#include "Vorlen/TRefCounted.h"
#include "Vorlen/TString8.h"

class AModelInstance;
class ACameraHelper;
class ASSeq;
class ASSeqController;
class ASSeqUI;

class ASSeqState : public AGameState
{
  TDECLARE_CLASS(ASSeqState, AGameState)

public:
  AGameMode::Mode GetGameMode() const override { return AGameMode::MODE_SEQUENCE; }
  static constexpr Vorlen::TFLOAT START_DELAY = 1.0f;
  static constexpr Vorlen::TFLOAT START_DELAY_TITLE_CARD = 3.0f;
  static constexpr Vorlen::TFLOAT SKIP_AFTER = 1.0f;
  static constexpr Vorlen::TINT32 MAX_ACTORS = 30;
  static constexpr Vorlen::TINT32 NUM_BARN_MODELS = 4;
  static constexpr Vorlen::TINT32 NUM_BINDING_IDS = 265;
  // The jump flag of a skip: the sequence's end.
  static constexpr Vorlen::TINT32 SKIP_FLAG = 3;
  static constexpr Vorlen::TUINT32 HUD_MASK = 0x8;

  // a_iMode 1 starts at the sequence time 0.1 (else -1: the sequence's own
  // start); a_iLeaveByItself false ends through the loader's
  // LeaveScriptedSequence, true removes the state itself (or, with
  // a_iLeaveMiniGame, leaves the mini-game); a_iDestroyActors destroys the
  // units it spawned; a_iMusic enables the music again at its end;
  // a_bClearEffects clears the time-of-day override at its end;
  // a_uiOverlayFade shows the title card and fades it out, waiting 3 s;
  // a_iOpaqueOverlay makes the sequence fade opaque at insertion;
  // a_iStartAtOnce starts playing during insertion.
  ASSeqState(const char* a_szFileName, const char* a_szSequence, const char* a_szCamera, const Vorlen::TVector4& a_rOrigin, Vorlen::TINT32 a_iMode,
             Vorlen::TINT32 a_iLeaveByItself, Vorlen::TINT32 a_iDestroyActors, Vorlen::TINT32 a_iMusic, Vorlen::TINT32 a_iLeaveMiniGame,
             Vorlen::TBOOL a_bClearEffects, Vorlen::TUINT8 a_uiOverlayFade, Vorlen::TINT32 a_iOpaqueOverlay, Vorlen::TINT32 a_iStartAtOnce);
  ~ASSeqState() override;

  // True while a sequence state is inserted.
  static Vorlen::TBOOL IsActive() { return ms_iNumActive > 0; }
  void SetSkippable(Vorlen::TBOOL a_bSkippable) { m_bSkippable = a_bSkippable; }
  Vorlen::TBOOL IsSkippable() const { return m_bSkippable; }
  const Vorlen::TString8& GetFileName() const { return m_strFileName; }
  const Vorlen::TString8& GetSequenceName() const { return m_strSequence; }
  const Vorlen::TString8& GetCameraName() const { return m_strCamera; }
  Vorlen::TBOOL IsLeaveByItself() const { return m_bLeaveByItself; }
  Vorlen::TBOOL IsDestroyActors() const { return m_bDestroyActors; }
  Vorlen::TBOOL IsMusicAfterwards() const { return m_bMusicAfterwards; }
  Vorlen::TBOOL IsLeaveMiniGame() const { return m_bLeaveMiniGame; }
  Vorlen::TBOOL IsClearEffects() const { return m_bClearEffects; }
  Vorlen::TBOOL IsOverlayFade() const { return m_bOverlayFade; }
  Vorlen::TBOOL IsOpaqueOverlay() const { return m_bOpaqueOverlay; }
  Vorlen::TBOOL IsStartAtOnce() const { return m_bStartAtOnce; }
  Vorlen::TFLOAT GetStartTime() const { return m_fStartTime; }
  Vorlen::TFLOAT GetStartDelay() const { return m_fStartDelay; }
  Vorlen::TFLOAT GetElapsed() const { return m_fElapsed; }
  Vorlen::TBOOL IsStarted() const { return m_bStarted; }
  Vorlen::TINT32 GetNumActors() const { return m_iNumActors; }
  AUnit* GetActor(Vorlen::TINT32 a_iIndex) const;
  AModelInstance* GetBarnModel(Vorlen::TINT32 a_iIndex) const { return m_apBarnModels[a_iIndex]; }
  ALetterBoxHudElement& GetLetterBox() { return m_oLetterBox; }

  // Escape or the pad's Start skips (see the class comment); true then.
  // While the playing sequence's entry panel is open the panel takes the
  // input and the commands, and nothing skips.
  Vorlen::TBOOL ProcessInput(const Vorlen::TInputInterface::InputEvent* a_pEvent) override;
  Vorlen::TBOOL ProcessCommand(AInputCommand a_eCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent, Vorlen::TBOOL& a_rbStop) override;
  // The playing sequence's panel while it is open, else null.
  ASSeqUI* GetOpenPanel() const;
  void OnInsertion() override;
  void OnRemoval() override;
  void OnActivate() override;
  void OnDeactivate() override;
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;

private:
  // The active count, mirrored into the game-mode record.
  static void Count(Vorlen::TINT32 a_iChange);
  void BindActors(ASSeqController& a_rController);
  void BindCamera();
  void BindUnitKind(ASSeqController& a_rController, Vorlen::TINT32 a_iKind);
  AUnit* SpawnActor(const char* a_szKindName);
  static Vorlen::TINT32 ChooseVariant(const Vorlen::TString8& a_rTypeName);
  static Vorlen::TBOOL IsParentNodeKind(const char* a_szName);
  static Vorlen::TBOOL IsCameraKind(const char* a_szName);
  void Play(ASSeqController& a_rController);
  // The ending: through the loader, by removal or out of the mini-game.
  void Leave(Vorlen::TBOOL a_bNow);
  void LoadBarnModels();
  void ReleaseBarnModels();
  void ReleaseActors();
  ASSeq* FindSequence(ASSeqController& a_rController) const;
  void SetMenuNavHidden(Vorlen::TBOOL a_bHidden);

  ALetterBoxHudElement m_oLetterBox;
  Vorlen::TString8 m_strFileName;
  Vorlen::TString8 m_strSequence;
  Vorlen::TString8 m_strCamera;
  ACameraHelper* m_pSavedCameraHelper = TNULL;
  Vorlen::TBOOL m_bCameraBound = TFALSE;
  Vorlen::TVector4 m_vOrigin;
  Vorlen::TFLOAT m_fElapsed = 0.0f;
  Vorlen::TBOOL m_bLeaveByItself;
  Vorlen::TBOOL m_bSkippable = TTRUE;
  Vorlen::TBOOL m_bDestroyActors;
  Vorlen::TBOOL m_bMusicAfterwards;
  Vorlen::TBOOL m_bLeaveMiniGame;
  Vorlen::TBOOL m_bClearEffects;
  Vorlen::TINT32 m_iNumActors = 0;
  Vorlen::TRef<AUnitProxy> m_aActors[MAX_ACTORS];
  Vorlen::TFLOAT m_fCountdown = 0.0f;
  Vorlen::TFLOAT m_fStartDelay;
  Vorlen::TBOOL m_bStarted = TFALSE;
  Vorlen::TBOOL m_bOverlayFade;
  Vorlen::TFLOAT m_fOverlayAlpha = 1.0f;
  AModelInstance* m_apBarnModels[NUM_BARN_MODELS] = {};
  Vorlen::TBOOL m_bOpaqueOverlay;
  Vorlen::TBOOL m_bStartAtOnce;
  Vorlen::TFLOAT m_fStartTime;
  Vorlen::TBOOL m_bCounted = TFALSE;
  Vorlen::TBOOL m_bEnded = TFALSE;
  // The terrain's section callback before the scene's own; given back on
  // removal.
  Vorlen::TINT32 (*m_fnSavedSectionCallback)() = TNULL;

  static Vorlen::TINT32 ms_iNumActive;
  static Vorlen::TBOOL ms_bSkipLatch;
};
