// The neutral description of the display adapters: each adapter lists its
// display modes, each mode offers a fixed number of devices. The back end
// fills the database once; device selection only reads it.
#pragma once

#include "Core/Types.h"
#include "Vorlen/TNodeList.h"
#include "Vorlen/TString8.h"

namespace Vorlen {

class TRenderAdapter : public TNodeList<TRenderAdapter>::TNode
{
public:
  class Mode : public TNodeList<Mode>::TNode
  {
  public:
    class Device : public TNodeList<Device>::TNode
    {
    public:
      virtual ~Device() {}
      virtual Mode* GetMode() const = 0;
      virtual TUINT32 GetDeviceIndex() const = 0;
      virtual const char* GetTypeString() const = 0;
      virtual TBOOL IsSoftware() const = 0;
      virtual TBOOL CanRenderWindowed() const = 0;
      virtual TBOOL SupportsHardwareTransformations() const = 0;
      // a_uiFormat: a depth/stencil format index, 0 to 4.
      virtual TBOOL IsDepthStencilFormatSupported(TUINT32 a_uiFormat) const = 0;
    };

    virtual ~Mode() {}
    virtual TRenderAdapter* GetAdapter() const = 0;
    virtual TUINT32 GetModeIndex() const = 0;
    virtual TUINT32 GetWidth() const = 0;
    virtual TUINT32 GetHeight() const = 0;
    virtual TBOOL Is32Bit() const = 0;
    virtual TBOOL Is16Bit() const = 0;
    virtual TUINT32 GetRefreshRate() const = 0;
    virtual Device* GetDevice(TUINT32 a_uiDevice) = 0;
  };

  TRenderAdapter() = default;
  // Takes the node part; the modes belong to the adapter that lists them, so
  // a copy starts with an empty list.
  TRenderAdapter(const TRenderAdapter& a_rOther) : TNodeList<TRenderAdapter>::TNode(a_rOther) {}
  virtual ~TRenderAdapter() {}
  virtual TUINT32 GetAdapterIndex() const = 0;
  virtual const TString8& GetDriver() const = 0;
  virtual const TString8& GetDriverDescription() const = 0;
  virtual TUINT16 GetProductID() const = 0;
  virtual TUINT16 GetVersion() const = 0;
  virtual TUINT16 GetSubVersion() const = 0;
  virtual TUINT16 GetBuild() const = 0;
  virtual const void* GetDeviceIdentifier() const = 0;
  virtual TUINT32 GetNumSupportedDevices() const = 0;

  TNodeList<Mode>* GetModeList() { return &m_oModeList; }
  const TNodeList<Mode>* GetModeList() const { return &m_oModeList; }

private:
  TNodeList<Mode> m_oModeList;
};

}  // namespace Vorlen
