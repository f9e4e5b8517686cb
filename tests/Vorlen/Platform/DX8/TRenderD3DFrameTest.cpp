// The frame, render states, colour correction, texture formats, the
// index-primitive path and shaders of the Direct3D 8 render interface.
#include <string>
#include <vector>

#include "../DX8TestSupport.h"
#include "Render/TShader.h"
#include "support/TAssertCounter.h"

using namespace Vorlen;
using namespace dx8test;

namespace {

// Collects the argument text of the recorded calls that match a method name, so one vector
// comparison checks their number, order and values together.
std::vector<std::string> RenderD3DFrameArguments(const char* a_szMethod)
{
  std::vector<std::string> aArguments;
  for (const D3D8Layer::Call& rCall : D3D8Layer::FindCalls(a_szMethod)) aArguments.push_back(rCall.oArguments);
  return aArguments;
}

// Counts how often an emitter fires. OnEvent is static, so the counter it belongs to comes back
// through a_pCaller, the pointer given to Connect.
struct TEventCount
{
  int m_iCount = 0;
  static TBOOL OnEvent(void* a_pCaller, void*, void*)
  {
    static_cast<TEventCount*>(a_pCaller)->m_iCount++;
    return TTRUE;
  }
};

// Starts its tests with a windowed 800 x 600, 32-bit display, so a device exists before the test
// body runs.
class TFrameTest : public TRendererTest
{
protected:
  void SetUp() override
  {
    // The base set-up has to come first because CreateDisplay needs its renderer. A fatal failure
    // here makes GoogleTest skip the test body, so tests can use the device without checking it.
    TRendererTest::SetUp();
    ASSERT_TRUE(CreateDisplay(Params(800, 600, 32, 3, true)));
  }

  // Reads the ramp back from the device rather than from the renderer, so the checks see what was
  // really handed over.
  D3DGAMMARAMP DeviceRamp()
  {
    D3DGAMMARAMP oRamp;
    Device()->GetGammaRamp(&oRamp);
    return oRamp;
  }

  // Sets all three values on every call, so the result does not depend on earlier calls. No scene
  // is begun here: UpdateColourSettings alone must bring the new ramp to the device before it is
  // read back.
  D3DGAMMARAMP Ramp(float a_fGamma, float a_fContrast, float a_fBrightness)
  {
    m_pRenderer->SetGamma(a_fGamma);
    m_pRenderer->SetContrast(a_fContrast);
    m_pRenderer->SetBrightness(a_fBrightness);
    m_pRenderer->UpdateColourSettings();
    return DeviceRamp();
  }
};

}  // namespace

