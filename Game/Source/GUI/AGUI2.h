// The game GUI: a child of the root task that owns the GUI context with the
// game's GUI renderer and the root of the 2D GUI tree, sized in GUI units
// (600 high on displays of 4:3 and wider, else 800 wide). It opens the GUI's
// fonts and texture sections, owns the mouse cursor and four debug text
// overlays, ticks the context every frame and closes it all at the end. The
// renderer draws the context; the cursor is drawn on top of the root from
// the root's post-render callback while it is shown.
#pragma once

#include "GUI/AGUI2MouseCursor.h"
#include "GUI/AGUI2TextBox.h"
#include "Vorlen/TSingleton.h"
#include "Vorlen/TTask.h"

namespace Vorlen {
class T2GUIContext;
class T2GUIRenderer;
}  // namespace Vorlen

class AGUI2 : public Vorlen::TTask, public Vorlen::TSingleton<AGUI2>
{
  TDECLARE_CLASS(AGUI2, Vorlen::TTask)

public:
  static constexpr const char* FONTS_FILE = "data/gui/fonts.kvz";
  static constexpr const char* TEXTURE_SECTIONS_FILE = "data/gui/texsec.kvz";
  // The GUI's short side on displays of 4:3 and wider, its width on others.
  static constexpr Vorlen::TFLOAT GUI_HEIGHT = 600.0f;
  static constexpr Vorlen::TFLOAT GUI_WIDTH = 800.0f;
  static constexpr Vorlen::TFLOAT DEFAULT_ASPECT = 1.3333334f;
  static constexpr Vorlen::TFLOAT OVERLAY_WIDTH = 600.0f;
  static constexpr Vorlen::TINT32 MEMORY_TEXT_SIZE = 320;
  static constexpr Vorlen::TINT32 FRAME_RATE_TEXT_SIZE = 64;
  static constexpr Vorlen::TINT32 POSITIONS_TEXT_SIZE = 128;
  static constexpr Vorlen::TINT32 TEXTURES_TEXT_SIZE = 64;
  static constexpr Vorlen::TINT32 TOTAL_TEXTURES = 600;
  static constexpr Vorlen::TUINT32 COLOUR_RED = 0xFFFF0000;
  static constexpr Vorlen::TUINT32 COLOUR_YELLOW = 0xFFFFFF00;
  static constexpr Vorlen::TUINT32 COLOUR_WHITE = 0xFFFFFFFF;

  AGUI2();
  ~AGUI2() override;

  // The context with the game's GUI renderer, the root sized to the
  // display, the fonts and texture sections, the overlays and the cursor;
  // then the mods are told. Always true.
  Vorlen::TBOOL OnCreate() override;
  // The overlays that are on, the cursor, then the context's tick. True.
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  // Cursor and overlays detached, fonts and sections closed, the renderer
  // deleted and the context destroyed.
  void OnDestroy() override;

  // The root element's post-render callback: tells the mods, then draws the
  // cursor while it is shown.
  static void MainPostRenderCallback();
  static Vorlen::T2GUIRenderer* GetRenderer();
  static Vorlen::T2GUIContext* GetContext();

  // Null until OnCreate.
  Vorlen::T2GUIElement* GetRootElement() { return m_pRootElement; }
  // The root element's size; 0 x 0 before OnCreate.
  void GetDimensions(Vorlen::TFLOAT& a_rWidth, Vorlen::TFLOAT& a_rHeight) const;
  // 600 x 600 * aspect on displays of 4:3 and wider, 800 / aspect x 800 on
  // narrower ones; 4:3 without display parameters.
  void UpdateRootDimensions();
  AGUI2MouseCursor& GetMouseCursor() { return m_oMouseCursor; }
  void SetCursorVisible(Vorlen::TBOOL a_bVisible) { m_bCursorVisible = a_bVisible; }
  Vorlen::TBOOL IsCursorVisible() const { return m_bCursorVisible; }

  // The debug overlays: each box is shown while its switch is on.
  void SetShowFrameRate(Vorlen::TBOOL a_bShow);
  void SetShowPositions(Vorlen::TBOOL a_bShow);
  void SetShowTextures(Vorlen::TBOOL a_bShow);
  void SetShowMemory(Vorlen::TBOOL a_bShow);
  AGUI2TextBox& GetFrameRateTextBox() { return m_oFrameRateTextBox; }
  AGUI2TextBox& GetPositionsTextBox() { return m_oPositionsTextBox; }
  AGUI2TextBox& GetTexturesTextBox() { return m_oTexturesTextBox; }
  AGUI2TextBox& GetMemoryTextBox() { return m_oMemoryTextBox; }

  // The overlays' colours for a frame rate and for a number of free textures.
  static Vorlen::TUINT32 FrameRateColour(Vorlen::TFLOAT a_fFPS);
  static Vorlen::TUINT32 FreeTexturesColour(Vorlen::TINT32 a_iFree);

protected:
  // The renderer OnCreate hands to the context; deleted by OnDestroy.
  virtual Vorlen::T2GUIRenderer* CreateRenderer();

private:
  // The four overlay lines, formatted when their switch is on.
  void UpdateMemoryText(Vorlen::TFLOAT a_fDeltaTime);
  void UpdateFrameRateText(Vorlen::TFLOAT a_fDeltaTime);
  void UpdatePositionsText();
  void UpdateTexturesText();
  static void CreateOverlay(AGUI2TextBox& a_rBox, Vorlen::T2GUIElement* a_pParent, Vorlen::T2GUIFont* a_pFont, Vorlen::TFLOAT a_fY,
                            const Vorlen::TWCHAR* a_wszText, Vorlen::TBOOL a_bShow);

  Vorlen::T2GUIElement* m_pRootElement;
  AGUI2MouseCursor m_oMouseCursor;
  Vorlen::TBOOL m_bCursorVisible;
  AGUI2TextBox m_oFrameRateTextBox;
  AGUI2TextBox m_oMemoryTextBox;
  AGUI2TextBox m_oPositionsTextBox;
  AGUI2TextBox m_oTexturesTextBox;
  Vorlen::TWCHAR m_wszMemoryText[MEMORY_TEXT_SIZE];
  Vorlen::TWCHAR m_wszFrameRateText[FRAME_RATE_TEXT_SIZE];
  Vorlen::TWCHAR m_wszPositionsText[POSITIONS_TEXT_SIZE];
  Vorlen::TWCHAR m_wszTexturesText[TEXTURES_TEXT_SIZE];
  Vorlen::TBOOL m_bShowMemory;
  Vorlen::TBOOL m_bShowFrameRate;
  Vorlen::TBOOL m_bShowPositions;
  Vorlen::TBOOL m_bShowTextures;
  // The font the overlays hold; released at the end.
  Vorlen::T2GUIFont* m_pOverlayFont;

  // Process-wide: the memory text is refreshed once a second (at once the
  // first time), the frame rate sampled every tenth of a second.
  static Vorlen::TFLOAT ms_fMemoryRefreshTime;
  static Vorlen::TFLOAT ms_fFrameRateSampleTime;
  static Vorlen::TFLOAT ms_fFrameRateSample;
};
