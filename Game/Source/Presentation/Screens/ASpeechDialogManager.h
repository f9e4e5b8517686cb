// The on-screen speech box of conversations: a game-system task that shows
// a speaker's name, types the line into the box one character every 0.05 s,
// lets the player complete the typing, keeps the box open between the lines
// of one conversation and closes it at the end. It owns the box and the
// answer list of the game GUI and decides their states; the lines are kept
// by the id of the conversation that shows them. The world reaches it
// through its face (ASpeechDialogService).
#pragma once

#include "GUI/ASpeechChoiceDialog.h"
#include "GUI/ASpeechDialog.h"
#include "Services/ASpeechDialogService.h"
#include "Units/Core/AUnitProxy.h"
#include "Vorlen/T2DList.h"
#include "Vorlen/TRefCounted.h"
#include "Vorlen/TSingleton.h"
#include "Vorlen/TTask.h"

class AUnit;

class ASpeechDialogManager : public Vorlen::TTask, public Vorlen::TSingleton<ASpeechDialogManager>, public ASpeechDialogService
{
  TDECLARE_CLASS(ASpeechDialogManager, Vorlen::TTask)

public:
  static constexpr Vorlen::TINT32 NUM_DIALOGS = 1;
  // The speaker's name and the typed line: the box keeps copies of the
  // caller's texts.
  static constexpr Vorlen::TINT32 NAME_SIZE = 32;
  static constexpr Vorlen::TINT32 TEXT_SIZE = 256;
  // The change of scale per second of the box growing in or shrinking out
  // (0.3 s each), the seconds per typed character and of the pause after.
  static constexpr Vorlen::TFLOAT FADE_RATE = 3.3333333f;
  static constexpr Vorlen::TFLOAT TYPE_TIME = 0.05f;
  static constexpr Vorlen::TFLOAT TYPED_PAUSE = 0.3f;
  static constexpr Vorlen::TUINT32 TEXT_COLOUR = 0xFFFFFFFF;
  static constexpr Vorlen::TUINT32 NAME_COLOUR = 0xFF8DE57C;
  // ShowSpeech's answers: no entry free, or a line shown.
  static constexpr Vorlen::TFLOAT NO_DIALOG = 0.0f;
  static constexpr Vorlen::TFLOAT DIALOG_SHOWN = 100000.0f;
  static constexpr const char* FONT_NAME = "Rekord18";
  static constexpr Vorlen::TFLOAT FONT_EXTRA_MARGIN = 8.0f;

  enum State : Vorlen::TINT32
  {
    STATE_FREE = 0,
    STATE_OPENING = 1,
    STATE_SHOWN = 2,
    STATE_TYPING = 3,
    STATE_TYPED = 4,
    STATE_CLOSING = 5,
    STATE_HIDDEN = 6,
  };

  // One speech box and the line it shows.
  class DialogEntry : public Vorlen::T2GenericDList::Node, public ASpeechDialog::Owner
  {
  public:
    DialogEntry();
    ~DialogEntry() override;

    // One frame; false only when free.
    Vorlen::TBOOL Update(Vorlen::TFLOAT a_fDeltaTime);
    // While typing: the whole line at once, then the pause.
    void FinishTyping();
    Vorlen::TINT32 GetState() const override { return m_eState; }
    // Back to free: id 0, no speaker, nothing typing.
    void Clear(State a_eState);
    // The characters the box shows (those before the held one).
    const Vorlen::TWCHAR* GetText() const { return m_wszText; }
    AUnit* GetSpeaker() const { return m_oSpeaker.Get() ? m_oSpeaker->GetUnit() : TNULL; }

    Vorlen::TINT32 m_iConversationId;
    Vorlen::TRef<AUnitProxy> m_oSpeaker;
    ASpeechDialog* m_pDialog;
    Vorlen::TUINT32 m_uiTextColour;
    Vorlen::TUINT32 m_uiNameColour;
    Vorlen::TFLOAT m_fScale;
    // The line being typed (the entry's copy of the caller's text).
    Vorlen::TWCHAR* m_pwszText;
    Vorlen::TWCHAR m_wcHeldChar;
    Vorlen::TINT32 m_iRevealIndex;
    Vorlen::TFLOAT m_fTimer;
    State m_eState;
    Vorlen::TWCHAR m_wszName[NAME_SIZE];
    Vorlen::TWCHAR m_wszText[TEXT_SIZE];