TEST_F(TFrameTest, AFrameBeginsEndsPresentsAndThrowsItsEvents)
{
  // The counters are declared before the listeners that point at them, so they are destroyed after
  // them.
  TEventCount oBegin, oEnd;
  TGenericListener oBeginListener, oEndListener;
  oBeginListener.Connect(m_pRenderer->GetBeginSceneEmitter(), &oBegin, &TEventCount::OnEvent, 0);
  oEndListener.Connect(m_pRenderer->GetEndSceneEmitter(), &oEnd, &TEventCount::OnEvent, 0);

  // The count is taken before the frame and compared afterwards, so the test needs no fixed
  // starting value. It rises in BeginScene, not in EndScene.
  const TUINT32 uiFrames = m_pRenderer->GetFrameCount();
  ASSERT_TRUE(m_pRenderer->BeginScene());
  EXPECT_TRUE(m_pRenderer->IsInScene());
  EXPECT_TRUE(D3D8Layer::IsInScene(Device()));
  EXPECT_EQ(oBegin.m_iCount, 1);
  EXPECT_EQ(m_pRenderer->GetFrameCount(), uiFrames + 1);

  // The viewport covers the back buffer; the gamma ramp goes to the device.
  D3DVIEWPORT8 oViewport;
  Device()->GetViewport(&oViewport);
  EXPECT_EQ(oViewport.X, 0u);
  EXPECT_EQ(oViewport.Y, 0u);
  EXPECT_EQ(oViewport.Width, 800u);
  EXPECT_EQ(oViewport.Height, 600u);
  EXPECT_EQ(oViewport.MinZ, 0.0f);
  EXPECT_EQ(oViewport.MaxZ, 1.0f);
  // One call in total: the first BeginScene sends the ramp, and nothing before it in this test may
  // have done so.
  EXPECT_EQ(D3D8Layer::CountCalls("SetGammaRamp"), 1u);
  EXPECT_EQ(D3D8Layer::GetGammaRampFlags(Device()), DWORD(D3DSGR_NO_CALIBRATION));

  ASSERT_TRUE(m_pRenderer->EndScene());
  EXPECT_FALSE(m_pRenderer->IsInScene());
  EXPECT_FALSE(D3D8Layer::IsInScene(Device()));
  EXPECT_EQ(oEnd.m_iCount, 1);
  // EndScene does the presenting as well as closing the device scene, so one finished frame gives
  // one present.
  EXPECT_EQ(D3D8Layer::GetPresentCount(Device()), 1u);

  // The ramp goes to the device on every frame.
  m_pRenderer->BeginScene();
  m_pRenderer->EndScene();
  EXPECT_EQ(D3D8Layer::CountCalls("SetGammaRamp"), 2u);

  // Out of a scene, EndScene asserts and does nothing.
  testsupport::TAssertCounter oCounter;
  EXPECT_TRUE(m_pRenderer->EndScene());
  EXPECT_TRUE(oCounter.Saw("IsInScene()"));
  // Two frames were ended above, so a count of 2 shows that the refused third call threw no event.
  // Its TTRUE result does not tell the caller that nothing was done.
  EXPECT_EQ(oEnd.m_iCount, 2);
}

TEST_F(TFrameTest, ARefusedDeviceSceneFailsTheFrame)
{
  // FailNext spoils one matching call and then wears off, which is why the BeginScene further down
  // succeeds without any reset.
  D3D8Layer::FailNext("IDirect3DDevice8::BeginScene", D3DERR_INVALIDCALL);
  EXPECT_FALSE(m_pRenderer->BeginScene());
  EXPECT_FALSE(m_pRenderer->IsInScene());

  ASSERT_TRUE(m_pRenderer->BeginScene());
  // The device refuses to close the scene, so EndScene must return before it presents or clears
  // the in-scene state.
  D3D8Layer::FailNext("IDirect3DDevice8::EndScene", D3DERR_INVALIDCALL);
  EXPECT_FALSE(m_pRenderer->EndScene());
  // The scene stays open: nothing was presented.
  EXPECT_TRUE(m_pRenderer->IsInScene());
  EXPECT_EQ(D3D8Layer::GetPresentCount(Device()), 0u);
}

TEST_F(TFrameTest, AnEmptySceneIsNotPresented)
{
  // This opens and closes a scene on the device directly, without the present that EndScene adds.
  // The interface must not be left believing it is in a scene.
  m_pRenderer->BeginEndSceneHAL();
  EXPECT_EQ(D3D8Layer::CountCalls("IDirect3DDevice8::BeginScene"), 1u);
  EXPECT_EQ(D3D8Layer::CountCalls("IDirect3DDevice8::EndScene"), 1u);
  EXPECT_EQ(D3D8Layer::GetPresentCount(Device()), 0u);
  EXPECT_FALSE(m_pRenderer->IsInScene());
}

