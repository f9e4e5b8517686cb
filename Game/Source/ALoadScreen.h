// The load screen: a full-screen black background (or a loading picture in
// its place), a row of nine indicator icons with a lit trail that runs left
// to right, and a localised loading text. Loading blocks the frame loop, so
// the screen is not a task: loaders call Update between their blocking
// steps, and each step of the indicators draws one frame at once through the
// renderer. There is one load screen, g_oLoadScreen; the root task makes it
// the loaders' load-screen service.
#pragma once

#include "GUI/AGUI2TextBox.h"
#include "GUI/T2GUIRectangle.h"
#include "GUI/T2GUITextureSection.h"
#include "Services/ALoadScreenService.h"
#include "Vorlen/THPTimer.h"
#include "Vorlen/TPString8.h"

class ALoadScreen : public ALoadScreenService
{
public:
  static constexpr Vorlen::TUINT32 NUM_LOAD_INDICATORS = 9;
  static constexpr Vorlen::TUINT32 NUM_LOAD_TEXTURES = 2;
  static constexpr Vorlen::TFLOAT ICON_SWITCH_INTERVAL = 0.4f;
  // Locale string of the loading text.
  static constexpr Vorlen::TINT32 LOADING_TEXT_STRING = 1123;
  static const char* const ms_LoadTextures[NUM_LOAD_TEXTURES];

  ALoadScreen();
  virtual ~ALoadScreen();
  ALoadScreen(const ALoadScreen&) = delete;
  ALoadScreen& operator=(const ALoadScreen&) = delete;

  // Builds the elements, hidden, under the GUI root. Once.
  void Create();
  // On, from the start of the animation. The int is not used.
  void StartLoading(Vorlen::TINT32 a_iUnused, Vorlen::TBOOL a_bRender);
  // On or off, keeping the animation where it is.
  void SetLoadingState(Vorlen::TBOOL a_bLoading, Vorlen::TBOOL a_bRedraw);
  // At most one indicator step per call, after ICON_SWITCH_INTERVAL of real
  // time. The float is not used.
  void Update(Vorlen::TFLOAT a_fUnused, Vorlen::TBOOL a_bRender);
  // While loading: no indicator lit.
  void ResetIndicators(Vorlen::TBOOL a_bRender);
  // While loading: the indicators as loading starts them (the first lit,
  // its timer from 0), whatever time the loading has taken.
  void RestartIndicators(Vorlen::TBOOL a_bRender);
  // A full-screen picture in place of the black background.
  void SetPicture(const Vorlen::TPString8& a_rName, Vorlen::TBOOL a_bRender);
  // Off, everything hidden, the picture removed.
  void Reset();
  // Detaches every element from the GUI tree.
  void RemoveElements();
  // The loading text of the current language.
  void UpdateLoadingText();

  Vorlen::TBOOL IsLoadingScreen() const { return m_bIsLoading; }

  // The load-screen service.
  void UpdateLoadScreen() override { Update(1.0f, TTRUE); }
  Vorlen::TBOOL IsLoadScreenShown() const override { return IsLoadingScreen(); }
  void StartLoadScreen() override { StartLoading(100, TTRUE); }
  void EndLoadScreen() override
  {
    Reset();
    SetLoadingState(TFALSE, TTRUE);
  }
  Vorlen::TBOOL HasPicture() const { return m_bHasPicture; }
  Vorlen::TINT32 GetNumLit() const { return m_iNumLit; }
  Vorlen::TINT32 GetCurrentIndicator() const { return m_iCurrentIndicator; }
  Vorlen::TFLOAT GetSwitchTimer() const { return m_fSwitchTimer; }
  const Vorlen::T2GUIRectangle& GetBackground() const { return m_oBackground; }
  const Vorlen::T2GUIRectangle& GetIndicator(Vorlen::TUINT32 a_uiIndex) const { return m_aIndicators[a_uiIndex]; }
  const AGUI2TextBox& GetLoadingText() const { return m_oLoadingText; }

private:
  // The trail on the nine indicators; a frame at once when asked.
  void UpdateUI(Vorlen::TBOOL a_bRender);
  static void FireLoadingChanged(Vorlen::TBOOL a_bLoading);

  Vorlen::TBOOL m_bIsLoading;
  Vorlen::TBOOL m_bHasPicture;
  Vorlen::TINT32 m_iNumLit;
  Vorlen::TINT32 m_iCurrentIndicator;
  Vorlen::T2GUIRectangle m_oBackground;
  Vorlen::T2GUIRectangle m_aIndicators[NUM_LOAD_INDICATORS];
  Vorlen::T2GUITextureSection* m_aTextureSections[NUM_LOAD_TEXTURES];
  AGUI2TextBox m_oLoadingText;
  Vorlen::THPTimer m_oTimer;
  Vorlen::TFLOAT m_fSwitchTimer;
};

extern ALoadScreen g_oLoadScreen;
