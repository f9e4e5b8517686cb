/*
 * Draws Direct3D 8 draw records, clears and presents with OpenGL 3.3 or later. Each draw brings
 * the render target and textures up to date from program memory, picks or builds a GLSL program
 * from a key of the draw's state, uploads the uniform groups that changed, sets the GL state that
 * differs from a cache, and then feeds the vertices and indices. Change counts tell which copy of
 * an image is newer, so pixels go up before use and come back on request. Code that changes GL
 * bindings behind the cache must mark the cached value unknown. Images are kept with row 0 at the
 * top until the present flips them.
 */
#include "D3D8/D3D8GLBackend.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>

#include "D3D8/D3D8GLContext.h"
#include "D3D8/D3D8GLPipeline.h"
#include "D3D8/D3D8GLShaders.h"
#include "D3D8/D3D8Objects.h"
#include "Win32/Win32WindowLayer.h"

#ifndef GL_COMPRESSED_RGBA_S3TC_DXT1_EXT
// The core profile header need not declare extension tokens, so those used below get their values
// here when it lacks them.
#define GL_COMPRESSED_RGBA_S3TC_DXT1_EXT 0x83F1
#define GL_COMPRESSED_RGBA_S3TC_DXT3_EXT 0x83F2
#define GL_COMPRESSED_RGBA_S3TC_DXT5_EXT 0x83F3
#endif
#ifndef GL_TEXTURE_MAX_ANISOTROPY
#define GL_TEXTURE_MAX_ANISOTROPY 0x84FE
#endif
#ifndef GL_MIRROR_CLAMP_TO_EDGE
#define GL_MIRROR_CLAMP_TO_EDGE 0x8743
#endif

using namespace D3D8Impl;
using D3D8GLPipeline::ProgramKey;
using D3D8GLPipeline::TextureKind;

namespace {

constexpr int kStages = D3D8GLPipeline::kStages;
// 4 << 20 is 4,194,304 bytes: the least size a streaming store is given, which Stream exceeds only
// for a single larger copy.
constexpr GLsizeiptr kStreamBytes = 4 << 20;

// ---------------------------------------------------------------------------
// Matrices in Direct3D's layout: rows, vectors on the left.

struct Matrix
{
  float m[4][4];
};

// Copies the sixteen floats as they lie, so m[r][c] is the element of row r, column c, and the
// translation sits in row 3.
Matrix ToMatrix(const D3DMATRIX& a_rMatrix)
{
  Matrix oMatrix;
  memcpy(oMatrix.m, &a_rMatrix, sizeof(oMatrix.m));
  return oMatrix;
}

// With vectors on the left, the product applies a_rA first and a_rB second, so world times view
// takes a point from model to eye space. The sums run in double and are rounded to float once per
// element.
Matrix Multiply(const Matrix& a_rA, const Matrix& a_rB)
{
  Matrix oResult;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
    {
      double dSum = 0.0;
      for (int k = 0; k < 4; ++k) dSum += double(a_rA.m[r][k]) * a_rB.m[k][c];
      oResult.m[r][c] = float(dSum);
    }
  return oResult;
}

// False for a singular matrix (the result is then the identity).
bool Invert(const Matrix& a_rIn, Matrix* a_pOut)
{
  // Gauss-Jordan elimination on the input with the identity beside it: once the left half has
  // become the identity, the right half holds the inverse. The input is read in full before the
  // output is written, so both may be the same matrix.
  double a[4][8];
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 8; ++c) a[r][c] = c < 4 ? a_rIn.m[r][c] : (c - 4 == r ? 1.0 : 0.0);
  for (int c = 0; c < 4; ++c)
  {
    int iPivot = c;
    // Takes the row with the largest value in this column as pivot, which keeps rounding errors
    // small and avoids dividing by a zero that another row could replace.
    for (int r = c + 1; r < 4; ++r)
      if (fabs(a[r][c]) > fabs(a[iPivot][c])) iPivot = r;
    // No usable pivot is left, so the matrix has no inverse. The identity is written so that a
    // caller which ignores the result, as UpdateUniforms does, still has defined values.
    if (fabs(a[iPivot][c]) < 1e-30)
    {
      for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 4; ++k) a_pOut->m[r][k] = r == k ? 1.0f : 0.0f;
      return false;
    }
    if (iPivot != c)
      for (int k = 0; k < 8; ++k) std::swap(a[c][k], a[iPivot][k]);
    double dScale = 1.0 / a[c][c];
    for (int k = 0; k < 8; ++k) a[c][k] *= dScale;
    // Clears the column in the other rows, above the pivot as well as below, so no back
    // substitution is needed afterwards.
    for (int r = 0; r < 4; ++r)
    {
      if (r == c) continue;
      double dFactor = a[r][c];
      for (int k = 0; k < 8; ++k) a[r][k] -= dFactor * a[c][k];
    }
  }
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) a_pOut->m[r][c] = float(a[r][c + 4]);
  return true;
}

// The matrix that takes normals through a transform's upper 3x3: the
// inverse's transpose, stored so that GLSL's M * n gives n times it.
void NormalMatrix(const Matrix& a_rTransform, float a_aOut[9])
{
  const float(*m)[4] = a_rTransform.m;
  // The nine cofactors of the upper 3x3, named by row and column, with their signs already worked
  // into the order of the products.
  double c00 = double(m[1][1]) * m[2][2] - double(m[1][2]) * m[2][1];
  double c01 = double(m[1][2]) * m[2][0] - double(m[1][0]) * m[2][2];
  double c02 = double(m[1][0]) * m[2][1] - double(m[1][1]) * m[2][0];
  double c10 = double(m[0][2]) * m[2][1] - double(m[0][1]) * m[2][2];
  double c11 = double(m[0][0]) * m[2][2] - double(m[0][2]) * m[2][0];
  double c12 = double(m[0][1]) * m[2][0] - double(m[0][0]) * m[2][1];
  double c20 = double(m[0][1]) * m[1][2] - double(m[0][2]) * m[1][1];
  double c21 = double(m[0][2]) * m[1][0] - double(m[0][0]) * m[1][2];
  double c22 = double(m[0][0]) * m[1][1] - double(m[0][1]) * m[1][0];
  double dDet = m[0][0] * c00 + m[0][1] * c01 + m[0][2] * c02;
  // A transform that flattens space has no inverse; the factor 0 then gives a zero matrix instead
  // of infinities. For a scale of 2 along x, c00 is 1, c11 is 2 and the determinant 2, so normals
  // scale by 0.5 in x and by 1 in y.
  double dInv = fabs(dDet) > 1e-30 ? 1.0 / dDet : 0.0;
  // (M^-1)^T is the cofactor matrix over the determinant.
  double aCof[3][3] = {{c00, c01, c02}, {c10, c11, c12}, {c20, c21, c22}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) a_aOut[r * 3 + c] = float(aCof[r][c] * dInv);
}

// Splits a packed A8R8G8B8 colour into red, green, blue and alpha from 0 to 1. 0x80FF0000 gives 1,
// 0, 0 and 128/255, about 0.502.
void ColourToFloats(D3DCOLOR a_uiColour, float a_aOut[4])
{
  a_aOut[0] = float((a_uiColour >> 16) & 0xFF) / 255.0f;
  a_aOut[1] = float((a_uiColour >> 8) & 0xFF) / 255.0f;
  a_aOut[2] = float(a_uiColour & 0xFF) / 255.0f;
  a_aOut[3] = float(a_uiColour >> 24) / 255.0f;
}

// Direct3D 8 passes float render states as the bits of a DWORD, so they must be reinterpreted and
// not converted: 0x3F800000 is 1.0. memcpy does this without breaking the aliasing rules.
float FloatOf(DWORD a_uiBits)
{
  float fValue;
  memcpy(&fValue, &a_uiBits, 4);
  return fValue;
}

// Both APIs list the eight comparisons in the same order, Direct3D from 1 and GL from GL_NEVER, so
// an offset converts them: D3DCMP_LESSEQUAL (4) becomes GL_NEVER + 3, which is GL_LEQUAL. A value
// out of range passes every test.
GLenum CompareFunc(DWORD a_uiFunc)
{
  return (a_uiFunc >= D3DCMP_NEVER && a_uiFunc <= D3DCMP_ALWAYS) ? GLenum(GL_NEVER + (a_uiFunc - D3DCMP_NEVER)) : GL_ALWAYS;
}

// Translates one factor by itself. D3DBLEND_ONE takes the default; the two BOTH values, which set
// source and destination together, also end there and are replaced in ApplyState.
GLenum BlendFactor(DWORD a_uiBlend)
{
  switch (a_uiBlend)
  {
  case D3DBLEND_ZERO: return GL_ZERO;
  case D3DBLEND_SRCCOLOR: return GL_SRC_COLOR;
  case D3DBLEND_INVSRCCOLOR: return GL_ONE_MINUS_SRC_COLOR;
  case D3DBLEND_SRCALPHA: return GL_SRC_ALPHA;
  case D3DBLEND_INVSRCALPHA: return GL_ONE_MINUS_SRC_ALPHA;
  case D3DBLEND_DESTALPHA: return GL_DST_ALPHA;
  case D3DBLEND_INVDESTALPHA: return GL_ONE_MINUS_DST_ALPHA;
  case D3DBLEND_DESTCOLOR: return GL_DST_COLOR;
  case D3DBLEND_INVDESTCOLOR: return GL_ONE_MINUS_DST_COLOR;
  case D3DBLEND_SRCALPHASAT: return GL_SRC_ALPHA_SATURATE;
  default: return GL_ONE;
  }
}

GLenum BlendEquation(DWORD a_uiOp)
{
  switch (a_uiOp)
  {
  case D3DBLENDOP_SUBTRACT: return GL_FUNC_SUBTRACT;
  case D3DBLENDOP_REVSUBTRACT: return GL_FUNC_REVERSE_SUBTRACT;
  case D3DBLENDOP_MIN: return GL_MIN;
  case D3DBLENDOP_MAX: return GL_MAX;
  default: return GL_FUNC_ADD;
  }
}

// The names cross over: Direct3D's INCRSAT and DECRSAT stop at the ends of the range, which is
// GL's plain INCR and DECR, while its INCR and DECR wrap round. KEEP and unknown values leave the
// stencil as it is.
GLenum StencilOp(DWORD a_uiOp)
{
  switch (a_uiOp)
  {
  case D3DSTENCILOP_ZERO: return GL_ZERO;
  case D3DSTENCILOP_REPLACE: return GL_REPLACE;
  case D3DSTENCILOP_INCRSAT: return GL_INCR;
  case D3DSTENCILOP_DECRSAT: return GL_DECR;
  case D3DSTENCILOP_INVERT: return GL_INVERT;
  case D3DSTENCILOP_INCR: return GL_INCR_WRAP;
  case D3DSTENCILOP_DECR: return GL_DECR_WRAP;
  default: return GL_KEEP;
  }
}

// Triangle lists take the default, as does a value that is no primitive type.
GLenum PrimitiveMode(D3DPRIMITIVETYPE a_eType)
{
  switch (a_eType)
  {
  case D3DPT_POINTLIST: return GL_POINTS;
  case D3DPT_LINELIST: return GL_LINES;
  case D3DPT_LINESTRIP: return GL_LINE_STRIP;
  case D3DPT_TRIANGLESTRIP: return GL_TRIANGLE_STRIP;
  case D3DPT_TRIANGLEFAN: return GL_TRIANGLE_FAN;
  default: return GL_TRIANGLES;
  }
}

// Mirror-once needs GL 4.4 or an extension. Without it the texture mirrors repeatedly, which gives
// the same texels for coordinates from -1 to 1. Wrapping is the default.
GLint AddressMode(DWORD a_uiMode, bool a_bMirrorClamp)
{
  switch (a_uiMode)
  {
  case D3DTADDRESS_MIRROR: return GL_MIRRORED_REPEAT;
  case D3DTADDRESS_CLAMP: return GL_CLAMP_TO_EDGE;
  case D3DTADDRESS_BORDER: return GL_CLAMP_TO_BORDER;
  case D3DTADDRESS_MIRRORONCE: return a_bMirrorClamp ? GL_MIRROR_CLAMP_TO_EDGE : GL_MIRRORED_REPEAT;
  default: return GL_REPEAT;
  }
}

// ---------------------------------------------------------------------------
// Formats

struct GLFormat
{
  // These three are the arguments of the GL upload: how GL stores the image, and the channel order
  // and type of the pixels in memory. For compressed formats only the first is used.
  GLenum eInternal;
  GLenum eFormat;
  GLenum eType;
  bool bCompressed;
  bool bConvert;    // decoded to B8G8R8A8 first
  bool bNoAlpha;    // alpha reads 1
  // For red, green, blue and alpha as a shader reads them, the stored channel or constant each
  // takes. This lets one- and two-channel GL formats stand for luminance and alpha formats.
  GLint aSwizzle[4];
};

// A format whose memory layout GL can read as it is. The last four arguments are the swizzle,
// which by default passes the channels straight through.
GLFormat Plain(GLenum a_eInternal, GLenum a_eFormat, GLenum a_eType, GLint r = GL_RED, GLint g = GL_GREEN, GLint b = GL_BLUE,
               GLint a = GL_ALPHA)
{
  return GLFormat{a_eInternal, a_eFormat, a_eType, false, false, a == GL_ONE, {r, g, b, a}};
}

// A format that goes up through D3D8Format::DecodeImage: the decoded A8R8G8B8 words lie in memory
// as blue, green, red, alpha on a little-endian machine, which is what GL_BGRA with unsigned bytes
// reads.
GLFormat Converted(bool a_bNoAlpha)
{
  return GLFormat{GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, false, true, a_bNoAlpha, {GL_RED, GL_GREEN, GL_BLUE, a_bNoAlpha ? GL_ONE : GL_ALPHA}};
}

// Chooses how an image is stored and uploaded. Render targets come first, since they may not use
// the formats further down; then formats GL reads directly; whatever is left is decoded to 32
// bits.
GLFormat FormatFor(D3DFORMAT a_eFormat, bool a_bRenderTarget, bool a_bS3TC, bool a_bVolume)
{
  const bool bNoAlpha = !D3D8Format::HasAlpha(a_eFormat);
  if (a_bRenderTarget)
  {
    // Render targets are all RGBA8: every GL renders into it.
    if (a_eFormat == D3DFMT_A8R8G8B8 || a_eFormat == D3DFMT_X8R8G8B8)
      return Plain(GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, GL_RED, GL_GREEN, GL_BLUE, bNoAlpha ? GL_ONE : GL_ALPHA);
    return Converted(bNoAlpha);
  }
  // The _REV types put the first listed channel in the lowest bits, so GL_BGRA with 1_5_5_5_REV
  // has blue at the bottom and alpha in the top bit, as A1R5G5B5 does. The X formats upload the
  // same bits but read alpha as 1.
  switch (a_eFormat)
  {
  case D3DFMT_A8R8G8B8: return Plain(GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE);
  case D3DFMT_X8R8G8B8: return Plain(GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, GL_RED, GL_GREEN, GL_BLUE, GL_ONE);
  case D3DFMT_R5G6B5: return Plain(GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, GL_RED, GL_GREEN, GL_BLUE, GL_ONE);
  case D3DFMT_A1R5G5B5: return Plain(GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV);
  case D3DFMT_X1R5G5B5: return Plain(GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, GL_RED, GL_GREEN, GL_BLUE, GL_ONE);
  case D3DFMT_A4R4G4B4: return Plain(GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV);
  case D3DFMT_X4R4G4B4: return Plain(GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, GL_RED, GL_GREEN, GL_BLUE, GL_ONE);
  case D3DFMT_A8: return Plain(GL_R8, GL_RED, GL_UNSIGNED_BYTE, GL_ZERO, GL_ZERO, GL_ZERO, GL_RED);
  case D3DFMT_L8: return Plain(GL_R8, GL_RED, GL_UNSIGNED_BYTE, GL_RED, GL_RED, GL_RED, GL_ONE);
  case D3DFMT_A8L8: return Plain(GL_RG8, GL_RG, GL_UNSIGNED_BYTE, GL_RED, GL_RED, GL_RED, GL_GREEN);
  case D3DFMT_V8U8: return Plain(GL_RG8_SNORM, GL_RG, GL_BYTE, GL_RED, GL_GREEN, GL_ONE, GL_ONE);
  case D3DFMT_DXT1:
  case D3DFMT_DXT2:
  case D3DFMT_DXT3:
  case D3DFMT_DXT4:
  case D3DFMT_DXT5:
  {
    // Blocks are decoded when the driver has no S3TC, and for volumes too, because UploadImage
    // sends compressed data with the 2D call only.
    if (!a_bS3TC || a_bVolume) return Converted(false);
    // The DXT codes are four-character codes with the digit in the top byte, so they sort by
    // number and <= DXT3 selects DXT2 and DXT3. Each pair shares one block layout; DXT1 uses the
    // RGBA variant since its blocks can hold transparent pixels.
    GLenum eInternal = a_eFormat == D3DFMT_DXT1   ? GL_COMPRESSED_RGBA_S3TC_DXT1_EXT
                       : a_eFormat <= D3DFMT_DXT3 ? GL_COMPRESSED_RGBA_S3TC_DXT3_EXT
                                                   : GL_COMPRESSED_RGBA_S3TC_DXT5_EXT;
    GLFormat oFormat = Plain(eInternal, GL_NONE, GL_NONE);
    oFormat.bCompressed = true;
    return oFormat;
  }
  default: return Converted(bNoAlpha);
  }
}