TEST_F(TFrameTest, TextureAddressingSetsTheAskedCoordinates)
{
  testsupport::TAssertCounter oCounter;
  m_pRenderer->SetTextureAddress(1, ADDRESSINGMODE_CLAMP, TRenderD3DInterface::TEXCOORD_U);
  m_pRenderer->SetTextureAddress(2, ADDRESSINGMODE_MIRROR, TRenderD3DInterface::TEXCOORD_V);
  m_pRenderer->SetTextureAddress(3, ADDRESSINGMODE_BORDER, TRenderD3DInterface::TEXCOORD_UV);
  EXPECT_EQ(oCounter.Count(), 0);
  // Any other coordinate asserts and sets both.
  m_pRenderer->SetTextureAddress(4, ADDRESSINGMODE_WRAP, TRenderD3DInterface::TEXCOORD(2));
  EXPECT_TRUE(oCounter.Saw("a_eTextureCoordinate == TEXCOORD_UV"));
  // The entries are stage, state and value. Stage 1 with clamp on U gives "1, 13, 3", and stage 2
  // with mirror on V gives "2, 14, 2". TEXCOORD_UV turns into two calls, U before V, as stage 3
  // shows, and the bad coordinate on stage 4 takes the same path.
  EXPECT_EQ(RenderD3DFrameArguments("SetTextureStageState"), (std::vector<std::string>{"1, 13, 3", "2, 14, 2", "3, 13, 4", "3, 14, 4", "4, 13, 1", "4, 14, 1"}));

  // An unknown mode is logged and changes nothing.
  TLogRecord oLog;
  // The six calls checked above are still recorded, so they are dropped before counting zero.
  D3D8Layer::ClearCalls();
  m_pRenderer->SetTextureAddress(0, ADDRESSINGMODE(4), TRenderD3DInterface::TEXCOORD_U);
  EXPECT_EQ(D3D8Layer::CountCalls("SetTextureStageState"), 0u);
  EXPECT_EQ(oLog.Lines(TUtil::LogType_Error),
            (std::vector<std::string>{"TRenderD3DInterface::SetTextureAddress: Invalid addressing mode specified!\n"}));
}

TEST_F(TFrameTest, ClearRegionClearsTheViewportInOpaqueColour)
{
  // The region never reaches the device: the leading 0 in the expected text is the rectangle
  // count, which makes Direct3D clear the whole viewport. Flags of 0 are still passed on as a
  // call.
  m_pRenderer->ClearRegion(10, 10, 20, 20, 0, 1, 2, 3, 0.5f, 0);
  m_pRenderer->ClearRegion(0, 0, 800, 600, TRenderD3DInterface::CLEARFLAGS_TARGET | TRenderD3DInterface::CLEARFLAGS_DEPTH, 0x12, 0x34,
                           0x56, 2.0f, 0);
  m_pRenderer->ClearRegion(0, 0, 800, 600, TRenderD3DInterface::CLEARFLAGS_DEPTH | TRenderD3DInterface::CLEARFLAGS_STENCIL, 0, 0, 0,
                           -1.0f, 7);
  // The colour is packed with full alpha, so 0x12, 0x34, 0x56 becomes 0xff123456. Depth is clamped
  // to 0..1: 2.0 arrives as 1 and -1.0 as 0. The stencil value 7 passes unchanged.
  EXPECT_EQ(RenderD3DFrameArguments("IDirect3DDevice8::Clear"), (std::vector<std::string>{"0, 0x0, 0xff010203, 0.5, 0", "0, 0x3, 0xff123456, 1, 0",
                                                                             "0, 0x6, 0xff000000, 0, 7"}));
}

