// The speech dialogs: a game-system task that keeps the speech bubbles by
// the id of the conversation that shows them (the sequence's id), with their
// opening, typing, shown, hidden and fading states. It draws nothing.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TSingleton.h"
#include "Vorlen/TTask.h"

class AUnit;

class ASpeechDialogManager : public Vorlen::TTask, public Vorlen::TSingleton<ASpeechDialogManager>
{
  TDECLARE_CLASS(ASpeechDialogManager, Vorlen::TTask)

public:
  static constexpr Vorlen::TINT32 NUM_BUBBLES = 1;
  static constexpr Vorlen::TINT32 NAME_SIZE = 32;
  static constexpr Vorlen::TINT32 TEXT_SIZE = 256;
  // The fades' change of scale per second (0.3 s each), the seconds per
  // typed character and of the pause after the typing.
  static constexpr Vorlen::TFLOAT FADE_RATE = 3.3333333f;
  static constexpr Vorlen::TFLOAT TYPE_TIME = 0.05f;
  static constexpr Vorlen::TFLOAT TYPED_PAUSE = 0.3f;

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

  struct Bubble
  {
    Vorlen::TINT32 m_iId = 0;
    AUnit* m_pUnit = TNULL;
    State m_eState = STATE_FREE;
    Vorlen::TFLOAT m_fScale = 0.0f;
    Vorlen::TFLOAT m_fTimer = 0.0f;
    // Characters of the text typed so far.
    Vorlen::TINT32 m_iShown = 0;
    Vorlen::TWCHAR m_wszName[NAME_SIZE] = {};
    Vorlen::TWCHAR m_wszText[TEXT_SIZE] = {};
  };

  ASpeechDialogManager() = default;
  ~ASpeechDialogManager() override = default;

  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;

  // Shows the text in a bubble over the unit under the id: an open bubble
  // whose text is fully shown (or hidden) types it in, else a free bubble
  // opens; with none free nothing happens. A hidden bubble counts as shown.
  void ShowDialog(const Vorlen::TWCHAR* a_wszName, const Vorlen::TWCHAR* a_wszText, AUnit* a_pUnit, Vorlen::TINT32 a_iId, Vorlen::TBOOL a_bHidden);
  // No bubble has the id, or its text is fully shown, or it is hidden.
  Vorlen::TBOOL IsDialogShown(Vorlen::TINT32 a_iId) const;
  // While typing: the text is completed (it counts as shown after its
  // pause) and false. True when fully shown, hidden or absent; false in
  // any other state.
  Vorlen::TBOOL SkipDialog(Vorlen::TINT32 a_iId);
  // The bubble forgets the id and its unit and empties; it stays open,
  // counted as shown, for the next line.
  void CloseDialog(Vorlen::TINT32 a_iId);
  // With no bubble open, an empty one opens; true once none is opening.
  Vorlen::TBOOL ShowBubble();
  // True when no bubble is open; otherwise every open bubble fades out
  // (hidden ones end at once) and false.
  Vorlen::TBOOL FadeOutAll();

  // The bubble of the id; null when none has it.
  const Bubble* FindBubble(Vorlen::TINT32 a_iId) const;
  const Bubble& GetBubble(Vorlen::TINT32 a_iIndex) const { return m_aBubbles[a_iIndex]; }

private:
  Bubble* Find(Vorlen::TINT32 a_iId);
  static void SetText(Bubble& a_rBubble, const Vorlen::TWCHAR* a_wszName, const Vorlen::TWCHAR* a_wszText);
  static void UpdateBubble(Bubble& a_rBubble, Vorlen::TFLOAT a_fDeltaTime);

  Bubble m_aBubbles[NUM_BUBBLES];
};
