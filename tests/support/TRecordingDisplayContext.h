// A display context for tests: it draws nothing and records every drawing
// call in order, positions in screen coordinates (the region origin added),
// with the modulation colour in force. Texts are recorded with the
// rectangle of every glyph they would draw, sections with their tile
// spans. Header only.
#pragma once

#include <string>
#include <vector>

#include "TGUI/TGUIDisplayContext.h"
#include "TGUI/TGUIFont.h"
#include "TGUI/TGUITextureSection.h"
#include "TGUI/TGUITileSpans.h"

namespace testsupport {

// Turns drawing calls into records instead of pixels. The drawing and transform methods build a
// record through Make, which adds the region origin and applies the top of the colour stack, and
// then append it to one list, so transforms and draws keep their order. Colour pushes leave no
// record of their own and show only in the colours of later calls. Transforms are recorded but not
// applied to the positions that follow.
class TRecordingDisplayContext : public Vorlen::TGUIDisplayContext
{
public:
  enum class Kind
  {
    Rotation,
    Scale,
    PopTransform,
    Line,
    Sector,
    Text,
    Section,
    FillRect,
    DrawRect,
    BeginFrame,
    EndFrame,
  };

  struct Glyph
  {
    Vorlen::TUINT16 uiCode;
    Vorlen::TGUIRect oRect;
  };

  // Which fields are filled depends on eKind: oText and aGlyphs for Text, oSection for Sector and
  // Section, the spans for Section, fAngle for Rotation. Otherwise they keep their defaults.
  struct Call
  {
    Kind eKind;
    Vorlen::TGUIRect oRect;
    Vorlen::TColor oColour;
    std::u16string oText;
    std::string oSection;
    std::vector<Glyph> aGlyphs;
    // Per axis of a section: (offset, length, texel, texels).
    std::vector<Vorlen::TGUITileSpans::Span> aSpansX, aSpansY;
    Vorlen::TFLOAT fAngle = 0.0f;
  };

  const std::vector<Call>& Calls() const { return m_aCalls; }
  // Returns copies, so the result outlives a later Clear, unlike what the reference from the
  // overload above shows.
  std::vector<Call> Calls(Kind a_eKind) const
  {
    std::vector<Call> aCalls;
    for (const Call& rCall : m_aCalls)
      if (rCall.eKind == a_eKind) aCalls.push_back(rCall);
    return aCalls;
  }
  // The colour stack is kept, so a colour pushed before Clear still tints what is recorded after
  // it.
  void Clear() { m_aCalls.clear(); }
  // Only the innermost colour counts: nested pushes are not multiplied together. An empty stack
  // gives 255 in all four channels, which leaves colours unchanged.
  Vorlen::TColor Modulation() const { return m_aColours.empty() ? Vorlen::TColor(0xFFFFFFFFu) : m_aColours.back(); }