// Picks the renderbuffer storage. FramebufferFor also compares the result with GL_DEPTH24_STENCIL8
// to choose the attachment point, so a new format with stencil must return that value or be
// handled there too.
GLenum DepthFormat(D3DFORMAT a_eFormat)
{
  switch (a_eFormat)
  {
  case D3DFMT_D16:
  case D3DFMT_D16_LOCKABLE: return GL_DEPTH_COMPONENT16;
  case D3DFMT_D24X8: return GL_DEPTH_COMPONENT24;
  case D3DFMT_D32: return GL_DEPTH_COMPONENT32;
  default: return GL_DEPTH24_STENCIL8;  // D24S8, D15S1, D24X4S4
  }
}

// ---------------------------------------------------------------------------
// Uniform groups: each holds its values and a serial that changes with them.

enum Group
{
  // A group is the unit of upload: when one value in it changes, the whole group goes to each
  // program that has not seen its new serial.
  GROUP_TRANSFORMS,
  GROUP_TARGET,
  GROUP_MATERIAL,
  GROUP_LIGHTS,
  GROUP_MISC,
  GROUP_VS_CONSTANTS,
  GROUP_PS_CONSTANTS,
  GROUP_COUNT
};

// Matrices keep Direct3D's row order. Uploaded untransposed, the rows become GL's columns, so M *
// v in GLSL equals Direct3D's v * M. The clip planes are held twice: in eye space for
// fixed-function vertices and as given for vertex shaders.
struct TransformValues
{
  float aWorldView[4][16];
  float aNormal[4][9];
  float aProjection[16];
  float aTexture[8][16];
  float aEyeClipPlanes[6][4];
  float aClipPlanes[6][4];
};

// The viewport's x, y, width and height, with the size at least 1, and its depth range.
struct TargetValues
{
  float aTarget[4];
  float aDepthRange[2];
};

// The material's colours together with the global ambient light from the render states.
struct MaterialValues
{
  float aDiffuse[4], aAmbient[4], aSpecular[4], aEmissive[4];
  float fPower;
  float aAmbientLight[4];
};

// Up to eight lights, each an index into all the arrays. Positions and directions are in eye
// space; attenuation holds the range and then the three factors; spot holds the cosines of the two
// half angles and the falloff.
struct LightValues
{
  float aDiffuse[8][4], aSpecular[8][4], aAmbient[8][4], aPosition[8][4], aDirection[8][4], aAttenuation[8][4], aSpot[8][4];
};

// The fog vector holds start, end, density and 1 / (end - start). The alpha reference stays on the
// scale 0 to 255. Point holds the size, minimum and maximum, and point scale the factors A, B and
// C.
struct MiscValues
{
  float aFog[4];
  float aFogColour[4];
  float aTFactor[4];
  float fAlphaRef;
  float aBumpEnv[8][4];
  float aBumpLum[8][2];
  float aPoint[4];
  float aPointScale[4];
};

// A linked program with its uniform locations, where -1 means the program does not use that
// uniform. A failed build keeps its record with bOk false, so the same key is not built again.
struct GLProgram
{
  GLuint uiName = 0;
  bool bOk = false;
  // The serial of each group as last uploaded to this program. Zero matches a group that has not
  // changed since the start, whose values are zeros like a new program's uniforms.
  uint64_t aSeen[GROUP_COUNT] = {};
  bool bVertexShader = false;
  GLint iWorldView = -1, iNormal = -1, iProjection = -1, iTexture = -1, iClipPlane = -1;
  GLint iTarget = -1, iDepthRange = -1;
  GLint iMatDiffuse = -1, iMatAmbient = -1, iMatSpecular = -1, iMatEmissive = -1, iMatPower = -1, iAmbient = -1;
  GLint iLightDiffuse = -1, iLightSpecular = -1, iLightAmbient = -1, iLightPosition = -1, iLightDirection = -1,
        iLightAttenuation = -1, iLightSpot = -1;
  GLint iFog = -1, iFogColour = -1, iTFactor = -1, iAlphaRef = -1, iBumpEnv = -1, iBumpLum = -1, iPoint = -1, iPointScale = -1;
  GLint iVSConstants = -1, iPSConstants = -1, iPSBumpEnv = -1, iPSBumpLum = -1;
};

// GL copies of a resource of the device.
struct D3D8GLBackendEntry
{
  // The serial of the object this copy was made for. Entries are found by address, and an address
  // can be used again, so the serial tells a new object from the old one.
  uint64_t uiSerial = 0;
  GLenum eTarget = 0;  // GL_TEXTURE_*, GL_RENDERBUFFER, GL_ARRAY_BUFFER or GL_ELEMENT_ARRAY_BUFFER
  GLuint uiName = 0;
  GLFormat oFormat = {};
  // The resource's own change count at the last sync. While it matches, the whole resource is
  // current and its images need not be looked at.
  UINT uiChanges = 0;
  // Indexed by face * levels + level. ~0u marks an image that has not been uploaded yet.
  std::vector<UINT> aImageChanges;  // per image: the memory's count when it was uploaded
  // Set by MarkDrawn and cleared by an upload or a read back. ReadBack does nothing for an image
  // whose flag is off.
  std::vector<bool> aGpuNewer;      // per image: drawn into since the memory was read
};

struct Framebuffer
{
  // A pair of surfaces and the GL framebuffer joining them. The serials guard against another
  // surface at the same address, and either pointer may be null.
  Surface* pColour;
  uint64_t uiColourSerial;
  Surface* pDepth;
  uint64_t uiDepthSerial;
  GLuint uiName;
};

// True only when the variable is exactly "record". CreateWindowBackend then returns null before it
// makes a context; the off-screen back end does not ask.
bool EnvironmentForcesRecorder()
{
  const char* szBackend = getenv("VORLEN_D3D8_BACKEND");
  return szBackend && strcmp(szBackend, "record") == 0;
}

// ---------------------------------------------------------------------------

class GLBackend final : public D3D8DrawBackend
{
public:
  // The back end owns the context from here and deletes it in its destructor, also when Initialise
  // fails. The device is only borrowed.
  GLBackend(Device* a_pDevice, D3D8GLContext* a_pContext) : m_pDevice(a_pDevice), m_pContext(a_pContext) {}
  ~GLBackend() override;

  bool Initialise(std::string* a_pError);
  const char* Renderer() const { return m_oRenderer.c_str(); }

  void Draw(IDirect3DDevice8* a_pDevice, const D3D8DrawRecord& a_rDraw) override;
  void Clear(IDirect3DDevice8* a_pDevice, DWORD a_uiCount, const D3DRECT* a_pRects, DWORD a_uiFlags, D3DCOLOR a_uiColour, float a_fZ,
             DWORD a_uiStencil) override;
  void Present(IDirect3DDevice8* a_pDevice) override;
  void Reset(IDirect3DDevice8* a_pDevice) override;
  void ResourceDestroyed(IDirect3DDevice8* a_pDevice, DeviceChild* a_pResource) override;
  void ReadBack(IDirect3DDevice8* a_pDevice, Surface* a_pSurface) override;

private:
  // Resources
  D3D8GLBackendEntry* FindEntry(DeviceChild* a_pChild);
  D3D8GLBackendEntry& NewEntry(DeviceChild* a_pChild);
  void DeleteEntry(DeviceChild* a_pChild, D3D8GLBackendEntry& a_rEntry);
  D3D8GLBackendEntry* SyncTexture(DeviceChild* a_pTexture);
  D3D8GLBackendEntry* SyncSurface(Surface* a_pSurface, UINT* a_pImage, GLint* a_pLevel, GLenum* a_pFace);
  void UploadImage(GLenum a_eTarget, GLint a_iLevel, Image& a_rImage, const GLFormat& a_rFormat, bool a_b3D);
  GLuint SyncVertexBuffer(VertexBuffer* a_pBuffer);
  GLuint SyncIndexBuffer(IndexBuffer* a_pBuffer);
  GLintptr Stream(GLuint a_uiBuffer, GLenum a_eTarget, GLsizeiptr* a_pOffset, GLsizeiptr* a_pCapacity, const void* a_pData,
                  GLsizeiptr a_iBytes);
  bool BindTarget(Surface* a_pColour, Surface* a_pDepth);
  GLuint FramebufferFor(Surface* a_pColour, Surface* a_pDepth);
  void MarkDrawn(Surface* a_pColour);

  // Programs
  GLProgram* ProgramFor(const ProgramKey& a_rKey);
  void UpdateUniforms(const D3D8DrawRecord& a_rDraw);
  void UploadUniforms(GLProgram& a_rProgram);

  // State
  void ApplyState(const D3D8DrawRecord& a_rDraw, Surface* a_pColour, Surface* a_pDepth);
  void SetViewport(const D3DVIEWPORT8& a_rViewport);
  void Enable(GLenum a_eCap, bool a_bOn, int a_iSlot);
  void BindTexture(int a_iUnit, GLenum a_eTarget, GLuint a_uiName);
  void BindSampler(int a_iUnit, const D3D8DrawRecord& a_rDraw, int a_iStage, UINT a_uiLevels);
  void SetAttributes(const D3D8DrawRecord& a_rDraw, const GLintptr* a_aBase, const GLuint* a_aBuffers);
  void DisableAttributesFrom(UINT a_uiMask);
  void CheckError(const char* a_szWhere);
  void ForgetState();

  Device* m_pDevice;
  // Owned. It must be current before GL is called, which is why the entry points that draw or read
  // start with MakeCurrent.
  D3D8GLContext* m_pContext;
  std::string m_oRenderer;
  bool m_bS3TC = false;
  bool m_bAnisotropy = false;
  bool m_bMirrorClamp = false;
  float m_fMaxAnisotropy = 1.0f;
  // The one vertex array in use. The core profile needs one bound for attributes, and it also
  // holds the binding of the index buffer.
  GLuint m_uiVertexArray = 0;
  GLuint m_uiStreamVertices = 0, m_uiStreamIndices = 0;
  // The offsets are the end of the data last written to each streaming buffer, and the capacities
  // the size of its present store. Capacity 0 means that no store exists yet.
  GLsizeiptr m_iStreamVertexOffset = 0, m_iStreamIndexOffset = 0;
  GLsizeiptr m_iStreamVertexCapacity = 0, m_iStreamIndexCapacity = 0;
  // Working memory shared by UploadImage and ReadBack. Its contents hold good only until the next
  // use of either.
  std::vector<BYTE> m_aScratch;
  // Counts GL errors and incomplete framebuffers together; after 16 they are still counted but no
  // longer printed.
  UINT m_uiErrors = 0;

public:
  // A copy of the window's last presented picture, top row first, kept only while
  // KeepPresentedFrames() is true. PresentedFrame hands it out.
  std::vector<DWORD> m_aPresented;
  UINT m_uiPresentedWidth = 0, m_uiPresentedHeight = 0;

private:

  // Keyed by address, with the serial in the entry as a check. Pointers to entries stay valid
  // while others are added, which lets Draw hold one for each stage.
  std::unordered_map<DeviceChild*, D3D8GLBackendEntry> m_oEntries;
  std::vector<Framebuffer> m_aFramebuffers;
  std::unordered_map<ProgramKey, GLProgram, D3D8GLPipeline::ProgramKeyHash> m_oPrograms;
  // Samplers by a key packed from the stage's states. They are not dropped before the destructor,
  // so states that come back find theirs again.
  std::unordered_map<uint64_t, GLuint> m_oSamplers;
  D3D8GLShaders m_oShaders;

  // Uniform values and their serials
  TransformValues m_oTransforms = {};
  TargetValues m_oTarget = {};
  MaterialValues m_oMaterial = {};
  LightValues m_oLights = {};
  MiscValues m_oMisc = {};
  std::vector<float> m_aVSConstants;
  float m_aPSConstants[8][4] = {};
  float m_aPSBumpEnv[6][4] = {};
  float m_aPSBumpLum[6][2] = {};
  // The current serial of each group. The serials come from one counter that only grows, so a
  // program that missed several changes still sees a difference and uploads once.
  uint64_t m_aSerials[GROUP_COUNT] = {};
  uint64_t m_uiNextSerial = 1;
  // The raw inputs of the last transform update. Comparing them spares the matrix products when
  // nothing moved; m_bTransformsKnown makes the first draw compute them regardless of these zeros.
  D3DMATRIX m_oLastView = {}, m_oLastProjection = {}, m_aLastWorld[4] = {}, m_aLastTexture[8] = {};
  float m_aLastClipPlanes[6][4] = {};
  bool m_bTransformsKnown = false;
  std::vector<D3D8DrawRecord::Light> m_aLastLights;

  // GL state as last set (a cache: each is set again only when it differs)
  struct
  {
    GLuint uiProgram;
    GLuint uiFramebuffer;
    // Indexed by EnableSlot. The highest slot is SLOT_CLIP0 + 5, which is 13, so 16 places are
    // enough.
    bool abEnabled[16];
    GLenum eBlendSource, eBlendDest, eBlendEquation;
    GLenum eDepthFunc;
    GLboolean bDepthMask;
    GLenum eStencilFunc;
    GLint iStencilRef;
    GLuint uiStencilMask, uiStencilWriteMask;
    GLenum aStencilOps[3];
    GLenum eCullFace;
    // ApplyState compares all four at once, so one impossible value in the first is enough to
    // force the next glColorMask.
    GLboolean abColourMask[4];
    GLenum ePolygonMode;
    float fPolygonOffset;
    GLint aViewport[4];
    float afDepthRange[2];
    GLenum aTextureTargets[kStages];
    GLuint aTextures[kStages];
    GLuint aSamplers[kStages];
    UINT uiAttributes;  // enabled arrays
    bool bKnown;
  } m_oState = {};
};

// Places in the cache of enabled capabilities. A slot must go with the same GL capability in each
// call to Enable, or the cache describes the wrong switch.
enum EnableSlot
{
  SLOT_BLEND,
  SLOT_DEPTH,
  SLOT_STENCIL,
  SLOT_CULL,
  SLOT_SCISSOR,
  SLOT_OFFSET_FILL,
  SLOT_OFFSET_LINE,
  SLOT_OFFSET_POINT,
  SLOT_CLIP0,  // to SLOT_CLIP0 + 5
};

// GL objects can be deleted only with the context current. If that fails their deletion is
// skipped, and the context is deleted in either case.
GLBackend::~GLBackend()
{
  if (m_pContext->MakeCurrent())
  {
    for (auto& rPair : m_oEntries)
    {
      D3D8GLBackendEntry& rEntry = rPair.second;
      if (rEntry.eTarget == GL_RENDERBUFFER)
        glDeleteRenderbuffers(1, &rEntry.uiName);
      else if (rEntry.eTarget == GL_ARRAY_BUFFER || rEntry.eTarget == GL_ELEMENT_ARRAY_BUFFER)
        glDeleteBuffers(1, &rEntry.uiName);
      else
        glDeleteTextures(1, &rEntry.uiName);
    }
    for (Framebuffer& rFramebuffer : m_aFramebuffers) glDeleteFramebuffers(1, &rFramebuffer.uiName);
    for (auto& rPair : m_oPrograms)
      if (rPair.second.uiName) glDeleteProgram(rPair.second.uiName);
    for (auto& rPair : m_oSamplers) glDeleteSamplers(1, &rPair.second);
    glDeleteBuffers(1, &m_uiStreamVertices);
    glDeleteBuffers(1, &m_uiStreamIndices);
    glDeleteVertexArrays(1, &m_uiVertexArray);
  }
  delete m_pContext;
}