TEST_F(TFrameTest, OrderTablesFlushInPriorityOrderInsideAScene)
{
  std::vector<std::string> aFlushed;
  // Writes "table" from StartFlush and "shader" from Flush, which lets one log tell the two flush
  // paths apart. The log is passed as a pointer because a local struct cannot use the variables of
  // the function around it.
  struct TRecordingShader : TShader
  {
    explicit TRecordingShader(std::vector<std::string>* a_pLog, const char* a_szName) : m_pLog(a_pLog), m_szName(a_szName) {}
    void StartFlush() override { m_pLog->push_back(std::string("table ") + m_szName); }
    void EndFlush() override {}
    void Render(TRenderPacket*) override {}
    void Flush() override { m_pLog->push_back(std::string("shader ") + m_szName); }
    std::vector<std::string>* m_pLog;
    const char* m_szName;
  };
  TRecordingShader oLate(&aFlushed, "late"), oEarly(&aFlushed, "early");
  // The tables come after the shaders they refer to, so they are destroyed first. The late table
  // is also created first, so the expected order can come from the priorities -100 and 100 but not
  // from the order of creation.
  TOrderTable oLateTable, oEarlyTable;
  oLateTable.Create(&oLate, 100);
  oEarlyTable.Create(&oEarly, -100);

  ASSERT_TRUE(m_pRenderer->BeginScene());
  m_pRenderer->FlushOrderTables();
  // Flushing the tables reaches StartFlush but not Flush, hence no "shader" entries yet.
  EXPECT_EQ(aFlushed, (std::vector<std::string>{"table early", "table late"}));

  aFlushed.clear();
  TRenderD3DInterface::FlushShaders();
  // Guards the indexed reads below: two table entries and two shader entries are the least that
  // FlushShaders must log.
  ASSERT_GE(aFlushed.size(), 4u);
  EXPECT_EQ(aFlushed[0], "table early");
  EXPECT_EQ(aFlushed[1], "table late");
  // Then every shader, in the shader list's order.
  EXPECT_NE(std::find(aFlushed.begin() + 2, aFlushed.end(), "shader late"), aFlushed.end());
  // The search starts after the two table entries and accepts either order, since the test does
  // not fix how the shader list is sorted.
  EXPECT_NE(std::find(aFlushed.begin() + 2, aFlushed.end(), "shader early"), aFlushed.end());
  m_pRenderer->EndScene();

  testsupport::TAssertCounter oCounter;
  m_pRenderer->FlushOrderTables();
  EXPECT_TRUE(oCounter.Saw("TTRUE == IsInScene()"));
}

// Colour correction

TEST_F(TFrameTest, NeutralColourSettingsGiveTheIdentityRamp)
{
  // One half is the neutral value of all three settings. An exact identity would be 257 * i,
  // giving 257 and 32896 for entries 1 and 128. The expected values are one lower because of float
  // rounding and truncation, so reordering the arithmetic can break these exact checks.
  const D3DGAMMARAMP oRamp = Ramp(0.5f, 0.5f, 0.5f);
  EXPECT_EQ(oRamp.red[0], 0);
  EXPECT_EQ(oRamp.red[1], 256);
  EXPECT_EQ(oRamp.red[128], 32895);
  EXPECT_EQ(oRamp.red[255], 65535);
  // The three channels share one curve, and it must rise at every step so that no two input levels
  // merge.
  for (int i = 0; i < 256; i++)
  {
    EXPECT_EQ(oRamp.green[i], oRamp.red[i]);
    EXPECT_EQ(oRamp.blue[i], oRamp.red[i]);
    if (i > 0)
    {
      EXPECT_GT(oRamp.red[i], oRamp.red[i - 1]);
    }
  }
}

