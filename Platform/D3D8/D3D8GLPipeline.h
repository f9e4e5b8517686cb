// The fixed-function pipeline of the OpenGL back end: the parts of a draw's
// states that shape its programs, as keys, and the GLSL generated for a key.
// Vertex and pixel programs of the program (translated token streams) plug
// into the same frame: the same attributes, varyings and fixed tail (fog and
// alpha test).
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "D3D8/D3D8DrawBackend.h"

namespace D3D8GLPipeline {

constexpr int kStages = 8;
constexpr int kLights = 8;
constexpr int kClipPlanes = 6;

// Attribute locations of the fixed-function vertex.
enum Attribute
{
  ATTRIB_POSITION = 0,
  ATTRIB_WEIGHTS = 1,
  ATTRIB_NORMAL = 2,
  ATTRIB_POINTSIZE = 3,
  ATTRIB_DIFFUSE = 4,
  ATTRIB_SPECULAR = 5,
  ATTRIB_TEXCOORD0 = 6,  // to 13
};

enum TextureKind : uint8_t
{
  TEXTURE_NONE,
  TEXTURE_2D,
  TEXTURE_CUBE,
  TEXTURE_3D
};

// Everything a program's source depends on. Fields that do not apply stay 0
// so that equal programs have equal keys.
struct ProgramKey
{
  // Vertex side
  uint32_t uiVertexShader;  // handle of a program, 0 for the fixed function
  uint32_t uiFVF;
  uint32_t uiPixelShader;  // handle of a program, 0 for the fixed function
  uint8_t bLighting;
  uint8_t uiLights;
  uint8_t aLightTypes[kLights];
  uint8_t bColourVertex;
  uint8_t aMaterialSources[4];  // diffuse, ambient, specular, emissive: D3DMCS_
  uint8_t bSpecular;
  uint8_t bLocalViewer;
  uint8_t bNormalize;
  uint8_t eVertexFog;  // D3DFOG_ when computed per vertex, else 0
  uint8_t bRangeFog;
  uint8_t bFogFromSpecular;  // fog on, no fog mode: the vertex's specular alpha
  uint8_t uiBlendWeights;
  uint8_t aTexCoordIndex[kStages];
  uint8_t aTexGen[kStages];        // D3DTSS_TCI_ >> 16
  uint8_t aTexTransform[kStages];  // D3DTTFF_ count, 0x80 when projected
  uint8_t bPoints;
  uint8_t bPointScale;
  uint8_t uiClipPlanes;  // mask
  uint8_t bFlat;
  uint8_t bPointSprite;  // points take texture coordinates across themselves
  uint8_t uiPad;

  // Pixel side
  struct Stage
  {
    uint8_t eColourOp, aColourArgs[3];  // arg1, arg2, arg0
    uint8_t eAlphaOp, aAlphaArgs[3];
    uint8_t bResultTemp;
    uint8_t eTexture;    // TextureKind
    uint8_t uiProject;   // 0, or the component that divides (2-4)
    uint8_t uiPad;
  } aStages[kStages];
  uint8_t uiStages;  // stages before the first disabled one
  uint8_t bSpecularAdd;
  uint8_t eTableFog;  // D3DFOG_ when computed per pixel
  uint8_t bWFog;      // table fog on the eye distance rather than the depth
  uint8_t bVertexFog; // apply the interpolated vertex fog factor
  uint8_t eAlphaFunc; // D3DCMP_, 0 without the alpha test
  uint8_t aSamplers[6];  // kinds a pixel program samples

  bool operator==(const ProgramKey& a_rOther) const { return memcmp(this, &a_rOther, sizeof(*this)) == 0; }
};

// No padding: keys compare and hash as bytes.
static_assert(sizeof(ProgramKey) == 172, "ProgramKey has no padding");

struct ProgramKeyHash
{
  size_t operator()(const ProgramKey& a_rKey) const;
};

// Fills a key from a draw; a_aKinds are the kinds of the bound textures.
void BuildKey(const D3D8DrawRecord& a_rDraw, const TextureKind a_aKinds[kStages], ProgramKey* a_pKey);

// GLSL 3.30 sources. a_pShader is the translated program of the key's
// vertex or pixel shader (null for the fixed function).
std::string VertexSource(const ProgramKey& a_rKey, const std::string* a_pShader);
std::string FragmentSource(const ProgramKey& a_rKey, const std::string* a_pShader);

// Offsets of the fixed-function vertex's parts; 0 size when absent.
struct FVFLayout
{
  UINT uiStride;
  UINT uiPosition, uiPositionSize;  // floats
  UINT uiWeights, uiWeightCount;    // floats (the last may be indices)
  UINT uiNormal;
  UINT uiPointSize;
  UINT uiDiffuse;
  UINT uiSpecular;
  UINT aTexCoord[8], aTexCoordSize[8];
  UINT uiTexCoords;
  bool bRHW, bNormal, bPointSize, bDiffuse, bSpecular;
};
FVFLayout LayoutOf(DWORD a_uiFVF);

}  // namespace D3D8GLPipeline
