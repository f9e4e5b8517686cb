/*
 * Translates an HRESULT into fixed English text, once as its symbolic name and once as a sentence.
 * Both public functions look the code up in the same table and differ only in the member they
 * return and in the fallback for an unlisted code. The texts are string literals, so callers get
 * pointers that stay valid for the whole run and must not be freed.
 */
#include "D3D8/DxErr8.h"

namespace {

struct ErrorText
{
  HRESULT hResult;
  const char* szName;
  const char* szDescription;
};

// Searched from the top with the first match winning, so the order matters only if two rows share
// a value. The last row spells out MAKE_D3DHRESULT(2905), the value D3DX8.h gives
// D3DXERR_INVALIDDATA, so no D3DX header is needed here.
const ErrorText s_aErrors[] = {
  {S_OK, "S_OK", "The call succeeded."},
  {S_FALSE, "S_FALSE", "The call succeeded with nothing to do."},
  {E_FAIL, "E_FAIL", "An unspecified error occurred."},
  {E_OUTOFMEMORY, "E_OUTOFMEMORY", "There is not enough memory to complete the call."},
  {E_INVALIDARG, "E_INVALIDARG", "An argument is not valid."},
  {E_NOTIMPL, "E_NOTIMPL", "The call is not implemented."},
  {D3DERR_WRONGTEXTUREFORMAT, "D3DERR_WRONGTEXTUREFORMAT", "The pixel format of the texture surface is not valid."},
  {D3DERR_UNSUPPORTEDCOLOROPERATION, "D3DERR_UNSUPPORTEDCOLOROPERATION", "The device does not support a colour blending operation."},
  {D3DERR_UNSUPPORTEDCOLORARG, "D3DERR_UNSUPPORTEDCOLORARG", "The device does not support a colour blending argument."},
  {D3DERR_UNSUPPORTEDALPHAOPERATION, "D3DERR_UNSUPPORTEDALPHAOPERATION", "The device does not support an alpha blending operation."},
  {D3DERR_UNSUPPORTEDALPHAARG, "D3DERR_UNSUPPORTEDALPHAARG", "The device does not support an alpha blending argument."},
  {D3DERR_TOOMANYOPERATIONS, "D3DERR_TOOMANYOPERATIONS", "The texture stages ask for more operations than the device supports."},
  {D3DERR_CONFLICTINGTEXTUREFILTER, "D3DERR_CONFLICTINGTEXTUREFILTER", "The current texture filters cannot be used together."},
  {D3DERR_UNSUPPORTEDFACTORVALUE, "D3DERR_UNSUPPORTEDFACTORVALUE", "The device does not support the texture factor value."},
  {D3DERR_CONFLICTINGRENDERSTATE, "D3DERR_CONFLICTINGRENDERSTATE", "The current render states cannot be used together."},
  {D3DERR_UNSUPPORTEDTEXTUREFILTER, "D3DERR_UNSUPPORTEDTEXTUREFILTER", "The device does not support the texture filter."},
  {D3DERR_CONFLICTINGTEXTUREPALETTE, "D3DERR_CONFLICTINGTEXTUREPALETTE", "The current textures cannot be used together."},
  {D3DERR_DRIVERINTERNALERROR, "D3DERR_DRIVERINTERNALERROR", "The driver reported an internal error."},
  {D3DERR_NOTFOUND, "D3DERR_NOTFOUND", "The requested item was not found."},
  {D3DERR_MOREDATA, "D3DERR_MOREDATA", "There is more data than the given buffer can hold."},
  {D3DERR_DEVICELOST, "D3DERR_DEVICELOST", "The device is lost and cannot be reset yet."},
  {D3DERR_DEVICENOTRESET, "D3DERR_DEVICENOTRESET", "The device is lost and can be reset now."},
  {D3DERR_NOTAVAILABLE, "D3DERR_NOTAVAILABLE", "The queried technique is not available on this device."},
  {D3DERR_OUTOFVIDEOMEMORY, "D3DERR_OUTOFVIDEOMEMORY", "There is not enough display memory to complete the call."},
  {D3DERR_INVALIDDEVICE, "D3DERR_INVALIDDEVICE", "The requested device type is not valid."},
  {D3DERR_INVALIDCALL, "D3DERR_INVALIDCALL", "The call is not valid: an argument may be wrong or the object is in the wrong state."},
  {D3DERR_DRIVERINVALIDCALL, "D3DERR_DRIVERINVALIDCALL", "The driver refused the call."},
  {MAKE_D3DHRESULT(2905), "D3DXERR_INVALIDDATA", "The data is not valid."},
};

// Compares the whole value rather than the success bit, so S_FALSE gets its own row and an
// unlisted failure is not mistaken for E_FAIL. Returns null when no row matches, which both
// callers have to test.
const ErrorText* DxErr8Find(HRESULT a_hResult)
{
  for (const ErrorText& rError : s_aErrors)
    if (rError.hResult == a_hResult) return &rError;
  return nullptr;
}

}  // namespace

const char* DXGetErrorString8(HRESULT a_hResult)
{
  const ErrorText* pError = DxErr8Find(a_hResult);
  // The fallback is a string too, so a caller can print the result without a null test.
  return pError ? pError->szName : "Unknown";
}

const char* DXGetErrorDescription8(HRESULT a_hResult)
{
  const ErrorText* pError = DxErr8Find(a_hResult);
  return pError ? pError->szDescription : "n/a";
}