// Checks the version, collects the optional features and makes the objects used by all draws. On
// false the message is set; the caller deletes the back end, and with it the context.
bool GLBackend::Initialise(std::string* a_pError)
{
  if (!m_pContext->MakeCurrent())
  {
    *a_pError = "the context cannot be made current";
    return false;
  }
  GLint iMajor = 0, iMinor = 0;
  glGetIntegerv(GL_MAJOR_VERSION, &iMajor);
  glGetIntegerv(GL_MINOR_VERSION, &iMinor);
  // The version as one number: 3.2 gives 32 and is refused, 4.1 gives 41 and passes.
  if (iMajor * 10 + iMinor < 33)
  {
    *a_pError = "OpenGL 3.3 is needed";
    return false;
  }
  const char* szRenderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const char* szVersion = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  m_oRenderer = std::string(szRenderer ? szRenderer : "?") + ", OpenGL " + (szVersion ? szVersion : "?");
  GLint iExtensions = 0;
  glGetIntegerv(GL_NUM_EXTENSIONS, &iExtensions);
  // The core profile has no single extension string, so the names are asked for one at a time.
  // S3TC is known by its extension alone, while the other two features are also core in later
  // versions, tested below.
  for (GLint i = 0; i < iExtensions; ++i)
  {
    const char* szName = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, GLuint(i)));
    if (!szName) continue;
    if (!strcmp(szName, "GL_EXT_texture_compression_s3tc")) m_bS3TC = true;
    if (!strcmp(szName, "GL_EXT_texture_filter_anisotropic") || !strcmp(szName, "GL_ARB_texture_filter_anisotropic")) m_bAnisotropy = true;
    if (!strcmp(szName, "GL_ARB_texture_mirror_clamp_to_edge") || !strcmp(szName, "GL_EXT_texture_mirror_clamp")) m_bMirrorClamp = true;
  }
  if (iMajor * 10 + iMinor >= 44) m_bMirrorClamp = true;
  if (iMajor * 10 + iMinor >= 46) m_bAnisotropy = true;
  if (m_bAnisotropy) glGetFloatv(0x84FF /* GL_MAX_TEXTURE_MAX_ANISOTROPY */, &m_fMaxAnisotropy);
  // Takes off an error the queries may have left, so that the check at the end does not report it
  // as one of the set-up's.
  glGetError();

  glGenVertexArrays(1, &m_uiVertexArray);
  glBindVertexArray(m_uiVertexArray);
  glGenBuffers(1, &m_uiStreamVertices);
  glGenBuffers(1, &m_uiStreamIndices);
  // Direct3D shades flat with a triangle's first vertex.
  glProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
  // Lets the vertex shader set the size of points; without it GL would use one fixed size.
  glEnable(GL_PROGRAM_POINT_SIZE);
  // Direct3D pads pixel rows to 4 bytes, and with this alignment GL steps through them the same
  // way: three 16-bit pixels take 6 bytes and the next row starts at 8. UploadImage relies on
  // this, as it passes no row length.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  // Brings GL and the cache to one known starting point before anything compares against the
  // cache.
  ForgetState();
  Reset(m_pDevice);
  CheckError("initialisation");
  return true;
}

// Resets the cache in two ways: most values become ones no draw asks for, so they are set at first
// use, while the on/off switches and attribute arrays are really turned off in GL to match a cache
// that says off.
void GLBackend::ForgetState()
{
  memset(&m_oState, 0, sizeof(m_oState));
  m_oState.bKnown = false;
  // Values nothing sets, so the first use sets each one.
  m_oState.uiProgram = ~0u;
  m_oState.uiFramebuffer = ~0u;
  m_oState.eBlendSource = m_oState.eBlendDest = m_oState.eBlendEquation = ~0u;
  m_oState.eDepthFunc = m_oState.eStencilFunc = m_oState.eCullFace = m_oState.ePolygonMode = ~0u;
  // Neither GL_TRUE nor GL_FALSE, so the first depth mask compared with it differs.
  m_oState.bDepthMask = 2;
  m_oState.iStencilRef = -1;
  m_oState.aStencilOps[0] = ~0u;
  m_oState.abColourMask[0] = 2;
  // NaN is unequal to every number, itself included, so the first comparison with a real value
  // always sets the state. The depth range below uses the same means.
  m_oState.fPolygonOffset = NAN;
  m_oState.aViewport[2] = -1;
  m_oState.afDepthRange[0] = NAN;
  for (int i = 0; i < kStages; ++i)
  {
    m_oState.aTextures[i] = ~0u;
    m_oState.aSamplers[i] = ~0u;
  }
  m_oState.uiAttributes = 0;
  for (int i = 0; i < 16; ++i) glDisableVertexAttribArray(GLuint(i));
  // Enable skips a call when the cache already holds the wanted value, so the glDisable calls that
  // follow must cover each slot cleared here.
  for (bool& rEnabled : m_oState.abEnabled) rEnabled = false;
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_STENCIL_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDisable(GL_POLYGON_OFFSET_LINE);
  glDisable(GL_POLYGON_OFFSET_POINT);
  for (int i = 0; i < D3D8GLPipeline::kClipPlanes; ++i) glDisable(GLenum(GL_CLIP_DISTANCE0 + i));
}

// GL can hold more than one error, so it is asked until none is left; otherwise the rest would be
// blamed on a later step. The text names the step that has just ended.
void GLBackend::CheckError(const char* a_szWhere)
{
  GLenum eError = glGetError();
  while (eError != GL_NO_ERROR)
  {
    if (m_uiErrors < 16) fprintf(stderr, "D3D8 OpenGL back end: error 0x%04x in %s\n", eError, a_szWhere);
    ++m_uiErrors;
    eError = glGetError();
  }
}

// ---------------------------------------------------------------------------
// Resources

D3D8GLBackendEntry* GLBackend::FindEntry(DeviceChild* a_pChild)
{
  // Looks up the GL copy of a resource. Null means there is none for this very object, and the
  // caller has to make one.
  auto it = m_oEntries.find(a_pChild);
  if (it == m_oEntries.end()) return nullptr;
  if (it->second.uiSerial != a_pChild->m_uiSerial)
  {
    // Another object at the address of one that went unseen.
    DeleteEntry(a_pChild, it->second);
    return nullptr;
  }
  return &it->second;
}

// Starts from an empty record under the object's present serial. The caller must still set the
// target and GL name, since DeleteEntry chooses the kind of delete by the target.
D3D8GLBackendEntry& GLBackend::NewEntry(DeviceChild* a_pChild)
{
  D3D8GLBackendEntry& rEntry = m_oEntries[a_pChild];
  rEntry = D3D8GLBackendEntry();
  rEntry.uiSerial = a_pChild->m_uiSerial;
  return rEntry;
}

// Deletes the GL object by its kind and removes the record. The reference points into the map, so
// it must not be used after the erase.
void GLBackend::DeleteEntry(DeviceChild* a_pChild, D3D8GLBackendEntry& a_rEntry)
{
  if (a_rEntry.eTarget == GL_RENDERBUFFER)
    glDeleteRenderbuffers(1, &a_rEntry.uiName);
  else if (a_rEntry.eTarget == GL_ARRAY_BUFFER || a_rEntry.eTarget == GL_ELEMENT_ARRAY_BUFFER)
    glDeleteBuffers(1, &a_rEntry.uiName);
  else if (a_rEntry.uiName)
  {
    glDeleteTextures(1, &a_rEntry.uiName);
    // GL may give a deleted name to the next texture. If a unit's cached name stayed, BindTexture
    // would take the new texture for bound already and skip the call.
    for (int i = 0; i < kStages; ++i)
      if (m_oState.aTextures[i] == a_rEntry.uiName) m_oState.aTextures[i] = ~0u;
  }
  m_oEntries.erase(a_pChild);
}

// Drops whatever was made for a resource: its own entry, and each framebuffer that uses it as
// colour or depth or whose colour surface is a level of it. A first pass only looks, so a resource
// GL has not seen costs no context switch.
void GLBackend::ResourceDestroyed(IDirect3DDevice8*, DeviceChild* a_pResource)
{
  bool bFramebuffers = false;
  for (const Framebuffer& rFramebuffer : m_aFramebuffers)
    if (rFramebuffer.pColour == a_pResource || rFramebuffer.pDepth == a_pResource ||
        (rFramebuffer.pColour && rFramebuffer.pColour->GetContainer() == a_pResource))
      bFramebuffers = true;
  auto it = m_oEntries.find(a_pResource);
  if (it == m_oEntries.end() && !bFramebuffers) return;
  if (!m_pContext->MakeCurrent()) return;
  // The index moves on only when nothing is erased, since erasing shifts the next element into the
  // same place.
  for (size_t i = 0; i < m_aFramebuffers.size();)
  {
    Framebuffer& rFramebuffer = m_aFramebuffers[i];
    if (rFramebuffer.pColour == a_pResource || rFramebuffer.pDepth == a_pResource ||
        (rFramebuffer.pColour && rFramebuffer.pColour->GetContainer() == a_pResource))
    {
      // The name may be handed out again, so a cached binding to it is forgotten before the
      // delete.
      if (m_oState.uiFramebuffer == rFramebuffer.uiName) m_oState.uiFramebuffer = ~0u;
      glDeleteFramebuffers(1, &rFramebuffer.uiName);
      m_aFramebuffers.erase(m_aFramebuffers.begin() + ptrdiff_t(i));
    }
    else
      ++i;
  }
  if (it != m_oEntries.end()) DeleteEntry(a_pResource, it->second);
}

// Replaces one whole level or face of the texture bound to the active unit; callers bind it first.
// The data goes up compressed, as it lies in memory, or decoded through the scratch buffer,
// depending on the format chosen by FormatFor.
void GLBackend::UploadImage(GLenum a_eTarget, GLint a_iLevel, Image& a_rImage, const GLFormat& a_rFormat, bool a_b3D)
{
  const GLsizei iWidth = GLsizei(a_rImage.uiWidth), iHeight = GLsizei(a_rImage.uiHeight), iDepth = GLsizei(a_rImage.uiDepth);
  const BYTE* pBits = a_rImage.Bits();
  if (a_rFormat.bCompressed)
  {
    // The slice pitch is the size of the compressed image in bytes, which this call needs because
    // GL is given no pixel layout.
    glCompressedTexImage2D(a_eTarget, a_iLevel, a_rFormat.eInternal, iWidth, iHeight, 0, GLsizei(a_rImage.uiSlicePitch), pBits);
    return;
  }
  const void* pPixels = pBits;
  if (a_rFormat.bConvert)
  {
    // Pixels in one slice; the slices follow one another without gaps. A 4x4x2 volume has 16
    // pixels a slice and takes 128 bytes, with the second slice at pixel 16.
    size_t uiPixels = size_t(iWidth) * iHeight;
    m_aScratch.resize(uiPixels * iDepth * 4);
    DWORD* pOut = reinterpret_cast<DWORD*>(m_aScratch.data());
    // Decodes slice by slice, since the source has its own pitch for rows and slices. A slice
    // without a codec becomes zeros, transparent black, so GL does not get what an earlier use
    // left in the scratch buffer.
    for (GLsizei z = 0; z < iDepth; ++z)
      if (!D3D8Format::DecodeImage(a_rImage.eFormat, pBits + size_t(z) * a_rImage.uiSlicePitch, a_rImage.uiPitch, a_rImage.uiWidth,
                                   a_rImage.uiHeight, pOut + uiPixels * z))
        memset(pOut + uiPixels * z, 0, uiPixels * 4);
    pPixels = m_aScratch.data();
  }
  if (a_b3D)
    glTexImage3D(a_eTarget, a_iLevel, GLint(a_rFormat.eInternal), iWidth, iHeight, iDepth, 0, a_rFormat.eFormat, a_rFormat.eType, pPixels);
  else
    glTexImage2D(a_eTarget, a_iLevel, GLint(a_rFormat.eInternal), iWidth, iHeight, 0, a_rFormat.eFormat, a_rFormat.eType, pPixels);
}

// Brings a texture's GL copy up to date with its memory; null for a texture of another kind.
D3D8GLBackendEntry* GLBackend::SyncTexture(DeviceChild* a_pTexture)
{
  D3D8GLBackendEntry* pEntry = FindEntry(a_pTexture);
  // The usual way out: nothing in the resource changed since the last sync, so GL is not touched
  // at all.
  if (pEntry && pEntry->uiChanges == a_pTexture->m_uiChanges) return pEntry;

  const bool bRenderTarget = (a_pTexture->m_uiUsage & D3DUSAGE_RENDERTARGET) != 0;
  UINT uiLevels = 0, uiFaces = 1;
  GLenum eTarget;
  switch (a_pTexture->m_eType)
  {
  case D3DRTYPE_TEXTURE:
    eTarget = GL_TEXTURE_2D;
    uiLevels = static_cast<Texture*>(a_pTexture)->GetLevelCount();
    break;
  case D3DRTYPE_CUBETEXTURE:
    eTarget = GL_TEXTURE_CUBE_MAP;
    uiLevels = static_cast<CubeTexture*>(a_pTexture)->GetLevelCount();
    uiFaces = 6;
    break;
  case D3DRTYPE_VOLUMETEXTURE:
    eTarget = GL_TEXTURE_3D;
    uiLevels = static_cast<VolumeTexture*>(a_pTexture)->GetLevelCount();
    break;
  default: return nullptr;
  }
  if (!pEntry)
  {
    pEntry = &NewEntry(a_pTexture);
    pEntry->eTarget = eTarget;
    // The format is chosen once and kept for the life of the entry, so later uploads of any level
    // use the same storage.
    pEntry->oFormat = FormatFor(a_pTexture->m_eFormat, bRenderTarget, m_bS3TC, eTarget == GL_TEXTURE_3D);
    pEntry->aImageChanges.assign(uiFaces * uiLevels, ~0u);
    pEntry->aGpuNewer.assign(uiFaces * uiLevels, false);
    glGenTextures(1, &pEntry->uiName);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(eTarget, pEntry->uiName);
    glTexParameteri(eTarget, GL_TEXTURE_BASE_LEVEL, 0);
    // GL expects levels down to 1x1 by default and treats a texture with a shorter chain as
    // incomplete; the limit is set to the levels that exist.
    glTexParameteri(eTarget, GL_TEXTURE_MAX_LEVEL, GLint(uiLevels) - 1);
    glTexParameteriv(eTarget, GL_TEXTURE_SWIZZLE_RGBA, pEntry->oFormat.aSwizzle);
  }
  else
  {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(eTarget, pEntry->uiName);
  }
  m_oState.aTextures[0] = ~0u;  // unit 0's binding changed

  // Walks faces and then levels, and uploads only the images whose own count changed, so writing
  // to one level does not send the whole chain again.
  for (UINT uiFace = 0; uiFace < uiFaces; ++uiFace)
    for (UINT uiLevel = 0; uiLevel < uiLevels; ++uiLevel)
    {
      Image* pImage = eTarget == GL_TEXTURE_2D     ? static_cast<Texture*>(a_pTexture)->GetImage(uiLevel)
                      : eTarget == GL_TEXTURE_3D   ? static_cast<VolumeTexture*>(a_pTexture)->GetImage(uiLevel)
                                                   : static_cast<CubeTexture*>(a_pTexture)->GetImage(uiFace, uiLevel);
      // With 3 levels, face 2 level 1 is image 2 * 3 + 1 = 7. SyncSurface and ReadBack compute the
      // same index and must stay in step with this.
      UINT uiIndex = uiFace * uiLevels + uiLevel;
      if (!pImage || pEntry->aImageChanges[uiIndex] == pImage->uiChanges) continue;
      GLenum eImageTarget = eTarget == GL_TEXTURE_CUBE_MAP ? GLenum(GL_TEXTURE_CUBE_MAP_POSITIVE_X + uiFace) : eTarget;
      UploadImage(eImageTarget, GLint(uiLevel), *pImage, pEntry->oFormat, eTarget == GL_TEXTURE_3D);
      pEntry->aImageChanges[uiIndex] = pImage->uiChanges;
      // The upload has replaced what was drawn into this image, so there is nothing left to read
      // back.
      pEntry->aGpuNewer[uiIndex] = false;
    }
  // Recorded last, after the images: from now on the quick test at the top takes the whole
  // resource as current.
  pEntry->uiChanges = a_pTexture->m_uiChanges;
  CheckError("texture upload");
  return pEntry;
}

// The GL image of a surface: its own texture or renderbuffer, or its level
// of a texture; up to date with the memory.
D3D8GLBackendEntry* GLBackend::SyncSurface(Surface* a_pSurface, UINT* a_pImage, GLint* a_pLevel, GLenum* a_pFace)
{
  *a_pImage = 0;
  *a_pLevel = 0;
  *a_pFace = GL_TEXTURE_2D;
  // A surface inside a texture has no GL object of its own. The whole texture is synced and the
  // surface is then found in it by the address of its image, which gives the index, level and
  // face.
  if (DeviceChild* pContainer = a_pSurface->GetContainer())
  {
    D3D8GLBackendEntry* pEntry = SyncTexture(pContainer);
    if (!pEntry) return nullptr;
    const Image* pImage = &a_pSurface->GetImage();
    if (pContainer->m_eType == D3DRTYPE_TEXTURE)
    {
      Texture* pTexture = static_cast<Texture*>(pContainer);
      // Sets index and level together, since in a 2D texture they are the same number.
      for (UINT l = 0; l < pTexture->GetLevelCount(); ++l)
        if (pTexture->GetImage(l) == pImage) *a_pLevel = GLint(*a_pImage = l);
    }
    else if (pContainer->m_eType == D3DRTYPE_CUBETEXTURE)
    {
      CubeTexture* pTexture = static_cast<CubeTexture*>(pContainer);
      UINT uiLevels = pTexture->GetLevelCount();
      for (UINT f = 0; f < 6; ++f)
        for (UINT l = 0; l < uiLevels; ++l)
          if (pTexture->GetImage(f, l) == pImage)
          {
            *a_pImage = f * uiLevels + l;
            *a_pLevel = GLint(l);
            *a_pFace = GLenum(GL_TEXTURE_CUBE_MAP_POSITIVE_X + f);
          }
    }
    else
      return nullptr;
    return pEntry;
  }

  // A surface on its own: depth goes into a renderbuffer, colour into a texture with one level, so
  // that it can be attached, read and shown.
  Image& rImage = a_pSurface->GetImage();
  const bool bDepth = D3D8Format::IsDepth(rImage.eFormat);
  D3D8GLBackendEntry* pEntry = FindEntry(a_pSurface);
  if (!pEntry)
  {
    pEntry = &NewEntry(a_pSurface);
    pEntry->aImageChanges.assign(1, ~0u);
    pEntry->aGpuNewer.assign(1, false);
    if (bDepth)
    {
      pEntry->eTarget = GL_RENDERBUFFER;
      glGenRenderbuffers(1, &pEntry->uiName);
      glBindRenderbuffer(GL_RENDERBUFFER, pEntry->uiName);
      glRenderbufferStorage(GL_RENDERBUFFER, DepthFormat(rImage.eFormat), GLsizei(rImage.uiWidth), GLsizei(rImage.uiHeight));
      // Depth contents are not taken from memory: the renderbuffer starts undefined and is filled
      // by clears and draws. The upload below skips depth formats for the same reason.
      pEntry->aImageChanges[0] = rImage.uiChanges;
    }
    else
    {
      pEntry->eTarget = GL_TEXTURE_2D;
      // Passed as a render target whatever its use, which gives RGBA8 storage that can be attached
      // to a framebuffer.
      pEntry->oFormat = FormatFor(rImage.eFormat, true, m_bS3TC, false);
      glGenTextures(1, &pEntry->uiName);
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, pEntry->uiName);
      m_oState.aTextures[0] = ~0u;
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
      glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, pEntry->oFormat.aSwizzle);
    }
  }
  // Covers both a new entry, whose count is ~0u, and a surface written since the last upload.
  if (!bDepth && pEntry->aImageChanges[0] != rImage.uiChanges)
  {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, pEntry->uiName);
    m_oState.aTextures[0] = ~0u;
    UploadImage(GL_TEXTURE_2D, 0, rImage, pEntry->oFormat, false);
    pEntry->aImageChanges[0] = rImage.uiChanges;
    pEntry->aGpuNewer[0] = false;
    CheckError("surface upload");
  }
  return pEntry;
}

