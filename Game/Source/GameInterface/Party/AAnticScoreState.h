// The party mode's score card, a child of the game-over screen: a wooden
// board with the mini-game's name and picture, one line per score item
// whose drum counter rolls in turn, the total line, a grade branded by an
// iron, then a prompt to continue. With one human player the high-score
// chart follows; otherwise the card just ends.
#pragma once

#include "GUI/AGUI2ScoreTicker.h"
#include "GUI/AGUI2TextBox.h"
#include "GUI/T2GUIRectangle.h"
#include "GameInterface/Stack/AGameState.h"
#include "Math/TVector2.h"
#include "MiniGame/AMiniGameResult.h"

class AAnticScoreState : public AGameState
{
  TDECLARE_CLASS(AAnticScoreState, AGameState)

public:
  static constexpr Vorlen::TINT32 NUM_GRADES = 6;
  static constexpr Vorlen::TINT32 GRADE_F = 5;
  static constexpr Vorlen::TINT32 SOUND_ROLL = 178;
  static constexpr Vorlen::TINT32 SOUND_BRAND = 187;
  static constexpr Vorlen::TINT32 PROMPT_TEXT = 167;
  static constexpr Vorlen::TINT32 SUBTITLE_TEXT = 249;
  static constexpr Vorlen::TINT32 HEADLINE_WON = 325;
  static constexpr Vorlen::TINT32 HEADLINE_LOST = 327;
  static constexpr Vorlen::TINT32 HEADLINE_TIE = 324;
  static const char* const ms_aszGradeSections[NUM_GRADES];
  static const Vorlen::TINT32 ms_aiGradeTexts[NUM_GRADES];

  // One score line: a backing, a drum counter and a label.
  class ScoreStat : public Vorlen::T2GUIElement
  {
  public:
    enum STATE : Vorlen::TINT32
    {
      STATE_WAITING = 0,
      STATE_ROLLING = 1,
      STATE_DONE = 2,
    };

    ScoreStat();
    ~ScoreStat() override;

    // False for a null label.
    Vorlen::TBOOL Create(const Vorlen::TWCHAR* a_wszLabel, Vorlen::TINT32 a_iValue);
    void SetState(Vorlen::TINT32 a_eState);
    void Update(Vorlen::TFLOAT a_fDeltaTime);
    Vorlen::TINT32 GetState() const { return m_eState; }
    Vorlen::TFLOAT GetLabelScale() const { return m_fLabelScale; }
    void SetLabelScale(Vorlen::TFLOAT a_fScale) { m_fLabelScale = a_fScale; }
    AGUI2ScoreTicker& GetTicker() { return m_oTicker; }
    AGUI2TextBox& GetLabel() { return m_oLabelTextBox; }

  private:
    Vorlen::T2GUIRectangle m_oBacking;
    AGUI2ScoreTicker m_oTicker;
    AGUI2TextBox m_oLabelTextBox;
    Vorlen::TINT32 m_eState;
    Vorlen::TFLOAT m_fTimer;
    Vorlen::TFLOAT m_fLabelScale;
  };

  // The results are read, not owned.
  explicit AAnticScoreState(AMiniGameResult* a_pResults);
  ~AAnticScoreState() override;

  // Only "OK": it hurries the rolling lines or, once the prompt shows,
  // continues.
  Vorlen::TBOOL ProcessCommand(AInputCommand a_eCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent, Vorlen::TBOOL& a_rbStop) override;
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  void OnInsertion() override;
  void OnRemoval() override;
  void OnActivate() override;

  Vorlen::TINT32 GetPhase() const { return m_ePhase; }
  Vorlen::TINT32 GetGrade() const { return m_iGrade; }
  Vorlen::TINT32 GetNumStats() const { return m_iNumStats; }
  Vorlen::TINT32 GetCurrentStat() const { return m_iCurrentStat; }
  ScoreStat& GetStat(Vorlen::TINT32 a_iIndex) { return m_pStats[a_iIndex]; }
  AGUI2TextBox& GetPromptTextBox() { return m_oPromptTextBox; }
  AGUI2TextBox& GetHeadlineTextBox() { return m_oHeadlineTextBox; }
  AGUI2TextBox& GetGradeTextBox() { return m_oGradeTextBox; }
  AGUI2TextBox& GetGradeEchoTextBox() { return m_oGradeEchoTextBox; }
  Vorlen::T2GUIRectangle& GetGradePicture() { return m_oGradePicture; }
  Vorlen::T2GUIRectangle& GetBrand() { return m_oBrand; }
  Vorlen::T2GUIRectangle& GetSmoke(Vorlen::TINT32 a_iIndex) { return m_aSmoke[a_iIndex]; }
  Vorlen::TBOOL IsRedDone() const { return m_bRedDone; }

private:
  void BuildStats(const AMiniGameResult::Player& a_rPlayer);
  void BuildHeadline(Vorlen::TBOOL a_bWon);
  void BuildPrompt();
  void LayOutBoard(Vorlen::TFLOAT a_fWidth);
  void LayOutGrade(Vorlen::TFLOAT a_fWidth, Vorlen::TFLOAT a_fHeight);
  void LayOutStats(Vorlen::TFLOAT a_fWidth, Vorlen::TFLOAT a_fHeight);
  void UpdateSmoke(Vorlen::TFLOAT a_fDeltaTime);
  // True once at the target.
  Vorlen::TBOOL MoveBrand(Vorlen::TFLOAT a_fDeltaTime, Vorlen::TFLOAT a_fTargetScale);
  void UpdateGradeColour(Vorlen::TFLOAT a_fDeltaTime);
  void UpdatePhase(Vorlen::TFLOAT a_fDeltaTime);

  Vorlen::TINT32 m_ePhase;
  Vorlen::TFLOAT m_fTimer;
  AGUI2TextBox m_oGameNameTextBox;
  AGUI2TextBox m_oSubtitleTextBox;
  Vorlen::T2GUIRectangle m_oBoard;
  Vorlen::T2GUIRectangle m_oPicture;
  Vorlen::T2GUIRectangle m_oGradePicture;
  Vorlen::T2GUIRectangle m_oBrand;
  Vorlen::T2GUIRectangle m_aSmoke[3];
  AGUI2TextBox m_oGradeTextBox;
  AGUI2TextBox m_oGradeEchoTextBox;
  AGUI2TextBox m_oHeadlineTextBox;
  Vorlen::TBOOL m_bContinue;
  ScoreStat* m_pStats;
  Vorlen::TINT32 m_iNumStats;
  AMiniGameResult* m_pResults;
  Vorlen::TVector2 m_vBrandTarget;
  Vorlen::TINT32 m_iCurrentStat;
  Vorlen::TINT32 m_iGrade;
  Vorlen::TBOOL m_bRedDone;
  Vorlen::TWCHAR m_wszPrompt[128];
  AGUI2TextBox m_oPromptTextBox;

  // The brand's flying speed, shared by every card.
  static Vorlen::TFLOAT ms_fBrandSpeed;
};