TEST_F(TFrameTest, ContrastAndBrightnessShapeTheRamp)
{
  // No contrast: flat at one half.
  D3DGAMMARAMP oRamp = Ramp(0.5f, 0.0f, 0.5f);
  // One half of 65535 is 32767.5, cut to 32767. The index is streamed so that a failure names its
  // entry.
  for (int i = 0; i < 256; i++) EXPECT_EQ(oRamp.red[i], 32767) << i;
  // Full brightness lifts it by one half, clamped at the top.
  oRamp = Ramp(0.5f, 0.0f, 1.0f);
  for (int i = 0; i < 256; i++) EXPECT_EQ(oRamp.red[i], 65535) << i;
  // No brightness with neutral contrast: the lower half is black.
  oRamp = Ramp(0.5f, 0.5f, 0.0f);
  // Brightness 0 takes one half away. Entry 127 is 127/255, about 0.498, so it falls below zero
  // and is clamped to 0. Entry 255 becomes 1 - 0.5, which is 32767.
  EXPECT_EQ(oRamp.red[127], 0);
  EXPECT_EQ(oRamp.red[255], 32767);

  // Gamma: above one half brightens the middle, below it darkens.
  EXPECT_GT(Ramp(1.0f, 0.5f, 0.5f).red[64], Ramp(0.5f, 0.5f, 0.5f).red[64]);
  // The two Ramp calls may run in either order. That does no harm, because each sets all three
  // values and returns its own copy. Entry 64 is used because gamma leaves the ends of the curve
  // where they are.
  EXPECT_LT(Ramp(0.0f, 0.5f, 0.5f).red[64], Ramp(0.5f, 0.5f, 0.5f).red[64]);
  // At gamma 0 the exponent is 2: 128/255 squared.
  const float fV = 128 * 0.003921569f;
  // 128 * 0.003921569 is about 0.502, its square about 0.252, and the entry about 16512. The
  // tolerance of 2 takes up rounding in the ramp's own arithmetic.
  EXPECT_NEAR(Ramp(0.0f, 0.5f, 0.5f).red[128], fV * fV * 65535.0f, 2.0f);
  // Contrast above one half steepens around the middle.
  oRamp = Ramp(0.5f, 0.9f, 0.5f);
  // 16448 and 49344 are 64 * 257 and 192 * 257, the identity values of these entries. The lower
  // quarter must fall and the upper one rise, while the ends stay clamped at 0 and 65535.
  EXPECT_LT(oRamp.red[64], 16448);
  EXPECT_GT(oRamp.red[192], 49344);
  EXPECT_EQ(oRamp.red[0], 0);
  EXPECT_EQ(oRamp.red[255], 65535);

  // The defaults darken slightly.
  m_pRenderer->SetGamma(0.420849f);
  m_pRenderer->SetContrast(0.583012f);
  m_pRenderer->SetBrightness(0.5f);
  m_pRenderer->UpdateColourSettings();
  // 32895 is the neutral value of entry 128, checked in the identity test above.
  EXPECT_LT(DeviceRamp().red[128], 32895);
}

TEST_F(TFrameTest, ColourSettersClampAndTheRampFollowsThem)
{
  // Values outside 0..1 are pulled to the nearer end when they are set, so the getters already
  // return the clamped value.
  m_pRenderer->SetContrast(-1.0f);
  m_pRenderer->SetBrightness(3.0f);
  m_pRenderer->SetGamma(1.5f);
  m_pRenderer->SetSaturate(-0.25f);
  EXPECT_EQ(m_pRenderer->GetContrast(), 0.0f);
  EXPECT_EQ(m_pRenderer->GetBrightness(), 1.0f);
  EXPECT_EQ(m_pRenderer->GetGamma(), 1.0f);
  EXPECT_EQ(m_pRenderer->GetSaturate(), 0.0f);
  m_pRenderer->SetSaturate(0.75f);
  EXPECT_EQ(m_pRenderer->GetSaturate(), 0.75f);

  // The ramp is made again only after a change.
  Ramp(0.5f, 0.5f, 0.5f);
  // Setting the value already held must leave the neutral ramp alone, so entry 1 stays 256. The
  // contrast change after it flattens the curve to 32767.
  m_pRenderer->SetGamma(0.5f);
  m_pRenderer->UpdateColourSettings();
  EXPECT_EQ(DeviceRamp().red[1], 256);
  m_pRenderer->SetContrast(0.0f);
  m_pRenderer->UpdateColourSettings();
  EXPECT_EQ(DeviceRamp().red[1], 32767);
}

