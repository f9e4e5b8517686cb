// The debug statistics overlay: the text lines that the game's systems
// report each frame (in category order), name labels over the units near
// the camera and the frame time at the bottom of the screen, drawn through
// the render interface's debug text, which it also draws every frame for
// its other users. It is the world's debug-drawing service: the world's
// lines reach it through that face.
#pragma once

#include <cstdarg>

#include "Core/Types.h"
#include "Math/TVector4.h"
#include "Services/ADebugDrawService.h"
#include "Vorlen/TSingleton.h"

class ACamera;

namespace Vorlen {
class TDebugText;
}

struct ADebugStatsOverlayLine
{
  Vorlen::TUINT8 uiCategory;
  Vorlen::TUINT32 uiColour;
  char acText[192];
};

class ADebugStatsOverlay : public Vorlen::TSingleton<ADebugStatsOverlay>, public ADebugDrawService
{
public:
  static constexpr Vorlen::TINT32 MAX_LINES = 64;
  static constexpr Vorlen::TINT32 NUM_CATEGORIES = 8;
  // Units farther from the camera get no label.
  static constexpr Vorlen::TFLOAT LABEL_DISTANCE = 40.0f;

  ADebugStatsOverlay() = default;
  ~ADebugStatsOverlay() override;
  ADebugStatsOverlay(const ADebugStatsOverlay&) = delete;
  ADebugStatsOverlay& operator=(const ADebugStatsOverlay&) = delete;

  // The overlay exists and is on.
  static Vorlen::TBOOL IsActive()
  {
    ADebugStatsOverlay* pOverlay = GetSingleton();
    return pOverlay && pOverlay->m_bEnabled;
  }
  // Empties both line lists.
  void SetEnabled(Vorlen::TBOOL a_bEnabled);
  Vorlen::TBOOL IsEnabled() const { return m_bEnabled; }
  // A line for this frame (cut to 191 characters); a repeat of an earlier
  // line of the frame (same category and text) and lines past 64 are not
  // kept.
  void Printf(Vorlen::TINT32 a_iCategory, Vorlen::TUINT32 a_uiColour, const char* a_szFormat, ...) __attribute__((format(printf, 4, 5)));
  void PrintfV(Vorlen::TINT32 a_iCategory, Vorlen::TUINT32 a_uiColour, const char* a_szFormat, va_list a_oArgs);

  // The debug-drawing service.
  Vorlen::TBOOL IsStatsActive() const override { return m_bEnabled; }
  void PrintStatV(Vorlen::TINT32 a_iCategory, Vorlen::TUINT32 a_uiColour, const char* a_szFormat, va_list a_oArgs) override
  {
    PrintfV(a_iCategory, a_uiColour, a_szFormat, a_oArgs);
  }
  // The text centred on the point's screen position; false without a debug
  // text.
  Vorlen::TBOOL PrintAtWorld(const ACamera* a_pCamera, const Vorlen::TVector4& a_rPoint, const char* a_szText, Vorlen::TUINT32 a_uiColour);
  // Made on first use.
  Vorlen::TDebugText* GetDebugText();
  // Once a frame after the GUI: the steps below, then the debug text is
  // drawn.
  void Render(Vorlen::TFLOAT a_fDeltaTime);
  // The frame's lines become the shown ones (unless the game is paused) and
  // a new frame begins.
  void TakeFrameLines();
  // The shown lines down the left edge, in category order.
  void AddShownLines(Vorlen::TDebugText* a_pText);
  // Names over the units within 40 units of the camera.
  void DrawUnitLabels(const ACamera* a_pCamera);
  // The frame time at the bottom (none for a frame of no time).
  void DrawTotalLine(Vorlen::TFLOAT a_fDeltaTime);

  Vorlen::TINT32 GetLineCount() const { return m_iLineCount; }
  Vorlen::TINT32 GetShownCount() const { return m_iShownCount; }
  const ADebugStatsOverlayLine& GetLine(Vorlen::TINT32 a_iIndex) const { return m_aLines[a_iIndex]; }
  const ADebugStatsOverlayLine& GetShownLine(Vorlen::TINT32 a_iIndex) const { return m_aShownLines[a_iIndex]; }

private:
  // The point's pixel on the screen; false when it projects off it.
  Vorlen::TBOOL ProjectOnScreen(const ACamera* a_pCamera, const Vorlen::TVector4& a_rPoint, Vorlen::TINT32& a_riX, Vorlen::TINT32& a_riY);

  Vorlen::TDebugText* m_pDebugText = TNULL;
  Vorlen::TBOOL m_bEnabled = TFALSE;
  Vorlen::TINT32 m_iLineCount = 0;
  Vorlen::TINT32 m_iShownCount = 0;
  ADebugStatsOverlayLine m_aLines[MAX_LINES];
  ADebugStatsOverlayLine m_aShownLines[MAX_LINES];
};
