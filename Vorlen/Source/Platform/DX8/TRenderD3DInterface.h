// The Direct3D 8 render interface: the one concrete renderer. It owns the
// Direct3D object, the adapter database, the main window and the device with
// its present parameters, survives a lost device, runs the frame (scene,
// present, loss detection), the default and per-call device states, the
// full-screen colour correction through the gamma ramp, and the order-table
// registry.
#pragma once

#include "D3D8/D3D8.h"
#include "Platform/Windows/TMSWindow.h"
#include "Render/TOrderTable.h"
#include "Render/TRenderInterface.h"
#include "Render/TTexture.h"
#include "Vorlen/TGenericPriList.h"

namespace Vorlen {

class TDebugD3DText;

class TRenderD3DInterface : public TRenderInterface
{
  TDECLARE_CLASS(TRenderD3DInterface, TRenderInterface)

public:
  // Texture coordinates of SetTextureAddress.
  enum TEXCOORD : TINT32
  {
    TEXCOORD_U = 0,
    TEXCOORD_V = 1,
    TEXCOORD_UV = -1,
  };

  // Primitive kinds of RenderIndexPrimitive.
  enum PRIMITIVETYPE : TINT32
  {
    PRIMITIVETYPE_POINTLIST = 0,
    PRIMITIVETYPE_LINELIST = 1,
    PRIMITIVETYPE_LINESTRIP = 2,
    PRIMITIVETYPE_TRIANGLELIST = 3,
    PRIMITIVETYPE_TRIANGLESTRIP = 4,
    PRIMITIVETYPE_TRIANGLEFAN = 5,
  };

  // Flag bits of ClearRegion.
  enum CLEARFLAGS : TUINT8
  {
    CLEARFLAGS_TARGET = 0x1,
    CLEARFLAGS_DEPTH = 0x2,
    CLEARFLAGS_STENCIL = 0x4,
  };

  typedef TBOOL (*t_DeviceCallback)();
  typedef TPriList<TOrderTable> t_OrderTables;

  TRenderD3DInterface();
  ~TRenderD3DInterface() override;

  // The render interface singleton, when it is this back end.
  static TRenderD3DInterface* Interface();

  // TRenderInterface
  TBOOL CreateDisplay(const DISPLAYPARAMS& a_rParams) override;
  TBOOL DestroyDisplay() override;
  // Flushes dying resources and pumps the window; false once Exit was called.
  TBOOL Update(TFLOAT a_fDeltaTime) override;
  TBOOL BeginScene() override;
  TBOOL EndScene() override;
  TRenderAdapter::Mode::Device* GetCurrentDevice() override { return m_pCurrentDevice; }
  DISPLAYPARAMS* GetCurrentDisplayParams() override { return &m_oDisplayParams; }
  // Create with the class name as the window title.
  TBOOL Create() override;
  TBOOL Destroy() override;
  // The index and vertex arrays are passed as 32-bit addresses.
  void RenderIndexPrimitive(TINT32 a_iPrimitiveType, TINT32 a_iNumVertices, TINT32 a_iNumPrimitives, TINT32 a_iIndices,
                            TINT32 a_iVertices, TINT32 a_iStride) override;
  TFLOAT GetPixelAspectRatio() override { return m_fPixelAspectRatio; }
  TBOOL SetPixelAspectRatio(TFLOAT a_fRatio) override;
  void FlushOrderTables() override;
  TBOOL IsTextureFormatSupported(TTEXTURERESOURCEFORMAT a_eFormat) override;
  TBOOL Supports32BitTextures() override;
  TRenderContext* CreateRenderContext() override;
  TRenderCapture* CreateCapture() override;
  void DestroyCapture(TRenderCapture* a_pCapture) override;
  TObject* CreateUnknown(const char* a_szName, TINT32, TINT32, TINT32) override;
  // A TModelHAL; deleted again, with null returned, when its Create fails.
  TModel* CreateModelZMV(TZMV* a_pZMV, TBOOL a_bLoad) override;
  TModel* CreateModelZMVFile(const char* a_szFileName, TBOOL a_bLoad) override;
  TModel* CreateModelKVZ(const char* a_szName, TBOOL a_bLoad, TKVZ* a_pKVZ, TUINT8 a_uiPrefixLength) override;
  void OnInitializationFailureDevice() override;
  void OnInitializationFailureDisplay() override;
  TDebugText* CreateDebugText() override;
  void DestroyDebugText() override;
  // Inserts the table by its priority (after tables of equal priority).
  void RegisterOrderTable(TOrderTable* a_pOrderTable) override;
  // Sets the device viewport from the viewport's rectangle and clears it as
  // the viewport allows.
  void BeginViewportSKU(TViewport* a_pViewport) override;

  // Added by this back end.
  virtual TBOOL RecreateDisplay(const DISPLAYPARAMS& a_rParams);
  // Colour values are clamped to [0, 1].
  virtual void SetContrast(TFLOAT a_fContrast);
  virtual void SetBrightness(TFLOAT a_fBrightness);
  virtual void SetGamma(TFLOAT a_fGamma);
  virtual void SetSaturate(TFLOAT a_fSaturate);
  virtual TFLOAT GetContrast() { return m_fContrast; }
  virtual TFLOAT GetBrightness() { return m_fBrightness; }
  virtual TFLOAT GetGamma() { return m_fGamma; }
  virtual TFLOAT GetSaturate() { return m_fSaturate; }
  // Hands the gamma ramp to the device while colour correction is on.
  virtual void UpdateColourSettings();
  // Asks the device on every call.
  virtual TBOOL IsCapableColourCorrection();
  virtual void EnableColourCorrection(TBOOL a_bEnable);
  virtual void ForceEnableColourCorrection(TBOOL a_bEnable);
  virtual TBOOL IsColourCorrection() { return m_bColourCorrection; }