// Returns the GL buffer with the contents of the Direct3D one. A new buffer goes up whole; a known
// one sends only the range changed since the last call, unless it was discarded.
GLuint GLBackend::SyncVertexBuffer(VertexBuffer* a_pBuffer)
{
  D3D8GLBackendEntry* pEntry = FindEntry(a_pBuffer);
  if (pEntry && pEntry->uiChanges == a_pBuffer->m_uiChanges) return pEntry->uiName;
  const GLenum eUsage = (a_pBuffer->m_uiUsage & D3DUSAGE_DYNAMIC) ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
  if (!pEntry)
  {
    pEntry = &NewEntry(a_pBuffer);
    pEntry->eTarget = GL_ARRAY_BUFFER;
    glGenBuffers(1, &pEntry->uiName);
    glBindBuffer(GL_ARRAY_BUFFER, pEntry->uiName);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(a_pBuffer->Length()), a_pBuffer->Data(), eUsage);
    // The result is dropped: the whole buffer has just gone up, so the changes noted until now are
    // already in it.
    a_pBuffer->TakeChanges();
  }
  else
  {
    BufferChanges oChanges = a_pBuffer->TakeChanges();
    glBindBuffer(GL_ARRAY_BUFFER, pEntry->uiName);
    // An empty range under a new change count gives no hint of what changed, so everything is
    // sent. Otherwise a range from 64 to 96 sends 32 bytes to offset 64.
    if (oChanges.bDiscarded || oChanges.uiStart == oChanges.uiEnd)
      glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(a_pBuffer->Length()), a_pBuffer->Data(), eUsage);  // a fresh store: no wait on earlier draws
    else
      glBufferSubData(GL_ARRAY_BUFFER, GLintptr(oChanges.uiStart), GLsizeiptr(oChanges.uiEnd - oChanges.uiStart),
                      a_pBuffer->Data() + oChanges.uiStart);
  }
  pEntry->uiChanges = a_pBuffer->m_uiChanges;
  return pEntry->uiName;
}

// As for vertex buffers, but through the element target. When nothing changed it returns without
// binding, so Draw binds the returned name itself.
GLuint GLBackend::SyncIndexBuffer(IndexBuffer* a_pBuffer)
{
  D3D8GLBackendEntry* pEntry = FindEntry(a_pBuffer);
  if (pEntry && pEntry->uiChanges == a_pBuffer->m_uiChanges) return pEntry->uiName;
  const GLenum eUsage = (a_pBuffer->m_uiUsage & D3DUSAGE_DYNAMIC) ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
  // Element buffers bind to the vertex array.
  glBindVertexArray(m_uiVertexArray);
  if (!pEntry)
  {
    pEntry = &NewEntry(a_pBuffer);
    pEntry->eTarget = GL_ELEMENT_ARRAY_BUFFER;
    glGenBuffers(1, &pEntry->uiName);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, pEntry->uiName);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(a_pBuffer->Length()), a_pBuffer->Data(), eUsage);
    a_pBuffer->TakeChanges();
  }
  else
  {
    BufferChanges oChanges = a_pBuffer->TakeChanges();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, pEntry->uiName);
    if (oChanges.bDiscarded || oChanges.uiStart == oChanges.uiEnd)
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(a_pBuffer->Length()), a_pBuffer->Data(), eUsage);
    else
      glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, GLintptr(oChanges.uiStart), GLsizeiptr(oChanges.uiEnd - oChanges.uiStart),
                      a_pBuffer->Data() + oChanges.uiStart);
  }
  pEntry->uiChanges = a_pBuffer->m_uiChanges;
  return pEntry->uiName;
}

// Copies program memory into a streaming buffer; the offset it landed at.
GLintptr GLBackend::Stream(GLuint a_uiBuffer, GLenum a_eTarget, GLsizeiptr* a_pOffset, GLsizeiptr* a_pCapacity, const void* a_pData,
                           GLsizeiptr a_iBytes)
{
  // Leaves the buffer bound to its target. Draw relies on this for streamed indices, where the
  // binding is also stored in the vertex array.
  glBindBuffer(a_eTarget, a_uiBuffer);
  // Rounds up to a multiple of 16: after 20 bytes the next data starts at 32. Data therefore only
  // goes behind what earlier draws may still be reading.
  GLsizeiptr iOffset = (*a_pOffset + 15) & ~GLsizeiptr(15);
  // Starts over when the data does not fit: 1000 bytes at offset 4,194,000 would end past
  // 4,194,304, so they go to offset 0 of a new store.
  if (*a_pCapacity == 0 || iOffset + a_iBytes > *a_pCapacity)
  {
    // A fresh store: the draws that read the old one keep it.
    GLsizeiptr iCapacity = a_iBytes > kStreamBytes ? a_iBytes : kStreamBytes;
    glBufferData(a_eTarget, iCapacity, nullptr, GL_STREAM_DRAW);
    *a_pCapacity = iCapacity;
    iOffset = 0;
  }
  glBufferSubData(a_eTarget, iOffset, a_iBytes, a_pData);
  *a_pOffset = iOffset + a_iBytes;
  return iOffset;
}

// Finds or makes the framebuffer for a pair of surfaces, and leaves a new one bound. Pairs are
// kept until one of their resources is destroyed, so switching between targets costs only a bind.
GLuint GLBackend::FramebufferFor(Surface* a_pColour, Surface* a_pDepth)
{
  for (const Framebuffer& rFramebuffer : m_aFramebuffers)
    if (rFramebuffer.pColour == a_pColour && rFramebuffer.pDepth == a_pDepth &&
        (!a_pColour || rFramebuffer.uiColourSerial == a_pColour->m_uiSerial) &&
        (!a_pDepth || rFramebuffer.uiDepthSerial == a_pDepth->m_uiSerial))
      return rFramebuffer.uiName;
  Framebuffer oFramebuffer = {a_pColour, a_pColour ? a_pColour->m_uiSerial : 0, a_pDepth, a_pDepth ? a_pDepth->m_uiSerial : 0, 0};
  glGenFramebuffers(1, &oFramebuffer.uiName);
  glBindFramebuffer(GL_FRAMEBUFFER, oFramebuffer.uiName);
  // Recorded at once, because the binding has already changed and BindTarget would otherwise bind
  // it a second time.
  m_oState.uiFramebuffer = oFramebuffer.uiName;
  if (a_pColour)
  {
    UINT uiImage;
    GLint iLevel;
    GLenum eFace;
    D3D8GLBackendEntry* pEntry = SyncSurface(a_pColour, &uiImage, &iLevel, &eFace);
    if (pEntry) glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, eFace, pEntry->uiName, iLevel);
  }
  if (a_pDepth)
  {
    UINT uiImage;
    GLint iLevel;
    GLenum eFace;
    D3D8GLBackendEntry* pEntry = SyncSurface(a_pDepth, &uiImage, &iLevel, &eFace);
    if (pEntry)
    {
      D3D8Format::Info oInfo = {};
      D3D8Format::GetInfo(a_pDepth->GetImage().eFormat, &oInfo);
      // Storage with stencil must be attached to the combined point, or the framebuffer would have
      // no stencil. Storage without it goes to the depth point alone.
      GLenum eAttachment = DepthFormat(a_pDepth->GetImage().eFormat) == GL_DEPTH24_STENCIL8 ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT;
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, eAttachment, GL_RENDERBUFFER, pEntry->uiName);
    }
  }
  // An incomplete framebuffer is reported but still kept and returned, so the message comes when
  // the pair is made and not at each draw.
  GLenum eStatus = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (eStatus != GL_FRAMEBUFFER_COMPLETE && m_uiErrors++ < 16)
    fprintf(stderr, "D3D8 OpenGL back end: framebuffer incomplete (0x%04x)\n", eStatus);
  m_aFramebuffers.push_back(oFramebuffer);
  return oFramebuffer.uiName;
}

bool GLBackend::BindTarget(Surface* a_pColour, Surface* a_pDepth)
{
  // Without a colour surface nothing is bound, and false tells Draw and Clear to give up; drawing
  // to depth alone is not supported.
  if (!a_pColour) return false;
  // The memory may be newer than the GL copy (a lock or a copy into it).
  UINT uiImage;
  GLint iLevel;
  GLenum eFace;
  // Comes before the framebuffer lookup on purpose: a cached framebuffer does no upload, so newer
  // memory would be missed if only FramebufferFor synced the surface.
  if (!SyncSurface(a_pColour, &uiImage, &iLevel, &eFace)) return false;
  GLuint uiName = FramebufferFor(a_pColour, a_pDepth);
  if (m_oState.uiFramebuffer != uiName)
  {
    glBindFramebuffer(GL_FRAMEBUFFER, uiName);
    m_oState.uiFramebuffer = uiName;
  }
  return true;
}

// Notes that GL now holds newer pixels than memory for this image. Called after the draw or clear,
// when BindTarget has already synced the surface, so the sync here only finds the index and does
// not upload over the new pixels.
void GLBackend::MarkDrawn(Surface* a_pColour)
{
  DeviceChild* pOwner = a_pColour->GetContainer() ? a_pColour->GetContainer() : a_pColour;
  D3D8GLBackendEntry* pEntry = FindEntry(pOwner);
  if (!pEntry) return;
  UINT uiImage;
  GLint iLevel;
  GLenum eFace;
  if (a_pColour->GetContainer())
    SyncSurface(a_pColour, &uiImage, &iLevel, &eFace);
  else
    uiImage = 0;
  if (uiImage < pEntry->aGpuNewer.size()) pEntry->aGpuNewer[uiImage] = true;
}

// Copies what was drawn into a surface back to its memory. It returns early for surfaces GL does
// not know, for depth, and for images whose flag says nothing was drawn since the last transfer.
void GLBackend::ReadBack(IDirect3DDevice8*, Surface* a_pSurface)
{
  DeviceChild* pOwner = a_pSurface->GetContainer() ? a_pSurface->GetContainer() : a_pSurface;
  D3D8GLBackendEntry* pEntry = FindEntry(pOwner);
  if (!pEntry || pEntry->eTarget == GL_RENDERBUFFER) return;
  if (!m_pContext->MakeCurrent()) return;
  UINT uiImage = 0;
  GLint iLevel = 0;
  GLenum eFace = GL_TEXTURE_2D;
  if (a_pSurface->GetContainer())
  {
    // Find the level without uploading: the GL copy is the newer one.
    const Image* pImage = &a_pSurface->GetImage();
    if (pOwner->m_eType == D3DRTYPE_TEXTURE)
    {
      Texture* pTexture = static_cast<Texture*>(pOwner);
      for (UINT l = 0; l < pTexture->GetLevelCount(); ++l)
        if (pTexture->GetImage(l) == pImage) iLevel = GLint(uiImage = l);
    }
    else if (pOwner->m_eType == D3DRTYPE_CUBETEXTURE)
    {
      CubeTexture* pTexture = static_cast<CubeTexture*>(pOwner);
      UINT uiLevels = pTexture->GetLevelCount();
      for (UINT f = 0; f < 6; ++f)
        for (UINT l = 0; l < uiLevels; ++l)
          if (pTexture->GetImage(f, l) == pImage)
          {
            uiImage = f * uiLevels + l;
            iLevel = GLint(l);
            eFace = GLenum(GL_TEXTURE_CUBE_MAP_POSITIVE_X + f);
          }
    }
  }
  // Without this test the memory, which may be just as new or newer, would be overwritten with the
  // GL copy.
  if (uiImage >= pEntry->aGpuNewer.size() || !pEntry->aGpuNewer[uiImage]) return;

  Image& rImage = a_pSurface->GetImage();
  GLuint uiRead = 0;
  // A temporary framebuffer for reading, so that one level or face can be read whether or not a
  // framebuffer exists for the surface.
  glGenFramebuffers(1, &uiRead);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, uiRead);
  glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, eFace, pEntry->uiName, iLevel);
  glReadBuffer(GL_COLOR_ATTACHMENT0);
  size_t uiPixels = size_t(rImage.uiWidth) * rImage.uiHeight;
  // The pixels arrive as tightly packed 32-bit blue, green, red, alpha, whatever the surface's own
  // format is.
  m_aScratch.resize(uiPixels * 4);
  glReadPixels(0, 0, GLsizei(rImage.uiWidth), GLsizei(rImage.uiHeight), GL_BGRA, GL_UNSIGNED_BYTE, m_aScratch.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glDeleteFramebuffers(1, &uiRead);
  // The cache keeps one name for reading and drawing together, and the two now differ, so the next
  // BindTarget must bind again.
  m_oState.uiFramebuffer = ~0u;
  CheckError("read back");
  // Rows come top first: the back end draws with row 0 at the top. (A
  // clear still pending goes first: the pixels read replace it.)
  BYTE* pBits = rImage.Bits();
  // These two formats have the layout that was read, so rows are only moved from the tight width
  // to the surface's pitch. Others are encoded into their own format.
  if (rImage.eFormat == D3DFMT_A8R8G8B8 || rImage.eFormat == D3DFMT_X8R8G8B8)
  {
    for (UINT y = 0; y < rImage.uiHeight; ++y)
      memcpy(pBits + size_t(y) * rImage.uiPitch, m_aScratch.data() + size_t(y) * rImage.uiWidth * 4, size_t(rImage.uiWidth) * 4);
  }
  else
    D3D8Format::EncodeImage(rImage.eFormat, reinterpret_cast<const DWORD*>(m_aScratch.data()), rImage.uiWidth, rImage.uiHeight, pBits,
                            rImage.uiPitch);
  // Both copies now agree. Recording the memory's count is as necessary as clearing the flag, or
  // the next sync would send the same pixels up again.
  pEntry->aGpuNewer[uiImage] = false;
  pEntry->aImageChanges[uiImage] = rImage.uiChanges;
}

// ---------------------------------------------------------------------------
// Programs