  void PushRotation(Vorlen::TFLOAT a_fAngle, Vorlen::TINT32 a_iPivotX, Vorlen::TINT32 a_iPivotY) override
  {
    // The pivot is kept as the record's position, with the region origin added and no size.
    Call oCall = Make(Kind::Rotation, a_iPivotX, a_iPivotY, 0, 0, Vorlen::TColor());
    oCall.fAngle = a_fAngle;
    m_aCalls.push_back(oCall);
  }
  using Vorlen::TGUIDisplayContext::PushRotation;
  // The factors are not kept; the record shows only where in the order a scale was pushed.
  void PushScale(Vorlen::TFLOAT a_fX, Vorlen::TFLOAT a_fY) override { m_aCalls.push_back(Make(Kind::Scale, 0, 0, 0, 0, Vorlen::TColor())); }
  void PopTransform() override { m_aCalls.push_back(Make(Kind::PopTransform, 0, 0, 0, 0, Vorlen::TColor())); }
  void PushColour(const Vorlen::TColor& a_rColour) override { m_aColours.push_back(a_rColour); }
  void PopColour() override
  {
    // Calling pop_back on an empty vector is undefined, so a pop without a push is ignored.
    if (!m_aColours.empty()) m_aColours.pop_back();
  }
  void PushSecondaryColour(const Vorlen::TColor&) override {}
  void PopSecondaryColour() override {}
  void BeginFrame() override { m_aCalls.push_back(Make(Kind::BeginFrame, 0, 0, 0, 0, Vorlen::TColor())); }
  void EndFrame() override { m_aCalls.push_back(Make(Kind::EndFrame, 0, 0, 0, 0, Vorlen::TColor())); }
  void Reserved15() override {}
  void Reserved16() override {}
  void Reserved17() override {}
  void Reserved23() override {}
  void DrawLine(Vorlen::TINT32 a_iX0, Vorlen::TINT32 a_iY0, Vorlen::TINT32 a_iX1, Vorlen::TINT32 a_iY1, const Vorlen::TColor& a_rColour) override
  {
    // The rectangle holds the start point and the signed distance to the end: a line from (10, 20)
    // to (4, 25) gets width -6 and height 5.
    m_aCalls.push_back(Make(Kind::Line, a_iX0, a_iY0, a_iX1 - a_iX0, a_iY1 - a_iY0, a_rColour));
  }
  void DrawSector(Vorlen::TGUITextureSection* a_pSection, const Vorlen::TColor& a_rColour, Vorlen::TINT32 a_iX, Vorlen::TINT32 a_iY,
                  Vorlen::TFLOAT, Vorlen::TFLOAT) override
  {
    if (!a_pSection) return;
    Call oCall = Make(Kind::Sector, a_iX, a_iY, 0, 0, a_rColour);
    oCall.oSection = a_pSection->GetName().GetString();
    m_aCalls.push_back(oCall);
  }
  void DrawText(const Vorlen::TGUIRect& a_rPosition, Vorlen::TGUIFont* a_pFont, const Vorlen::TColor& a_rColour, const Vorlen::TWCHAR* a_pText,
                const Vorlen::TGUIRect& a_rAdjust) override
  {
    RecordText(a_rPosition, a_pFont, a_rColour, a_pText, &a_rAdjust);
  }
  void DrawText(const Vorlen::TGUIRect& a_rPosition, Vorlen::TGUIFont* a_pFont, const Vorlen::TColor& a_rColour,
                const Vorlen::TWCHAR* a_pText) override
  {
    RecordText(a_rPosition, a_pFont, a_rColour, a_pText, nullptr);
  }
  void DrawTextureSection(Vorlen::TGUITextureSection* a_pSection, const Vorlen::TColor& a_rColour, Vorlen::TINT32 a_iX, Vorlen::TINT32 a_iY,
                          Vorlen::TINT32 a_iWidth, Vorlen::TINT32 a_iHeight, Vorlen::TINT32 a_iModeX, Vorlen::TINT32 a_iModeY) override
  {
    if (!a_pSection) return;
    Call oCall = Make(Kind::Section, a_iX, a_iY, a_iWidth, a_iHeight, a_rColour);
    oCall.oSection = a_pSection->GetName().GetString();
    Vorlen::TUINT16 uiX, uiY, uiWidth, uiHeight;
    // The section's rectangle is asked for at the context's time, and only its width and height go
    // on to the tiling below.
    a_pSection->GetRect(uiX, uiY, uiWidth, uiHeight, GetTime());
    Vorlen::TGUITileSpans oX, oY;
    // The spans are kept as they come, without the region origin that oRect includes.
    Vorlen::TGUITileSpans::ForSection(uiWidth, uiHeight, a_iWidth, a_iHeight, a_iModeX, a_iModeY, oX, oY);
    for (Vorlen::TINT32 i = 0; i < oX.GetCount(); i++) oCall.aSpansX.push_back(oX.GetSpan(i));
    for (Vorlen::TINT32 i = 0; i < oY.GetCount(); i++) oCall.aSpansY.push_back(oY.GetSpan(i));
    m_aCalls.push_back(oCall);
  }
  void FillRect(Vorlen::TINT32 a_iX0, Vorlen::TINT32 a_iY0, Vorlen::TINT32 a_iX1, Vorlen::TINT32 a_iY1, const Vorlen::TColor& a_rColour) override
  {
    // The two corners become a position and a size: (10, 10) to (30, 25) is recorded as 20 by 15.
    m_aCalls.push_back(Make(Kind::FillRect, a_iX0, a_iY0, a_iX1 - a_iX0, a_iY1 - a_iY0, a_rColour));
  }
  void DrawRect(Vorlen::TINT32 a_iX0, Vorlen::TINT32 a_iY0, Vorlen::TINT32 a_iX1, Vorlen::TINT32 a_iY1, const Vorlen::TColor& a_rColour) override
  {
    m_aCalls.push_back(Make(Kind::DrawRect, a_iX0, a_iY0, a_iX1 - a_iX0, a_iY1 - a_iY0, a_rColour));
  }
  using Vorlen::TGUIDisplayContext::DrawRect;
  using Vorlen::TGUIDisplayContext::DrawTextureSection;
  using Vorlen::TGUIDisplayContext::FillRect;

private:
  // Reads the region and the modulation at the moment of the call, so later changes to either do
  // not alter a record already made.
  Call Make(Kind a_eKind, Vorlen::TINT32 a_iX, Vorlen::TINT32 a_iY, Vorlen::TINT32 a_iWidth, Vorlen::TINT32 a_iHeight,
            const Vorlen::TColor& a_rColour) const
  {
    const Vorlen::TGUIRect& rRegion = GetRegion();
    const Vorlen::TColor oModulation = Modulation();
    // Integer division rounds down: 128 times 128 is 16384, which over 255 gives 64. A factor of
    // 255 returns the other value exactly.
    auto Mul = [](Vorlen::TUINT8 a_uiA, Vorlen::TUINT8 a_uiB) { return Vorlen::TUINT8(unsigned(a_uiA) * unsigned(a_uiB) / 255u); };
    Call oCall;
    oCall.eKind = a_eKind;
    oCall.oRect = Vorlen::TGUIRect(rRegion.x + a_iX, rRegion.y + a_iY, a_iWidth, a_iHeight);
    oCall.oColour = Vorlen::TColor(Mul(a_rColour.r, oModulation.r), Mul(a_rColour.g, oModulation.g), Mul(a_rColour.b, oModulation.b),
                                   Mul(a_rColour.a, oModulation.a));
    return oCall;
  }