  private:
    void TypeStep();
  };

  // The answer list.
  class ChoiceEntry
  {
  public:
    enum ChoiceState : Vorlen::TINT32
    {
      CHOICE_CLOSED = 0,
      CHOICE_OPENING = 1,
      CHOICE_SHOWN = 2,
      CHOICE_CLOSING = 3,
    };

    ChoiceEntry();
    ~ChoiceEntry();
    void SetSelection(Vorlen::TINT32 a_iSelection);
    // One frame of the growing or shrinking; true while open.
    Vorlen::TBOOL Update(Vorlen::TFLOAT a_fDeltaTime);

    ASpeechChoiceDialog* m_pChoiceDialog;
    Vorlen::TFLOAT m_fScale;
    ChoiceState m_eState;
  };

  ASpeechDialogManager();
  ~ASpeechDialogManager() override;

  Vorlen::TBOOL Reset() override;
  Vorlen::TBOOL OnCreate() override;
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;

  // A line in the box: a box already open (shown or hidden) types it in,
  // else a free one opens with the name only. DIALOG_SHOWN, or NO_DIALOG
  // when the only box is busy.
  Vorlen::TFLOAT ShowSpeech(const Vorlen::TWCHAR* a_wszName, const Vorlen::TWCHAR* a_wszText, AUnit* a_pSpeaker, Vorlen::TINT32 a_iConversationId,
                            Vorlen::TBOOL a_bHidden) override;
  // With no box open, an empty one opens; true once none is opening.
  Vorlen::TBOOL OpenDialog() override;
  // No box has the id, or its line is shown or hidden.
  Vorlen::TBOOL IsSpeechDone(Vorlen::TINT32 a_iConversationId) const override;
  // While typing: the line is completed and false. True when shown, hidden
  // or absent; false in any other state.
  Vorlen::TBOOL AdvanceSpeech(Vorlen::TINT32 a_iConversationId) override;
  // The box forgets the id, its speaker and its text, and stays open,
  // shown, for the next line.
  void EndSpeech(Vorlen::TINT32 a_iConversationId) override;
  // True when no box is open; otherwise hidden boxes are freed at once, the
  // others shrink out, and false.
  Vorlen::TBOOL CloseAllDialogs() override;
  // The answer list shows the texts (at most six; kept, not copied), the
  // first highlighted; false with none or while a list is open.
  Vorlen::TBOOL OpenChoices(const Vorlen::TWCHAR* const* a_pwszTexts, Vorlen::TINT32 a_iNumTexts);
  void CloseChoices();
  ChoiceEntry& GetChoiceEntry() { return *m_pChoiceEntry; }
  Vorlen::TBOOL AreChoicesOpen() const { return m_bChoicesOpen; }

  // The first box in use with the id; null when none has it.
  DialogEntry* FindDialog(Vorlen::TINT32 a_iConversationId) const;
  // The first box in use that is shown or hidden.
  DialogEntry* FindReusableDialog() const;
  // The entry of the pool; null outside it.
  const DialogEntry* GetDialog(Vorlen::TINT32 a_iIndex) const;
  Vorlen::T2GUIFont* GetFont() const { return m_pFont; }

private:
  // Out of the GUI and back to the free list.
  void ReleaseDialog(DialogEntry* a_pEntry);
  void UpdateChoices(Vorlen::TFLOAT a_fDeltaTime);

  Vorlen::T2DList<DialogEntry> m_oFreeDialogs;
  Vorlen::T2DList<DialogEntry> m_oActiveDialogs;
  DialogEntry* m_pDialogPool;
  ChoiceEntry* m_pChoiceEntry;
  Vorlen::TBOOL m_bChoicesOpen;
  Vorlen::T2GUIFont* m_pFont;
};