GLProgram* GLBackend::ProgramFor(const ProgramKey& a_rKey)
{
  // A key seen before returns at once, with its program or with null when its build failed.
  auto it = m_oPrograms.find(a_rKey);
  if (it != m_oPrograms.end()) return it->second.bOk ? &it->second : nullptr;
  // The record is made before the build. If a return below leaves early, it stays with bOk false,
  // and the same key then gives null without another attempt.
  GLProgram& rProgram = m_oPrograms[a_rKey];

  const std::string* pVertexShader = nullptr;
  const std::string* pPixelShader = nullptr;
  if (a_rKey.uiVertexShader)
  {
    pVertexShader = m_oShaders.VertexSource(m_pDevice, a_rKey.uiVertexShader);
    if (!pVertexShader) return nullptr;
  }
  if (a_rKey.uiPixelShader)
  {
    pPixelShader = m_oShaders.PixelSource(m_pDevice, a_rKey.uiPixelShader, a_rKey.aSamplers);
    if (!pPixelShader) return nullptr;
  }
  // The generators combine the key's fixed-function parts with the translated shader, if there is
  // one; a null pointer means that half is fixed function.
  std::string aSources[2] = {D3D8GLPipeline::VertexSource(a_rKey, pVertexShader), D3D8GLPipeline::FragmentSource(a_rKey, pPixelShader)};
  const GLenum aKinds[2] = {GL_VERTEX_SHADER, GL_FRAGMENT_SHADER};
  GLuint aShaders[2] = {0, 0};
  bool bOk = true;
  for (int i = 0; i < 2; ++i)
  {
    aShaders[i] = glCreateShader(aKinds[i]);
    const char* szSource = aSources[i].c_str();
    glShaderSource(aShaders[i], 1, &szSource, nullptr);
    glCompileShader(aShaders[i]);
    GLint iCompiled = 0;
    glGetShaderiv(aShaders[i], GL_COMPILE_STATUS, &iCompiled);
    if (!iCompiled)
    {
      // The compiler's log is printed with the full source, since the source is generated and is
      // in no file to look up. Both halves are compiled even if the first fails, so both logs
      // appear.
      char szLog[2048] = "";
      glGetShaderInfoLog(aShaders[i], sizeof(szLog), nullptr, szLog);
      fprintf(stderr, "D3D8 OpenGL back end: a %s program does not compile:\n%s\n%s\n", i ? "pixel" : "vertex", szLog, szSource);
      bOk = false;
    }
  }
  GLuint uiProgram = glCreateProgram();
  if (bOk)
  {
    glAttachShader(uiProgram, aShaders[0]);
    glAttachShader(uiProgram, aShaders[1]);
    glLinkProgram(uiProgram);
    GLint iLinked = 0;
    glGetProgramiv(uiProgram, GL_LINK_STATUS, &iLinked);
    if (!iLinked)
    {
      char szLog[2048] = "";
      glGetProgramInfoLog(uiProgram, sizeof(szLog), nullptr, szLog);
      fprintf(stderr, "D3D8 OpenGL back end: a program does not link:\n%s\n", szLog);
      bOk = false;
    }
  }
  // A shader attached to a program lives on until the program is deleted, so after linking these
  // names can be given up.
  glDeleteShader(aShaders[0]);
  glDeleteShader(aShaders[1]);
  // The name is kept for a failed program too, so that the destructor deletes it.
  rProgram.uiName = uiProgram;
  rProgram.bOk = bOk;
  if (!bOk) return nullptr;

  rProgram.bVertexShader = a_rKey.uiVertexShader != 0;
  // GL gives -1 for a uniform that the program lacks or the compiler removed, and UploadUniforms
  // skips those.
  auto Location = [uiProgram](const char* a_szName) { return glGetUniformLocation(uiProgram, a_szName); };
  rProgram.iWorldView = Location("uWorldView");
  rProgram.iNormal = Location("uNormalMatrix");
  rProgram.iProjection = Location("uProjection");
  rProgram.iTexture = Location("uTextureMatrix");
  rProgram.iClipPlane = Location("uClipPlane");
  rProgram.iTarget = Location("uTarget");
  rProgram.iDepthRange = Location("uDepthRange");
  rProgram.iMatDiffuse = Location("uMatDiffuse");
  rProgram.iMatAmbient = Location("uMatAmbient");
  rProgram.iMatSpecular = Location("uMatSpecular");
  rProgram.iMatEmissive = Location("uMatEmissive");
  rProgram.iMatPower = Location("uMatPower");
  rProgram.iAmbient = Location("uAmbient");
  rProgram.iLightDiffuse = Location("uLightDiffuse");
  rProgram.iLightSpecular = Location("uLightSpecular");
  rProgram.iLightAmbient = Location("uLightAmbient");
  rProgram.iLightPosition = Location("uLightPosition");
  rProgram.iLightDirection = Location("uLightDirection");
  rProgram.iLightAttenuation = Location("uLightAttenuation");
  rProgram.iLightSpot = Location("uLightSpot");
  rProgram.iFog = Location("uFog");
  rProgram.iFogColour = Location("uFogColour");
  rProgram.iTFactor = Location("uTFactor");
  rProgram.iAlphaRef = Location("uAlphaRef");
  rProgram.iBumpEnv = Location("uBumpEnv");
  rProgram.iBumpLum = Location("uBumpLum");
  rProgram.iPoint = Location("uPoint");
  rProgram.iPointScale = Location("uPointScale");
  rProgram.iVSConstants = Location("vs_c");
  rProgram.iPSConstants = Location("ps_c");
  rProgram.iPSBumpEnv = Location("ps_bumpenv");
  rProgram.iPSBumpLum = Location("ps_bumplum");
  // Uniforms are set on the program in use, so it must be made current before the sampler units
  // are assigned. The cache is told, which lets Draw skip its own call.
  glUseProgram(uiProgram);
  m_oState.uiProgram = uiProgram;
  char szName[16];
  // Stage i reads from texture unit i for the life of the program, so this is done once.
  // Fixed-function programs name the samplers uTex0 onwards, pixel shaders ps_s0 onwards, and only
  // those present are set.
  for (int i = 0; i < kStages; ++i)
  {
    snprintf(szName, sizeof(szName), "uTex%d", i);
    GLint iLocation = Location(szName);
    if (iLocation >= 0) glUniform1i(iLocation, i);
    snprintf(szName, sizeof(szName), "ps_s%d", i);
    iLocation = Location(szName);
    if (iLocation >= 0) glUniform1i(iLocation, i);
  }
  CheckError("program");
  return &rProgram;
}

// Replaces the held value and returns true if the bytes differ. The comparison is by bits, so a
// NaN equals itself and causes no endless uploads. The types must have no padding, whose bytes
// could differ by chance; the float-only structures here have none.
template <class T>
bool Store(T& a_rHeld, const T& a_rNew)
{
  if (memcmp(&a_rHeld, &a_rNew, sizeof(T)) == 0) return false;
  memcpy(&a_rHeld, &a_rNew, sizeof(T));
  return true;
}

void GLBackend::UpdateUniforms(const D3D8DrawRecord& a_rDraw)
{
  // Transforms (and with them the lights, which live in eye space)
  bool bTransforms = !m_bTransformsKnown || memcmp(&m_oLastView, &a_rDraw.oView, sizeof(D3DMATRIX)) ||
                     memcmp(&m_oLastProjection, &a_rDraw.oProjection, sizeof(D3DMATRIX)) ||
                     memcmp(m_aLastWorld, a_rDraw.aWorld, sizeof(m_aLastWorld)) || memcmp(m_aLastTexture, a_rDraw.aTexture, sizeof(m_aLastTexture)) ||
                     memcmp(m_aLastClipPlanes, a_rDraw.aClipPlanes, sizeof(m_aLastClipPlanes));
  // Recomputes the derived matrices only when an input changed. They share one serial, so a new
  // texture matrix also sends the world matrices again.
  if (bTransforms)
  {
    m_bTransformsKnown = true;
    m_oLastView = a_rDraw.oView;
    m_oLastProjection = a_rDraw.oProjection;
    memcpy(m_aLastWorld, a_rDraw.aWorld, sizeof(m_aLastWorld));
    memcpy(m_aLastTexture, a_rDraw.aTexture, sizeof(m_aLastTexture));
    memcpy(m_aLastClipPlanes, a_rDraw.aClipPlanes, sizeof(m_aLastClipPlanes));
    Matrix oView = ToMatrix(a_rDraw.oView);
    for (int i = 0; i < 4; ++i)
    {
      // Four world matrices, for vertices blended between several. Each gets a normal matrix of
      // its own, made from world and view together, since lighting happens in eye space.
      Matrix oWorldView = Multiply(ToMatrix(a_rDraw.aWorld[i]), oView);
      memcpy(m_oTransforms.aWorldView[i], oWorldView.m, 64);
      NormalMatrix(oWorldView, m_oTransforms.aNormal[i]);
    }
    memcpy(m_oTransforms.aProjection, &a_rDraw.oProjection, 64);
    memcpy(m_oTransforms.aTexture, a_rDraw.aTexture, sizeof(m_oTransforms.aTexture));
    // Planes are given in world space: in eye space they are V^-1 p.
    Matrix oInverseView;
    Invert(oView, &oInverseView);
    for (int p = 0; p < 6; ++p)
    {
      for (int r = 0; r < 4; ++r)
      {
        // Moves a plane to eye space. With a view that adds 5 to z, the inverse's last row is 0,
        // 0, -5, 1, and the plane z - 2 gives -5 - 2 = -7 as its distance: z = 2 in the world is z
        // = 7 for the eye.
        double dSum = 0.0;
        for (int c = 0; c < 4; ++c) dSum += double(oInverseView.m[r][c]) * a_rDraw.aClipPlanes[p][c];
        m_oTransforms.aEyeClipPlanes[p][r] = float(dSum);
      }
      memcpy(m_oTransforms.aClipPlanes[p], a_rDraw.aClipPlanes[p], 16);
    }
    m_aSerials[GROUP_TRANSFORMS] = m_uiNextSerial++;
  }

  // Depends on the transforms because the stored lights are in eye space: a moved camera changes
  // them although the program set no light. An equal count is needed before the bytes may be
  // compared.
  bool bLights = bTransforms || m_aLastLights.size() != a_rDraw.aLights.size() ||
                 (a_rDraw.aLights.size() && memcmp(m_aLastLights.data(), a_rDraw.aLights.data(), a_rDraw.aLights.size() * sizeof(D3D8DrawRecord::Light)));
  if (bLights)
  {
    m_aLastLights.assign(a_rDraw.aLights.begin(), a_rDraw.aLights.end());
    LightValues oLights = {};
    Matrix oView = ToMatrix(a_rDraw.oView);
    // The shader arrays hold eight lights; further ones are left out, and unused places stay zero.
    for (size_t i = 0; i < a_rDraw.aLights.size() && i < 8; ++i)
    {
      const D3DLIGHT8& rLight = a_rDraw.aLights[i].oLight;
      memcpy(oLights.aDiffuse[i], &rLight.Diffuse, 16);
      memcpy(oLights.aSpecular[i], &rLight.Specular, 16);
      memcpy(oLights.aAmbient[i], &rLight.Ambient, 16);
      const float aPosition[3] = {rLight.Position.x, rLight.Position.y, rLight.Position.z};
      const float aDirection[3] = {rLight.Direction.x, rLight.Direction.y, rLight.Direction.z};
      double dLength = 0.0;
      for (int c = 0; c < 3; ++c)
      {
        // A position takes part in the translation of row 3, a direction does not. dLength gathers
        // the squared length of the direction.
        oLights.aPosition[i][c] = aPosition[0] * oView.m[0][c] + aPosition[1] * oView.m[1][c] + aPosition[2] * oView.m[2][c] + oView.m[3][c];
        oLights.aDirection[i][c] = aDirection[0] * oView.m[0][c] + aDirection[1] * oView.m[1][c] + aDirection[2] * oView.m[2][c];
        dLength += double(oLights.aDirection[i][c]) * oLights.aDirection[i][c];
      }
      // Normalised after the view transform, which may scale. A zero direction is left as it is,
      // which avoids dividing by zero.
      if (dLength > 0.0)
        for (int c = 0; c < 3; ++c) oLights.aDirection[i][c] = float(oLights.aDirection[i][c] / sqrt(dLength));
      oLights.aPosition[i][3] = 1.0f;
      oLights.aAttenuation[i][0] = rLight.Range;
      oLights.aAttenuation[i][1] = rLight.Attenuation0;
      oLights.aAttenuation[i][2] = rLight.Attenuation1;
      oLights.aAttenuation[i][3] = rLight.Attenuation2;
      // Direct3D gives the full angles of the cones, and comparing with a direction needs the
      // cosine of half of them: a Theta of pi/3 gives cos(pi/6), about 0.866.
      oLights.aSpot[i][0] = cosf(rLight.Theta * 0.5f);
      oLights.aSpot[i][1] = cosf(rLight.Phi * 0.5f);
      oLights.aSpot[i][2] = rLight.Falloff;
    }
    // A change of a world matrix alone brings the code here with the same lights, and this
    // comparison then spares the upload.
    if (Store(m_oLights, oLights)) m_aSerials[GROUP_LIGHTS] = m_uiNextSerial++;
  }

  TargetValues oTarget = {};
  const D3DVIEWPORT8& rViewport = a_rDraw.oViewport;
  oTarget.aTarget[0] = float(rViewport.X);
  oTarget.aTarget[1] = float(rViewport.Y);
  // A size of 0 is passed on as 1, so that a shader dividing by it gets a finite result.
  oTarget.aTarget[2] = float(rViewport.Width ? rViewport.Width : 1);
  oTarget.aTarget[3] = float(rViewport.Height ? rViewport.Height : 1);
  oTarget.aDepthRange[0] = rViewport.MinZ;
  oTarget.aDepthRange[1] = rViewport.MaxZ;
  if (Store(m_oTarget, oTarget)) m_aSerials[GROUP_TARGET] = m_uiNextSerial++;

  MaterialValues oMaterial = {};
  memcpy(oMaterial.aDiffuse, &a_rDraw.oMaterial.Diffuse, 16);
  memcpy(oMaterial.aAmbient, &a_rDraw.oMaterial.Ambient, 16);
  memcpy(oMaterial.aSpecular, &a_rDraw.oMaterial.Specular, 16);
  memcpy(oMaterial.aEmissive, &a_rDraw.oMaterial.Emissive, 16);
  oMaterial.fPower = a_rDraw.oMaterial.Power;
  ColourToFloats(a_rDraw.RenderState(D3DRS_AMBIENT), oMaterial.aAmbientLight);
  if (Store(m_oMaterial, oMaterial)) m_aSerials[GROUP_MATERIAL] = m_uiNextSerial++;

  MiscValues oMisc = {};
  float fStart = FloatOf(a_rDraw.RenderState(D3DRS_FOGSTART)), fEnd = FloatOf(a_rDraw.RenderState(D3DRS_FOGEND));
  oMisc.aFog[0] = fStart;
  oMisc.aFog[1] = fEnd;
  oMisc.aFog[2] = FloatOf(a_rDraw.RenderState(D3DRS_FOGDENSITY));
  // Worked out once here in place of a division in the shader: fog from 10 to 60 gives 1/50 =
  // 0.02. Equal ends give 0 in place of an infinity.
  oMisc.aFog[3] = fEnd != fStart ? 1.0f / (fEnd - fStart) : 0.0f;
  ColourToFloats(a_rDraw.RenderState(D3DRS_FOGCOLOR), oMisc.aFogColour);
  ColourToFloats(a_rDraw.RenderState(D3DRS_TEXTUREFACTOR), oMisc.aTFactor);
  // Only the low eight bits count, and the value is not scaled to 0..1.
  oMisc.fAlphaRef = float(a_rDraw.RenderState(D3DRS_ALPHAREF) & 0xFF);
  for (int i = 0; i < kStages; ++i)
  {
    oMisc.aBumpEnv[i][0] = FloatOf(a_rDraw.TextureStageState(i, D3DTSS_BUMPENVMAT00));
    oMisc.aBumpEnv[i][1] = FloatOf(a_rDraw.TextureStageState(i, D3DTSS_BUMPENVMAT01));
    oMisc.aBumpEnv[i][2] = FloatOf(a_rDraw.TextureStageState(i, D3DTSS_BUMPENVMAT10));
    oMisc.aBumpEnv[i][3] = FloatOf(a_rDraw.TextureStageState(i, D3DTSS_BUMPENVMAT11));
    oMisc.aBumpLum[i][0] = FloatOf(a_rDraw.TextureStageState(i, D3DTSS_BUMPENVLSCALE));
    oMisc.aBumpLum[i][1] = FloatOf(a_rDraw.TextureStageState(i, D3DTSS_BUMPENVLOFFSET));
  }
  oMisc.aPoint[0] = FloatOf(a_rDraw.RenderState(D3DRS_POINTSIZE));
  oMisc.aPoint[1] = FloatOf(a_rDraw.RenderState(D3DRS_POINTSIZE_MIN));
  oMisc.aPoint[2] = FloatOf(a_rDraw.RenderState(D3DRS_POINTSIZE_MAX));
  oMisc.aPointScale[0] = FloatOf(a_rDraw.RenderState(D3DRS_POINTSCALE_A));
  oMisc.aPointScale[1] = FloatOf(a_rDraw.RenderState(D3DRS_POINTSCALE_B));
  oMisc.aPointScale[2] = FloatOf(a_rDraw.RenderState(D3DRS_POINTSCALE_C));
  if (Store(m_oMisc, oMisc)) m_aSerials[GROUP_MISC] = m_uiNextSerial++;

  // Bit 0 of the handle marks a programmable shader; otherwise the handle is an FVF code.
  // Fixed-function draws leave the held constants alone, so returning to a shader with the same
  // constants uploads nothing.
  if (a_rDraw.uiVertexShader & 1)
  {
    const auto& rConstants = a_rDraw.oVertexShaderConstants;
    if (m_aVSConstants.size() != rConstants.size() ||
        (rConstants.size() && memcmp(m_aVSConstants.data(), rConstants.data(), rConstants.size() * sizeof(float))))
    {
      m_aVSConstants.assign(rConstants.begin(), rConstants.end());
      m_aSerials[GROUP_VS_CONSTANTS] = m_uiNextSerial++;
    }
  }
  if (a_rDraw.uiPixelShader)
  {
    // Pixel shader constants and the bump values that pixel shaders read form one group with one
    // serial.
    bool bChanged = Store(m_aPSConstants, a_rDraw.aPixelShaderConstants);
    float aBumpEnv[6][4], aBumpLum[6][2];
    // Takes the values of the first six stages from m_oMisc, so this has to come after that
    // structure was stored above.
    for (int i = 0; i < 6; ++i)
    {
      memcpy(aBumpEnv[i], m_oMisc.aBumpEnv[i], 16);
      memcpy(aBumpLum[i], m_oMisc.aBumpLum[i], 8);
    }
    // Store stands first in the expression because || stops at a true left side; the other way
    // round, an earlier change would keep the new values from being stored.
    bChanged = Store(m_aPSBumpEnv, aBumpEnv) || bChanged;
    bChanged = Store(m_aPSBumpLum, aBumpLum) || bChanged;
    if (bChanged) m_aSerials[GROUP_PS_CONSTANTS] = m_uiNextSerial++;
  }
}