  void RecordText(const Vorlen::TGUIRect& a_rPosition, Vorlen::TGUIFont* a_pFont, const Vorlen::TColor& a_rColour, const Vorlen::TWCHAR* a_pText,
                  const Vorlen::TGUIRect* a_pAdjust)
  {
    if (!a_pText) return;
    Call oCall = Make(Kind::Text, a_rPosition.x, a_rPosition.y, a_rPosition.width, a_rPosition.height, a_rColour);
    oCall.oText = a_pText;
    const Vorlen::TGUIRect& rRegion = GetRegion();
    // The glyph callback is a lambda without captures that gets its context through one void
    // pointer, so the record and the region travel together in this struct.
    struct Sink
    {
      Call* pCall;
      Vorlen::TGUIRect oRegion;
    } oSink{&oCall, rRegion};
    PlaceGlyphs(a_rPosition, a_pFont, a_pText, a_pAdjust,
                [](void* a_pUser, const Vorlen::TGUIFontGlyph* a_pGlyph, const Vorlen::TGUIRect& a_rRect) {
                  Sink& rSink = *static_cast<Sink*>(a_pUser);
                  // Glyph rectangles get the same region origin as the text's own rectangle, so
                  // the two can be compared directly.
                  rSink.pCall->aGlyphs.push_back({a_pGlyph->GetCode(), Vorlen::TGUIRect(rSink.oRegion.x + a_rRect.x, rSink.oRegion.y + a_rRect.y,
                                                                                       a_rRect.width, a_rRect.height)});
                },
                &oSink);
    // Appended only once the glyphs are in: push_back stores a copy, and glyphs added to oCall
    // afterwards would not reach it.
    m_aCalls.push_back(oCall);
  }

  std::vector<Call> m_aCalls;
  std::vector<Vorlen::TColor> m_aColours;
};

}  // namespace testsupport
