// One frame of the debug tools' drawing: 2,000 wrapped lines of 60
// characters of debug text and 13,000 queued shapes and lines, through a
// renderer that only counts what it is handed (10,680 world lines, 1,000
// triangles, 250 each of boxes, spheres, cylinders and screen lines, 64
// capsules, 128 arrows and 128 pyramids). Everything is stored in the
// buffers made at start-up (the scratch array has grown in the first frame).
#include <benchmark/benchmark.h>

#include "Plugins/PDebug/PDebug.h"
#include "Plugins/PDebug/PDebugDraw.h"
#include "Plugins/PDebug/PDebugText.h"

using namespace Vorlen;

namespace {

class DebugDrawBenchRenderer : public PDebugRenderer
{
public:
  void FillRect(float, float, float, float, TUINT32) override { m_uiItems++; }
  void DrawGlyphs(const PDebugGlyph*, TINT32 a_iCount) override { m_uiItems += TUINT64(a_iCount); }
  void DrawLines2D(const PDebugVertex*, TINT32 a_iCount) override { m_uiItems += TUINT64(a_iCount); }
  void DrawLines(const PDebugVertex*, TINT32 a_iCount, TBOOL, TBOOL) override { m_uiItems += TUINT64(a_iCount); }
  void DrawTriangles(const PDebugVertex*, TINT32 a_iCount, TBOOL) override { m_uiItems += TUINT64(a_iCount); }
  TINT32 GetScreenWidth() override { return 640; }
  TINT32 GetScreenHeight() override { return 480; }
  TBOOL ProjectToScreen(const TVector4&, float* x, float* y) override
  {
    *x = *y = 0.5f;
    return TTRUE;
  }
  TUINT64 m_uiItems = 0;
};

void DebugDrawBenchFrame()
{
  static const char s_acLine[] = "debug text of one frame, sixty characters wide: 0123456789AB";
  for (int i = 0; i < 2000; i++) PDebugText_Print(s_acLine, 0xFFFFFFFF, 1.0f);
  TMatrix44 m(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
  for (int i = 0; i < 10680; i++)
    PDebugDraw_AddLine(TVector4(float(i), 0, 0, 1), TVector4(float(i), 1, 0, 1), 0xFFFF0000);
  for (int i = 0; i < 1000; i++) PDebugDraw_AddTriangle(TVector4(0, 0, 0, 1), TVector4(1, 0, 0, 1), TVector4(0, 1, 0, 1), 0x80FFFFFF, 0);
  for (int i = 0; i < 250; i++)
  {
    m.m_f41 = float(i);
    PDebugDraw_AddBox(m, TVector4(1, 2, 3, 1), 0x8000FF00, 0xFF00FF00, true);
    PDebugDraw_AddSphere(m, 1.0f, 0x800000FF, 0xFF0000FF, true);
    PDebugDraw_AddCylinder(m, 0.5f, 2.0f, 0x80FFFF00, 0xFFFFFF00, true);
    PDebugDraw_AddLine2D(0.1f, 0.1f, 0.9f, 0.9f, 0xFFFFFFFF);
  }
  for (int i = 0; i < 64; i++) PDebugDraw_AddCapsule(m, 0.5f, 1.0f, 0x80FF00FF, 0xFFFF00FF, true);
  for (int i = 0; i < 128; i++) PDebugDraw_AddArrow(TVector4(0, 0, 0, 1), TVector4(1, 0, 0, 0), 1.0f, 0xFFFFFFFF, 1);
  for (int i = 0; i < 128; i++) PDebugDraw_AddPyramid(TVector4(0, 0, 0, 1), TVector4(0, 1, 0, 0), 1.0f, 0.3f, 0xFFFFFFFF, 1);
  PDebug_FlushDrawing();
  PDebug_Render(nullptr);
}

}  // namespace

static void BM_DebugToolsFrame(benchmark::State& a_rState)
{
  DebugDrawBenchRenderer oRenderer;
  PDebug_Initialise(&oRenderer);
  DebugDrawBenchFrame();
  for (auto _ : a_rState) DebugDrawBenchFrame();
  a_rState.counters["items/frame"] = benchmark::Counter(double(oRenderer.m_uiItems) / double(a_rState.iterations() + 1));
  PDebug_Shutdown();
}
BENCHMARK(BM_DebugToolsFrame)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