// Sends the groups whose serial this program has not seen. The program must be in use and
// UpdateUniforms must have run for the draw. The serial is noted even when some uniforms are
// absent, since a linked program does not gain uniforms later.
void GLBackend::UploadUniforms(GLProgram& a_rProgram)
{
  uint64_t* pSeen = a_rProgram.aSeen;
  if (pSeen[GROUP_TRANSFORMS] != m_aSerials[GROUP_TRANSFORMS])
  {
    pSeen[GROUP_TRANSFORMS] = m_aSerials[GROUP_TRANSFORMS];
    // GL_FALSE means no transposition; this is what turns Direct3D's rows into GL's columns, and
    // the texture, projection and normal matrices depend on it in the same way.
    if (a_rProgram.iWorldView >= 0) glUniformMatrix4fv(a_rProgram.iWorldView, 4, GL_FALSE, &m_oTransforms.aWorldView[0][0]);
    if (a_rProgram.iNormal >= 0) glUniformMatrix3fv(a_rProgram.iNormal, 4, GL_FALSE, &m_oTransforms.aNormal[0][0]);
    if (a_rProgram.iProjection >= 0) glUniformMatrix4fv(a_rProgram.iProjection, 1, GL_FALSE, m_oTransforms.aProjection);
    if (a_rProgram.iTexture >= 0) glUniformMatrix4fv(a_rProgram.iTexture, 8, GL_FALSE, &m_oTransforms.aTexture[0][0]);
    // Vertex shader programs get the planes as the program gave them; fixed-function programs get
    // the eye-space ones, which match the positions they compute.
    if (a_rProgram.iClipPlane >= 0)
      glUniform4fv(a_rProgram.iClipPlane, 6, a_rProgram.bVertexShader ? &m_oTransforms.aClipPlanes[0][0] : &m_oTransforms.aEyeClipPlanes[0][0]);
  }
  if (pSeen[GROUP_TARGET] != m_aSerials[GROUP_TARGET])
  {
    pSeen[GROUP_TARGET] = m_aSerials[GROUP_TARGET];
    if (a_rProgram.iTarget >= 0) glUniform4fv(a_rProgram.iTarget, 1, m_oTarget.aTarget);
    if (a_rProgram.iDepthRange >= 0) glUniform2fv(a_rProgram.iDepthRange, 1, m_oTarget.aDepthRange);
  }
  if (pSeen[GROUP_MATERIAL] != m_aSerials[GROUP_MATERIAL])
  {
    pSeen[GROUP_MATERIAL] = m_aSerials[GROUP_MATERIAL];
    if (a_rProgram.iMatDiffuse >= 0) glUniform4fv(a_rProgram.iMatDiffuse, 1, m_oMaterial.aDiffuse);
    if (a_rProgram.iMatAmbient >= 0) glUniform4fv(a_rProgram.iMatAmbient, 1, m_oMaterial.aAmbient);
    if (a_rProgram.iMatSpecular >= 0) glUniform4fv(a_rProgram.iMatSpecular, 1, m_oMaterial.aSpecular);
    if (a_rProgram.iMatEmissive >= 0) glUniform4fv(a_rProgram.iMatEmissive, 1, m_oMaterial.aEmissive);
    if (a_rProgram.iMatPower >= 0) glUniform1f(a_rProgram.iMatPower, m_oMaterial.fPower);
    if (a_rProgram.iAmbient >= 0) glUniform4fv(a_rProgram.iAmbient, 1, m_oMaterial.aAmbientLight);
  }
  if (pSeen[GROUP_LIGHTS] != m_aSerials[GROUP_LIGHTS])
  {
    pSeen[GROUP_LIGHTS] = m_aSerials[GROUP_LIGHTS];
    if (a_rProgram.iLightDiffuse >= 0) glUniform4fv(a_rProgram.iLightDiffuse, 8, &m_oLights.aDiffuse[0][0]);
    if (a_rProgram.iLightSpecular >= 0) glUniform4fv(a_rProgram.iLightSpecular, 8, &m_oLights.aSpecular[0][0]);
    if (a_rProgram.iLightAmbient >= 0) glUniform4fv(a_rProgram.iLightAmbient, 8, &m_oLights.aAmbient[0][0]);
    if (a_rProgram.iLightPosition >= 0) glUniform4fv(a_rProgram.iLightPosition, 8, &m_oLights.aPosition[0][0]);
    if (a_rProgram.iLightDirection >= 0) glUniform4fv(a_rProgram.iLightDirection, 8, &m_oLights.aDirection[0][0]);
    if (a_rProgram.iLightAttenuation >= 0) glUniform4fv(a_rProgram.iLightAttenuation, 8, &m_oLights.aAttenuation[0][0]);
    if (a_rProgram.iLightSpot >= 0) glUniform4fv(a_rProgram.iLightSpot, 8, &m_oLights.aSpot[0][0]);
  }
  if (pSeen[GROUP_MISC] != m_aSerials[GROUP_MISC])
  {
    pSeen[GROUP_MISC] = m_aSerials[GROUP_MISC];
    if (a_rProgram.iFog >= 0) glUniform4fv(a_rProgram.iFog, 1, m_oMisc.aFog);
    if (a_rProgram.iFogColour >= 0) glUniform4fv(a_rProgram.iFogColour, 1, m_oMisc.aFogColour);
    if (a_rProgram.iTFactor >= 0) glUniform4fv(a_rProgram.iTFactor, 1, m_oMisc.aTFactor);
    if (a_rProgram.iAlphaRef >= 0) glUniform1f(a_rProgram.iAlphaRef, m_oMisc.fAlphaRef);
    if (a_rProgram.iBumpEnv >= 0) glUniform4fv(a_rProgram.iBumpEnv, 8, &m_oMisc.aBumpEnv[0][0]);
    if (a_rProgram.iBumpLum >= 0) glUniform2fv(a_rProgram.iBumpLum, 8, &m_oMisc.aBumpLum[0][0]);
    if (a_rProgram.iPoint >= 0) glUniform4fv(a_rProgram.iPoint, 1, m_oMisc.aPoint);
    if (a_rProgram.iPointScale >= 0) glUniform4fv(a_rProgram.iPointScale, 1, m_oMisc.aPointScale);
  }
  if (a_rProgram.iVSConstants >= 0 && pSeen[GROUP_VS_CONSTANTS] != m_aSerials[GROUP_VS_CONSTANTS])
  {
    pSeen[GROUP_VS_CONSTANTS] = m_aSerials[GROUP_VS_CONSTANTS];
    // Four floats make one constant. The count is capped at 96, the number of constant registers
    // of a Direct3D 8 vertex shader, and an empty list uploads nothing.
    GLsizei iCount = GLsizei(m_aVSConstants.size() / 4);
    if (iCount > 96) iCount = 96;
    if (iCount) glUniform4fv(a_rProgram.iVSConstants, iCount, m_aVSConstants.data());
  }
  if (pSeen[GROUP_PS_CONSTANTS] != m_aSerials[GROUP_PS_CONSTANTS])
  {
    pSeen[GROUP_PS_CONSTANTS] = m_aSerials[GROUP_PS_CONSTANTS];
    if (a_rProgram.iPSConstants >= 0) glUniform4fv(a_rProgram.iPSConstants, 8, &m_aPSConstants[0][0]);
    if (a_rProgram.iPSBumpEnv >= 0) glUniform4fv(a_rProgram.iPSBumpEnv, 6, &m_aPSBumpEnv[0][0]);
    if (a_rProgram.iPSBumpLum >= 0) glUniform2fv(a_rProgram.iPSBumpLum, 6, &m_aPSBumpLum[0][0]);
  }
}

// ---------------------------------------------------------------------------
// State

void GLBackend::Enable(GLenum a_eCap, bool a_bOn, int a_iSlot)
{
  // Capabilities are switched only through here once ForgetState has run, so the cache stays true
  // and repeated requests cost no GL call.
  if (m_oState.abEnabled[a_iSlot] == a_bOn) return;
  m_oState.abEnabled[a_iSlot] = a_bOn;
  if (a_bOn)
    glEnable(a_eCap);
  else
    glDisable(a_eCap);
}

void GLBackend::SetViewport(const D3DVIEWPORT8& a_rViewport)
{
  // Rows run top first, so Direct3D's y is GL's y; the viewport also clips
  // (Direct3D 8 has no other scissor).
  GLint aViewport[4] = {GLint(a_rViewport.X), GLint(a_rViewport.Y), GLint(a_rViewport.Width), GLint(a_rViewport.Height)};
  // One cached rectangle stands for both the viewport and the scissor box. Clear changes the
  // scissor alone and then spoils the cached width, so that both are set again here.
  if (memcmp(aViewport, m_oState.aViewport, sizeof(aViewport)))
  {
    memcpy(m_oState.aViewport, aViewport, sizeof(aViewport));
    glViewport(aViewport[0], aViewport[1], aViewport[2], aViewport[3]);
    glScissor(aViewport[0], aViewport[1], aViewport[2], aViewport[3]);
  }
  // Asked for each time because Present turns the scissor test off.
  Enable(GL_SCISSOR_TEST, true, SLOT_SCISSOR);
  // These start as NaN, so the first draw sets the range whatever its values are.
  if (m_oState.afDepthRange[0] != a_rViewport.MinZ || m_oState.afDepthRange[1] != a_rViewport.MaxZ)
  {
    m_oState.afDepthRange[0] = a_rViewport.MinZ;
    m_oState.afDepthRange[1] = a_rViewport.MaxZ;
    glDepthRange(a_rViewport.MinZ, a_rViewport.MaxZ);
  }
}

void GLBackend::BindTexture(int a_iUnit, GLenum a_eTarget, GLuint a_uiName)
{
  // The active unit is not cached: it is selected before each bind, so code that leaves another
  // unit active, as SyncTexture does, cannot misdirect this one.
  if (m_oState.aTextures[a_iUnit] == a_uiName && m_oState.aTextureTargets[a_iUnit] == a_eTarget) return;
  glActiveTexture(GLenum(GL_TEXTURE0 + a_iUnit));
  glBindTexture(a_eTarget, a_uiName);
  m_oState.aTextures[a_iUnit] = a_uiName;
  m_oState.aTextureTargets[a_iUnit] = a_eTarget;
}

// Finds or makes the sampler object for a stage's filter and address states and binds it to the
// unit. A bound sampler overrides the texture's own settings, so one texture can be used by two
// stages in different ways.
void GLBackend::BindSampler(int a_iUnit, const D3D8DrawRecord& a_rDraw, int a_iStage, UINT a_uiLevels)
{
  DWORD uiU = a_rDraw.TextureStageState(a_iStage, D3DTSS_ADDRESSU) & 7;
  DWORD uiV = a_rDraw.TextureStageState(a_iStage, D3DTSS_ADDRESSV) & 7;
  DWORD uiW = a_rDraw.TextureStageState(a_iStage, D3DTSS_ADDRESSW) & 7;
  DWORD uiMag = a_rDraw.TextureStageState(a_iStage, D3DTSS_MAGFILTER) & 7;
  DWORD uiMin = a_rDraw.TextureStageState(a_iStage, D3DTSS_MINFILTER) & 7;
  // With a single level the mip filter has no effect; treating it as none lets such textures share
  // a sampler and keeps GL from asking for missing levels.
  DWORD uiMip = a_uiLevels > 1 ? a_rDraw.TextureStageState(a_iStage, D3DTSS_MIPFILTER) & 7 : 0;
  DWORD uiMaxLevel = a_rDraw.TextureStageState(a_iStage, D3DTSS_MAXMIPLEVEL) & 15;
  DWORD uiAnisotropy = a_rDraw.TextureStageState(a_iStage, D3DTSS_MAXANISOTROPY) & 31;
  DWORD uiBorder = a_rDraw.TextureStageState(a_iStage, D3DTSS_BORDERCOLOR);
  DWORD uiBias = a_rDraw.TextureStageState(a_iStage, D3DTSS_MIPMAPLODBIAS);
  // Three bits for each address mode and filter, four for the level and five for the anisotropy
  // put the border colour at bit 27. Modes of 1 on all three axes give 1 + 8 + 64 = 73 in the low
  // bits.
  uint64_t uiKey = uint64_t(uiU) | uint64_t(uiV) << 3 | uint64_t(uiW) << 6 | uint64_t(uiMag) << 9 | uint64_t(uiMin) << 12 |
                   uint64_t(uiMip) << 15 | uint64_t(uiMaxLevel) << 18 | uint64_t(uiAnisotropy) << 22 | uint64_t(uiBorder) << 27;
  // The border colour ends at bit 58, which leaves no room for a 32-bit bias, so the bias is mixed
  // over the whole key. A bias of 0 leaves the key as packed.
  uiKey ^= uint64_t(uiBias) * 0x9E3779B97F4A7C15ull;
  // A new key gets the value 0, which GL does not use as a sampler name, so 0 means that the
  // sampler is still to be made.
  GLuint& rSampler = m_oSamplers[uiKey];
  if (!rSampler)
  {
    glGenSamplers(1, &rSampler);
    glSamplerParameteri(rSampler, GL_TEXTURE_WRAP_S, AddressMode(uiU, m_bMirrorClamp));
    glSamplerParameteri(rSampler, GL_TEXTURE_WRAP_T, AddressMode(uiV, m_bMirrorClamp));
    glSamplerParameteri(rSampler, GL_TEXTURE_WRAP_R, AddressMode(uiW, m_bMirrorClamp));
    // The filters above LINEAR, anisotropic among them, also sample linearly; anisotropy is added
    // to that below.
    bool bMagLinear = uiMag >= D3DTEXF_LINEAR;
    bool bMinLinear = uiMin >= D3DTEXF_LINEAR;
    glSamplerParameteri(rSampler, GL_TEXTURE_MAG_FILTER, bMagLinear ? GL_LINEAR : GL_NEAREST);
    // GL joins the filter within a level and the one between levels in one value: linear for both
    // gives GL_LINEAR_MIPMAP_LINEAR, and linear with a point mip filter gives
    // GL_LINEAR_MIPMAP_NEAREST.
    GLint iMin = uiMip == D3DTEXF_NONE    ? (bMinLinear ? GL_LINEAR : GL_NEAREST)
                 : uiMip == D3DTEXF_POINT ? (bMinLinear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST)
                                          : (bMinLinear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR);
    glSamplerParameteri(rSampler, GL_TEXTURE_MIN_FILTER, iMin);
    float aBorder[4];
    ColourToFloats(uiBorder, aBorder);
    glSamplerParameterfv(rSampler, GL_TEXTURE_BORDER_COLOR, aBorder);
    glSamplerParameterf(rSampler, GL_TEXTURE_LOD_BIAS, FloatOf(uiBias));
    // Direct3D's state names the most detailed level that may be used, counted from the top: 2
    // leaves out levels 0 and 1, which is a minimum level of detail of 2 in GL.
    glSamplerParameterf(rSampler, GL_TEXTURE_MIN_LOD, float(uiMaxLevel));
    if (m_bAnisotropy && (uiMin == D3DTEXF_ANISOTROPIC || uiMag == D3DTEXF_ANISOTROPIC))
    {
      // 0 is raised to 1, since GL refuses values below 1, and the upper end is the driver's
      // limit: 16 asked for on a driver with 8 gives 8.
      float fAnisotropy = float(uiAnisotropy ? uiAnisotropy : 1);
      glSamplerParameterf(rSampler, GL_TEXTURE_MAX_ANISOTROPY, fAnisotropy < m_fMaxAnisotropy ? fAnisotropy : m_fMaxAnisotropy);
    }
  }
  if (m_oState.aSamplers[a_iUnit] != rSampler)
  {
    glBindSampler(GLuint(a_iUnit), rSampler);
    m_oState.aSamplers[a_iUnit] = rSampler;
  }
}