TEST_F(TFrameTest, ColourCorrectionNeedsAFullScreenGammaDevice)
{
  EXPECT_TRUE(m_pRenderer->IsCapableColourCorrection());
  m_pRenderer->EnableColourCorrection(TFALSE);
  EXPECT_FALSE(m_pRenderer->IsColourCorrection());
  // Off: no ramp goes to the device.
  D3D8Layer::ClearCalls();
  m_pRenderer->BeginScene();
  m_pRenderer->EndScene();
  EXPECT_EQ(D3D8Layer::CountCalls("SetGammaRamp"), 0u);

  // Turns correction on again, so that the refusal below starts from the "on" state.
  m_pRenderer->ForceEnableColourCorrection(TTRUE);
  EXPECT_TRUE(m_pRenderer->IsColourCorrection());

  // A device without full-screen gamma cannot have it turned on.
  D3D8Layer::FailNext("IDirect3DDevice8::GetDeviceCaps", D3DERR_INVALIDCALL);
  // The capability is asked of the device again here, and a failed caps query counts as not
  // capable. Since correction was on just before, the call must switch it off and not merely leave
  // it unchanged.
  m_pRenderer->EnableColourCorrection(TTRUE);
  EXPECT_FALSE(m_pRenderer->IsColourCorrection());
}

// Texture formats

TEST_F(TFrameTest, TextureFormatsAreAskedOfTheCurrentDevice)
{
  EXPECT_TRUE(m_pRenderer->IsTextureFormatSupported(TTEXTURERESOURCEFORMAT_R8G8B8A8));
  EXPECT_TRUE(m_pRenderer->IsTextureFormatSupported(TTEXTURERESOURCEFORMAT_R8G8B8));
  EXPECT_TRUE(m_pRenderer->IsTextureFormatSupported(TTEXTURERESOURCEFORMAT_R5G5B5A1));
  EXPECT_TRUE(m_pRenderer->IsTextureFormatSupported(TTEXTURERESOURCEFORMAT_DDS));
  EXPECT_FALSE(m_pRenderer->IsTextureFormatSupported(TTEXTURERESOURCEFORMAT_R4G4B4A4));
  EXPECT_FALSE(m_pRenderer->IsTextureFormatSupported(TTEXTURERESOURCEFORMAT_NONE));
  EXPECT_TRUE(m_pRenderer->Supports32BitTextures());
  // Adapter 0, the hardware device, the back-buffer format as adapter format.
  const std::vector<std::string> aChecks = RenderD3DFrameArguments("CheckDeviceFormat");
  ASSERT_FALSE(aChecks.empty());
  // The last three values are the usage (none), the resource type (a texture) and the format asked
  // about, A8R8G8B8 for the first query.
  EXPECT_EQ(aChecks[0], "0, 1, 22, 0x0, 3, 21");
}

// Uses the plain fixture because the script must be in place before the interface is created and
// reads the adapters.
TEST_F(TDX8Test, Without32BitTexturesTheInterfaceSaysSo)
{
  D3D8Layer::Script oScript = D3D8Layer::DefaultScript();
  oScript.aAdapters[0].aTextureFormats = {D3DFMT_A8R8G8B8, D3DFMT_R5G6B5};
  D3D8Layer::SetScript(oScript);
  TRenderD3DInterface oRenderer;
  ASSERT_TRUE(oRenderer.Create("Pastrel"));
  // Before a display there is nothing to ask.
  EXPECT_FALSE(oRenderer.IsTextureFormatSupported(TTEXTURERESOURCEFORMAT_R8G8B8A8));
  ASSERT_TRUE(oRenderer.CreateDisplay(Params(800, 600, 32, 0, true)));
  EXPECT_TRUE(oRenderer.IsTextureFormatSupported(TTEXTURERESOURCEFORMAT_R8G8B8A8));
  EXPECT_FALSE(oRenderer.IsTextureFormatSupported(TTEXTURERESOURCEFORMAT_R8G8B8));
  // A 32-bit format with alpha is not enough: A8R8G8B8 is supported here, yet the answer is no
  // while R8G8B8 is missing.
  EXPECT_FALSE(oRenderer.Supports32BitTextures());
  DrainMessages();
}

TEST_F(TFrameTest, PixelAspectRatioIsKept)
{
  EXPECT_EQ(m_pRenderer->GetPixelAspectRatio(), 1.0f);
  // 1.25 has an exact float value, so the ratio can be compared for equality.
  EXPECT_TRUE(m_pRenderer->SetPixelAspectRatio(1.25f));
  EXPECT_EQ(m_pRenderer->GetPixelAspectRatio(), 1.25f);
}

