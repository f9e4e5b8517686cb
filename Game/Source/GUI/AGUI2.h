// The game GUI: a child of the root task that owns the GUI context with the
// game's GUI renderer, and the root of the 2D GUI tree, as large as the
// screen. It opens the GUI's fonts and texture sections, ticks the context
// every frame and closes them at the end.
// Least version: only what its callers need so far.
#pragma once

#include "GUI/AGUI2MouseCursor.h"
#include "GUI/T2GUIElement.h"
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
  AGUI2() : m_pRootElement(TNULL) {}
  ~AGUI2() override = default;

  static constexpr const char* FONTS_FILE = "data/gui/fonts.kvz";
  static constexpr const char* TEXTURE_SECTIONS_FILE = "data/gui/texsec.kvz";

  // The GUI context with the Direct3D 8 GUI renderer; the root sized to the
  // display; the fonts, and the texture sections of the start-up pack (or of
  // their own file) with their materials; then tells the mods.
  Vorlen::TBOOL OnCreate() override;
  // Ticks the GUI context.
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  // The fonts and texture sections are closed, then the renderer and the
  // context go.
  void OnDestroy() override;

  // The root element's post-render callback: tells the mods.
  static void MainPostRenderCallback();

  // Null until OnCreate.
  Vorlen::T2GUIElement* GetRootElement() { return m_pRootElement; }
  // The root element's size; 0 x 0 before OnCreate.
  void GetDimensions(Vorlen::TFLOAT& a_rWidth, Vorlen::TFLOAT& a_rHeight) const
  {
    a_rWidth = a_rHeight = 0.0f;
    if (m_pRootElement) m_pRootElement->GetDimensions(a_rWidth, a_rHeight);
  }
  static Vorlen::T2GUIRenderer* GetRenderer();
  static Vorlen::T2GUIContext* GetContext();
  AGUI2MouseCursor& GetMouseCursor() { return m_oMouseCursor; }
  void SetCursorVisible(Vorlen::TBOOL a_bVisible) { m_oMouseCursor.SetVisible(a_bVisible); }

private:
  Vorlen::T2GUIElement* m_pRootElement;
  AGUI2MouseCursor m_oMouseCursor;
};
