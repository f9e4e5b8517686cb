/*
 * Turns the render states, texture stage states and vertex format of one draw into GLSL source
 * text. BuildKey reduces the draw to a key of small numbers, and VertexSource and FragmentSource
 * then write the two programs from that key alone, so draws with equal keys can share one program.
 * LayoutOf decodes the vertex format for both the key and the vertex source, which keeps the
 * declared attributes in step with the lighting and fog choices. Both sources declare their
 * varyings through one helper and end a pixel with the same fog and alpha test code. Nothing here
 * calls OpenGL or keeps state between calls; values that may change without a new program are left
 * as uniforms for the caller to set under the names written here.
 */
#include "D3D8/D3D8GLPipeline.h"

#include <cstdarg>
#include <cstdio>

namespace D3D8GLPipeline {

namespace {

DWORD RS(const D3D8DrawRecord& a_rDraw, D3DRENDERSTATETYPE a_eState) { return a_rDraw.RenderState(a_eState); }
DWORD TSS(const D3D8DrawRecord& a_rDraw, DWORD a_uiStage, D3DTEXTURESTAGESTATETYPE a_eType)
{
  return a_rDraw.TextureStageState(a_uiStage, a_eType);
}

// Each texture coordinate set has a two-bit size code starting at bit 16, so set 1 is read from
// bits 18 and 19. The codes do not equal the float counts: two floats is code 0, which lands in
// the default case, so a format that gives no sizes gets two floats per set.
UINT TexCoordFloats(DWORD a_uiFVF, UINT a_uiSet)
{
  switch ((a_uiFVF >> (16 + a_uiSet * 2)) & 3)
  {
  case D3DFVF_TEXTUREFORMAT1: return 1;
  case D3DFVF_TEXTUREFORMAT3: return 3;
  case D3DFVF_TEXTUREFORMAT4: return 4;
  default: return 2;
  }
}

// Projections that keep w at 1 are orthographic: fog then runs on depth.
bool IsPerspective(const D3DMATRIX& a_rProjection)
{
  // Looks at the fourth column, which produces the output w. If it is (0, 0, 0, 1), a position
  // with w = 1 keeps w = 1, and w then carries no distance that fog could use.
  return a_rProjection._14 != 0.0f || a_rProjection._24 != 0.0f || a_rProjection._34 != 0.0f || a_rProjection._44 != 1.0f;
}

std::string Format(const char* a_szFormat, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* a_szFormat, ...)
{
  // Text beyond 1023 characters is cut off without an error, which would leave broken GLSL. Keep
  // each call's result short; the long or unbounded pieces are joined with std::string instead.
  char szBuffer[1024];
  va_list oArgs;
  va_start(oArgs, a_szFormat);
  vsnprintf(szBuffer, sizeof(szBuffer), a_szFormat, oArgs);
  va_end(oArgs);
  return szBuffer;
}

const char* SamplerType(uint8_t a_eKind)
{
  switch (a_eKind)
  {
  case TEXTURE_CUBE: return "samplerCube";
  case TEXTURE_3D: return "sampler3D";
  default: return "sampler2D";
  }
}

// The vertex side passes "out" and the fragment side "in". Names, types and the flat qualifier
// must agree on both sides or the program does not link, so both take them from here. Flat shading
// covers the two colours; texture coordinates and fog stay interpolated.
void AddVaryings(std::string& a_rSource, const ProgramKey& a_rKey, const char* a_szDirection)
{
  const char* szQualifier = a_rKey.bFlat ? "flat " : "";
  a_rSource += Format("%s%s vec4 vD0;\n%s%s vec4 vD1;\n%s vec4 vT[8];\n%s float vFog;\n", szQualifier, a_szDirection, szQualifier,
                      a_szDirection, a_szDirection, a_szDirection);
}

// Converts a Direct3D clip-space position: y runs down the render target's
// rows, depth from [0, w] to [-w, w], and pixel centres sit on integers.
// The geometry moves by a little less than half a pixel, so that a pixel
// centre on an edge is inside on the top and left edges and outside on the
// bottom and right ones, as Direct3D fills.
const char* s_szToGL =
    "uniform vec4 uTarget;\n"  // viewport x, y, width, height
    "const float kCentre = 0.484375;\n"
    "vec4 ToGL(vec4 c) { return vec4(c.x + c.w * 2.0 * kCentre / uTarget.z, -c.y + c.w * 2.0 * kCentre / uTarget.w, 2.0 * c.z - c.w, c.w); }\n";

// Clip distances are measured on whatever position the caller names: the untouched clip-space
// output for a vertex program, the eye-space position for the fixed function. The planes in
// uClipPlane must be given in that same space. The point size is limited to the range held in
// uPoint.y and uPoint.z.
void AddClipAndPoints(std::string& a_rSource, const ProgramKey& a_rKey, const char* a_szClipPosition, const char* a_szSize)
{
  for (int i = 0; i < kClipPlanes; ++i)
    if (a_rKey.uiClipPlanes & (1u << i)) a_rSource += Format("  gl_ClipDistance[%d] = dot(%s, uClipPlane[%d]);\n", i, a_szClipPosition, i);
  if (a_rKey.bPoints) a_rSource += Format("  gl_PointSize = clamp(%s, uPoint.y, uPoint.z);\n", a_szSize);
}

// Returns an unclamped factor where 1 keeps the pixel's colour and 0 gives pure fog; the callers
// clamp it. The linear case multiplies by a ready-made 1 / (end - start): with start 10, end 50
// and distance 20 it is (50 - 20) * 0.025 = 0.75. The distance text is pasted in twice for EXP2,
// so it should be a plain name.
std::string FogFactor(uint8_t a_eMode, const char* a_szDistance)
{
  switch (a_eMode)
  {
  case D3DFOG_EXP: return Format("exp(-uFog.z * %s)", a_szDistance);
  case D3DFOG_EXP2: return Format("exp(-(uFog.z * %s) * (uFog.z * %s))", a_szDistance, a_szDistance);
  default: return Format("(uFog.y - %s) * uFog.w", a_szDistance);
  }
}

// An argument of a texture stage as a vec4 expression.
std::string Argument(uint8_t a_uiArg)
{
  // The names returned here are locals and uniforms of the main function written by
  // FragmentSource, so renaming one there means renaming it here. An unknown source reads as zero.
  std::string oBase;
  switch (a_uiArg & D3DTA_SELECTMASK)
  {
  case D3DTA_DIFFUSE: oBase = "diffuse"; break;
  case D3DTA_CURRENT: oBase = "current"; break;
  case D3DTA_TEXTURE: oBase = "tex"; break;
  case D3DTA_TFACTOR: oBase = "uTFactor"; break;
  case D3DTA_SPECULAR: oBase = "specular"; break;
  case D3DTA_TEMP: oBase = "temp"; break;
  default: oBase = "vec4(0.0)"; break;
  }
  // The modifiers apply to the whole vec4, before Part picks .rgb or .a. With both set on a
  // texture of alpha 0.25, the result is 0.75 in all four components.
  if (a_uiArg & D3DTA_ALPHAREPLICATE) oBase = "vec4(" + oBase + ".a)";
  if (a_uiArg & D3DTA_COMPLEMENT) oBase = "(vec4(1.0) - " + oBase + ")";
  return oBase;
}

// "(argument).part"
std::string Part(uint8_t a_uiArg, const char* a_szPart)
{
  std::string oPart;
  oPart.reserve(64);
  oPart.append("(").append(Argument(a_uiArg)).append(")").append(a_szPart);
  return oPart;
}

// The result of an operation on one part (".rgb" or ".a") of the arguments.
std::string Operation(uint8_t a_eOp, const uint8_t a_aArgs[3], const char* a_szPart)
{
  // The arrays hold ARG1, ARG2, ARG0 in that order, so index 2 is the extra argument that
  // MULTIPLYADD and LERP take. The result is not clamped here; FragmentSource clamps once the
  // stage's colour and alpha are both known.
  std::string o1 = Part(a_aArgs[0], a_szPart);
  std::string o2 = Part(a_aArgs[1], a_szPart);
  std::string o0 = Part(a_aArgs[2], a_szPart);
  std::string oAlpha1 = Part(a_aArgs[0], ".a");
  std::string oRGB1 = Part(a_aArgs[0], ".rgb");
  // The second character tells ".rgb" from ".a". The four operations that mix a colour with an
  // alpha have no meaning for the alpha part and return the first argument there.
  bool bColour = a_szPart[1] == 'r';
  switch (a_eOp)
  {
  case D3DTOP_SELECTARG2: return o2;
  case D3DTOP_MODULATE: return o1 + " * " + o2;
  case D3DTOP_MODULATE2X: return "(" + o1 + " * " + o2 + ") * 2.0";
  case D3DTOP_MODULATE4X: return "(" + o1 + " * " + o2 + ") * 4.0";
  case D3DTOP_ADD: return o1 + " + " + o2;
  case D3DTOP_ADDSIGNED: return o1 + " + " + o2 + " - 0.5";
  case D3DTOP_ADDSIGNED2X: return "(" + o1 + " + " + o2 + " - 0.5) * 2.0";
  case D3DTOP_SUBTRACT: return o1 + " - " + o2;
  case D3DTOP_ADDSMOOTH: return o1 + " + " + o2 + " - " + o1 + " * " + o2;
  // GLSL's mix returns its first operand at weight 0, so ARG2 comes first: at alpha 1 the stage
  // gives ARG1, at alpha 0 it gives ARG2. The other blends and LERP follow the same order.
  case D3DTOP_BLENDDIFFUSEALPHA: return "mix(" + o2 + ", " + o1 + ", diffuse.a)";
  case D3DTOP_BLENDTEXTUREALPHA: return "mix(" + o2 + ", " + o1 + ", tex.a)";
  case D3DTOP_BLENDFACTORALPHA: return "mix(" + o2 + ", " + o1 + ", uTFactor.a)";
  case D3DTOP_BLENDTEXTUREALPHAPM: return o1 + " + " + o2 + " * (1.0 - tex.a)";
  case D3DTOP_BLENDCURRENTALPHA: return "mix(" + o2 + ", " + o1 + ", current.a)";
  case D3DTOP_MODULATEALPHA_ADDCOLOR: return bColour ? oRGB1 + " + " + oAlpha1 + " * " + o2 : o1;
  case D3DTOP_MODULATECOLOR_ADDALPHA: return bColour ? oRGB1 + " * " + o2 + " + " + oAlpha1 : o1;
  case D3DTOP_MODULATEINVALPHA_ADDCOLOR: return bColour ? "(1.0 - " + oAlpha1 + ") * " + o2 + " + " + oRGB1 : o1;
  case D3DTOP_MODULATEINVCOLOR_ADDALPHA: return bColour ? "(vec3(1.0) - " + oRGB1 + ") * " + o2 + " + " + oAlpha1 : o1;
  case D3DTOP_MULTIPLYADD: return o0 + " + " + o1 + " * " + o2;
  case D3DTOP_LERP: return "mix(" + o2 + ", " + o1 + ", " + o0 + ")";
  default: return o1;  // SELECTARG1, PREMODULATE
  }
}

// Null means that no comparison is written. That covers 0, which BuildKey stores when the test is
// off or always passes; NEVER is handled by the caller.
const char* CompareOp(uint8_t a_eFunc)
{
  switch (a_eFunc)
  {
  case D3DCMP_LESS: return "<";
  case D3DCMP_EQUAL: return "==";
  case D3DCMP_LESSEQUAL: return "<=";
  case D3DCMP_GREATER: return ">";
  case D3DCMP_NOTEQUAL: return "!=";
  case D3DCMP_GREATEREQUAL: return ">=";
  default: return nullptr;
  }
}

// Fog and the alpha test, after the colour of a pixel is known.
void AddPixelTail(std::string& a_rSource, const ProgramKey& a_rKey)
{
  // Fog changes only the rgb part, so the alpha test below still sees the alpha of the texture
  // stages or the pixel program. BuildKey sets either vertex fog or table fog, so at most one of
  // the two mixes is written.
  if (a_rKey.bVertexFog) a_rSource += "  colour.rgb = mix(uFogColour.rgb, colour.rgb, clamp(vFog, 0.0, 1.0));\n";
  if (a_rKey.eTableFog)
  {
    // gl_FragCoord.w holds 1 / w of the clip position, so its reciprocal restores w, the eye
    // distance under a perspective projection. Otherwise the viewport's depth range is undone
    // first, so that fog runs on 0 to 1 whatever part of the depth buffer is in use; an empty
    // range uses the depth as it is and avoids a division by zero.
    a_rSource += a_rKey.bWFog ? "  float fogDepth = 1.0 / gl_FragCoord.w;\n"
                              : "  float fogDepth = uDepthRange.y != uDepthRange.x ? (gl_FragCoord.z - uDepthRange.x) / "
                                "(uDepthRange.y - uDepthRange.x) : gl_FragCoord.z;\n";
    a_rSource += "  colour.rgb = mix(uFogColour.rgb, colour.rgb, clamp(" + FogFactor(a_rKey.eTableFog, "fogDepth") + ", 0.0, 1.0));\n";
  }
  // The comparison below first rounds alpha to a whole step of 255, so uAlphaRef has to be on the
  // 0 to 255 scale. Alpha 0.5 becomes floor(127.5 + 0.5) = 128, which passes GREATEREQUAL against
  // a reference of 128. Without the rounding, EQUAL and NOTEQUAL would depend on tiny
  // interpolation errors.
  if (a_rKey.eAlphaFunc == D3DCMP_NEVER)
    a_rSource += "  discard;\n";
  else if (const char* szOp = CompareOp(a_rKey.eAlphaFunc))
    a_rSource += Format("  if (!(floor(clamp(colour.a, 0.0, 1.0) * 255.0 + 0.5) %s uAlphaRef)) discard;\n", szOp);
}

const char* s_szPixelUniforms =
    "uniform vec4 uTFactor;\n"
    "uniform vec4 uFogColour;\n"
    "uniform vec4 uFog;\n"  // start, end, density, 1 / (end - start)
    "uniform vec2 uDepthRange;\n"
    "uniform float uAlphaRef;\n"
    "layout(location = 0) out vec4 oColour;\n";

}  // namespace

// Mixes in every byte of the key, matching the byte comparison of operator==. This relies on the
// key having been cleared before it was filled, as BuildKey does: a stray value in an unused field
// would give equal programs different hashes.
size_t ProgramKeyHash::operator()(const ProgramKey& a_rKey) const
{
  const unsigned char* pBytes = reinterpret_cast<const unsigned char*>(&a_rKey);
  uint64_t uiHash = 1469598103934665603ull;
  for (size_t i = 0; i < sizeof(a_rKey); ++i) uiHash = (uiHash ^ pBytes[i]) * 1099511628211ull;
  return size_t(uiHash);
}

// Walks the parts in the fixed order in which a Direct3D vertex stores them, adding each size to a
// running byte offset, so the blocks below must not be reordered. For XYZ | NORMAL | TEX1 with
// default coordinate sizes, the position takes bytes 0 to 11, the normal starts at 12, the
// coordinates start at 24 and the stride is 32.
FVFLayout LayoutOf(DWORD a_uiFVF)
{
  FVFLayout oLayout;
  memset(&oLayout, 0, sizeof(oLayout));
  UINT uiOffset = 0;
  DWORD uiPosition = a_uiFVF & D3DFVF_POSITION_MASK;
  oLayout.bRHW = uiPosition == D3DFVF_XYZRHW;
  oLayout.uiPosition = 0;
  // Counted in floats, while the offsets are in bytes. The fourth float exists for pre-transformed
  // vertices, where it is the reciprocal of w; positions with blend weights still hold three.
  oLayout.uiPositionSize = uiPosition == 0 ? 0 : oLayout.bRHW ? 4 : 3;
  uiOffset = oLayout.uiPositionSize * 4;
  if (uiPosition >= D3DFVF_XYZB1)
  {
    oLayout.uiWeights = uiOffset;
    oLayout.uiWeightCount = (uiPosition - D3DFVF_XYZ) / 2;
    uiOffset += oLayout.uiWeightCount * 4;
  }
  if (a_uiFVF & D3DFVF_NORMAL)
  {
    oLayout.bNormal = true;
    oLayout.uiNormal = uiOffset;
    uiOffset += 12;
  }
  if (a_uiFVF & D3DFVF_PSIZE)
  {
    oLayout.bPointSize = true;
    oLayout.uiPointSize = uiOffset;
    uiOffset += 4;
  }
  if (a_uiFVF & D3DFVF_DIFFUSE)
  {
    oLayout.bDiffuse = true;
    oLayout.uiDiffuse = uiOffset;
    uiOffset += 4;
  }
  if (a_uiFVF & D3DFVF_SPECULAR)
  {
    oLayout.bSpecular = true;
    oLayout.uiSpecular = uiOffset;
    uiOffset += 4;
  }
  UINT uiSets = (a_uiFVF & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
  // The count field can hold up to 15, but the arrays have room for eight sets.
  oLayout.uiTexCoords = uiSets > 8 ? 8 : uiSets;
  for (UINT i = 0; i < oLayout.uiTexCoords; ++i)
  {
    oLayout.aTexCoord[i] = uiOffset;
    oLayout.aTexCoordSize[i] = TexCoordFloats(a_uiFVF, i);
    uiOffset += oLayout.aTexCoordSize[i] * 4;
  }
  oLayout.uiStride = uiOffset;
  return oLayout;
}

void BuildKey(const D3D8DrawRecord& a_rDraw, const TextureKind a_aKinds[kStages], ProgramKey* a_pKey)
{
  ProgramKey& rKey = *a_pKey;
  // Clears the whole key, pad bytes included, since keys are compared as raw memory. The code
  // below then writes a field only where it matters or gives it one settled value, so states
  // without influence do not produce extra programs.
  memset(&rKey, 0, sizeof(rKey));
  const bool bFog = RS(a_rDraw, D3DRS_FOGENABLE) != FALSE;
  const DWORD uiTableFog = RS(a_rDraw, D3DRS_FOGTABLEMODE);
  // A valid table mode takes precedence over vertex fog. Any other value, including none, leaves
  // fog to the vertex side.
  const bool bTableFog = bFog && uiTableFog >= D3DFOG_EXP && uiTableFog <= D3DFOG_LINEAR;
  rKey.bFlat = RS(a_rDraw, D3DRS_SHADEMODE) == D3DSHADE_FLAT;
  rKey.bPoints = a_rDraw.ePrimitiveType == D3DPT_POINTLIST;
  rKey.bPointSprite = rKey.bPoints && RS(a_rDraw, D3DRS_POINTSPRITEENABLE) != FALSE;

  // Pixel side first: the vertex side computes only the coordinates it reads.
  const bool bPixelShader = a_rDraw.uiPixelShader != 0;
  if (bPixelShader)
  {
    // The stage list and specular add stay 0 here because a pixel program replaces both. An empty
    // slot is recorded as 2D, so binding or unbinding a 2D texture does not change the key.
    rKey.uiPixelShader = a_rDraw.uiPixelShader;
    for (int i = 0; i < 6; ++i) rKey.aSamplers[i] = a_aKinds[i] == TEXTURE_NONE ? TEXTURE_2D : a_aKinds[i];
  }
  else
  {
    for (int i = 0; i < kStages; ++i)
    {
      DWORD uiColourOp = TSS(a_rDraw, i, D3DTSS_COLOROP);
      // The first disabled or out-of-range stage ends the chain. Later stages are not recorded, so
      // leftover settings in them cannot split the key.
      if (uiColourOp <= D3DTOP_DISABLE || uiColourOp > D3DTOP_LERP) break;
      ProgramKey::Stage& rStage = rKey.aStages[i];
      DWORD uiAlphaOp = TSS(a_rDraw, i, D3DTSS_ALPHAOP);
      rStage.eColourOp = uint8_t(uiColourOp);
      // Six bits are kept: the source in the low four, then the complement and alpha-replicate
      // flags that Argument tests.
      rStage.aColourArgs[0] = uint8_t(TSS(a_rDraw, i, D3DTSS_COLORARG1) & 0x3F);
      rStage.aColourArgs[1] = uint8_t(TSS(a_rDraw, i, D3DTSS_COLORARG2) & 0x3F);
      rStage.aColourArgs[2] = uint8_t(TSS(a_rDraw, i, D3DTSS_COLORARG0) & 0x3F);
      // An unknown alpha operation is treated as disabled, which passes the current alpha on
      // unchanged.
      rStage.eAlphaOp = uint8_t(uiAlphaOp <= D3DTOP_LERP ? uiAlphaOp : DWORD(D3DTOP_DISABLE));
      rStage.aAlphaArgs[0] = uint8_t(TSS(a_rDraw, i, D3DTSS_ALPHAARG1) & 0x3F);
      rStage.aAlphaArgs[1] = uint8_t(TSS(a_rDraw, i, D3DTSS_ALPHAARG2) & 0x3F);
      rStage.aAlphaArgs[2] = uint8_t(TSS(a_rDraw, i, D3DTSS_ALPHAARG0) & 0x3F);
      rStage.bResultTemp = (TSS(a_rDraw, i, D3DTSS_RESULTARG) & D3DTA_SELECTMASK) == D3DTA_TEMP;
      rStage.eTexture = a_aKinds[i];
      DWORD uiTransform = TSS(a_rDraw, i, D3DTSS_TEXTURETRANSFORMFLAGS);
      if (rStage.eTexture != TEXTURE_NONE && (uiTransform & D3DTTFF_PROJECTED))
      {
        // The count names the component to divide by: COUNT3 with PROJECTED gives 3, and
        // FragmentSource then divides by tc[2]. A count outside 2 to 4 falls back to the fourth
        // component.
        UINT uiCount = uiTransform & 7;
        rStage.uiProject = uint8_t(uiCount >= 2 && uiCount <= 4 ? uiCount : 4);
      }
      rKey.uiStages = uint8_t(i + 1);
    }
    rKey.bSpecularAdd = RS(a_rDraw, D3DRS_SPECULARENABLE) != FALSE;
  }
  rKey.bVertexFog = bFog && !bTableFog;
  if (bTableFog)
  {
    rKey.eTableFog = uint8_t(uiTableFog);
    // Bit 0 of the handle separates vertex programs (set) from vertex formats (clear), and the
    // position bits mean something only in a format. Pre-transformed vertices bypass the
    // projection matrix, so its shape says nothing about them and their fog runs on depth.
    rKey.bWFog = IsPerspective(a_rDraw.oProjection) && !((a_rDraw.uiVertexShader & 1) == 0 &&
                                                           (a_rDraw.uiVertexShader & D3DFVF_POSITION_MASK) == D3DFVF_XYZRHW);
  }
  DWORD uiAlphaFunc = RS(a_rDraw, D3DRS_ALPHAFUNC);
  // ALWAYS is left out on purpose: it stays 0 and shares its program with a draw that has no alpha
  // test.
  if (RS(a_rDraw, D3DRS_ALPHATESTENABLE) && uiAlphaFunc >= D3DCMP_NEVER && uiAlphaFunc < D3DCMP_ALWAYS)
    rKey.eAlphaFunc = uint8_t(uiAlphaFunc);

  // Vertex side
  const DWORD uiHandle = a_rDraw.uiVertexShader;
  // A vertex program does its own lighting, texture coordinates and fog factor, so those fields
  // stay 0 and the function returns early. Fields that both kinds of vertex need must be set above
  // this point.
  if (uiHandle & 1)
  {
    rKey.uiVertexShader = uiHandle;
    rKey.uiClipPlanes = uint8_t(RS(a_rDraw, D3DRS_CLIPPLANEENABLE) & ((1u << kClipPlanes) - 1));
    return;
  }
  rKey.uiFVF = uiHandle;
  FVFLayout oLayout = LayoutOf(uiHandle);
  const bool bRHW = oLayout.bRHW;
  if (!bRHW)
  {
    // Left at 0 for pre-transformed vertices, for which VertexSource has no eye-space position to
    // measure and writes no clip distances.
    rKey.uiClipPlanes = uint8_t(RS(a_rDraw, D3DRS_CLIPPLANEENABLE) & ((1u << kClipPlanes) - 1));
    DWORD uiBlend = RS(a_rDraw, D3DRS_VERTEXBLEND);
    UINT uiBetas = oLayout.uiWeightCount;
    // With LASTBETA_UBYTE4 the last value holds packed indices rather than a weight, so it is not
    // counted. Blend states outside one to three weights leave the field at 0, which means a
    // single matrix.
    if ((uiHandle & D3DFVF_LASTBETA_UBYTE4) && uiBetas) --uiBetas;
    if (uiBlend >= D3DVBF_1WEIGHTS && uiBlend <= D3DVBF_3WEIGHTS) rKey.uiBlendWeights = uint8_t(uiBlend < uiBetas ? uiBlend : uiBetas);
  }
  rKey.bLighting = !bRHW && RS(a_rDraw, D3DRS_LIGHTING) != FALSE;
  if (rKey.bLighting)
  {
    for (const D3D8DrawRecord::Light& rLight : a_rDraw.aLights)
    {
      // Only the type shapes the source; colours, positions and the rest are uniforms. Slot i of
      // the uLight arrays has to describe the light recorded at index i here, so both must follow
      // the order of a_rDraw.aLights and stop at the same limit.
      if (rKey.uiLights == kLights) break;
      rKey.aLightTypes[rKey.uiLights++] = uint8_t(rLight.oLight.Type);
    }
    rKey.bColourVertex = RS(a_rDraw, D3DRS_COLORVERTEX) != FALSE;
    const D3DRENDERSTATETYPE aSources[4] = {D3DRS_DIFFUSEMATERIALSOURCE, D3DRS_AMBIENTMATERIALSOURCE, D3DRS_SPECULARMATERIALSOURCE,
                                            D3DRS_EMISSIVEMATERIALSOURCE};
    for (int i = 0; i < 4; ++i)
    {
      // With COLORVERTEX off, all four colours come from the material whatever their source states
      // say, so the key comes out the same for any of them.
      DWORD uiSource = rKey.bColourVertex ? RS(a_rDraw, aSources[i]) : DWORD(D3DMCS_MATERIAL);
      // A colour the vertex lacks comes from the material.
      if ((uiSource == D3DMCS_COLOR1 && !oLayout.bDiffuse) || (uiSource == D3DMCS_COLOR2 && !oLayout.bSpecular) || uiSource > D3DMCS_COLOR2)
        uiSource = D3DMCS_MATERIAL;
      rKey.aMaterialSources[i] = uint8_t(uiSource);
    }
    rKey.bSpecular = RS(a_rDraw, D3DRS_SPECULARENABLE) != FALSE;
    // The viewer's position matters only to the specular term, so the flag stays 0 without it.
    rKey.bLocalViewer = rKey.bSpecular && RS(a_rDraw, D3DRS_LOCALVIEWER) != FALSE;
  }
  rKey.bNormalize = RS(a_rDraw, D3DRS_NORMALIZENORMALS) != FALSE;
  if (rKey.bVertexFog)
  {
    DWORD uiMode = RS(a_rDraw, D3DRS_FOGVERTEXMODE);
    if (!bRHW && uiMode >= D3DFOG_EXP && uiMode <= D3DFOG_LINEAR)
    {
      // A formula needs an eye-space position, which pre-transformed vertices lack. They, and
      // draws without a valid vertex fog mode, take the factor from the specular alpha instead.
      rKey.eVertexFog = uint8_t(uiMode);
      rKey.bRangeFog = RS(a_rDraw, D3DRS_RANGEFOGENABLE) != FALSE;
    }
    else
      rKey.bFogFromSpecular = 1;
  }
  for (int i = 0; i < kStages; ++i)
  {
    // Depends on uiStages, so the pixel side has to be filled in first. A pixel program may read
    // any of six coordinate sets; the fixed function needs them only in active stages with a
    // texture. Skipped stages keep 0, for which VertexSource passes set 0 on untransformed.
    bool bUsed = bPixelShader ? i < 6 : (i < rKey.uiStages && a_aKinds[i] != TEXTURE_NONE);
    if (!bUsed) continue;
    DWORD uiIndex = TSS(a_rDraw, i, D3DTSS_TEXCOORDINDEX);
    rKey.aTexCoordIndex[i] = uint8_t(uiIndex & 7);
    // The state packs the set number in its low bits and the generation mode from bit 16: 0x20001
    // gives set 1 and mode 2, the eye-space position. Pre-transformed vertices have no eye-space
    // data to generate from, so the mode is forced to 0.
    rKey.aTexGen[i] = bRHW ? 0 : uint8_t((uiIndex >> 16) & 3);
    DWORD uiTransform = TSS(a_rDraw, i, D3DTSS_TEXTURETRANSFORMFLAGS);
    UINT uiCount = uiTransform & 7;
    rKey.aTexTransform[i] = uint8_t((uiCount <= 4 ? uiCount : 4) | ((uiTransform & D3DTTFF_PROJECTED) ? 0x80 : 0));
  }
  // VertexSource depends on bPointScale implying bPoints and a vertex that is not pre-transformed.
  if (rKey.bPoints) rKey.bPointScale = !bRHW && RS(a_rDraw, D3DRS_POINTSCALEENABLE) != FALSE;
}

namespace {

// Texture coordinates across a point sprite: (0, 0) at its top left. GL's
// point origin is its upper left in window terms, which is the bottom here.
const char* s_szSpriteCoord = "vec4(gl_PointCoord.x, 1.0 - gl_PointCoord.y, 0.0, 1.0)";

}  // namespace

// Writes either a wrapper around a translated vertex program or the complete fixed-function vertex
// stage. The text is built in execution order, since later parts use the GLSL locals that earlier
// parts declare: eye and N, then the colours, then fog, which may read vD1.
std::string VertexSource(const ProgramKey& a_rKey, const std::string* a_pShader)
{
  std::string oSource = "#version 330 core\n";
  oSource += s_szToGL;
  oSource += "uniform vec4 uPoint;\n"        // size, min, max
             "uniform vec4 uPointScale;\n"   // A, B, C
             "uniform vec4 uClipPlane[6];\n";
  AddVaryings(oSource, a_rKey, "out");
  if (a_pShader)
  {
    // The translated text must define vs_main with the parameters used in the call below. Every
    // output has a value beforehand, so a program that leaves some unwritten still gives white
    // diffuse, black specular, no fog and the point size from uPoint.x.
    oSource += *a_pShader;
    oSource += "\nvoid main()\n{\n"
               "  vec4 oPos = vec4(0.0, 0.0, 0.0, 1.0), oD0 = vec4(1.0), oD1 = vec4(0.0), oT[8];\n"
               "  float oFog = 1.0, oPts = 0.0;\n"
               "  for (int i = 0; i < 8; ++i) oT[i] = vec4(0.0, 0.0, 0.0, 1.0);\n"
               "  vs_main(oPos, oD0, oD1, oT, oFog, oPts);\n"
               "  gl_Position = ToGL(oPos);\n"
               "  vD0 = clamp(oD0, 0.0, 1.0);\n  vD1 = clamp(oD1, 0.0, 1.0);\n"
               "  for (int i = 0; i < 8; ++i) vT[i] = oT[i];\n"
               "  vFog = clamp(oFog, 0.0, 1.0);\n";
    // Uses oPos rather than gl_Position, because ToGL has already flipped y and remapped depth in
    // the latter. A size of 0 means that the program wrote none.
    AddClipAndPoints(oSource, a_rKey, "oPos", "oPts > 0.0 ? oPts : uPoint.x");
    oSource += "}\n";
    return oSource;
  }

  const FVFLayout oLayout = LayoutOf(a_rKey.uiFVF);
  const bool bRHW = oLayout.bRHW;
  // The location numbers are those of the Attribute enum and have to change together with it. An
  // attribute is declared only when the vertex format has it, or for the weights when blending is
  // on.
  oSource += "layout(location = 0) in vec4 aPosition;\n";
  if (a_rKey.uiBlendWeights) oSource += "layout(location = 1) in vec4 aWeights;\n";
  if (oLayout.bNormal) oSource += "layout(location = 2) in vec3 aNormal;\n";
  if (oLayout.bPointSize) oSource += "layout(location = 3) in float aPointSize;\n";
  if (oLayout.bDiffuse) oSource += "layout(location = 4) in vec4 aDiffuse;\n";
  if (oLayout.bSpecular) oSource += "layout(location = 5) in vec4 aSpecular;\n";
  for (UINT i = 0; i < oLayout.uiTexCoords; ++i) oSource += Format("layout(location = %u) in vec4 aTex%u;\n", 6 + i, i);
  oSource += "uniform mat4 uWorldView[4];\n"
             "uniform mat3 uNormalMatrix[4];\n"
             "uniform mat4 uProjection;\n"
             "uniform mat4 uTextureMatrix[8];\n"
             "uniform vec2 uDepthRange;\n"
             "uniform vec4 uFog;\n";
  if (a_rKey.bLighting)
    oSource += "uniform vec4 uMatDiffuse, uMatAmbient, uMatSpecular, uMatEmissive;\n"
               "uniform float uMatPower;\n"
               "uniform vec4 uAmbient;\n"
               "uniform vec4 uLightDiffuse[8], uLightSpecular[8], uLightAmbient[8];\n"
               "uniform vec4 uLightPosition[8], uLightDirection[8], uLightAttenuation[8], uLightSpot[8];\n";
  oSource += "\nvoid main()\n{\n";
  // Pre-transformed positions are already in pixels, so this branch maps them back through the
  // viewport. The result is multiplied by w = 1 / rhw: the hardware's divide cancels it, yet
  // interpolation stays perspective correct. With rhw 0.5, w is 2 and an ndc of 0.25 is sent as
  // 0.5. Y is not flipped, as screen rows already run downwards. The dummy eye and N exist for the
  // code below that names them.
  if (bRHW)
    oSource += "  float w = aPosition.w > 0.0 ? 1.0 / aPosition.w : 1.0;\n"
               "  vec2 ndc = (aPosition.xy + kCentre - uTarget.xy) / uTarget.zw * 2.0 - 1.0;\n"
               "  float z = uDepthRange.y > uDepthRange.x ? (aPosition.z - uDepthRange.x) / (uDepthRange.y - uDepthRange.x) : aPosition.z;\n"
               "  gl_Position = vec4(ndc * w, (z * 2.0 - 1.0) * w, w);\n"
               "  vec4 eye = vec4(0.0, 0.0, 0.0, 1.0);\n  vec3 N = vec3(0.0, 0.0, 0.0);\n";
  else
  {
    oSource += "  vec4 pos = vec4(aPosition.xyz, 1.0);\n";
    oSource += oLayout.bNormal ? "  vec3 inN = aNormal;\n" : "  vec3 inN = vec3(0.0);\n";
    if (a_rKey.uiBlendWeights)
    {
      // The weight of the last matrix is not stored but is whatever remains of 1. With one weight
      // of 0.25, matrix 0 counts 0.25 and matrix 1 counts 0.75. Three weights therefore reach
      // matrix 3, the last in the uniform arrays. Normals blend the same way.
      oSource += "  float last = 1.0;\n  vec4 eye = vec4(0.0);\n  vec3 N = vec3(0.0);\n";
      for (int i = 0; i < a_rKey.uiBlendWeights; ++i)
        oSource += Format("  eye += aWeights[%d] * (uWorldView[%d] * pos);\n  N += aWeights[%d] * (uNormalMatrix[%d] * inN);\n"
                          "  last -= aWeights[%d];\n",
                          i, i, i, i, i);
      oSource += Format("  eye += last * (uWorldView[%d] * pos);\n  N += last * (uNormalMatrix[%d] * inN);\n", a_rKey.uiBlendWeights,
                        a_rKey.uiBlendWeights);
    }
    else
      oSource += "  vec4 eye = uWorldView[0] * pos;\n  vec3 N = uNormalMatrix[0] * inN;\n";
    // The test protects vertices without a normal, whose N is zero: normalizing that is undefined
    // and could spread through lighting.
    if (a_rKey.bNormalize) oSource += "  if (dot(N, N) > 0.0) N = normalize(N);\n";
    oSource += "  gl_Position = ToGL(uProjection * eye);\n";
  }

  // Colours
  oSource += oLayout.bDiffuse ? "  vec4 inD0 = aDiffuse;\n" : "  vec4 inD0 = vec4(1.0);\n";
  // The substitute has alpha 0, which would mean full fog. The fog code below therefore writes 1.0
  // when the factor should come from a specular colour that neither the vertex nor lighting
  // supplies.
  oSource += oLayout.bSpecular ? "  vec4 inD1 = aSpecular;\n" : "  vec4 inD1 = vec4(0.0);\n";
  if (a_rKey.bLighting)
  {
    // Both name lists follow the order of aMaterialSources: diffuse, ambient, specular, emissive.
    const char* aSourceNames[4] = {"uMatDiffuse", "uMatAmbient", "uMatSpecular", "uMatEmissive"};
    const char* aTargets[4] = {"matD", "matA", "matS", "matE"};
    for (int i = 0; i < 4; ++i)
      oSource += Format("  vec4 %s = %s;\n", aTargets[i],
                        a_rKey.aMaterialSources[i] == D3DMCS_COLOR1   ? "inD0"
                        : a_rKey.aMaterialSources[i] == D3DMCS_COLOR2 ? "inD1"
                                                                       : aSourceNames[i]);
    oSource += "  vec3 ambient = uAmbient.rgb, diffuse = vec3(0.0), specular = vec3(0.0);\n";
    // V points from the vertex towards the viewer. Eye space looks along +z, so a viewer at
    // infinity lies in direction (0, 0, -1); the same direction stands in for a vertex exactly at
    // the eye.
    if (a_rKey.bSpecular)
      oSource += a_rKey.bLocalViewer ? "  vec3 V = length(eye.xyz) > 0.0 ? normalize(-eye.xyz) : vec3(0.0, 0.0, -1.0);\n"
                                     : "  vec3 V = vec3(0.0, 0.0, -1.0);\n";
    for (int i = 0; i < a_rKey.uiLights; ++i)
    {
      // Each light is written out in its own braces, so L, att and the other locals can be
      // declared again for the next one.
      oSource += "  {\n    vec3 L;\n    float att = 1.0;\n";
      if (a_rKey.aLightTypes[i] == D3DLIGHT_DIRECTIONAL)
        oSource += Format("    L = -uLightDirection[%d].xyz;\n", i);
      else
      {
        // uLightAttenuation holds the range in x and the constant, linear and quadratic factors in
        // y, z and w. With (100, 1, 0, 0.01) and distance 10, denom is 1 + 0 + 1 = 2 and att is
        // 0.5; beyond 100 the light gives nothing. A denominator of 0 means no attenuation rather
        // than a division by zero.
        oSource += Format("    vec3 toLight = uLightPosition[%d].xyz - eye.xyz;\n    float dist = length(toLight);\n"
                          "    L = dist > 0.0 ? toLight / dist : vec3(0.0, 0.0, -1.0);\n"
                          "    float denom = uLightAttenuation[%d].y + uLightAttenuation[%d].z * dist + uLightAttenuation[%d].w * dist * dist;\n"
                          "    att = dist > uLightAttenuation[%d].x ? 0.0 : (denom > 0.0 ? 1.0 / denom : 1.0);\n",
                          i, i, i, i, i);
        // uLightSpot holds the cosines of the inner and outer cone in x and y and the falloff in
        // z. With x 0.9, y 0.7, falloff 1 and rho 0.8, the light is scaled by (0.8 - 0.7) / 0.2 =
        // 0.5. If both cosines are equal, no rho lies between them, so the division is not
        // reached.
        if (a_rKey.aLightTypes[i] == D3DLIGHT_SPOT)
          oSource += Format("    float rho = dot(-L, uLightDirection[%d].xyz);\n"
                            "    if (rho <= uLightSpot[%d].y) att = 0.0;\n"
                            "    else if (rho < uLightSpot[%d].x) att *= pow(clamp((rho - uLightSpot[%d].y) / (uLightSpot[%d].x - uLightSpot[%d].y), 0.0, 1.0), uLightSpot[%d].z);\n",
                            i, i, i, i, i, i, i);
      }
      // Ambient light is added even when the surface faces away; diffuse and specular need a
      // positive N.L. A vertex without a normal has N = 0 and so receives ambient and emissive
      // light only.
      oSource += Format("    ambient += att * uLightAmbient[%d].rgb;\n    float ndl = dot(N, L);\n"
                        "    if (ndl > 0.0)\n    {\n      diffuse += att * ndl * uLightDiffuse[%d].rgb;\n",
                        i, i);
      if (a_rKey.bSpecular)
        oSource += Format("      float ndh = dot(N, normalize(L + V));\n"
                          "      if (ndh > 0.0) specular += att * pow(ndh, uMatPower) * uLightSpecular[%d].rgb;\n",
                          i);
      oSource += "    }\n  }\n";
    }
    oSource += "  vD0 = clamp(vec4(matE.rgb + matA.rgb * ambient + matD.rgb * diffuse, matD.a), 0.0, 1.0);\n";
    // Without specular lighting the alpha is still passed on, because fog may take its factor from
    // vD1.a.
    oSource += a_rKey.bSpecular ? "  vD1 = clamp(vec4(matS.rgb * specular, matS.a), 0.0, 1.0);\n" : "  vD1 = vec4(0.0, 0.0, 0.0, matS.a);\n";
  }
  else
    oSource += "  vD0 = inD0;\n  vD1 = inD1;\n";

  // Fog
  if (a_rKey.eVertexFog)
    oSource += "  float fogDistance = " + std::string(a_rKey.bRangeFog ? "length(eye.xyz)" : "eye.z") + ";\n  vFog = clamp(" +
               FogFactor(a_rKey.eVertexFog, "fogDistance") + ", 0.0, 1.0);\n";
  else if (a_rKey.bFogFromSpecular)
    oSource += (oLayout.bSpecular || a_rKey.bLighting) ? "  vFog = vD1.a;\n" : "  vFog = 1.0;\n";
  else
    oSource += "  vFog = 1.0;\n";

  // Texture coordinates
  for (int i = 0; i < kStages; ++i)
  {
    // Removes the 0x80 projection flag. The vertex side only applies the matrix; the division
    // happens per pixel, from the stage's uiProject.
    UINT uiCount = a_rKey.aTexTransform[i] & 7;
    UINT uiSet = a_rKey.aTexCoordIndex[i];
    std::string oCoord;
    switch (a_rKey.aTexGen[i])
    {
    case 1: oCoord = "vec4(N, 1.0)"; break;
    case 2: oCoord = "vec4(eye.xyz, 1.0)"; break;
    case 3:
      // Reflects the ray from the eye to the vertex about N. A vertex at the eye has no such
      // direction and uses +z.
      oCoord = "vec4(reflect(length(eye.xyz) > 0.0 ? normalize(eye.xyz) : vec3(0.0, 0.0, 1.0), N), 1.0)";
      break;
    default:
      // A stage may name a set that the vertex format lacks. Writing constants avoids naming an
      // undeclared attribute, which would fail to compile.
      if (uiSet >= oLayout.uiTexCoords)
        oCoord = "vec4(0.0, 0.0, 0.0, 1.0)";
      else
      {
        // Missing parts: 1 for the first, 0 after it, so that a matrix's next row translates.
        switch (oLayout.aTexCoordSize[uiSet])
        {
        case 1: oCoord = Format("vec4(aTex%u.x, 1.0, 0.0, 0.0)", uiSet); break;
        case 2: oCoord = Format("vec4(aTex%u.xy, 1.0, 0.0)", uiSet); break;
        case 3: oCoord = Format("vec4(aTex%u.xyz, 1.0)", uiSet); break;
        default: oCoord = Format("aTex%u", uiSet); break;
        }
      }
      break;
    }
    // A count of 0 means that the transform is disabled, so the coordinates go through without the
    // matrix.
    if (uiCount) oCoord = Format("(uTextureMatrix[%d] * %s)", i, oCoord.c_str());
    oSource += Format("  vT[%d] = %s;\n", i, oCoord.c_str());
  }
  if (!bRHW) AddClipAndPoints(oSource, a_rKey, "eye", a_rKey.bPointScale ? "pointSize" : (oLayout.bPointSize ? "aPointSize" : "uPoint.x"));
  else if (a_rKey.bPoints)
    oSource += Format("  gl_PointSize = clamp(%s, uPoint.y, uPoint.z);\n", oLayout.bPointSize ? "aPointSize" : "uPoint.x");
  if (a_rKey.bPointScale)
  {
    // Inserted before its use.
    std::string oScale = Format("  float pointSize = %s;\n  {\n    float d = length(eye.xyz);\n"
                                "    pointSize = uTarget.w * pointSize * sqrt(1.0 / max(uPointScale.x + uPointScale.y * d + uPointScale.z * d * d, 1e-20));\n  }\n",
                                oLayout.bPointSize ? "aPointSize" : "uPoint.x");
    // Finds the line that AddClipAndPoints has just written and puts the definition of pointSize
    // in front of it. The line must exist, or insert would throw; BuildKey guarantees it by
    // setting bPointScale for point lists only. The size shrinks with distance: viewport height
    // 480, size 1, factors (0, 0, 1) and distance 48 give 480 * sqrt(1 / 2304) = 10 pixels.
    size_t uiAt = oSource.find("  gl_PointSize");
    oSource.insert(uiAt, oScale);
  }
  oSource += "}\n";
  return oSource;
}

// Writes either a wrapper around a translated pixel program or the texture stage cascade, one
// block of GLSL per active stage. In both cases the colour then goes through AddPixelTail before
// it is output.
std::string FragmentSource(const ProgramKey& a_rKey, const std::string* a_pShader)
{
  std::string oSource = "#version 330 core\n";
  AddVaryings(oSource, a_rKey, "in");
  oSource += s_szPixelUniforms;
  if (a_pShader)
  {
    // The translated text must define ps_main with the parameters of the call below. No samplers
    // are declared in this branch. The coordinates are copied to an array first, since inputs are
    // read-only and point sprites have to replace them.
    oSource += *a_pShader;
    oSource += "\nvoid main()\n{\n"
               "  vec4 t[6];\n  for (int i = 0; i < 6; ++i) t[i] = vT[i];\n"
               + std::string(a_rKey.bPointSprite ? "  for (int i = 0; i < 6; ++i) t[i] = " + std::string(s_szSpriteCoord) + ";\n" : "") +
               "  vec4 colour;\n  ps_main(vD0, vD1, t, colour);\n";
    AddPixelTail(oSource, a_rKey);
    oSource += "  oColour = colour;\n}\n";
    return oSource;
  }
  // Samplers are declared just for stages with a texture, under the same condition that guards
  // their use in the loop below.
  oSource += "uniform vec4 uBumpEnv[8];\nuniform vec2 uBumpLum[8];\n";
  for (int i = 0; i < a_rKey.uiStages; ++i)
    if (a_rKey.aStages[i].eTexture != TEXTURE_NONE) oSource += Format("uniform %s uTex%d;\n", SamplerType(a_rKey.aStages[i].eTexture), i);
  // The current value starts as the diffuse colour, so a first stage that reads CURRENT gets the
  // vertex's colour.
  oSource += "\nvoid main()\n{\n"
             "  vec4 diffuse = vD0, specular = vD1, current = vD0, temp = vec4(0.0);\n"
             "  vec2 bump = vec2(0.0);\n  float lum = 1.0;\n";
  for (int i = 0; i < a_rKey.uiStages; ++i)
  {
    const ProgramKey::Stage& rStage = a_rKey.aStages[i];
    // A bump stage affects only the stage right after it, so each stage looks back at its
    // predecessor's operation.
    const bool bAfterBump = i > 0 && (a_rKey.aStages[i - 1].eColourOp == D3DTOP_BUMPENVMAP ||
                                      a_rKey.aStages[i - 1].eColourOp == D3DTOP_BUMPENVMAPLUMINANCE);
    // Without a texture the stage reads opaque white, so modulating by TEXTURE leaves the other
    // argument unchanged.
    oSource += Format("  {\n    vec4 tex = vec4(1.0);\n");
    if (rStage.eTexture != TEXTURE_NONE)
    {
      oSource += a_rKey.bPointSprite ? Format("    vec4 tc = %s;\n", s_szSpriteCoord) : Format("    vec4 tc = vT[%d];\n", i);
      if (bAfterBump) oSource += "    tc.xy += bump;\n";
      // uiProject counts components from 1 and GLSL indexes from 0, hence the minus one.
      if (rStage.uiProject) oSource += Format("    tc.xyz /= tc[%d];\n", rStage.uiProject - 1);
      oSource += Format("    tex = texture(uTex%d, tc.%s);\n", i, rStage.eTexture == TEXTURE_2D ? "xy" : "xyz");
      if (bAfterBump && a_rKey.aStages[i - 1].eColourOp == D3DTOP_BUMPENVMAPLUMINANCE) oSource += "    tex.rgb *= lum;\n";
    }
    if (rStage.eColourOp == D3DTOP_BUMPENVMAP || rStage.eColourOp == D3DTOP_BUMPENVMAPLUMINANCE)
    {
      // The stage perturbs the next stage's coordinates; the colour goes on.
      oSource += Format("    bump = vec2(uBumpEnv[%d].x * tex.x + uBumpEnv[%d].z * tex.y, uBumpEnv[%d].y * tex.x + uBumpEnv[%d].w * tex.y);\n"
                        "    lum = clamp(tex.z * uBumpLum[%d].x + uBumpLum[%d].y, 0.0, 1.0);\n  }\n",
                        i, i, i, i, i, i);
      // The text above has already closed this stage's brace. Skipping the rest leaves current and
      // temp as the previous stage left them.
      continue;
    }
    oSource += "    vec4 r;\n";
    // The dot product fills all four components, so the stage's alpha operation is ignored.
    // Arguments are moved from 0..1 to -0.5..0.5, and the factor 4 restores the scale: two
    // arguments of (1, 0.5, 0.5) give 4 * 0.25 = 1.
    if (rStage.eColourOp == D3DTOP_DOTPRODUCT3)
      oSource += "    r = vec4(clamp(4.0 * dot((" + Argument(rStage.aColourArgs[0]) + ").rgb - 0.5, (" + Argument(rStage.aColourArgs[1]) +
                 ").rgb - 0.5), 0.0, 1.0));\n";
    else
    {
      oSource += "    r.rgb = " + Operation(rStage.eColourOp, rStage.aColourArgs, ".rgb") + ";\n";
      // Takes the alpha of current even when the stage writes its result to temp.
      if (rStage.eAlphaOp == D3DTOP_DISABLE || rStage.eAlphaOp == 0)
        oSource += "    r.a = current.a;\n";
      else if (rStage.eAlphaOp == D3DTOP_DOTPRODUCT3)
        oSource += "    r.a = clamp(4.0 * dot((" + Argument(rStage.aAlphaArgs[0]) + ").rgb - 0.5, (" + Argument(rStage.aAlphaArgs[1]) +
                   ").rgb - 0.5), 0.0, 1.0);\n";
      else
        oSource += "    r.a = " + Operation(rStage.eAlphaOp, rStage.aAlphaArgs, ".a") + ";\n";
    }
    // Each stage is limited to 0..1 before the next one reads it: MODULATE2X of 0.8 and 0.9 gives
    // 1.44, and 1.0 is passed on. Moving the clamp to the end of the chain would change the result
    // of later stages.
    oSource += Format("    %s = clamp(r, 0.0, 1.0);\n  }\n", rStage.bResultTemp ? "temp" : "current");
  }
  oSource += "  vec4 colour = current;\n";
  // Specular is added after all stages but before fog, so that fog covers highlights too. Alpha is
  // left alone for the alpha test and blending.
  if (a_rKey.bSpecularAdd) oSource += "  colour.rgb = min(colour.rgb + specular.rgb, vec3(1.0));\n";
  AddPixelTail(oSource, a_rKey);
  oSource += "  oColour = colour;\n}\n";
  return oSource;
}

}  // namespace D3D8GLPipeline