// Index primitives and shaders

TEST_F(TFrameTest, IndexPrimitivesDrawFromUserMemory)
{
  // Three floats and a DWORD make a 16-byte vertex, the same stride that the next test passes as a
  // plain number.
  struct Vertex
  {
    float fX, fY, fZ;
    DWORD uiColour;
  };
  const Vertex aVertices[3] = {{0, 0, 0, 0xFFFF0000}, {1, 0, 0, 0xFF00FF00}, {0, 1, 0, 0xFF0000FF}};
  // The indices are out of order on purpose: reading 2 at position 1 shows that the caller's index
  // data was used.
  const TUINT16 aIndices[3] = {0, 2, 1};

  ASSERT_TRUE(m_pRenderer->BeginScene());
  D3D8Layer::ClearDraws(Device());
  m_pRenderer->RenderIndexPrimitive(TRenderD3DInterface::PRIMITIVETYPE_TRIANGLELIST, 3, 1, aIndices, aVertices, sizeof(Vertex));
  // Three indices joined as a strip give two lines, hence a primitive count of 2.
  m_pRenderer->RenderIndexPrimitive(TRenderD3DInterface::PRIMITIVETYPE_LINESTRIP, 3, 2, aIndices, aVertices, sizeof(Vertex));
  m_pRenderer->EndScene();

  const D3D8Layer::DrawList& rDraws = D3D8Layer::GetDraws(Device());
  ASSERT_EQ(rDraws.size(), 2u);
  EXPECT_EQ(rDraws[0].eKind, D3D8DrawRecord::DRAW_INDEXED_PRIMITIVE_UP);
  EXPECT_EQ(rDraws[0].ePrimitiveType, D3DPT_TRIANGLELIST);
  EXPECT_EQ(rDraws[0].uiPrimitiveCount, 1u);
  EXPECT_EQ(rDraws[0].eIndexFormat, D3DFMT_INDEX16);
  EXPECT_EQ(rDraws[0].Index(1), 2u);
  EXPECT_EQ(rDraws[0].aStreams[0].uiStride, sizeof(Vertex));
  // The handle is a static member, made on the first draw and kept, so the second draw must reuse
  // it.
  EXPECT_EQ(rDraws[0].uiVertexShader, TRenderD3DInterface::ms_hIndexPrimitiveShader);
  // Two elements stand for the whole matrix: a 1 on the diagonal and a 0 beside it, as in an
  // identity view.
  EXPECT_EQ(rDraws[0].oView.m[3][3], 1.0f);
  EXPECT_EQ(rDraws[0].oView.m[0][1], 0.0f);
  EXPECT_EQ(rDraws[1].ePrimitiveType, D3DPT_LINESTRIP);
  // The shader is made once.
  EXPECT_EQ(D3D8Layer::CountCalls("IDirect3DDevice8::CreateVertexShader"), 1u);
}

TEST_F(TFrameTest, AnIndexPrimitiveShaderThatCannotBeMadeDrawsNothingAndIsTriedAgain)
{
  const float aVertices[4] = {0, 0, 0, 0};
  const TUINT16 aIndices[1] = {0};
  ASSERT_TRUE(m_pRenderer->BeginScene());
  D3D8Layer::ClearDraws(Device());
  // The failure takes effect only if no shader has been made yet. A handle left over from an
  // earlier test would skip the creation call.
  D3D8Layer::FailNext("IDirect3DDevice8::CreateVertexShader", D3DERR_OUTOFVIDEOMEMORY);
  m_pRenderer->RenderIndexPrimitive(TRenderD3DInterface::PRIMITIVETYPE_POINTLIST, 1, 1, aIndices, aVertices, 16);
  // DWORD(-1) marks "no shader". Keeping it after a failure is what makes the next draw try again.
  EXPECT_EQ(TRenderD3DInterface::ms_hIndexPrimitiveShader, DWORD(-1));
  EXPECT_TRUE(D3D8Layer::GetDraws(Device()).empty());
  m_pRenderer->RenderIndexPrimitive(TRenderD3DInterface::PRIMITIVETYPE_POINTLIST, 1, 1, aIndices, aVertices, 16);
  EXPECT_NE(TRenderD3DInterface::ms_hIndexPrimitiveShader, DWORD(-1));
  EXPECT_EQ(D3D8Layer::GetDraws(Device()).size(), 1u);
  m_pRenderer->EndScene();
}

