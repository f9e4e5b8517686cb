// The entry panel a sequence's "UI" command opens at the start of the game:
// page 0 the gender, page 1 the costume (costumes 3 and 4 are never
// offered), page 2 the name typed on a letter grid; the choices go into the
// main player profile. The front-end character selection uses it too (its
// front-end mode, where back on page 0 closes it).
#pragma once

#include "Input/TInputInterface.h"
#include "Vorlen/TObject.h"
#include "Vorlen/TString16.h"


class ASSeqUI : public Vorlen::TObject
{
  TDECLARE_CLASS(ASSeqUI, Vorlen::TObject)

public:
  static constexpr Vorlen::TINT32 NUM_COSTUMES = 7;
  static constexpr Vorlen::TINT32 NUM_LETTER_ITEMS = 28;
  static constexpr Vorlen::TINT32 ITEM_DELETE = 26;
  static constexpr Vorlen::TINT32 ITEM_DONE = 27;
  static constexpr Vorlen::TINT32 MAX_NAME_LENGTH = 10;
  static constexpr Vorlen::TINT32 STRING_FIRST_LETTER = 205;
  static constexpr Vorlen::TINT32 STRING_DEFAULT_NAME = 1079;
  // Input commands the panel reads.
  enum Command : Vorlen::TINT32
  {
    COMMAND_CLICK = 1,
    COMMAND_BACK = 2,
    COMMAND_SELECT = 7,
    COMMAND_LEFT = 18,
    COMMAND_RIGHT = 19,
  };

  ASSeqUI(Vorlen::TBOOL a_bCostumeOnly, Vorlen::TBOOL a_bFrontEnd);
  ~ASSeqUI() override;

  // The mode text is not used.
  void Open(const char* a_szMode);
  void Close();
  Vorlen::TBOOL IsOpen() const { return m_bOpen; }
  void Update(Vorlen::TFLOAT a_fDeltaTime);
  Vorlen::TBOOL ProcessInput(const Vorlen::TInputInterface::InputEvent* a_pEvent);
  // Only while open and for input events of types 0, 2 and 3.
  Vorlen::TBOOL ProcessCommand(Vorlen::TINT32 a_iCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent);
  void SetPage(Vorlen::TINT32 a_iPage);
  Vorlen::TINT32 GetPage() const { return m_iPage; }

  void CycleCostume(Vorlen::TINT32 a_iStep);
  void SetGender(Vorlen::TINT32 a_iGender);
  void OnLetter(Vorlen::TINT32 a_iItem);
  void OnButton(Vorlen::TINT32 a_iItem);
  void RefreshName() {}

  Vorlen::TINT32 GetCostume() const { return m_iCostume; }
  void SetCostume(Vorlen::TINT32 a_iCostume) { m_iCostume = a_iCostume; }
  const Vorlen::TString16& GetName() const { return m_sName; }
  Vorlen::TINT32 GetFocusedGender() const { return m_iFocusedGender; }
  void SetFocusedGender(Vorlen::TINT32 a_iGender) { m_iFocusedGender = a_iGender; }

private:
  // The default name of a gender (locale string 1079 or 1080); empty when the locale lacks it.
  static Vorlen::TString16 GetDefaultName(Vorlen::TINT32 a_iGender);
  Vorlen::TBOOL IsDefaultName() const;
  // Empties an untouched default name once.
  void ClearDefaultName();
  void StoreName();
  void PlayVoice(Vorlen::TINT32 a_iSubStream);
  void StopVoice();

  Vorlen::TBOOL m_bOpen;
  Vorlen::TINT32 m_iPage;
  Vorlen::TString16 m_sName;
  Vorlen::TBOOL m_bDefaultCleared;
  Vorlen::TBOOL m_bDefaultNameSet;
  Vorlen::TBOOL m_bCostumeOnly;
  Vorlen::TBOOL m_bFrontEnd;
  Vorlen::TINT32 m_iCostume;
  Vorlen::TFLOAT m_fTime;
  Vorlen::TFLOAT m_fVoicePromptDelay;
  Vorlen::TINT32 m_iFocusedGender;
};
