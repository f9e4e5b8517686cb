// D3DX 8 stand-in: textures from image files (DDS, TGA, BMP) in memory or on
// disk, image information, mip filtering, the matrix helpers, with
// Direct3D's row vectors (a point times the matrix; translation in row 4),
// and the shader assembler.
#pragma once

#include "Platform/D3D8/D3D8.h"

#define D3DX_DEFAULT ((UINT)-1)

#define D3DX_FILTER_NONE (1 << 0)
#define D3DX_FILTER_POINT (2 << 0)
#define D3DX_FILTER_LINEAR (3 << 0)
#define D3DX_FILTER_TRIANGLE (4 << 0)
#define D3DX_FILTER_BOX (5 << 0)
#define D3DX_FILTER_MIRROR_U (1 << 16)
#define D3DX_FILTER_MIRROR_V (2 << 16)
#define D3DX_FILTER_MIRROR_W (4 << 16)
#define D3DX_FILTER_MIRROR (7 << 16)
#define D3DX_FILTER_DITHER (8 << 16)

#define D3DXERR_INVALIDDATA MAKE_D3DHRESULT(2905)

enum D3DXIMAGE_FILEFORMAT
{
  D3DXIFF_BMP = 0,
  D3DXIFF_JPG = 1,
  D3DXIFF_TGA = 2,
  D3DXIFF_PNG = 3,
  D3DXIFF_DDS = 4,
  D3DXIFF_PPM = 5,
  D3DXIFF_DIB = 6,
  D3DXIFF_FORCE_DWORD = 0x7fffffff
};

struct _D3DXIMAGE_INFO
{
  UINT Width;
  UINT Height;
  UINT Depth;
  UINT MipLevels;
  D3DFORMAT Format;
  D3DRESOURCETYPE ResourceType;
  D3DXIMAGE_FILEFORMAT ImageFileFormat;
};
typedef _D3DXIMAGE_INFO D3DXIMAGE_INFO;

struct D3DXMATRIX : public D3DMATRIX
{
  D3DXMATRIX() {}
  explicit D3DXMATRIX(const float* a_pValues);
  D3DXMATRIX(const D3DMATRIX& a_rMatrix) : D3DMATRIX(a_rMatrix) {}
  D3DXMATRIX(float a_f11, float a_f12, float a_f13, float a_f14, float a_f21, float a_f22, float a_f23, float a_f24, float a_f31,
             float a_f32, float a_f33, float a_f34, float a_f41, float a_f42, float a_f43, float a_f44);

  float& operator()(UINT a_uiRow, UINT a_uiColumn) { return m[a_uiRow][a_uiColumn]; }
  float operator()(UINT a_uiRow, UINT a_uiColumn) const { return m[a_uiRow][a_uiColumn]; }
  operator float*() { return &_11; }
  operator const float*() const { return &_11; }

  D3DXMATRIX operator*(const D3DXMATRIX& a_rOther) const;
  D3DXMATRIX& operator*=(const D3DXMATRIX& a_rOther);
  bool operator==(const D3DXMATRIX& a_rOther) const;
  bool operator!=(const D3DXMATRIX& a_rOther) const { return !(*this == a_rOther); }
};
static_assert(sizeof(D3DXMATRIX) == 64, "D3DXMATRIX is sixteen floats");

// Matrices. Each returns its output; the output may be one of the inputs.
D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* pOut);
D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* pOut, const D3DXMATRIX* pM1, const D3DXMATRIX* pM2);  // M1 then M2
D3DXMATRIX* D3DXMatrixTranspose(D3DXMATRIX* pOut, const D3DXMATRIX* pM);
// Null (pOut untouched) when the matrix has no inverse.
D3DXMATRIX* D3DXMatrixInverse(D3DXMATRIX* pOut, float* pDeterminant, const D3DXMATRIX* pM);
D3DXMATRIX* D3DXMatrixPerspectiveFovLH(D3DXMATRIX* pOut, float fovy, float Aspect, float zn, float zf);
D3DXMATRIX* D3DXMatrixOrthoOffCenterLH(D3DXMATRIX* pOut, float l, float r, float b, float t, float zn, float zf);

// Image information
HRESULT D3DXGetImageInfoFromFileInMemory(const void* pSrcData, UINT SrcDataSize, D3DXIMAGE_INFO* pSrcInfo);
HRESULT D3DXGetImageInfoFromFileA(const char* pSrcFile, D3DXIMAGE_INFO* pSrcInfo);

// Textures. Width, height, depth and mip levels of D3DX_DEFAULT (or 0) come
// from the file (the full mip chain for the levels); a format of
// D3DFMT_UNKNOWN is the file's own, or the nearest the device supports.
HRESULT D3DXCreateTextureFromFileInMemory(IDirect3DDevice8* pDevice, const void* pSrcData, UINT SrcDataSize,
                                          IDirect3DTexture8** ppTexture);
