// The state that plays a scripted sequence: at insertion it has the
// controller make its actor table, load "<file base name>.qmx", bind a unit
// to every unit kind a track names (one of that kind, or one created from
// the type "actor_<kind name>") and the parent-node actor to the parent-node
// kinds; after its delay it starts the sequence by name, and it removes
// itself once nothing plays. At removal everything stops and the actor table
// and the parent-node actor are cleared. One is active while inserted.
// Least version: only what its callers need so far.
#pragma once

#include "GameInterface/AGameState.h"
#include "Math/TVector4.h"
#include "Vorlen/TArray.h"
#include "Vorlen/TString8.h"

class AUnit;
class ASSeqController;

class ASSeqState : public AGameState
{
  TDECLARE_CLASS(ASSeqState, AGameState)

public:
  static constexpr Vorlen::TFLOAT START_DELAY = 1.0f;
  static constexpr Vorlen::TFLOAT START_DELAY_TITLE_CARD = 3.0f;

  // a_iOption 1 plays at the sync rate 0.1; a_bRemoveUnits removes the
  // units the state created at its end; a_bStartAtInsertion skips the delay.
  ASSeqState(const char* a_szFileBase, const char* a_szSequence, const char* a_szCamera, const Vorlen::TVector4& a_rOrigin, Vorlen::TINT32 a_iOption,
             Vorlen::TINT32 a_iEndByRemoving, Vorlen::TINT32 a_iRemoveUnits, Vorlen::TINT32 a_iMusic, Vorlen::TINT32 a_iMiniGame,
             Vorlen::TBOOL a_bClearOverride, Vorlen::TUINT8 a_uiTitleCard, Vorlen::TINT32 a_iSetBlack, Vorlen::TINT32 a_iStartAtInsertion);
  ~ASSeqState() override;

  // True while a sequence state is inserted.
  static Vorlen::TBOOL IsActive() { return ms_iNumActive > 0; }
  void SetSkippable(Vorlen::TBOOL a_bSkippable) { m_bSkippable = a_bSkippable; }
  Vorlen::TBOOL IsSkippable() const { return m_bSkippable; }
  const Vorlen::TString8& GetLibraryName() const { return m_strLibrary; }
  const Vorlen::TString8& GetSequenceName() const { return m_strSequence; }
  const Vorlen::TString8& GetCameraName() const { return m_strCamera; }
  Vorlen::TINT32 GetParameter() const { return m_iParameter; }
  Vorlen::TBOOL IsOverrideActive() const { return m_bOverrideActive; }
  Vorlen::TUINT8 GetLastByte() const { return m_uiByte; }
  Vorlen::TBOOL IsStarted() const { return m_bStarted; }

  void OnInsertion() override;
  void OnRemoval() override;
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;

private:
  // The active count, mirrored into the game-mode record.
  static void Count(Vorlen::TINT32 a_iChange);
  void BindActors(ASSeqController& a_rController);
  void BindUnitKind(ASSeqController& a_rController, Vorlen::TINT32 a_iKind);
  static Vorlen::TBOOL IsParentNodeKind(const char* a_szName);

  Vorlen::TString8 m_strLibrary;
  Vorlen::TString8 m_strSequence;
  Vorlen::TString8 m_strCamera;
  Vorlen::TVector4 m_vOrigin;
  Vorlen::TINT32 m_iOption;
  Vorlen::TBOOL m_bRemoveUnits;
  Vorlen::TINT32 m_iParameter;
  Vorlen::TBOOL m_bOverrideActive;
  Vorlen::TUINT8 m_uiByte;
  Vorlen::TBOOL m_bSetBlack;
  Vorlen::TBOOL m_bStartAtInsertion;
  Vorlen::TBOOL m_bSkippable;
  Vorlen::TBOOL m_bCounted;
  Vorlen::TBOOL m_bStarted;
  Vorlen::TBOOL m_bEnded;
  Vorlen::TFLOAT m_fTime;
  Vorlen::TArray<AUnit*> m_aCreatedUnits;

  static Vorlen::TINT32 ms_iNumActive;
};
