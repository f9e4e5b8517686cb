// The statues game's panel: the circular timer with a score counter on a
// wooden board (top left of its parent), five gold stars with "+N" bonus
// labels over a star-rating picture (bottom left), and three pose rows at the
// top right, each up to five button icons in the style of the device in use
// and the pose's title. Presses are matched against the rows: the first press
// picks the row, matched icons grow, and a completed pose is reported and its
// title shown. The game state builds it under its own element and shows,
// hides and updates it itself; the HUD manager never sees it.
#pragma once

#include "GUI/AGUI2ScoreTicker.h"
#include "GUI/AGUI2TextBox.h"
#include "GUI/AGUI2Timer.h"
#include "GUI/T2GUIRectangle.h"
#include "GUI/T2GUIString.h"
#include "HUD/AStatuesPose.h"
#include "Vorlen/TString16.h"

namespace Vorlen {
class T2GUIFont;
class T2GUITextureSection;
}

class AStatuesStarPanel : public AGUI2Timer
{
public:
  static constexpr Vorlen::TINT32 NUM_ROWS = 3;
  static constexpr Vorlen::TINT32 NUM_ICONS = AStatuesPose::NUM_KEYS;
  static constexpr Vorlen::TINT32 NUM_STARS = 5;
  static constexpr Vorlen::TINT32 INSTRUCTIONS_SIZE = 64;
  static constexpr Vorlen::TINT32 STRING_INSTRUCTIONS = 1017;
  static constexpr Vorlen::TFLOAT INPUT_WIDTH = 384.0f;
  static constexpr Vorlen::TFLOAT INPUT_HEIGHT = 96.0f;
  static constexpr Vorlen::TFLOAT RESULT_SPEED = 128.0f;
  static constexpr Vorlen::TUINT32 LABEL_YELLOW = 0xFFFFFF00;
  // Room between the timer's dial, the screen's corner and the counter.
  static constexpr Vorlen::TFLOAT DIAL_GAP = 6.0f;

  AStatuesStarPanel();
  ~AStatuesStarPanel() override;
  AStatuesStarPanel(const AStatuesStarPanel&) = delete;
  AStatuesStarPanel& operator=(const AStatuesStarPanel&) = delete;

  // Builds every part, under the parent when one is given.
  void Create(Vorlen::T2GUIElement* a_pParent);
  // Detaches every part and releases the fonts.
  void Destroy();
  void Update(Vorlen::TFLOAT a_fDeltaTime);
  void HideAll();
  void ShowAll();

  // Stars below the count shown; a new top star pops, with its "+N" label
  // when the bonus is not 0.
  void SetStars(Vorlen::TINT32 a_iCount, Vorlen::TINT32 a_iBonus);
  // "%d_Star_Panel" of n, hidden for 0.
  void SetStarPanel(Vorlen::TINT32 a_iCount);
  // Inputs 0-3 show the device's icon (1.5 times as large when enlarged);
  // anything else hides it.
  void SetInputIcon(Vorlen::TINT32 a_iRow, Vorlen::TINT32 a_iPosition, Vorlen::TINT32 a_iInput, Vorlen::TBOOL a_bEnlarged);
  // The row's icons and title from the pose, which is remembered for it.
  void SetSequence(Vorlen::TINT32 a_iRow, const AStatuesPose* a_pPose);
  // Every row from its pose again; no row is being entered.
  void ResetSequences();
  // Null while more presses are needed, the row's pose when it is complete,
  // the empty record after a wrong press.
  const AStatuesPose* HandleInput(Vorlen::TINT32 a_iInput);
  // The counter rolls to the score.
  void SetScore(Vorlen::TINT32 a_iScore);
  // True shows the three rows, false the title of the pose just completed
  // alone in their place: rows given meanwhile stay hidden until they are
  // shown again.
  void ShowPoseRows(Vorlen::TBOOL a_bRows);

  // The device's icon section of an input 0-3.
  static const char* GetIconSection(Vorlen::TINT32 a_iInput);