  TBOOL Create(const char* a_szTitle);
  // Asks the program to end: Update answers false from now on.
  void Exit() { m_bExited = TTRUE; }

  void BuildAdapterDatabase();
  void CreateAccelTable();
  void DestroyAccelTable();
  void SetDeviceDefaultStates();

  // A device scene with nothing in it: no present, no events.
  void BeginEndSceneHAL();
  void SetTextureAddress(TINT32 a_iStage, ADDRESSINGMODE a_eAddressing, TEXCOORD a_eTextureCoordinate);
  // Clears the whole current viewport; the rectangle does not narrow it.
  void ClearRegion(TINT32 a_iX, TINT32 a_iY, TINT32 a_iWidth, TINT32 a_iHeight, TUINT8 a_uiFlags, TUINT8 a_uiRed, TUINT8 a_uiGreen,
                   TUINT8 a_uiBlue, TFLOAT a_fDepth, TUINT32 a_uiStencil);
  // Draws 16-bit indexed primitives from user memory; a vertex is a position
  // of three floats and a colour.
  void RenderIndexPrimitive(TINT32 a_iPrimitiveType, TINT32 a_iNumVertices, TINT32 a_iNumPrimitives, const TUINT16* a_pIndices,
                            const void* a_pVertices, TINT32 a_iStride);
  // The order tables of the interface singleton, then every shader.
  static void FlushShaders();
  TBOOL IsTextureFormatSupportedImpl(D3DFORMAT a_eFormat);
  // Recomputes the gamma ramp when a colour value changed.
  void GetCurrentColourRamp();

  static TBOOL CreateVertexShader(const DWORD* a_pDeclaration, const DWORD* a_pFunction, DWORD* a_pHandle);
  static void DestroyVertexShader(DWORD a_uiHandle);
  static TBOOL CreatePixelShader(const DWORD* a_pFunction, DWORD* a_pHandle);
  static void DestroyPixelShader(DWORD a_uiHandle);

  TBOOL IsDeviceLost() const { return m_bDeviceLost; }
  void SetDeviceLostCallback(t_DeviceCallback a_fnCallback) { m_fnDeviceLostCallback = a_fnCallback; }
  void SetDeviceFoundCallback(t_DeviceCallback a_fnCallback) { m_fnDeviceFoundCallback = a_fnCallback; }

  // "> message: D3D Error [name] : Description [text] !\n" to the debugger
  // output and as an assertion.
  static void PrintError(TINT32 a_iError, const char* a_szMessage);
  static const char* GetErrorString(TINT32 a_iError);
  static const char* GetErrorDescription(TINT32 a_iError);

  // The engine's debug text on this interface's device; a size of 0 means
  // 5120 bytes of entries.
  static TDebugD3DText* InitDebugText(TRenderD3DInterface* a_pRenderer, TINT32 a_iBufferSize);

  IDirect3D8* GetDirect3D() const { return m_pDirect3D; }
  IDirect3DDevice8* GetDirect3DDevice() const { return m_pDirect3DDevice; }
  TMSWindow* GetMSWindow() { return &m_oWindow; }
  t_OrderTables& GetOrderTables() { return m_oOrderTables; }
  const D3DPRESENT_PARAMETERS& GetPresentParams() const { return m_oPresentParams; }
  const D3DSURFACE_DESC& GetBackBufferDesc() const { return m_oBackBufferDesc; }
  HACCEL GetAccelTable() const { return m_hAccel; }

  // The vertex shader of RenderIndexPrimitive: a position of three floats and
  // a colour; -1 until the first call makes it.
  static DWORD ms_hIndexPrimitiveShader;

private:
  friend class TMSWindow;

  // Pauses the system and, once per loss, invalidates every resource and
  // shader.
  void OnD3DDeviceLost();
  // After a loss, resets the device and revalidates; always resumes the
  // system.
  void OnD3DDeviceFound();
  // Input devices are unacquired and flushed around a device change.
  void ResetInputDevices();
  // The current context's projection and model-view for RenderIndexPrimitive.
  void SetIndexPrimitiveTransforms();

  IDirect3D8* m_pDirect3D;
  IDirect3DDevice8* m_pDirect3DDevice;
  D3DPRESENT_PARAMETERS m_oPresentParams;
  D3DSURFACE_DESC m_oBackBufferDesc;
  TFLOAT m_fPixelAspectRatio;
  HACCEL m_hAccel;
  TRenderAdapter::Mode::Device* m_pCurrentDevice;
  DISPLAYPARAMS m_oDisplayParams;
  TMSWindow m_oWindow;
  TBOOL m_bExited;
  TFLOAT m_fContrast;
  TFLOAT m_fBrightness;
  TFLOAT m_fGamma;
  TFLOAT m_fSaturate;
  TBOOL m_bColourRampDirty;
  TBOOL m_bCapableColourCorrection;
  TBOOL m_bColourCorrection;
  D3DGAMMARAMP m_oGammaRamp;
  TBOOL m_bDeviceLost;
  t_DeviceCallback m_fnDeviceLostCallback;
  t_DeviceCallback m_fnDeviceFoundCallback;
  t_OrderTables m_oOrderTables;
};

}  // namespace Vorlen