void GLBackend::ApplyState(const D3D8DrawRecord& a_rDraw, Surface* a_pColour, Surface* a_pDepth)
{
  // Blending
  bool bBlend = a_rDraw.RenderState(D3DRS_ALPHABLENDENABLE) != FALSE;
  // When blending is off the factors and equation are not touched. The cache keeps what GL really
  // holds, so they are compared again when blending returns.
  Enable(GL_BLEND, bBlend, SLOT_BLEND);
  if (bBlend)
  {
    DWORD uiSource = a_rDraw.RenderState(D3DRS_SRCBLEND), uiDest = a_rDraw.RenderState(D3DRS_DESTBLEND);
    GLenum eSource = BlendFactor(uiSource), eDest = BlendFactor(uiDest);
    // These two source values set both factors and override the destination state, so they are
    // handled after the plain translation.
    if (uiSource == D3DBLEND_BOTHSRCALPHA)
    {
      eSource = GL_SRC_ALPHA;
      eDest = GL_ONE_MINUS_SRC_ALPHA;
    }
    else if (uiSource == D3DBLEND_BOTHINVSRCALPHA)
    {
      eSource = GL_ONE_MINUS_SRC_ALPHA;
      eDest = GL_SRC_ALPHA;
    }
    if (eSource != m_oState.eBlendSource || eDest != m_oState.eBlendDest)
    {
      glBlendFunc(eSource, eDest);
      m_oState.eBlendSource = eSource;
      m_oState.eBlendDest = eDest;
    }
    GLenum eEquation = BlendEquation(a_rDraw.RenderState(D3DRS_BLENDOP));
    if (eEquation != m_oState.eBlendEquation)
    {
      glBlendEquation(eEquation);
      m_oState.eBlendEquation = eEquation;
    }
  }

  // Depth and stencil (only with a depth buffer)
  bool bDepth = a_pDepth && a_rDraw.RenderState(D3DRS_ZENABLE) != D3DZB_FALSE;
  Enable(GL_DEPTH_TEST, bDepth, SLOT_DEPTH);
  // GL writes no depth while the depth test is off, so the function and write mask matter only
  // inside this branch.
  if (bDepth)
  {
    GLenum eFunc = CompareFunc(a_rDraw.RenderState(D3DRS_ZFUNC));
    if (eFunc != m_oState.eDepthFunc)
    {
      glDepthFunc(eFunc);
      m_oState.eDepthFunc = eFunc;
    }
    GLboolean bMask = a_rDraw.RenderState(D3DRS_ZWRITEENABLE) ? GL_TRUE : GL_FALSE;
    if (bMask != m_oState.bDepthMask)
    {
      glDepthMask(bMask);
      m_oState.bDepthMask = bMask;
    }
  }
  DWORD uiBias = a_rDraw.RenderState(D3DRS_ZBIAS);
  // A larger Direct3D bias brings the surface nearer, and GL does that with a negative offset: a
  // bias of 5 gives -5 units, and values above 16 are held at -16.
  float fOffset = uiBias > 16 ? -16.0f : -float(uiBias);
  // GL has a separate switch for each way of filling polygons, so all three follow the bias and it
  // works in wireframe and point mode too.
  Enable(GL_POLYGON_OFFSET_FILL, uiBias != 0, SLOT_OFFSET_FILL);
  Enable(GL_POLYGON_OFFSET_LINE, uiBias != 0, SLOT_OFFSET_LINE);
  Enable(GL_POLYGON_OFFSET_POINT, uiBias != 0, SLOT_OFFSET_POINT);
  if (uiBias && fOffset != m_oState.fPolygonOffset)
  {
    glPolygonOffset(0.0f, fOffset);
    m_oState.fPolygonOffset = fOffset;
  }
  D3D8Format::Info oDepthInfo = {};
  if (a_pDepth) D3D8Format::GetInfo(a_pDepth->GetImage().eFormat, &oDepthInfo);
  // Needs a format with stencil bits as well as the render state. oDepthInfo stays zero without a
  // depth surface.
  bool bStencil = a_pDepth && oDepthInfo.bStencil && a_rDraw.RenderState(D3DRS_STENCILENABLE) != FALSE;
  Enable(GL_STENCIL_TEST, bStencil, SLOT_STENCIL);
  if (bStencil)
  {
    GLenum eFunc = CompareFunc(a_rDraw.RenderState(D3DRS_STENCILFUNC));
    GLint iRef = GLint(a_rDraw.RenderState(D3DRS_STENCILREF) & 0xFF);
    GLuint uiMask = a_rDraw.RenderState(D3DRS_STENCILMASK);
    if (eFunc != m_oState.eStencilFunc || iRef != m_oState.iStencilRef || uiMask != m_oState.uiStencilMask)
    {
      glStencilFunc(eFunc, iRef, uiMask);
      m_oState.eStencilFunc = eFunc;
      m_oState.iStencilRef = iRef;
      m_oState.uiStencilMask = uiMask;
    }
    // In the order glStencilOp takes them: stencil test failed, depth test failed, both passed.
    GLenum aOps[3] = {StencilOp(a_rDraw.RenderState(D3DRS_STENCILFAIL)), StencilOp(a_rDraw.RenderState(D3DRS_STENCILZFAIL)),
                      StencilOp(a_rDraw.RenderState(D3DRS_STENCILPASS))};
    if (memcmp(aOps, m_oState.aStencilOps, sizeof(aOps)))
    {
      glStencilOp(aOps[0], aOps[1], aOps[2]);
      memcpy(m_oState.aStencilOps, aOps, sizeof(aOps));
    }
    GLuint uiWriteMask = a_rDraw.RenderState(D3DRS_STENCILWRITEMASK);
    if (uiWriteMask != m_oState.uiStencilWriteMask)
    {
      glStencilMask(uiWriteMask);
      m_oState.uiStencilWriteMask = uiWriteMask;
    }
  }

  // Culling: rows run top first in GL too, so Direct3D's clockwise is GL's
  // counter-clockwise.
  DWORD uiCull = a_rDraw.RenderState(D3DRS_CULLMODE);
  bool bCull = uiCull == D3DCULL_CW || uiCull == D3DCULL_CCW;
  Enable(GL_CULL_FACE, bCull, SLOT_CULL);
  if (bCull)
  {
    // GL's default front face is counter-clockwise, which is Direct3D's clockwise here. Culling
    // Direct3D's counter-clockwise faces therefore removes GL's back faces.
    GLenum eFace = uiCull == D3DCULL_CCW ? GL_BACK : GL_FRONT;
    if (eFace != m_oState.eCullFace)
    {
      glCullFace(eFace);
      m_oState.eCullFace = eFace;
    }
  }

  // Colour writes: a target without alpha keeps alpha at 1.
  DWORD uiWrite = a_rDraw.RenderState(D3DRS_COLORWRITEENABLE);
  bool bTargetAlpha = a_pColour && D3D8Format::HasAlpha(a_pColour->GetImage().eFormat);
  // Bits 1, 2, 4 and 8 are red, green, blue and alpha. A mask of 15 on an X8R8G8B8 target still
  // leaves alpha unwritten, so the 1 that Clear put there stays.
  GLboolean abMask[4] = {GLboolean((uiWrite & 1) != 0), GLboolean((uiWrite & 2) != 0), GLboolean((uiWrite & 4) != 0),
                         GLboolean((uiWrite & 8) != 0 && bTargetAlpha)};
  if (memcmp(abMask, m_oState.abColourMask, sizeof(abMask)))
  {
    glColorMask(abMask[0], abMask[1], abMask[2], abMask[3]);
    memcpy(m_oState.abColourMask, abMask, sizeof(abMask));
  }

  DWORD uiFill = a_rDraw.RenderState(D3DRS_FILLMODE);
  GLenum eMode = uiFill == D3DFILL_POINT ? GL_POINT : uiFill == D3DFILL_WIREFRAME ? GL_LINE : GL_FILL;
  if (eMode != m_oState.ePolygonMode)
  {
    glPolygonMode(GL_FRONT_AND_BACK, eMode);
    m_oState.ePolygonMode = eMode;
  }

  DWORD uiPlanes = a_rDraw.RenderState(D3DRS_CLIPPLANEENABLE);
  // Vertices given in screen space skip the transforms, so planes in world space do not apply to
  // them and all planes are turned off.
  bool bPretransformed = !(a_rDraw.uiVertexShader & 1) && (a_rDraw.uiVertexShader & D3DFVF_POSITION_MASK) == D3DFVF_XYZRHW;
  // Each bit switches one plane: a value of 5 enables planes 0 and 2.
  for (int i = 0; i < D3D8GLPipeline::kClipPlanes; ++i)
    Enable(GLenum(GL_CLIP_DISTANCE0 + i), !bPretransformed && (uiPlanes & (1u << i)), SLOT_CLIP0 + i);

  SetViewport(a_rDraw.oViewport);
}

void GLBackend::DisableAttributesFrom(UINT a_uiMask)
{
  // Makes the enabled arrays exactly those in the mask: it disables the extra ones and then
  // enables the missing ones. Going from 0111 to 0101 disables array 1 and leaves the other two
  // alone.
  UINT uiOff = m_oState.uiAttributes & ~a_uiMask;
  for (GLuint i = 0; uiOff; ++i, uiOff >>= 1)
    if (uiOff & 1) glDisableVertexAttribArray(i);
  UINT uiOn = a_uiMask & ~m_oState.uiAttributes;
  for (GLuint i = 0; uiOn; ++i, uiOn >>= 1)
    if (uiOn & 1) glEnableVertexAttribArray(i);
  m_oState.uiAttributes = a_uiMask;
}

// Points the attributes at the streams: a_aBase is each stream's offset of
// vertex 0 in its GL buffer a_aBuffers.
void GLBackend::SetAttributes(const D3D8DrawRecord& a_rDraw, const GLintptr* a_aBase, const GLuint* a_aBuffers)
{
  // Collects the attributes that Pointer sets; the last call uses it to switch the arrays, so one
  // left over from an earlier draw is not read.
  UINT uiMask = 0;
  GLuint uiBound = ~0u;
  // glVertexAttribPointer takes the buffer from the GL_ARRAY_BUFFER binding of the moment, so the
  // stream's buffer is bound first, and bound again only when the stream changes.
  auto Pointer = [&](GLuint a_uiLocation, UINT a_uiStream, GLint a_iSize, GLenum a_eType, GLboolean a_bNormalised, UINT a_uiOffset) {
    if (uiBound != a_aBuffers[a_uiStream])
    {
      glBindBuffer(GL_ARRAY_BUFFER, a_aBuffers[a_uiStream]);
      uiBound = a_aBuffers[a_uiStream];
    }
    glVertexAttribPointer(a_uiLocation, a_iSize, a_eType, a_bNormalised, GLsizei(a_rDraw.aStreams[a_uiStream].uiStride),
                          reinterpret_cast<const void*>(a_aBase[a_uiStream] + GLintptr(a_uiOffset)));
    uiMask |= 1u << a_uiLocation;
  };

  if (a_rDraw.uiVertexShader & 1)
  {
    // Without a record no attribute is set and the mask stays 0, which disables all arrays.
    const VertexShaderRecord* pShader = m_pDevice->VertexShader(a_rDraw.uiVertexShader);
    if (pShader)
    {
      UINT uiStream = 0;
      // Each stream has its own running offset, so a declaration may leave a stream and come back
      // to it.
      UINT aOffsets[D3D8Layer::kMaxStreams] = {};
      const SysVector<DWORD>& rTokens = pShader->oDeclaration;
      // Tokens differ in length, so each branch moves the index itself. A constant token is
      // followed by four values for each constant, so one with 2 constants takes 1 + 8 = 9
      // entries; an extension token holds its own length.
      for (size_t i = 0; i < rTokens.size();)
      {
        DWORD uiToken = rTokens[i];
        DWORD uiType = uiToken >> D3DVSD_TOKENTYPESHIFT;
        if (uiToken == D3DVSD_END()) break;
        if (uiType == D3DVSD_TOKEN_STREAM)
        {
          // A tessellator token does not name a vertex stream, so the current one is kept.
          if (!(uiToken & D3DVSD_STREAMTESSMASK)) uiStream = uiToken & D3DVSD_STREAMNUMBERMASK;
          ++i;
        }
        else if (uiType == D3DVSD_TOKEN_STREAMDATA)
        {
          // A skip token instead of an element: the count is in DWORDs, so skipping 3 moves the
          // offset by 12 bytes.
          if (uiToken & D3DVSD_DATALOADTYPEMASK)
            aOffsets[uiStream] += ((uiToken & D3DVSD_SKIPCOUNTMASK) >> D3DVSD_SKIPCOUNTSHIFT) * 4;
          else
          {
            DWORD uiData = (uiToken & D3DVSD_DATATYPEMASK) >> D3DVSD_DATATYPESHIFT;
            GLuint uiRegister = uiToken & D3DVSD_VERTEXREGMASK;
            UINT uiBytes = 0;
            if (uiRegister < 16)
            {
              // The size of each element places the next one: FLOAT3 for register 0 followed by
              // D3DCOLOR for register 5 puts them at offsets 0 and 12.
              switch (uiData)
              {
              case D3DVSDT_FLOAT1: Pointer(uiRegister, uiStream, 1, GL_FLOAT, GL_FALSE, aOffsets[uiStream]); uiBytes = 4; break;
              case D3DVSDT_FLOAT2: Pointer(uiRegister, uiStream, 2, GL_FLOAT, GL_FALSE, aOffsets[uiStream]); uiBytes = 8; break;
              case D3DVSDT_FLOAT3: Pointer(uiRegister, uiStream, 3, GL_FLOAT, GL_FALSE, aOffsets[uiStream]); uiBytes = 12; break;
              case D3DVSDT_FLOAT4: Pointer(uiRegister, uiStream, 4, GL_FLOAT, GL_FALSE, aOffsets[uiStream]); uiBytes = 16; break;
              // GL_BGRA in place of a size makes GL swap red and blue, because a D3DCOLOR lies in
              // memory as blue, green, red, alpha. GL accepts it only for normalised values.
              case D3DVSDT_D3DCOLOR: Pointer(uiRegister, uiStream, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, aOffsets[uiStream]); uiBytes = 4; break;
              case D3DVSDT_UBYTE4: Pointer(uiRegister, uiStream, 4, GL_UNSIGNED_BYTE, GL_FALSE, aOffsets[uiStream]); uiBytes = 4; break;
              case D3DVSDT_SHORT2: Pointer(uiRegister, uiStream, 2, GL_SHORT, GL_FALSE, aOffsets[uiStream]); uiBytes = 4; break;
              case D3DVSDT_SHORT4: Pointer(uiRegister, uiStream, 4, GL_SHORT, GL_FALSE, aOffsets[uiStream]); uiBytes = 8; break;
              default: break;
              }
            }
            aOffsets[uiStream] += uiBytes;
          }
          ++i;
        }
        else if (uiType == D3DVSD_TOKEN_CONSTMEM)
          i += 1 + ((uiToken & D3DVSD_CONSTCOUNTMASK) >> D3DVSD_CONSTCOUNTSHIFT) * 4;
        else if (uiType == D3DVSD_TOKEN_EXT)
          i += 1 + ((uiToken >> 24) & 0x1F);
        else
          ++i;
      }
    }
  }
  else
  {
    // A fixed-function vertex has all its parts in stream 0, and LayoutOf works out from the FVF
    // code which exist and where.
    D3D8GLPipeline::FVFLayout oLayout = D3D8GLPipeline::LayoutOf(a_rDraw.uiVertexShader);
    using namespace D3D8GLPipeline;
    if (oLayout.uiPositionSize) Pointer(ATTRIB_POSITION, 0, GLint(oLayout.uiPositionSize), GL_FLOAT, GL_FALSE, oLayout.uiPosition);
    // An attribute has at most four components, so further weights are not passed on.
    if (oLayout.uiWeightCount)
      Pointer(ATTRIB_WEIGHTS, 0, GLint(oLayout.uiWeightCount > 4 ? 4 : oLayout.uiWeightCount), GL_FLOAT, GL_FALSE, oLayout.uiWeights);
    if (oLayout.bNormal) Pointer(ATTRIB_NORMAL, 0, 3, GL_FLOAT, GL_FALSE, oLayout.uiNormal);
    if (oLayout.bPointSize) Pointer(ATTRIB_POINTSIZE, 0, 1, GL_FLOAT, GL_FALSE, oLayout.uiPointSize);
    if (oLayout.bDiffuse) Pointer(ATTRIB_DIFFUSE, 0, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, oLayout.uiDiffuse);
    if (oLayout.bSpecular) Pointer(ATTRIB_SPECULAR, 0, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, oLayout.uiSpecular);
    for (UINT i = 0; i < oLayout.uiTexCoords; ++i)
      Pointer(ATTRIB_TEXCOORD0 + i, 0, GLint(oLayout.aTexCoordSize[i]), GL_FLOAT, GL_FALSE, oLayout.aTexCoord[i]);
  }
  DisableAttributesFrom(uiMask);
}

// ---------------------------------------------------------------------------
// Draws

