// A GUI renderer for tests: it draws nothing and records every call in
// order, with the top transform, colour and material in force at each draw.
// Its textures are made by the test (AddTexture) and looked up by name,
// letter case ignored; RemoveTexture deletes one as an unloaded library
// would. The transform stack composes as a back end's does; the scene's base
// entry maps the current context's root onto a display of the given size
// (the root's own size by default), centred, as an element's screen
// transform does. Header only, so that only the programs that use it link
// the GUI.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "GUI/T2GUI.h"
#include "GUI/T2GUIContext.h"
#include "GUI/T2GUIElement.h"
#include "GUI/T2GUIMaterial.h"
#include "GUI/T2GUIRenderer.h"
#include "Render/TTexture.h"

namespace testsupport {

// Stands in for a GUI back end: each call updates the state it concerns and then goes through
// Record, which stores it with a copy of the top transform, the colour and the material. Tests add
// textures first, run GUI code between BeginScene and EndScene, then read the calls, the per-kind
// counts or the stack figures. Textures are only a width and a height owned by the renderer, while
// materials hold plain pointers to them. BeginScene must come before drawing if the transforms are
// to include the display mapping.
class TRecordingGUITexture : public Vorlen::TTexture
{
public:
  TRecordingGUITexture(Vorlen::TUINT32 a_uiWidth, Vorlen::TUINT32 a_uiHeight) : m_uiWidth(a_uiWidth), m_uiHeight(a_uiHeight) {}
  Vorlen::TUINT32 GetWidth() override { return m_uiWidth; }
  Vorlen::TUINT32 GetHeight() override { return m_uiHeight; }
  // The three creation calls report failure because a size is fixed at construction and there are
  // no pixels to fill.
  Vorlen::TBOOL CreateFromT2Texture(Vorlen::T2Texture*) override { return TFALSE; }
  Vorlen::TBOOL Create(const void*, Vorlen::TUINT32, Vorlen::TUINT32, Vorlen::TUINT32, Vorlen::TUINT32) override { return TFALSE; }
  Vorlen::TBOOL Create(const char*, Vorlen::TUINT32) override { return TFALSE; }

private:
  Vorlen::TUINT32 m_uiWidth;
  Vorlen::TUINT32 m_uiHeight;
};

class TRecordingGUIRenderer : public Vorlen::T2GUIRenderer
{
public:
  // The values index m_aiCounts, whose length is taken from ResetZCoordinate. A new kind must
  // therefore go before that last entry.
  enum class Kind
  {
    BeginScene,
    EndScene,
    SuspendRendering,
    ResumeRendering,
    SetMaterial,
    PushTransform,
    PopTransform,
    SetTransform,
    SetColour,
    SetScissor,
    ClearScissor,
    Rectangle,
    TriStrip,
    Line,
    OutlineRectangle,
    FilledRectangle,
    ResetZCoordinate,
  };

  // Record fills this by position, so a change in the order of the fields must be made there as
  // well.
  struct Call
  {
    Kind eKind;
    // The state in force at the call (after it, for state calls).
    Vorlen::T2GUITransform oTop;
    Vorlen::TUINT32 uiColour;
    // Not owned. It shows which material was set, and DestroyMaterial does not clear it from calls
    // already recorded.
    Vorlen::T2GUIMaterial* pMaterial;
    // Corners and UVs of quads and lines; the vertices of strips.
    Vorlen::TVector2 vMin, vMax, vUV0, vUV1;
    std::vector<Vorlen::TVector2> oVertices;
  };

  TRecordingGUIRenderer(float a_fDisplayWidth = 0.0f, float a_fDisplayHeight = 0.0f)
      : m_fDisplayWidth(a_fDisplayWidth), m_fDisplayHeight(a_fDisplayHeight)
  {
    // The stack holds at least one entry from here on, so back() is valid even before the first
    // BeginScene.
    m_aTransforms.emplace_back();
  }
  ~TRecordingGUIRenderer() override = default;