TEST_F(TFrameTest, ShadersAreMadeOnTheDeviceAndFailuresPrinted)
{
  // The declaration reads a position of three floats from stream 0. With no shader function
  // passed, Direct3D 8 uses its fixed vertex pipeline.
  static const DWORD s_aDeclaration[] = {D3DVSD_STREAM(0), D3DVSD_REG(D3DVSDE_POSITION, D3DVSDT_FLOAT3), D3DVSD_END()};
  DWORD hShader = 0;
  ASSERT_TRUE(TRenderD3DInterface::CreateVertexShader(s_aDeclaration, nullptr, &hShader));
  // A hardware transform device: usage 0.
  const std::vector<std::string> aCreate = RenderD3DFrameArguments("IDirect3DDevice8::CreateVertexShader");
  ASSERT_EQ(aCreate.size(), 1u);
  testsupport::TAssertCounter oCounter;
  TRenderD3DInterface::DestroyVertexShader(hShader);
  EXPECT_EQ(oCounter.Count(), 0);
  // Deleting it twice is refused by the device.
  TRenderD3DInterface::DestroyVertexShader(hShader);
  EXPECT_TRUE(oCounter.Saw("SUCCEEDED( hRes )"));

  // Drops the assert raised by the second delete, so the check at the end sees the pixel shader's
  // own report.
  oCounter.Clear();
  TDebugOutputRecord oOutput;
  D3D8Layer::FailNext("IDirect3DDevice8::CreatePixelShader", D3DERR_INVALIDCALL);
  static const DWORD s_aPixelShader[] = {D3DPS_VERSION(1, 1), D3DPS_END()};
  EXPECT_FALSE(TRenderD3DInterface::CreatePixelShader(s_aPixelShader, &hShader));
  // rfind with position 0 is a "starts with" test. The error name and description that follow are
  // left open.
  EXPECT_EQ(oOutput.m_oText.rfind("> Failure to create the pixel shader!: D3D Error [", 0), 0u);
  EXPECT_TRUE(oCounter.Saw("Failure to create the pixel shader!"));
}

// Needs no fixture, as PrintError is static and works without a renderer or device.
TEST(TRenderD3DErrors, PrintErrorWritesOneLineAndAsserts)
{
  TDebugOutputRecord oOutput;
  testsupport::TAssertCounter oCounter;
  // With a null caption the line starts with "D3D Error", where the callers that pass their own
  // text show that instead.
  TRenderD3DInterface::PrintError(D3DERR_DEVICELOST, nullptr);
  const std::string oLine = std::string("> D3D Error: D3D Error [") + TRenderD3DInterface::GetErrorString(D3DERR_DEVICELOST) +
                            "] : Description [" + TRenderD3DInterface::GetErrorDescription(D3DERR_DEVICELOST) + "] !\n";
  EXPECT_EQ(oOutput.m_oText, oLine);
  EXPECT_STREQ(TRenderD3DInterface::GetErrorString(D3DERR_DEVICELOST), "D3DERR_DEVICELOST");
  // The same line goes to the debug output and into the assert message, and there must be exactly
  // one assert.
  ASSERT_EQ(oCounter.Count(), 1);
  EXPECT_EQ(oCounter.Reports()[0].oExpression, "TFALSE");
  EXPECT_EQ(oCounter.Reports()[0].oMessage, oLine);
}