void GLBackend::Draw(IDirect3DDevice8*, const D3D8DrawRecord& a_rDraw)
{
  // The order matters: the target is bound, the textures synced, the program chosen from them, and
  // only then are the textures bound, because syncing disturbs unit 0.
  if (!m_pContext->MakeCurrent()) return;
  Surface* pColour = SurfaceOf(a_rDraw.pRenderTarget);
  Surface* pDepth = SurfaceOf(a_rDraw.pDepthStencil);
  if (!BindTarget(pColour, pDepth)) return;

  // Textures
  TextureKind aKinds[kStages] = {};
  // An entry stays null for an empty stage or a texture that cannot be synced; such a stage keeps
  // its default kind in the key and nothing is bound for it.
  D3D8GLBackendEntry* apEntries[kStages] = {};
  for (int i = 0; i < kStages; ++i)
  {
    DeviceChild* pTexture = ChildOf(a_rDraw.apTextures[i]);
    if (!pTexture) continue;
    apEntries[i] = SyncTexture(pTexture);
    if (!apEntries[i]) continue;
    aKinds[i] = apEntries[i]->eTarget == GL_TEXTURE_CUBE_MAP ? D3D8GLPipeline::TEXTURE_CUBE
                : apEntries[i]->eTarget == GL_TEXTURE_3D     ? D3D8GLPipeline::TEXTURE_3D
                                                             : D3D8GLPipeline::TEXTURE_2D;
  }
  // The kind of each texture is part of the key, because GLSL has a different sampler type for 2D,
  // cube and volume textures.
  ProgramKey oKey;
  D3D8GLPipeline::BuildKey(a_rDraw, aKinds, &oKey);
  GLProgram* pProgram = ProgramFor(oKey);
  // A program that cannot be built drops the draw; ProgramFor reported compile and link failures
  // when it first met the key.
  if (!pProgram) return;
  if (m_oState.uiProgram != pProgram->uiName)
  {
    glUseProgram(pProgram->uiName);
    m_oState.uiProgram = pProgram->uiName;
  }
  // The values are brought up to date first and then sent to the program just made current; both
  // halves are needed for each draw, since the program may have missed earlier changes.
  UpdateUniforms(a_rDraw);
  UploadUniforms(*pProgram);
  // A pixel shader may read six stages; fixed function uses as many as the key says.
  int iUsedStages = oKey.uiPixelShader ? 6 : oKey.uiStages;
  for (int i = 0; i < iUsedStages; ++i)
  {
    if (!apEntries[i]) continue;
    BindTexture(i, apEntries[i]->eTarget, apEntries[i]->uiName);
    // The entry counts images over all faces: a cube with 24 images has 24 / 6 = 4 levels.
    UINT uiLevels = UINT(apEntries[i]->aImageChanges.size()) / (apEntries[i]->eTarget == GL_TEXTURE_CUBE_MAP ? 6 : 1);
    BindSampler(i, a_rDraw, i, uiLevels);
  }
  ApplyState(a_rDraw, pColour, pDepth);

  // Vertices
  glBindVertexArray(m_uiVertexArray);
  GLintptr aBase[D3D8Layer::kMaxStreams] = {};
  GLuint aBuffers[D3D8Layer::kMaxStreams] = {};
  const bool bUser = a_rDraw.pUserVertices != nullptr;
  const GLenum eMode = PrimitiveMode(a_rDraw.ePrimitiveType);
  const GLsizei iCount = GLsizei(a_rDraw.uiIndexCount ? a_rDraw.uiIndexCount : a_rDraw.uiNumVertices);
  if (bUser)
  {
    // Program memory: the vertices the draw reads go to the streaming buffer.
    UINT uiStride = a_rDraw.aStreams[0].uiStride;
    // Only the vertices the draw reads are copied. With a lowest index of 100, 50 vertices and a
    // stride of 32, the copy starts at byte 3200 and takes 1600 bytes.
    const BYTE* pFirst = a_rDraw.pUserVertices + size_t(a_rDraw.uiMinIndex) * uiStride;
    GLintptr iOffset = Stream(m_uiStreamVertices, GL_ARRAY_BUFFER, &m_iStreamVertexOffset, &m_iStreamVertexCapacity, pFirst,
                              GLsizeiptr(a_rDraw.uiNumVertices) * uiStride);
    // The offset is known only after the copy, so the attributes are pointed at the buffer
    // afterwards. Stream 0 is the one used for program memory.
    aBase[0] = iOffset;
    aBuffers[0] = m_uiStreamVertices;
    SetAttributes(a_rDraw, aBase, aBuffers);
    if (a_rDraw.pUserIndices)
    {
      UINT uiIndexSize = a_rDraw.eIndexFormat == D3DFMT_INDEX32 ? 4 : 2;
      GLintptr iIndexOffset = Stream(m_uiStreamIndices, GL_ELEMENT_ARRAY_BUFFER, &m_iStreamIndexOffset, &m_iStreamIndexCapacity,
                                     a_rDraw.pUserIndices, GLsizeiptr(a_rDraw.uiIndexCount) * uiIndexSize);
      // The copy begins at the lowest index while the indices still count from 0, so that index is
      // subtracted: index 100 with a base of -100 reads the first copied vertex.
      glDrawElementsBaseVertex(eMode, iCount, uiIndexSize == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT, reinterpret_cast<const void*>(iIndexOffset),
                               -GLint(a_rDraw.uiMinIndex));
    }
    else
      glDrawArrays(eMode, 0, iCount);
  }
  else
  {
    // Streams without a buffer keep the GL name 0. The buffers are synced before SetAttributes
    // because it needs their names.
    for (UINT s = 0; s < D3D8Layer::kMaxStreams; ++s)
      if (VertexBuffer* pBuffer = VertexBufferOf(a_rDraw.aStreams[s].pBuffer)) aBuffers[s] = SyncVertexBuffer(pBuffer);
    SetAttributes(a_rDraw, aBase, aBuffers);
    if (a_rDraw.eKind == D3D8DrawRecord::DRAW_INDEXED_PRIMITIVE)
    {
      IndexBuffer* pIndices = IndexBufferOf(a_rDraw.pIndexBuffer);
      if (!pIndices) return;
      GLuint uiIndices = SyncIndexBuffer(pIndices);
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIndices);
      UINT uiIndexSize = a_rDraw.eIndexFormat == D3DFMT_INDEX32 ? 4 : 2;
      // GL takes the first index as a byte offset: start index 6 with 16-bit indices is 12. The
      // base vertex is added by GL, so the index data stays as the program wrote it.
      glDrawElementsBaseVertex(eMode, iCount, uiIndexSize == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                               reinterpret_cast<const void*>(GLintptr(a_rDraw.uiStartIndex) * uiIndexSize), GLint(a_rDraw.uiBaseVertexIndex));
    }
    else
      glDrawArrays(eMode, GLint(a_rDraw.uiStartVertex), iCount);
  }
  // Tells ReadBack that the memory is now behind. It comes after the draw because the pixels in GL
  // are new only from here.
  MarkDrawn(pColour);
  CheckError("draw");
}

void GLBackend::Clear(IDirect3DDevice8*, DWORD a_uiCount, const D3DRECT* a_pRects, DWORD a_uiFlags, D3DCOLOR a_uiColour, float a_fZ,
                      DWORD a_uiStencil)
{
  // Gathers the buffers to clear in one mask, then clears the viewport or each rectangle of it by
  // way of the scissor box, since glClear ignores the viewport.
  if (!m_pContext->MakeCurrent()) return;
  Surface* pColour = m_pDevice->RenderTarget();
  Surface* pDepth = m_pDevice->DepthStencil();
  if (!BindTarget(pColour, pDepth)) return;
  GLbitfield uiMask = 0;
  if (a_uiFlags & D3DCLEAR_TARGET)
  {
    float aColour[4];
    ColourToFloats(a_uiColour, aColour);
    // A format without alpha must hold 1, and ApplyState keeps draws from writing alpha there
    // afterwards.
    if (!D3D8Format::HasAlpha(pColour->GetImage().eFormat)) aColour[3] = 1.0f;
    glClearColor(aColour[0], aColour[1], aColour[2], aColour[3]);
    // glClear obeys the write masks, but a Direct3D clear does not depend on the render states, so
    // they are opened here. The cache is spoiled so that the next draw sets its own mask.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    m_oState.abColourMask[0] = 2;
    uiMask |= GL_COLOR_BUFFER_BIT;
  }
  if (pDepth && (a_uiFlags & D3DCLEAR_ZBUFFER))
  {
    glClearDepth(a_fZ);
    glDepthMask(GL_TRUE);
    m_oState.bDepthMask = 2;
    uiMask |= GL_DEPTH_BUFFER_BIT;
  }
  if (pDepth && (a_uiFlags & D3DCLEAR_STENCIL))
  {
    // Here the cache gets the value really set instead of an impossible one, so the next draw
    // compares its write mask with 0xFF.
    glClearStencil(GLint(a_uiStencil & 0xFF));
    glStencilMask(0xFF);
    m_oState.uiStencilWriteMask = 0xFF;
    uiMask |= GL_STENCIL_BUFFER_BIT;
  }
  if (!uiMask) return;
  const D3DVIEWPORT8& rViewport = m_pDevice->Viewport();
  LONG aViewport[4] = {LONG(rViewport.X), LONG(rViewport.Y), LONG(rViewport.X + rViewport.Width), LONG(rViewport.Y + rViewport.Height)};
  Enable(GL_SCISSOR_TEST, true, SLOT_SCISSOR);
  m_oState.aViewport[2] = -1;  // the scissor box changes below
  // A count of 0 means the whole viewport, handled as one turn of the loop without a rectangle.
  UINT uiRects = a_uiCount ? a_uiCount : 1;
  for (UINT r = 0; r < uiRects; ++r)
  {
    // Each rectangle is cut to the viewport, all in edges and not in sizes: x from -10 to 100 in a
    // viewport starting at 0 becomes 0 to 100.
    LONG aRect[4] = {aViewport[0], aViewport[1], aViewport[2], aViewport[3]};
    if (a_uiCount)
    {
      if (a_pRects[r].x1 > aRect[0]) aRect[0] = a_pRects[r].x1;
      if (a_pRects[r].y1 > aRect[1]) aRect[1] = a_pRects[r].y1;
      if (a_pRects[r].x2 < aRect[2]) aRect[2] = a_pRects[r].x2;
      if (a_pRects[r].y2 < aRect[3]) aRect[3] = a_pRects[r].y2;
    }
    // Nothing is left of a rectangle outside the viewport; GL would reject a negative size, so it
    // is skipped.
    if (aRect[0] >= aRect[2] || aRect[1] >= aRect[3]) continue;
    glScissor(GLint(aRect[0]), GLint(aRect[1]), GLsizei(aRect[2] - aRect[0]), GLsizei(aRect[3] - aRect[1]));
    glClear(uiMask);
  }
  // Only colour is marked, as ReadBack does not handle depth and stencil.
  if (uiMask & GL_COLOR_BUFFER_BIT) MarkDrawn(pColour);
  CheckError("clear");
}

void GLBackend::Present(IDirect3DDevice8*)
{
  // An off-screen context has no window to show anything in, so presenting does nothing there.
  if (!m_pContext->HasWindow() || !m_pContext->MakeCurrent()) return;
  Surface* pBackBuffer = m_pDevice->BackBuffer(0);
  if (!pBackBuffer) return;
  UINT uiImage;
  GLint iLevel;
  GLenum eFace;
  // Memory written since the last draw must reach the GL copy first, or the window would show the
  // older picture.
  if (!SyncSurface(pBackBuffer, &uiImage, &iLevel, &eFace)) return;
  // A framebuffer of the colour surface alone, cached beside the ones that have depth, since only
  // colour is copied.
  GLuint uiSource = FramebufferFor(pBackBuffer, nullptr);
  int iWidth = 0, iHeight = 0;
  m_pContext->GetDrawableSize(&iWidth, &iHeight);
  const Image& rImage = pBackBuffer->GetImage();
  glBindFramebuffer(GL_READ_FRAMEBUFFER, uiSource);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // The scissor test also cuts blits, and its box belongs to the last draw or clear. Draws and
  // clears turn it on again themselves.
  Enable(GL_SCISSOR_TEST, false, SLOT_SCISSOR);
  // The back buffer's rows run top first; the window's bottom first.
  bool bSameSize = UINT(iWidth) == rImage.uiWidth && UINT(iHeight) == rImage.uiHeight;
  // The destination runs from iHeight to 0, which flips the picture. If the window's drawable has
  // another size the picture is scaled to fit, with linear filtering.
  glBlitFramebuffer(0, 0, GLint(rImage.uiWidth), GLint(rImage.uiHeight), 0, iHeight, iWidth, 0, GL_COLOR_BUFFER_BIT,
                    bSameSize ? GL_NEAREST : GL_LINEAR);
  m_oState.uiFramebuffer = ~0u;
  // The copy is taken before the swap, because the back buffer's contents are undefined after it.
  if (KeepPresentedFrames() && iWidth > 0 && iHeight > 0)
  {
    m_aPresented.resize(size_t(iWidth) * size_t(iHeight));
    m_uiPresentedWidth = UINT(iWidth);
    m_uiPresentedHeight = UINT(iHeight);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    std::vector<DWORD> aRows(m_aPresented.size());
    glReadPixels(0, 0, iWidth, iHeight, GL_BGRA, GL_UNSIGNED_BYTE, aRows.data());
    // GL reads from the bottom up, so the rows are turned over: with 480 rows, row 0 of the copy
    // comes from row 479.
    for (int y = 0; y < iHeight; ++y)
      memcpy(&m_aPresented[size_t(y) * size_t(iWidth)], &aRows[size_t(iHeight - 1 - y) * size_t(iWidth)], size_t(iWidth) * 4);
  }
  m_pContext->Swap();
  CheckError("present");
}

void GLBackend::Reset(IDirect3DDevice8*)
{
  const D3DPRESENT_PARAMETERS& rParameters = m_pDevice->Parameters();
  int iInterval;
  if (rParameters.Windowed)
    iInterval = rParameters.SwapEffect == D3DSWAPEFFECT_COPY_VSYNC ? 1 : 0;
  else
    iInterval = rParameters.FullScreen_PresentationInterval == D3DPRESENT_INTERVAL_IMMEDIATE ? 0 : 1;
  m_pContext->SetSwapInterval(iInterval);
}

// Limits the message about a missing window context to once in the process, as a program may
// create devices repeatedly.
bool s_bWindowReported = false;

// Takes over the context in both outcomes: on success the back end owns it, and on failure
// deleting the back end deletes it too, so callers must not use it again.
D3D8DrawBackend* Create(Device* a_pDevice, D3D8GLContext* a_pContext)
{
  GLBackend* pBackend = new GLBackend(a_pDevice, a_pContext);
  std::string oError;
  if (!pBackend->Initialise(&oError))
  {
    fprintf(stderr, "D3D8 OpenGL back end: %s\n", oError.c_str());
    delete pBackend;
    return nullptr;
  }
  return pBackend;
}

}  // namespace

namespace D3D8GL {

// Null means there is no GL drawing for this window: the environment chose the recorder, the
// window has no SDL window, or the context or its set-up failed.
D3D8DrawBackend* CreateWindowBackend(Device* a_pDevice, HWND a_hWindow)
{
  if (EnvironmentForcesRecorder()) return nullptr;
  SDL_Window* pWindow = Win32Layer::GetSDLWindow(a_hWindow);
  if (!pWindow) return nullptr;
  std::string oError;
  D3D8GLContext* pContext = D3D8GLContext::CreateForWindow(pWindow, &oError);
  if (!pContext)
  {
    if (!s_bWindowReported) fprintf(stderr, "D3D8 OpenGL back end: nothing is drawn (%s)\n", oError.c_str());
    s_bWindowReported = true;
    return nullptr;
  }
  D3D8DrawBackend* pBackend = Create(a_pDevice, pContext);
  // The cast is correct because Create makes nothing but GLBackend objects.
  if (pBackend) fprintf(stderr, "D3D8 OpenGL back end: drawing with %s\n", static_cast<GLBackend*>(pBackend)->Renderer());
  return pBackend;
}

// Needs no window and does not look at the environment variable. Null after a message when no
// context can be made or set up.
D3D8DrawBackend* CreateOffscreenBackend(Device* a_pDevice)
{
  std::string oError;
  D3D8GLContext* pContext = D3D8GLContext::CreateOffscreen(&oError);
  if (!pContext)
  {
    fprintf(stderr, "D3D8 OpenGL back end: no off-screen context (%s)\n", oError.c_str());
    return nullptr;
  }
  return Create(a_pDevice, pContext);
}

// Copies out the last kept picture. False, with the outputs untouched, for a null pointer, a back
// end of another type, or when no frame has been kept yet.
bool PresentedFrame(D3D8DrawBackend* a_pBackend, std::vector<DWORD>* a_pPixels, UINT* a_pWidth, UINT* a_pHeight)
{
  GLBackend* pBackend = dynamic_cast<GLBackend*>(a_pBackend);
  if (!pBackend || pBackend->m_aPresented.empty()) return false;
  *a_pPixels = pBackend->m_aPresented;
  *a_pWidth = pBackend->m_uiPresentedWidth;
  *a_pHeight = pBackend->m_uiPresentedHeight;
  return true;
}

// The text belongs to the back end and is valid only as long as it lives. A null pointer or
// another kind of back end gives an empty string.
const char* RendererName(D3D8DrawBackend* a_pBackend)
{
  GLBackend* pBackend = dynamic_cast<GLBackend*>(a_pBackend);
  return pBackend ? pBackend->Renderer() : "";
}

}  // namespace D3D8GL