  // Textures.
  Vorlen::TTexture* AddTexture(const std::string& a_rName, Vorlen::TUINT32 a_uiWidth, Vorlen::TUINT32 a_uiHeight)
  {
    // Adding a name again, in whatever case, destroys the earlier texture, so pointers handed out
    // for it no longer hold.
    auto& rTexture = m_oTextures[Lower(a_rName)];
    rTexture = std::make_unique<TRecordingGUITexture>(a_uiWidth, a_uiHeight);
    return rTexture.get();
  }
  void RemoveTexture(const std::string& a_rName) { m_oTextures.erase(Lower(a_rName)); }

  // An unknown or null name still yields a material, with a null texture.
  Vorlen::T2GUIMaterial* CreateMaterial(const char* a_szTextureName) override { return CreateMaterial(GetTexture(a_szTextureName)); }
  Vorlen::T2GUIMaterial* CreateMaterial(Vorlen::TTexture* a_pTexture) override
  {
    Vorlen::T2GUIMaterial* pMaterial = new Vorlen::T2GUIMaterial;
    pMaterial->SetTexture(a_pTexture);
    pMaterial->Create();
    m_iLiveMaterials++;
    return pMaterial;
  }
  void DestroyMaterial(Vorlen::T2GUIMaterial* a_pMaterial) override
  {
    // Null is ignored and not counted, so the live count falls only for real materials.
    if (!a_pMaterial) return;
    m_iLiveMaterials--;
    a_pMaterial->Destroy();
  }
  Vorlen::TTexture* GetTexture(const char* a_szName) override
  {
    if (!a_szName) return TNULL;
    auto it = m_oTextures.find(Lower(a_szName));
    return it == m_oTextures.end() ? TNULL : it->second.get();
  }
  // Needs a material that has a texture; neither pointer is checked here or in GetHeight.
  Vorlen::TUINT32 GetWidth(Vorlen::T2GUIMaterial* a_pMaterial) override { return a_pMaterial->GetTexture()->GetWidth(); }
  Vorlen::TUINT32 GetHeight(Vorlen::T2GUIMaterial* a_pMaterial) override { return a_pMaterial->GetTexture()->GetHeight(); }

  // Scene.
  void BeginScene() override
  {
    // Drops whatever an earlier scene left on the stack, so the depth is 1 again. The recorded
    // calls, the counts and the deepest depth carry on across scenes.
    m_aTransforms.assign(1, BaseTransform());
    m_uiColour = 0xFFFFFFFF;
    m_pMaterial = TNULL;
    Record(Kind::BeginScene);
  }
  void EndScene() override { Record(Kind::EndScene); }
  void SuspendRendering() override { Record(Kind::SuspendRendering); }
  void ResumeRendering() override { Record(Kind::ResumeRendering); }

  // State.
  void SetMaterial(Vorlen::T2GUIMaterial* a_pMaterial) override
  {
    m_pMaterial = a_pMaterial;
    Record(Kind::SetMaterial);
  }
  void PushTransform(const Vorlen::T2GUITransform& a_rTransform, const Vorlen::TVector2& a_rAnchor, const Vorlen::TVector2& a_rPivot) override
  {
    // A copy, because its translation is changed below and the parent's own entry must stay as it
    // is for the matching pop.
    Vorlen::T2GUITransform oParent = m_aTransforms.back();
    Vorlen::T2GUITransform oChild = a_rTransform;
    Vorlen::TVector2 vPoint;
    // The anchor is a point in the parent's space. Where the parent puts it becomes the origin
    // from which the child is composed.
    oParent.Transform(vPoint, a_rAnchor);
    oParent.SetTranslation(vPoint);
    // The pivot goes through the child's own transform, and the result replaces the child's
    // translation. This uses a_rTransform, so the order of the two steps on oChild does not
    // matter.
    a_rTransform.Transform(vPoint, a_rPivot);
    oChild.SetTranslation(vPoint);
    Vorlen::T2GUITransform oTop;
    Vorlen::T2GUITransform::Multiply(oTop, oParent, oChild);
    m_aTransforms.push_back(oTop);
    if (int(m_aTransforms.size()) > m_iDeepest) m_iDeepest = int(m_aTransforms.size());
    Record(Kind::PushTransform);
  }
  void PopTransform() override
  {
    // The base entry is never popped. A pop too many is counted instead, and is still recorded
    // below.
    if (m_aTransforms.size() > 1) m_aTransforms.pop_back();
    else m_iUnbalancedPops++;
    Record(Kind::PopTransform);
  }
  void SetTransform(const Vorlen::T2GUITransform& a_rTransform) override
  {
    // Replaces the top entry without composing it with its parent; at depth 1 it overwrites the
    // scene's base.
    m_aTransforms.back() = a_rTransform;
    Record(Kind::SetTransform);
  }
  void SetColour(Vorlen::TUINT32 a_uiColour) override
  {
    m_uiColour = a_uiColour;
    Record(Kind::SetColour);
  }
  void SetScissor(Vorlen::TFLOAT a_fX0, Vorlen::TFLOAT a_fY0, Vorlen::TFLOAT a_fX1, Vorlen::TFLOAT a_fY1) override
  {
    Record(Kind::SetScissor, Vorlen::TVector2(a_fX0, a_fY0), Vorlen::TVector2(a_fX1, a_fY1));
  }
  void ClearScissor() override { Record(Kind::ClearScissor); }

