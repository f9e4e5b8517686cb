// The credits: titles, names and pictures from the resource "credits"
// scrolling up the screen, with the credits' voice-over and music. They end
// when the last line has left the top of the screen, or with Quit or
// Cancel.
#pragma once

#include "GUI/AGUI2TextBox.h"
#include "GUI/T2GUIRectangle.h"
#include "GameInterface/Stack/AGameState.h"
#include "Vorlen/T2DList.h"

class PBProperties;

class ACreditsState : public AGameState
{
  TDECLARE_CLASS(ACreditsState, AGameState)

public:
  static constexpr Vorlen::TINT32 MAX_LINES = 350;
  enum LineFlag : Vorlen::TUINT32
  {
    LINE_TITLE = 1,
    LINE_NARROW_NAME = 2,
    LINE_WIDE_NAME = 4,
    LINE_PICTURE = 8,
    // The text belongs to the locale.
    LINE_BORROWED_TEXT = 0x10,
  };
  static constexpr Vorlen::TUINT32 TITLE_COLOUR = 0xFFB56F22;
  static constexpr Vorlen::TINT32 MUSIC_CUE = 27;
  static constexpr Vorlen::TINT32 VOICE_SUBSTREAM = 864;
  static constexpr Vorlen::TINT32 FRONTEND_MUSIC = 26;
  // GUI units per second, and the gaps between lines in seconds.
  static const Vorlen::TFLOAT ms_fScrollSpeed;
  static const Vorlen::TFLOAT ms_fLongGap;
  static const Vorlen::TFLOAT ms_fShortGap;

  struct CreditLine : public Vorlen::T2GenericDList::Node
  {
    Vorlen::TWCHAR* m_wszText = TNULL;
    Vorlen::T2GUIElement* m_pElement = TNULL;
    Vorlen::TUINT32 m_uiFlags = 0;
    Vorlen::TFLOAT m_fMoved = 0.0f;
    // The text freed unless borrowed; the element and its children
    // unlinked and deleted.
    void Destroy();
  };

  // What the resource lists, one entry at a time: a title or name text
  // (owned by the caller when not borrowed) or a picture's section name.
  struct LineSource
  {
    Vorlen::TUINT32 m_uiFlags;  // LINE_TITLE, a name (LINE_NARROW_NAME), or LINE_PICTURE
    const Vorlen::TWCHAR* m_wszText;
    Vorlen::TBOOL m_bBorrowed;
    const char* m_szPicture;
  };
  typedef Vorlen::TBOOL (*t_LineReader)(void* a_pUserData, const LineSource& a_rLine);
  // Walks the "Main" list in order; the reader returns false to stop. The
  // number of entries read.
  static Vorlen::TINT32 ReadCredits(const PBProperties* a_pMain, t_LineReader a_pfnReader, void* a_pUserData);
  // The seconds before the line after one of kind a_uiCurrent when the next
  // is of kind a_uiNext.
  static Vorlen::TFLOAT GetLineGap(Vorlen::TUINT32 a_uiCurrent, Vorlen::TUINT32 a_uiNext);

  ACreditsState(Vorlen::TBOOL a_bFromSequence, Vorlen::TBOOL a_bBlackBackground);
  ~ACreditsState() override;

  Vorlen::TBOOL ProcessCommand(AInputCommand a_eCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent, Vorlen::TBOOL& a_rbStop) override;
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  void OnInsertion() override;
  void OnRemoval() override;
  void OnActivate() override;

  Vorlen::TINT32 GetNumPendingLines() const { return m_oPendingLines.Size(); }
  Vorlen::TINT32 GetNumVisibleLines() const { return m_oVisibleLines.Size(); }
  Vorlen::TFLOAT GetNextLineDelay() const { return m_fNextLineDelay; }
  const CreditLine* GetFirstPendingLine() const { return m_oPendingLines.Head(); }
  Vorlen::TBOOL HasBlackBackground() const { return m_bBlackBackground; }

private:
  void BuildLines();
  static Vorlen::TBOOL AddLine(void* a_pThis, const LineSource& a_rLine);
  void UpdateSound();
  void ShowNextLine();
  void ScrollLines(Vorlen::TFLOAT a_fDeltaTime);
  void FreeLines();

  CreditLine* m_pLinePool;
  Vorlen::T2DList<CreditLine> m_oFreeLines;
  Vorlen::T2DList<CreditLine> m_oVisibleLines;
  Vorlen::T2DList<CreditLine> m_oPendingLines;
  Vorlen::T2GUIFont* m_pTitleFont;
  Vorlen::T2GUIFont* m_pNameFont;
  Vorlen::TFLOAT m_fNextLineDelay;
  Vorlen::TINT32 m_iMusicCue;
  Vorlen::TBOOL m_bBlackBackground;
  Vorlen::T2GUIRectangle m_oBackground;
  Vorlen::TBOOL m_bVoiceStarted;
  Vorlen::TBOOL m_bFromSequence;
  Vorlen::TBOOL m_bFull;
};