  Vorlen::TBOOL IsCreated() const { return m_bCreated; }
  Vorlen::TINT32 GetStarCount() const { return m_iStarCount; }
  Vorlen::TINT32 GetCurrentRow() const { return m_iCurrentRow; }
  Vorlen::TINT32 GetPosition() const { return m_iPosition; }
  Vorlen::TBOOL IsResultShown() const { return m_bResultShown; }
  const AStatuesPose& GetEmptyRecord() const { return m_oEmptyRecord; }
  AGUI2ScoreTicker& GetScoreCounter() { return m_oScoreCounter; }
  Vorlen::T2GUIElement& GetInputArea() { return m_oInputArea; }
  Vorlen::T2GUIElement& GetScoreGroup() { return m_oScoreGroup; }
  Vorlen::T2GUIString& GetRowLabel(Vorlen::TINT32 a_iRow) { return m_aRowLabels[a_iRow]; }
  Vorlen::T2GUIString& GetResultText() { return m_oResultText; }
  Vorlen::T2GUIRectangle& GetScoreBoard() { return m_oScoreBoard; }
  Vorlen::T2GUIRectangle& GetStarPicture() { return m_oStarPicture; }
  Vorlen::T2GUIRectangle& GetInputBase() { return m_oInputBase; }
  Vorlen::T2GUIRectangle& GetStar(Vorlen::TINT32 a_iStar) { return m_aStars[a_iStar]; }
  Vorlen::T2GUIString& GetBonusLabel(Vorlen::TINT32 a_iStar) { return m_aBonusLabels[a_iStar]; }
  Vorlen::T2GUIRectangle& GetIcon(Vorlen::TINT32 a_iRow, Vorlen::TINT32 a_iPosition) { return m_aIcons[a_iRow][a_iPosition]; }
  AGUI2TextBox& GetInstructions() { return m_oInstructions; }
  // Half the size the timer's dial is drawn at, about its centre.
  void GetDialHalfSize(Vorlen::TFLOAT& a_rHalfWidth, Vorlen::TFLOAT& a_rHalfHeight);
  // A star's scale: its width over its rest width (0.8 of the section's).
  Vorlen::TFLOAT GetStarScale(Vorlen::TINT32 a_iStar) const;

private:
  static bool IsRow(Vorlen::TINT32 a_iRow) { return a_iRow >= 0 && a_iRow < NUM_ROWS; }
  const Vorlen::TWCHAR* LocaleString(Vorlen::TINT32 a_iString) const;
  void CreateStars();
  void CreateScoreGroup();
  void CreateInputArea();
  void CreateInstructions();
  // Sets the star to the scale times its rest size.
  void SetStarScale(Vorlen::TINT32 a_iStar, Vorlen::TFLOAT a_fScale);
  void ShowResult();
  void UpdateStars(Vorlen::TFLOAT a_fDeltaTime);
  void UpdateBonusLabels(Vorlen::TFLOAT a_fDeltaTime);
  void UpdateInputBase(Vorlen::TFLOAT a_fDeltaTime);
  void UpdateResult(Vorlen::TFLOAT a_fDeltaTime);
  Vorlen::TFLOAT TextScale(Vorlen::TFLOAT a_fHeight) const;

  AGUI2ScoreTicker m_oScoreCounter;
  Vorlen::T2GUIElement m_oInputArea;
  Vorlen::T2GUIElement m_oScoreGroup;
  Vorlen::T2GUIString m_aRowLabels[NUM_ROWS];
  Vorlen::T2GUIString m_oResultText;
  Vorlen::T2GUIRectangle m_oScoreBoard;
  Vorlen::T2GUIRectangle m_oStarPicture;
  Vorlen::T2GUIRectangle m_oInputBase;
  Vorlen::T2GUIRectangle m_aStars[NUM_STARS];
  Vorlen::T2GUIString m_aBonusLabels[NUM_STARS];
  Vorlen::T2GUIRectangle m_aIcons[NUM_ROWS][NUM_ICONS];
  const AStatuesPose* m_apRows[NUM_ROWS];
  AStatuesPose m_oEmptyRecord;
  AGUI2TextBox m_oInstructions;
  Vorlen::TWCHAR m_wszInstructions[INSTRUCTIONS_SIZE];
  Vorlen::TString16 m_astrBonus[NUM_STARS];
  Vorlen::T2GUIFont* m_pLabelFont;
  Vorlen::T2GUIFont* m_pBonusFont;
  Vorlen::T2GUITextureSection* m_pStarSection;
  Vorlen::TINT32 m_iCurrentRow;
  Vorlen::TINT32 m_iPosition;
  Vorlen::TINT32 m_iStarCount;
  // Input base's slide speed, set once.
  Vorlen::TFLOAT m_fSlideSpeed;
  // Where the result text started its way back, and its scale there.
  Vorlen::TFLOAT m_fResultStartX;
  Vorlen::TFLOAT m_fResultStartScale;
  Vorlen::TBOOL m_bCreated;
  Vorlen::TBOOL m_bStarPictureShown;
  Vorlen::TBOOL m_bResultShown;
};

// The statues game's rules call the panel by this name.
using AStatuesHudPanel = AStatuesStarPanel;