  // Drawing.
  void RenderRectangle(const Vorlen::TVector2& a_rMin, const Vorlen::TVector2& a_rMax, const Vorlen::TVector2& a_rUV0,
                       const Vorlen::TVector2& a_rUV1) override
  {
    Record(Kind::Rectangle, a_rMin, a_rMax, a_rUV0, a_rUV1);
  }
  void RenderTriStrip(Vorlen::TVector2* a_pVertices, Vorlen::TVector2*, Vorlen::TUINT32 a_uiNumVertices) override
  {
    // The reference points into m_oCalls or at m_oScratch and holds only until the next Record, so
    // the vertices are added at once. They are copied, and the second array is not kept.
    Call& rCall = Record(Kind::TriStrip);
    rCall.oVertices.assign(a_pVertices, a_pVertices + a_uiNumVertices);
  }
  // Both overloads record the same kind, with the start in vMin and the end in vMax; the points
  // are not sorted.
  void RenderLine(const Vorlen::TVector2& a_rStart, const Vorlen::TVector2& a_rEnd) override { Record(Kind::Line, a_rStart, a_rEnd); }
  void RenderLine(Vorlen::TFLOAT a_fX0, Vorlen::TFLOAT a_fY0, Vorlen::TFLOAT a_fX1, Vorlen::TFLOAT a_fY1) override
  {
    Record(Kind::Line, Vorlen::TVector2(a_fX0, a_fY0), Vorlen::TVector2(a_fX1, a_fY1));
  }
  void RenderOutlineRectangle(const Vorlen::TVector2& a_rMin, const Vorlen::TVector2& a_rMax) override
  {
    Record(Kind::OutlineRectangle, a_rMin, a_rMax);
  }
  void RenderFilledRectangle(const Vorlen::TVector2& a_rMin, const Vorlen::TVector2& a_rMax) override
  {
    Record(Kind::FilledRectangle, a_rMin, a_rMax);
  }
  // Leaves the coordinates as they are and records nothing.
  void ScaleCoords(Vorlen::TFLOAT&, Vorlen::TFLOAT&) override {}
  void ResetZCoordinate() override { Record(Kind::ResetZCoordinate); }

  // What was recorded.
  const std::vector<Call>& Calls() const { return m_oCalls; }
  std::vector<Kind> Kinds() const
  {
    std::vector<Kind> oKinds;
    for (const Call& rCall : m_oCalls) oKinds.push_back(rCall.eKind);
    return oKinds;
  }
  // The calls of one kind, in order.
  std::vector<Call> CallsOf(Kind a_eKind) const
  {
    std::vector<Call> oFound;
    for (const Call& rCall : m_oCalls)
      if (rCall.eKind == a_eKind) oFound.push_back(rCall);
    return oFound;
  }
  // Only the stored calls go; Count, DeepestStack, UnbalancedPops and LiveMaterials keep their
  // totals.
  void Clear() { m_oCalls.clear(); }
  const Vorlen::T2GUITransform& Top() const { return m_aTransforms.back(); }
  int Depth() const { return int(m_aTransforms.size()); }
  int DeepestStack() const { return m_iDeepest; }
  int UnbalancedPops() const { return m_iUnbalancedPops; }
  int LiveMaterials() const { return m_iLiveMaterials; }
  // Recording stops when false (benchmarks keep only the counts).
  void SetKeepCalls(bool a_bKeep) { m_bKeepCalls = a_bKeep; }
  // Calls of one kind since the renderer was made, kept or not.
  long long Count(Kind a_eKind) const { return m_aiCounts[size_t(a_eKind)]; }

private:
  // Changes only A to Z, so the result does not depend on the locale. Each access to m_oTextures
  // must use it, or names would miss their entries.
  static std::string Lower(std::string a_oText)
  {
    for (char& c : a_oText) c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return a_oText;
  }

