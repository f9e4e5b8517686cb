// The page the hint display and the recipe book share: a dimmed backdrop, a
// panel of 0.85 of the screen with a title, a help line and the page picture
// "Recipie_Page"; on the page a navigation bar (arrows round a label and a
// "%i/%i" counter) and a summary area (a caption over a fitted percentage).
#pragma once

#include "GUI/AGUI2TextBox.h"
#include "GUI/T2GUIRectangle.h"

class APageBook
{
public:
  static constexpr Vorlen::TUINT32 BACKDROP_COLOUR = 0x7F000000;
  static constexpr Vorlen::TINT32 SUMMARY_CAPTION_TEXT = 1778;
  static constexpr Vorlen::TINT32 HELP_TEXT = 1776;

  // Builds everything under the GUI's root (the panel hidden); the title
  // and label texts are locale ids.
  void Build(Vorlen::TINT32 a_iTitleText, Vorlen::TINT32 a_iLabelText);
  // Every element leaves its parent.
  void Unlink();

  // The counter shows "%i/%i"; the arrows show unless hidden.
  void SetCounter(Vorlen::TINT32 a_iPage, Vorlen::TINT32 a_iCount);
  void SetArrowsVisible(Vorlen::TBOOL a_bVisible);
  // The percentage "%i%" fitted into the space under the caption; the
  // summary shows.
  void ShowSummary(Vorlen::TINT32 a_iPercent);
  void HideSummary() { m_oSummary.Hide(); }

  Vorlen::T2GUIRectangle& GetPanel() { return m_oPanel; }
  Vorlen::T2GUIRectangle& GetPage() { return m_oPage; }
  Vorlen::T2GUIRectangle& GetBar() { return m_oBar; }
  Vorlen::T2GUIRectangle& GetSummary() { return m_oSummary; }
  Vorlen::T2GUIRectangle& GetLeftArrow() { return m_oLeftArrow; }
  Vorlen::T2GUIRectangle& GetRightArrow() { return m_oRightArrow; }
  Vorlen::T2GUIRectangle& GetBackdrop() { return m_oBackdrop; }
  AGUI2TextBox& GetTitle() { return m_oTitle; }
  AGUI2TextBox& GetHelp() { return m_oHelp; }
  AGUI2TextBox& GetCounter() { return m_oCounter; }
  AGUI2TextBox& GetPercentage() { return m_oPercentage; }
  const Vorlen::TWCHAR* GetCounterText() const { return m_awcCounter; }
  const Vorlen::TWCHAR* GetPercentText() const { return m_awcPercent; }
  Vorlen::TFLOAT GetPanelWidth() const { return m_fPanelWidth; }

private:
  void BuildBar(Vorlen::TINT32 a_iLabelText);
  void BuildSummary();

  Vorlen::T2GUIRectangle m_oBackdrop;
  Vorlen::T2GUIRectangle m_oPanel;
  Vorlen::T2GUIRectangle m_oPage;
  Vorlen::T2GUIRectangle m_oBar;
  Vorlen::T2GUIRectangle m_oLabelGroup;
  Vorlen::T2GUIRectangle m_oSummary;
  Vorlen::T2GUIRectangle m_oLeftArrow;
  Vorlen::T2GUIRectangle m_oRightArrow;
  AGUI2TextBox m_oTitle;
  AGUI2TextBox m_oHelp;
  AGUI2TextBox m_oLabel;
  AGUI2TextBox m_oCounter;
  AGUI2TextBox m_oCaption;
  AGUI2TextBox m_oPercentage;
  Vorlen::TWCHAR m_awcCounter[16] = {};
  Vorlen::TWCHAR m_awcPercent[8] = {};
  Vorlen::TWCHAR m_awcHelp[256] = {};
  Vorlen::TFLOAT m_fPanelWidth = 0.0f;
};
