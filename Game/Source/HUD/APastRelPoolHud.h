// The barn-pool game's display: a team panel per side (portrait, name on a
// wooden bar, eight ball icons in the side's lower corner), an information
// line at the bottom and three stacked fading lines. The game state creates,
// ticks and shows it itself; the HUD manager never sees it.
#pragma once

#include "GUI/AGUI2FadingText.h"
#include "GUI/AGUI2TextBox.h"
#include "GUI/T2GUIRectangle.h"

namespace Vorlen {
class T2GUIFont;
class T2GUITextureSection;
}

class APastRelPoolHud
{
public:
  static constexpr Vorlen::TINT32 NUM_BALLS = 8;
  static constexpr Vorlen::TINT32 NAME_SIZE = 32;
  static constexpr Vorlen::TINT32 TURN_TEXT_SIZE = 256;
  static constexpr Vorlen::TINT32 STRING_TURN = 638;
  static constexpr Vorlen::TINT32 STRING_OTHER_TURN = 639;
  static constexpr Vorlen::TINT32 STRING_OPPONENT = 132;

  class TeamHud : public Vorlen::T2GUIElement
  {
  public:
    TeamHud() = default;
    ~TeamHud() override;

    // The panel under the parent (null: the GUI root); its balls hang in the
    // parent's lower corner of its side.
    Vorlen::TBOOL Create(Vorlen::TBOOL a_bLeft, Vorlen::T2GUIElement* a_pParent);
    // The name is copied (31 characters at most); a right-hand portrait is
    // mirrored.
    void SetPortrait(const char* a_szSection, const Vorlen::TWCHAR* a_wszName, Vorlen::TBOOL a_bLeft);
    // Once until Reset: group 2 yellow, any other red.
    void ShowBalls(Vorlen::TINT32 a_iGroup);
    // Opaque below the count, dimmed to 0.2 from it.
    void SetBallCount(Vorlen::TINT32 a_iCount);
    void Reset();
    // Portrait, name and bar only.
    void SetAlpha(Vorlen::TFLOAT a_fAlpha) override;
    // The balls only once they are shown.
    virtual void SetVisible(Vorlen::TBOOL a_bVisible);

    Vorlen::T2GUIRectangle& GetPortrait() { return m_oPortrait; }
    Vorlen::T2GUIRectangle& GetScoreBar() { return m_oScoreBar; }
    AGUI2TextBox& GetName() { return m_oName; }
    Vorlen::T2GUIRectangle& GetBall(Vorlen::TINT32 a_iIndex) { return m_aBalls[a_iIndex]; }
    Vorlen::TBOOL AreBallsShown() const { return m_bBallsShown; }

  private:
    // The bar at its section's width, or wider to hold the name with a rim
    // of wood at each end.
    void FitScoreBar();

    Vorlen::T2GUITextureSection* m_pYellowBall = TNULL;
    Vorlen::T2GUITextureSection* m_pRedBall = TNULL;
    Vorlen::T2GUIRectangle m_oPortrait;
    Vorlen::T2GUIRectangle m_oScoreBar;
    AGUI2TextBox m_oName;
    Vorlen::T2GUIRectangle m_aBalls[NUM_BALLS];
    Vorlen::TWCHAR m_wszName[NAME_SIZE] = {};
    Vorlen::TBOOL m_bBallsShown = TFALSE;
    Vorlen::T2GUIFont* m_pFont = TNULL;
    Vorlen::TFLOAT m_fBarWidth = 0.0f;
  };

  APastRelPoolHud() = default;
  ~APastRelPoolHud();
  APastRelPoolHud(const APastRelPoolHud&) = delete;
  APastRelPoolHud& operator=(const APastRelPoolHud&) = delete;

  // Both panels, the information line and the fading lines under the parent
  // (null: the GUI root); true.
  Vorlen::TBOOL Create(Vorlen::TINT32 a_iUnused, Vorlen::T2GUIElement* a_pParent);
  void Reset();
  void Update(Vorlen::TFLOAT a_fDeltaTime);
  void SetVisible(Vorlen::TBOOL a_bVisible);
  // The team that plays is opaque, the other transparent.
  void SetActiveTeam(Vorlen::TBOOL a_bFirst);
  // The name is kept by pointer; team 0's also makes the turn text.
  void SetTeamPortrait(const char* a_szSection, const Vorlen::TWCHAR* a_wszName, Vorlen::TINT32 a_iTeam);
  void ShowBalls(Vorlen::TINT32 a_iTeam, Vorlen::TINT32 a_iGroup);
  void SetBallCount(Vorlen::TINT32 a_iTeam, Vorlen::TINT32 a_iCount);
  // Null hides the line.
  void SetInfoText(const Vorlen::TWCHAR* a_wszText);
  // The other side's turn, or the player's prepared text.
  void ShowTurnText(Vorlen::TBOOL a_bOther);
  void ShowTopText(const Vorlen::TWCHAR* a_wszText);
  void ShowMiddleText(const Vorlen::TWCHAR* a_wszText);

  TeamHud& GetTeam(Vorlen::TINT32 a_iTeam) { return m_aTeams[a_iTeam]; }
  AGUI2TextBox& GetInfoLine() { return m_oInfoLine; }
  AGUI2FadingText& GetTurnLine() { return m_oTurnLine; }
  AGUI2FadingText& GetMiddleLine() { return m_oMiddleLine; }
  AGUI2FadingText& GetTopLine() { return m_oTopLine; }
  const Vorlen::TWCHAR* GetTurnText() const { return m_wszTurnText; }
  const Vorlen::TWCHAR* GetTeamName(Vorlen::TINT32 a_iTeam) const { return m_apTeamNames[a_iTeam]; }

private:
  static bool IsTeam(Vorlen::TINT32 a_iTeam) { return a_iTeam == 0 || a_iTeam == 1; }

  TeamHud m_aTeams[2];
  AGUI2TextBox m_oInfoLine;
  AGUI2FadingText m_oTurnLine;
  AGUI2FadingText m_oMiddleLine;
  AGUI2FadingText m_oTopLine;
  Vorlen::TWCHAR m_wszTurnText[TURN_TEXT_SIZE] = {};
  const Vorlen::TWCHAR* m_apTeamNames[2] = {TNULL, TNULL};
  Vorlen::T2GUIFont* m_pFont18 = TNULL;
};