HRESULT D3DXCreateTextureFromFileInMemoryEx(IDirect3DDevice8* pDevice, const void* pSrcData, UINT SrcDataSize, UINT Width,
                                            UINT Height, UINT MipLevels, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool, DWORD Filter,
                                            DWORD MipFilter, D3DCOLOR ColorKey, D3DXIMAGE_INFO* pSrcInfo, PALETTEENTRY* pPalette,
                                            IDirect3DTexture8** ppTexture);
HRESULT D3DXCreateTextureFromFileA(IDirect3DDevice8* pDevice, const char* pSrcFile, IDirect3DTexture8** ppTexture);
HRESULT D3DXCreateTextureFromFileExA(IDirect3DDevice8* pDevice, const char* pSrcFile, UINT Width, UINT Height, UINT MipLevels,
                                     DWORD Usage, D3DFORMAT Format, D3DPOOL Pool, DWORD Filter, DWORD MipFilter, D3DCOLOR ColorKey,
                                     D3DXIMAGE_INFO* pSrcInfo, PALETTEENTRY* pPalette, IDirect3DTexture8** ppTexture);

HRESULT D3DXCreateCubeTextureFromFileInMemory(IDirect3DDevice8* pDevice, const void* pSrcData, UINT SrcDataSize,
                                              IDirect3DCubeTexture8** ppCubeTexture);
HRESULT D3DXCreateCubeTextureFromFileInMemoryEx(IDirect3DDevice8* pDevice, const void* pSrcData, UINT SrcDataSize, UINT Size,
                                                UINT MipLevels, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool, DWORD Filter,
                                                DWORD MipFilter, D3DCOLOR ColorKey, D3DXIMAGE_INFO* pSrcInfo,
                                                PALETTEENTRY* pPalette, IDirect3DCubeTexture8** ppCubeTexture);

HRESULT D3DXCreateVolumeTextureFromFileInMemory(IDirect3DDevice8* pDevice, const void* pSrcData, UINT SrcDataSize,
                                                IDirect3DVolumeTexture8** ppVolumeTexture);
HRESULT D3DXCreateVolumeTextureFromFileInMemoryEx(IDirect3DDevice8* pDevice, const void* pSrcData, UINT SrcDataSize, UINT Width,
                                                  UINT Height, UINT Depth, UINT MipLevels, DWORD Usage, D3DFORMAT Format,
                                                  D3DPOOL Pool, DWORD Filter, DWORD MipFilter, D3DCOLOR ColorKey,
                                                  D3DXIMAGE_INFO* pSrcInfo, PALETTEENTRY* pPalette,
                                                  IDirect3DVolumeTexture8** ppVolumeTexture);

// Fills every level below SrcLevel (D3DX_DEFAULT: 0) from the one above it.
HRESULT D3DXFilterTexture(IDirect3DBaseTexture8* pBaseTexture, const PALETTEENTRY* pPalette, UINT SrcLevel, DWORD Filter);

// Buffers ------------------------------------------------------------------

// A block of bytes handed out by D3DX; freed with its last reference.
struct ID3DXBuffer
{
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;
  virtual void* GetBufferPointer() = 0;
  virtual DWORD GetBufferSize() = 0;

protected:
  virtual ~ID3DXBuffer() {}
};
typedef ID3DXBuffer* LPD3DXBUFFER;

// A zero-filled buffer of NumBytes bytes.
HRESULT D3DXCreateBuffer(DWORD NumBytes, LPD3DXBUFFER* ppBuffer);

// Shader assembler ---------------------------------------------------------

#define D3DXASM_DEBUG (1 << 0)
#define D3DXASM_SKIPVALIDATION (1 << 1)

// Assembles vertex (vs.1.1) or pixel (ps.1.1-1.4) shader assembly text into
// its token stream (ppCompiledShader). A vertex program's def constants are
// not part of its stream: they come back in ppConstants as a declaration
// fragment (D3DVSD_CONST tokens, no end token) to put into the declaration;
// a pixel program keeps them in its stream and ppConstants is null. On
// failure ppCompiledShader is null and ppCompilationErrors holds the text
// "(line N): message"; on success it is null. The program is always checked
// against its version's rules; the flags are accepted and change nothing.
HRESULT D3DXAssembleShader(LPCVOID pSrcData, UINT SrcDataLen, DWORD Flags, LPD3DXBUFFER* ppConstants, LPD3DXBUFFER* ppCompiledShader,
                           LPD3DXBUFFER* ppCompilationErrors);
