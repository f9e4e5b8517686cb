// The state that plays a scripted sequence: its library, sequence and camera
// names, and whether it may be skipped. One is active while a sequence plays.
// Least version: only what its callers need so far.
#pragma once

#include "GameInterface/AGameState.h"
#include "Math/TVector4.h"
#include "Vorlen/TString8.h"

class ASSeqState : public AGameState
{
  TDECLARE_CLASS(ASSeqState, AGameState)

public:
  ASSeqState(const char* a_szLibrary, const char* a_szSequence, const char* a_szCamera, const Vorlen::TVector4& a_rPosition,
             Vorlen::TINT32 a_iUnused1, Vorlen::TINT32 a_iUnused2, Vorlen::TINT32 a_iUnused3, Vorlen::TINT32 a_iUnused4, Vorlen::TINT32 a_iParameter,
             Vorlen::TBOOL a_bOverrideActive, Vorlen::TUINT8 a_uiByte, Vorlen::TINT32 a_iUnused5, Vorlen::TINT32 a_iUnused6);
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

  void OnInsertion() override;
  void OnRemoval() override;

private:
  // The active count, mirrored into the game-mode record.
  static void Count(Vorlen::TINT32 a_iChange);

  Vorlen::TString8 m_strLibrary;
  Vorlen::TString8 m_strSequence;
  Vorlen::TString8 m_strCamera;
  Vorlen::TINT32 m_iParameter;
  Vorlen::TBOOL m_bOverrideActive;
  Vorlen::TUINT8 m_uiByte;
  Vorlen::TBOOL m_bSkippable;
  Vorlen::TBOOL m_bCounted;

  static Vorlen::TINT32 ms_iNumActive;
};
