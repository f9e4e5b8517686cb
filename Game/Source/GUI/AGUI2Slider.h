// A setting as a row of notches between a left and a right arrow; the
// notches light up in proportion to the value. A click on an arrow becomes
// a left or right arrow-key press on the keyboard for the owner's menu.
#pragma once

#include "GUI/T2GUIRectangle.h"
#include "Input/TInputInterface.h"

class AGUI2Slider : public Vorlen::T2GUIElement
{
public:
  typedef void (*t_HoverCallback)(void* a_pOwner, Vorlen::TINT32 a_iTag);

  // Notches are drawn at half their section's size, half a section apart.
  static constexpr Vorlen::TFLOAT NOTCH_SCALE = 0.5f;
  // Per second.
  static constexpr Vorlen::TFLOAT LIGHTING_SPEED = 5.0f;

  AGUI2Slider();
  // Frees the notches.
  ~AGUI2Slider() override;

  // The arrows and the notches from the sections' widths; true.
  Vorlen::TBOOL Create(const char* a_szLeft, const char* a_szRight, const char* a_szNotch, Vorlen::TINT32 a_iCount);
  // Removes the arrows and the notches and frees the notches.
  void Destroy();
  // 0 to 1: the share of the notches lit.
  void SetValue(Vorlen::TFLOAT a_fValue) { m_fValue = a_fValue; }
  void SetHoverCallback(t_HoverCallback a_fnCallback) { m_pfnHoverCallback = a_fnCallback; }
  void SetHoverOwner(void* a_pOwner) { m_pHoverOwner = a_pOwner; }
  void SetHoverTag(Vorlen::TINT32 a_iTag) { m_iHoverTag = a_iTag; }
  // Pointer moves are noted for the next Tick; a left click over an arrow
  // sends its arrow key down and up. True when the event was used.
  Vorlen::TBOOL ProcessInput(const Vorlen::TInputInterface::InputEvent* a_pEvent);
  // A click on the hovered arrow (0 left, 1 right, -1 none) is sent as the
  // arrow key's press and release; pointer motion is noted. True when taken.
  static Vorlen::TBOOL ProcessArrowInput(const Vorlen::TInputInterface::InputEvent* a_pEvent, Vorlen::TINT32 a_iHoveredArrow,
                                         Vorlen::TBOOL& a_rbPointerMoved);

  // The notches' lighting, then the hover test after a pointer move.
  void Tick(Vorlen::TFLOAT a_fDeltaTime) override;
  // Every child from the last to the first, then the slider.
  void SetAlpha(Vorlen::TFLOAT a_fAlpha) override;

  Vorlen::TINT32 GetHoveredArrow() const { return m_iHoveredArrow; }
  Vorlen::TINT32 GetNumNotches() const { return m_iNumNotches; }
  Vorlen::T2GUIRectangle& GetArrow(Vorlen::TINT32 a_iIndex) { return m_aArrows[a_iIndex]; }
  Vorlen::T2GUIRectangle& GetNotch(Vorlen::TINT32 a_iIndex) { return m_pNotches[a_iIndex]; }

private:
  void LightNotches(Vorlen::TFLOAT a_fDeltaTime);
  void TestPointer();

  Vorlen::TFLOAT m_fValue;
  Vorlen::TINT32 m_iNumNotches;
  Vorlen::T2GUIRectangle m_aArrows[2];
  Vorlen::T2GUIRectangle* m_pNotches;
  t_HoverCallback m_pfnHoverCallback;
  void* m_pHoverOwner;
  Vorlen::TINT32 m_iHoverTag;
  Vorlen::TBOOL m_bPointerMoved;
  Vorlen::TINT32 m_iHoveredArrow;
};