  Vorlen::T2GUITransform BaseTransform() const
  {
    float fWidth = 0.0f, fHeight = 0.0f;
    Vorlen::T2GUIContext* pContext = Vorlen::T2GUI::GetContext();
    // Without a context or a root element the size stays 0 by 0, and the scale below falls back to
    // 1.
    if (pContext && pContext->GetRootElement()) pContext->GetRootElement()->GetDimensions(fWidth, fHeight);
    // Each axis falls back by itself, so a test may fix the width and leave the height to the
    // root.
    const float fDisplayWidth = m_fDisplayWidth > 0.0f ? m_fDisplayWidth : fWidth;
    const float fDisplayHeight = m_fDisplayHeight > 0.0f ? m_fDisplayHeight : fHeight;
    Vorlen::T2GUITransform oBase;
    oBase.SetTranslation(fDisplayWidth * 0.5f, fDisplayHeight * 0.5f);
    // For a root of 1280 by 960 on a display of 640 by 480, the translation is (320, 240) and the
    // scale 0.5 on both axes. A zero root size would otherwise divide by zero.
    oBase.Scale(fWidth != 0.0f ? fDisplayWidth / fWidth : 1.0f, fHeight != 0.0f ? fDisplayHeight / fHeight : 1.0f);
    return oBase;
  }

  Call& Record(Kind a_eKind, const Vorlen::TVector2& a_rMin = Vorlen::TVector2(0.0f, 0.0f),
               const Vorlen::TVector2& a_rMax = Vorlen::TVector2(0.0f, 0.0f), const Vorlen::TVector2& a_rUV0 = Vorlen::TVector2(0.0f, 0.0f),
               const Vorlen::TVector2& a_rUV1 = Vorlen::TVector2(0.0f, 0.0f))
  {
    // Counted before the test below, so Count is right while recording is off.
    m_aiCounts[size_t(a_eKind)]++;
    if (!m_bKeepCalls)
    {
      // Callers still get a Call they can write to, as RenderTriStrip does, but the next one
      // overwrites it and m_oCalls does not grow.
      m_oScratch = Call{a_eKind, m_aTransforms.back(), m_uiColour, m_pMaterial, a_rMin, a_rMax, a_rUV0, a_rUV1, {}};
      return m_oScratch;
    }
    m_oCalls.push_back(Call{a_eKind, m_aTransforms.back(), m_uiColour, m_pMaterial, a_rMin, a_rMax, a_rUV0, a_rUV1, {}});
    return m_oCalls.back();
  }

  float m_fDisplayWidth;
  float m_fDisplayHeight;
  std::vector<Vorlen::T2GUITransform> m_aTransforms;
  Vorlen::TUINT32 m_uiColour = 0xFFFFFFFF;
  Vorlen::T2GUIMaterial* m_pMaterial = TNULL;
  std::map<std::string, std::unique_ptr<TRecordingGUITexture>> m_oTextures;
  std::vector<Call> m_oCalls;
  Call m_oScratch;
  bool m_bKeepCalls = true;
  long long m_aiCounts[size_t(Kind::ResetZCoordinate) + 1] = {};
  // Includes the base entry, hence the start at 1.
  int m_iDeepest = 1;
  int m_iUnbalancedPops = 0;
  int m_iLiveMaterials = 0;
};

}  // namespace testsupport
