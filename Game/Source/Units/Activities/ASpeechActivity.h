// The activity of a spoken line: one participant says one of up to four
// localised lines (its unit and progress tags filled in) in a speech bubble,
// with talking and listening animations, faces turned to the speaker and an
// optional voice-over line. A line shown while the speech camera films a
// participant lasts until the player skips it; any other ends after five
// seconds. Its bubble is then emptied, and the activity finishes once every
// participant has settled into its idle animation. The per-run state lives
// in the sequence's scratch block (ASpeechActivityData).
#pragma once

#include "Math/TVector4.h"
#include "Units/Activities/AInteractionActivity.h"
#include "Vorlen/TPString8.h"

class AUnitFacialComponent;
class PBPropertyValue;

// A speech activity's record in the sequence's scratch block.
struct ASpeechActivityData
{
  static constexpr Vorlen::TINT32 NAME_SIZE = 32;
  static constexpr Vorlen::TINT32 TEXT_SIZE = 256;

  Vorlen::TINT32 m_iMessageIndex;
  Vorlen::TINT32 m_iDialogId;
  Vorlen::TBOOL m_bDone;
  Vorlen::TBOOL m_bSkipped;
  Vorlen::TWCHAR m_wszSpeakerName[NAME_SIZE];
  Vorlen::TWCHAR m_wszText[TEXT_SIZE];
};

class ASpeechActivity : public AInteractionActivity
{
  TDECLARE_CLASS(ASpeechActivity, AInteractionActivity)

public:
  static constexpr Vorlen::TINT32 MAX_MESSAGES = 4;
  // Seconds a line lasts unless the speech camera films a participant.
  static constexpr Vorlen::TFLOAT LINE_TIME = 5.0f;

  enum Flags : Vorlen::TUINT8
  {
    SPEECH_BUBBLE_VISIBLE = 0x1,
    SPEECH_BUBBLE_VISIBLE_FOR_PLAYER = 0x2,
    // Its line cannot be advanced by the player (tested by the player's
    // control component; no data key sets it).
    FLAG_NO_ADVANCE = 0x4,
    SPEECH_HAS_SFX = 0x8,
    SPEECH_FORCE_NO_ANIM = 0x10,
  };

  // The primary participant speaks.
  ASpeechActivity();
  ~ASpeechActivity() override = default;

  Vorlen::TBOOL Parse(const PBProperties* a_pBlock) override;
  Vorlen::TINT32 GetDataSize() override { return sizeof(ASpeechActivityData); }
  // One of the lines at random (remembered for the next run when asked);
  // false without lines.
  Vorlen::TBOOL GetText(const Vorlen::TWCHAR** a_pwszOut, Vorlen::TBOOL a_bRemember) override;
  Vorlen::TINT32 Start(AInteractionSequence* a_pSequence) override;
  Vorlen::TINT32 Update(AInteractionSequence* a_pSequence) override;
  AUnit* GetTargetUnit(AInteractionSequence* a_pSequence) override;
  Vorlen::TBOOL IsBreakPoint() override { return TTRUE; }

  // Opens the bubble of the line over the speaker; the index of the line
  // shown, -1 when none.
  Vorlen::TINT32 ShowMessage(AInteractionSequence* a_pSequence, AUnit* a_pSpeaker, Vorlen::TINT32 a_iDialogId, Vorlen::TBOOL a_bVisible);
  // The line's text with its tags filled in, into the scratch record (cut
  // to its 255 characters).
  const Vorlen::TWCHAR* FormatMessage(AInteractionSequence* a_pSequence, Vorlen::TINT32 a_iIndex);
  void PlayListenIdle(AUnit* a_pUnit);

  // The player's skip: the first call completes the typing of the line,
  // the next ends it. True.
  static Vorlen::TBOOL SkipSpeech(AInteractionSequence* a_pSequence);
  static Vorlen::TBOOL PlayAnimation(AUnit* a_pUnit, const Vorlen::TPString8& a_rName, Vorlen::TBOOL a_bForce);
  static Vorlen::TBOOL HasAnimation(AUnit* a_pUnit, const Vorlen::TPString8& a_rName);
  // "idle_aux" when the unit has it, else "idle_lp".
  const Vorlen::TPString8& GetIdleAnimation(AUnit* a_pUnit) const;
  static Vorlen::TBOOL IsSpeechCameraOnParticipant(AInteractionSequence* a_pSequence);
  // Flat (y 0) and of unit length; (0, 0, 1) for a vertical or zero vector.
  static void FlattenDirection(Vorlen::TVector4& a_rDirection);

  Vorlen::TUINT8 GetFlags() const { return m_ui8Flags; }
  void SetFlags(Vorlen::TUINT8 a_ui8Flags) { m_ui8Flags = a_ui8Flags; }
  Vorlen::TINT32 GetNumMessages() const { return m_ui8NumMessages; }
  Vorlen::TINT32 GetMessage(Vorlen::TINT32 a_iIndex) const { return m_aiMessages[a_iIndex]; }
  const Vorlen::TPString8& GetTalkAnim() const { return m_TalkAnim; }
  const Vorlen::TPString8& GetListenAnim() const { return m_ListenAnim; }
  Vorlen::TINT32 GetCameraSetup() const { return m_ui8CameraSetup; }
  Vorlen::TINT32 GetSfx() const { return m_iSfx; }
  Vorlen::TINT32 GetForcedMessage() const { return m_iForcedMessage; }

  // The scratch record of the sequence's current activity.
  static ASpeechActivityData* GetData(AInteractionSequence* a_pSequence);

private:
  void ParseKey(const char* a_szName, const PBPropertyValue* a_pValue);
  void StartListeners(AInteractionSequence* a_pSequence, AUnit* a_pLookTarget, const Vorlen::TVector4& a_rSpeakerHead,
                      const Vorlen::TVector4& a_rSpeakerHeadWorld);
  void EndLine(AInteractionSequence* a_pSequence, ASpeechActivityData& a_rData, Vorlen::TFLOAT a_fMaxDistSq);
  Vorlen::TBOOL AreParticipantsSettled(AInteractionSequence* a_pSequence);

  Vorlen::TINT32 m_aiMessages[MAX_MESSAGES];
  Vorlen::TPString8 m_TalkAnim;
  Vorlen::TPString8 m_ListenAnim;
  Vorlen::TINT32 m_iForcedMessage;
  Vorlen::TUINT8 m_ui8Flags;
  Vorlen::TUINT8 m_ui8NumMessages;
  Vorlen::TUINT8 m_ui8CameraSetup;
  Vorlen::TINT16 m_iSfx;
  AUnit* m_pPlayer;
  AUnitFacialComponent* m_pPlayerFacial;
  // The animation names it asks for.
  Vorlen::TPString8 m_IdleAux;
  Vorlen::TPString8 m_IdleLp;
  Vorlen::TPString8 m_WalkLp;
  Vorlen::TPString8 m_None;
};
