// Every colour operation of the texture stages, with argument modifiers and
// the temporary register, against the operations' arithmetic.
#include <algorithm>

#include "GLSceneFixture.h"

namespace {

using testsupport::TImage;

// The four floats must stay in r, g, b, a order with nothing between them, because the test picks
// a channel by indexing from the address of r.
struct Colour
{
  float r, g, b, a;
};

// Splits a D3DCOLOR, which holds alpha in the top byte and then red, green and blue, into floats
// from 0 to 1. 0x99CC6633 gives r 0.8, g 0.4, b 0.2 and a 0.6.
Colour FromD3D(D3DCOLOR a_uiColour)
{
  return {float((a_uiColour >> 16) & 0xFF) / 255.0f, float((a_uiColour >> 8) & 0xFF) / 255.0f, float(a_uiColour & 0xFF) / 255.0f,
          float(a_uiColour >> 24) / 255.0f};
}

struct OpCase
{
  DWORD uiOp;
  // The initialisers in the table follow this order, so the argument Direct3D numbers 0 comes
  // last.
  DWORD uiArg1, uiArg2, uiArg0;
  // The expected colour from the arguments (rgb of arg1, arg2, arg0 and the named alphas).
  float (*pfnChannel)(float a1, float a2, float a0, float fDiffuseAlpha, float fTextureAlpha, float fFactorAlpha, float fAlpha1);
};

// Stands for the saturation of a stage's result. Without it ADD or MODULATE4X would expect values
// above 255, which would spill into the neighbouring bytes of the packed colour.
float Clamp(float f) { return std::min(1.0f, std::max(0.0f, f)); }

TEST_F(GLScene, EveryColourOperation)
{
  // The three alphas differ (0.6, 0.4 and 0.8), so a blend that takes its weight from the wrong
  // source gives another colour. The texel is about (0.2, 0.67, 0.93) and the factor about (0.33,
  // 0.6, 0.87).
  const D3DCOLOR uiDiffuse = 0x99CC6633u, uiTexel = 0x6633AAEEu, uiFactor = 0xCC5599DDu;
  IDirect3DTexture8* pTexture = MakeTexture(2, 2, 1, D3DFMT_A8R8G8B8, [&](UINT, UINT, UINT) { return uiTexel; });
  m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
  ScreenStates(true);
  m_pDevice->SetTexture(0, pTexture);
  m_pDevice->SetRenderState(D3DRS_TEXTUREFACTOR, uiFactor);
  const DWORD T = D3DTA_TEXTURE, D = D3DTA_DIFFUSE, F = D3DTA_TFACTOR;
  // The position in this table decides where a case is drawn and read back. BLENDCURRENTALPHA
  // expects the diffuse alpha because at stage 0 the current colour is the diffuse one.
  const OpCase aCases[] = {
    {D3DTOP_SELECTARG1, T, D, D, [](float a1, float, float, float, float, float, float) { return a1; }},
    {D3DTOP_SELECTARG2, T, D, D, [](float, float a2, float, float, float, float, float) { return a2; }},
    {D3DTOP_MODULATE, T, D, D, [](float a1, float a2, float, float, float, float, float) { return a1 * a2; }},
    {D3DTOP_MODULATE2X, T, D, D, [](float a1, float a2, float, float, float, float, float) { return a1 * a2 * 2; }},
    {D3DTOP_MODULATE4X, T, D, D, [](float a1, float a2, float, float, float, float, float) { return a1 * a2 * 4; }},
    {D3DTOP_ADD, T, D, D, [](float a1, float a2, float, float, float, float, float) { return a1 + a2; }},
    {D3DTOP_ADDSIGNED, T, D, D, [](float a1, float a2, float, float, float, float, float) { return a1 + a2 - 0.5f; }},
    {D3DTOP_ADDSIGNED2X, T, D, D, [](float a1, float a2, float, float, float, float, float) { return (a1 + a2 - 0.5f) * 2; }},
    {D3DTOP_SUBTRACT, T, D, D, [](float a1, float a2, float, float, float, float, float) { return a1 - a2; }},
    {D3DTOP_ADDSMOOTH, T, D, D, [](float a1, float a2, float, float, float, float, float) { return a1 + a2 - a1 * a2; }},
    {D3DTOP_BLENDDIFFUSEALPHA, T, F, D, [](float a1, float a2, float, float d, float, float, float) { return a1 * d + a2 * (1 - d); }},
    {D3DTOP_BLENDTEXTUREALPHA, F, D, D, [](float a1, float a2, float, float, float t, float, float) { return a1 * t + a2 * (1 - t); }},
    {D3DTOP_BLENDFACTORALPHA, T, D, D, [](float a1, float a2, float, float, float, float f, float) { return a1 * f + a2 * (1 - f); }},
    {D3DTOP_BLENDTEXTUREALPHAPM, F, D, D, [](float a1, float a2, float, float, float t, float, float) { return a1 + a2 * (1 - t); }},
    {D3DTOP_BLENDCURRENTALPHA, T, F, D, [](float a1, float a2, float, float d, float, float, float) { return a1 * d + a2 * (1 - d); }},
    {D3DTOP_MODULATEALPHA_ADDCOLOR, T, D, D, [](float a1, float a2, float, float, float, float, float al) { return a1 + al * a2; }},
    {D3DTOP_MODULATECOLOR_ADDALPHA, T, D, D, [](float a1, float a2, float, float, float, float, float al) { return a1 * a2 + al; }},
    {D3DTOP_MODULATEINVALPHA_ADDCOLOR, T, D, D, [](float a1, float a2, float, float, float, float, float al) { return (1 - al) * a2 + a1; }},
    {D3DTOP_MODULATEINVCOLOR_ADDALPHA, T, D, D, [](float a1, float a2, float, float, float, float, float al) { return (1 - a1) * a2 + al; }},
    {D3DTOP_MULTIPLYADD, T, D, F, [](float a1, float a2, float a0, float, float, float, float) { return a0 + a1 * a2; }},
    {D3DTOP_LERP, T, D, F, [](float a1, float a2, float a0, float, float, float, float) { return a0 * a1 + (1 - a0) * a2; }},
    // The modifiers apply to the argument (1 - texture, texture alpha) before the operation.
    {D3DTOP_MODULATE, T | D3DTA_COMPLEMENT, D, D, [](float a1, float a2, float, float, float, float, float) { return a1 * a2; }},
    {D3DTOP_MODULATE, T | D3DTA_ALPHAREPLICATE, D, D, [](float a1, float a2, float, float, float, float, float) { return a1 * a2; }},
  };
  const Colour oDiffuse = FromD3D(uiDiffuse), oTexel = FromD3D(uiTexel), oFactor = FromD3D(uiFactor);
  // The low four bits choose the source, with diffuse as the fallback; then the modifiers follow,
  // replicate before complement. For red, the complemented texture gives 1 - 0.2 = 0.8 and the
  // replicated one gives its alpha, 0.4.
  auto Arg = [&](DWORD a_uiArg, int a_iChannel) {
    const Colour& rColour = (a_uiArg & 0xF) == D3DTA_TEXTURE ? oTexel : (a_uiArg & 0xF) == D3DTA_TFACTOR ? oFactor : oDiffuse;
    float f = (a_uiArg & D3DTA_ALPHAREPLICATE) ? rColour.a : (&rColour.r)[a_iChannel];
    return (a_uiArg & D3DTA_COMPLEMENT) ? 1.0f - f : f;
  };
  int i = 0;
  for (const OpCase& rCase : aCases)
  {
    m_pDevice->SetTextureStageState(0, D3DTSS_COLOROP, rCase.uiOp);
    m_pDevice->SetTextureStageState(0, D3DTSS_COLORARG1, rCase.uiArg1);
    m_pDevice->SetTextureStageState(0, D3DTSS_COLORARG2, rCase.uiArg2);
    m_pDevice->SetTextureStageState(0, D3DTSS_COLORARG0, rCase.uiArg0);
    // Twelve 8 x 8 quads fill a row, so case 13 goes to (8, 8). Up to 48 cases fit above y = 32,
    // where the two extra quads are drawn.
    float x = float(i % 12) * 8.0f, y = float(i / 12) * 8.0f;
    DrawQuad(x, y, x + 8.0f, y + 8.0f, uiDiffuse);
    ++i;
  }
  // DOTPRODUCT3 writes the dot product to every channel; the temporary
  // register keeps a result for a later stage.
  m_pDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_DOTPRODUCT3);
  m_pDevice->SetTextureStageState(0, D3DTSS_COLORARG1, T);
  m_pDevice->SetTextureStageState(0, D3DTSS_COLORARG2, D);
  DrawQuad(0.0f, 32.0f, 8.0f, 40.0f, uiDiffuse);
  m_pDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  m_pDevice->SetTextureStageState(0, D3DTSS_COLORARG1, T);
  // From here the result of stage 0 no longer replaces the current colour, which stage 1 reads as
  // its second argument.
  m_pDevice->SetTextureStageState(0, D3DTSS_RESULTARG, D3DTA_TEMP);
  m_pDevice->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_ADD);
  m_pDevice->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_TEMP);
  m_pDevice->SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_CURRENT);
  m_pDevice->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
  m_pDevice->SetTextureStageState(1, D3DTSS_ALPHAARG1, D3DTA_CURRENT);
  DrawQuad(8.0f, 32.0f, 16.0f, 40.0f, uiDiffuse);
  // Puts the usual routing and the single stage back, so that nothing drawn later on this device
  // goes through the temporary register.
  m_pDevice->SetTextureStageState(0, D3DTSS_RESULTARG, D3DTA_CURRENT);
  m_pDevice->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
  m_pDevice->SetTexture(0, nullptr);
  pTexture->Release();

  TImage oImage = Capture();
  i = 0;
  for (const OpCase& rCase : aCases)
  {
    uint32_t uiExpected = 0xFF000000u;
    for (int c = 0; c < 3; ++c)
    {
      // The last value is the alpha of the first argument with its own modifiers kept, which the
      // four operations that mix colour and alpha use.
      float f = Clamp(rCase.pfnChannel(Arg(rCase.uiArg1, c), Arg(rCase.uiArg2, c), Arg(rCase.uiArg0, c), oDiffuse.a, oTexel.a, oFactor.a,
                                       Arg(rCase.uiArg1 | D3DTA_ALPHAREPLICATE, 0)));
      // Channel 0 is red and moves up 16 bits, green 8 and blue 0. The red of MODULATE is 0.2 *
      // 0.8 = 0.16, which rounds from 40.8 to 41.
      uiExpected |= uint32_t(lroundf(f * 255.0f)) << (16 - 8 * c);
    }
    // Reads the middle of the quad, away from its edges; case 13 is read at (12, 12).
    uint32_t uiActual = oImage.At((i % 12) * 8 + 4, (i / 12) * 8 + 4);
    EXPECT_LE(testsupport::ChannelDifference(uiActual, uiExpected), 2) << "case " << i << " (op " << rCase.uiOp << "): " << std::hex << uiActual
                                                                       << " against " << uiExpected;
    ++i;
  }
  // Both arguments move from 0..1 to -0.5..0.5, and the 4 makes up for the two halved ranges. Here
  // the sum is about -0.237, so four times it clamps to 0.
  float fDot = Clamp(4.0f * ((oTexel.r - 0.5f) * (oDiffuse.r - 0.5f) + (oTexel.g - 0.5f) * (oDiffuse.g - 0.5f) + (oTexel.b - 0.5f) * (oDiffuse.b - 0.5f)));
  uint32_t uiDot = uint32_t(lroundf(fDot * 255.0f));
  EXPECT_LE(testsupport::ChannelDifference(oImage.At(4, 36), 0xFF000000u | uiDot << 16 | uiDot << 8 | uiDot), 2);
  // Stage 0 went to the temporary register, so the current colour was still the diffuse one.
  uint32_t uiSum = 0xFF000000u;
  // Red is 0.2 + 0.8 = 1, and green and blue pass 1 and clamp, so white is expected. Had stage 0
  // replaced the current colour, red would be 0.2 + 0.2 = 0.4.
  for (int c = 0; c < 3; ++c) uiSum |= uint32_t(lroundf(Clamp((&oTexel.r)[c] + (&oDiffuse.r)[c]) * 255.0f)) << (16 - 8 * c);
  EXPECT_LE(testsupport::ChannelDifference(oImage.At(12, 36), uiSum), 2) << std::hex << oImage.At(12, 36);
}

}  // namespace
