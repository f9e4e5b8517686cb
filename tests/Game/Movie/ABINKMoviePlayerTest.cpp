// The movie player on the Bink and Direct3D 8 stand-ins: a movie of the back
// buffer's size copied to it, another size through a power-of-two tile, the
// first frame shown at once, frames on the movie's clock, the end of a
// movie, the pause, the track left out with "-mute", and missing movies. Each scenario
// runs in a child process with the recording device.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "Bink/Bink.h"
#include "Bink/BinkLayer.h"
#include "D3D8/D3D8Layer.h"
#include "FMOD/FMOD.h"
#include "FMOD/FMODLayer.h"
#include "Fixtures/MovieWriter.h"
#include "GUI/AGUI2.h"
#include "Game/Render/RendererTestSupport.h"
#include "Movie/ABINKMoviePlayer.h"
#include "Platform/DX8/TTextureResourceHAL.h"
#include "Render/ARenderer.h"
#include "Win32/Win32File.h"
#include "Win32/Win32Layer.h"
#include "support/TAssertCounter.h"
#include "support/TTempFolder.h"

using namespace Vorlen;
using fixtures::MovieWriter;

namespace {

// The movies' clock in nanoseconds. It moves only when a scenario adds to it, so frames fall due
// at exact moments however slowly the test runs.
uint64_t s_uiMovieClock = 1000000000ull;
uint64_t MoviePlayerTestClock(void*)
{
  return s_uiMovieClock;
}

void WriteMovie(const char* a_szName, const MovieWriter::Movie& a_rMovie)
{
  // The player turns a bare name into "Data/Movies/<name>.bik" under the current directory, so the
  // file has to go exactly there.
  std::filesystem::create_directories("Data/Movies");
  const std::vector<uint8_t> oBytes = MovieWriter::Write(a_rMovie);
  std::ofstream(std::string("Data/Movies/") + a_szName + ".bik", std::ios::binary)
      .write(reinterpret_cast<const char*>(oBytes.data()), std::streamsize(oBytes.size()));
  // The file was written past the Win32 layer, whose remembered paths may not know it yet. The
  // stream is a temporary, closed at the end of the statement above, so the file is complete by
  // now.
  Win32Layer::FlushPathCache();
}

// The first pixel of a surface, as 32 bits.
uint32_t FirstPixel(IDirect3DSurface8* a_pSurface)
{
  D3DLOCKED_RECT oLocked;
  // A missing surface or a failed lock gives 0, which is none of the colours the scenarios expect,
  // so their checks fail instead of crashing.
  if (!a_pSurface || FAILED(a_pSurface->LockRect(&oLocked, nullptr, D3DLOCK_READONLY))) return 0;
  uint32_t uiPixel;
  memcpy(&uiPixel, oLocked.pBits, 4);
  a_pSurface->UnlockRect();
  return uiPixel;
}

// The renderer (device), the GUI, the player, the movie clock; the back buffer's size.
ABINKMoviePlayer* MakePlayer(D3DSURFACE_DESC& a_rBackBuffer)
{
  // The order matters: the engine first, then the movie clock, then the renderer and the GUI, and
  // the player last. A step that fails gives null, and the caller ends its scenario.
  rendertest::CreateEngine();
  BinkLayer::SetClockSource(MoviePlayerTestClock, nullptr);
  if (!rendertest::CreateTask<ARenderer>() || !rendertest::CreateTask<AGUI2>()) return nullptr;
  IDirect3DSurface8* pBackBuffer = nullptr;
  if (FAILED(rendertest::Device()->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &pBackBuffer))) return nullptr;
  pBackBuffer->GetDesc(&a_rBackBuffer);
  // GetBackBuffer adds a reference, which is given back as soon as the size and format have been
  // read.
  pBackBuffer->Release();
  return rendertest::CreateTask<ABINKMoviePlayer>();
}

class ABINKMoviePlayerTest : public ::testing::Test
{
protected:
  testsupport::TTempFolder m_oFolder;
};

TEST_F(ABINKMoviePlayerTest, AMovieOfTheBackBuffersSizeIsCopiedToIt)
{
  const gametest::ChildResult oResult = gametest::RunInChild([]() {
    testsupport::TAssertCounter oAsserts;
    D3DSURFACE_DESC oBack;
    ABINKMoviePlayer* pPlayer = MakePlayer(oBack);
    CHILD_CHECK(pPlayer != nullptr);
    // Without a player the rest would use a null pointer, so the child ends at once with a
    // non-zero exit code.
    if (!pPlayer) return 100;
    CHILD_CHECK(AMoviePlayer::GetSingleton() == pPlayer);
    // The exact size of the back buffer is what makes the player copy directly, without tiles.
    MovieWriter::Movie oMovie = MovieWriter::Solid(oBack.Width, oBack.Height, 3, 0xFF204080);
    // Ten frames a second, so one frame lasts 0.1 s, or 100000000 on the test's clock.
    oMovie.uiRate = 10;
    WriteMovie("Logo", oMovie);

    CHILD_CHECK(pPlayer->PlayMovie("Logo", 0));
    CHILD_CHECK(strcmp(pPlayer->GetFileName(), "Data/Movies/Logo.bik") == 0);
    CHILD_CHECK(pPlayer->IsMoviePlaying() && pPlayer->IsDirect() && pPlayer->GetNumTiles() == 0);
    // PlayMovie has already decoded frame 1, so there is a picture before the first update.
    CHILD_CHECK(pPlayer->IsFrameReady() && pPlayer->GetMovie()->LastFrameNum == 1);
    CHILD_CHECK(pPlayer->GetCopyFlags() == ABINKMoviePlayer::GetSurfaceType(oBack.Format));
    CHILD_CHECK(FirstPixel(pPlayer->GetSurface()) == 0xFF204080);

    // Cleared so that the count covers this one Render and not the calls made while opening the
    // movie.
    D3D8Layer::ClearCalls();
    pPlayer->Render(0.0f);
    CHILD_CHECK(D3D8Layer::CountCalls("CopyRects") == 1);

    // Frames on the movie's clock; after the last the movie stops itself.
    pPlayer->OnUpdate(0.1f);
    // The 0.1 s given to OnUpdate doesn't count; the movie's clock has not moved, so frame 1
    // stays.
    CHILD_CHECK(pPlayer->GetMovie()->LastFrameNum == 1);
    // Losing the window's focus holds picture and sound; regaining it resumes.
    g_oSystemManager.Pause(TTRUE);
    // This update passes the pause on to the movie. The clock must move after it, or the time
    // would count as played.
    pPlayer->OnUpdate(0.1f);
    s_uiMovieClock += 100000000ull;
    pPlayer->OnUpdate(0.1f);
    CHILD_CHECK(pPlayer->GetPausedFlag() && pPlayer->GetMovie()->Paused && pPlayer->GetMovie()->LastFrameNum == 1);
    g_oSystemManager.Pause(TFALSE);
    pPlayer->OnUpdate(0.1f);
    // The 0.1 s spent in the pause is not made up for: the movie is still at frame 1 and needs
    // another step of the clock to reach frame 2.
    CHILD_CHECK(!pPlayer->GetPausedFlag() && pPlayer->GetMovie()->LastFrameNum == 1);
    s_uiMovieClock += 100000000ull;
    pPlayer->OnUpdate(0.1f);
    CHILD_CHECK(pPlayer->GetMovie()->LastFrameNum == 2);
    // The green byte went from 40 to 41: each frame of the test movie has its own shade, so this
    // proves that the new frame reached the surface.
    CHILD_CHECK(FirstPixel(pPlayer->GetSurface()) == 0xFF204180);
    s_uiMovieClock += 100000000ull;
    pPlayer->OnUpdate(0.1f);
    // The third and last frame is now shown and the movie still counts as playing. The next update
    // finds its end and closes it, without the clock moving and without a call to StopMovie.
    CHILD_CHECK(pPlayer->IsMoviePlaying());
    pPlayer->OnUpdate(0.1f);
    CHILD_CHECK(!pPlayer->IsMoviePlaying() && !pPlayer->GetMovie() && !pPlayer->GetSurface());
    CHILD_CHECK(BinkLayer::GetNumOpenMovies() == 0);
    D3D8Layer::ClearCalls();
    // An idle player must leave the back buffer alone.
    pPlayer->Render(0.0f);
    CHILD_CHECK(D3D8Layer::CountCalls("CopyRects") == 0);

    // A missing movie: false, idle.
    CHILD_CHECK(!pPlayer->PlayMovie("Nothing", 0));
    CHILD_CHECK(!pPlayer->IsMoviePlaying());
    CHILD_CHECK(oAsserts.Count() == 0);
    g_oSystemManager.GetScheduler()->DestroyAllTasks();
    return gametest::g_iChildFailures;
  });
  EXPECT_EQ(oResult.m_iExitCode, 0) << oResult.m_oOutput;
}

TEST_F(ABINKMoviePlayerTest, OtherSizesGoThroughAPowerOfTwoTileOverTheGUIArea)
{
  const gametest::ChildResult oResult = gametest::RunInChild([]() {
    testsupport::TAssertCounter oAsserts;
    D3DSURFACE_DESC oBack;
    ABINKMoviePlayer* pPlayer = MakePlayer(oBack);
    CHILD_CHECK(pPlayer != nullptr);
    if (!pPlayer) return 100;
    // Not the back buffer's size, so the frame is drawn as a textured tile. The next powers of two
    // are 128 and 64.
    WriteMovie("Small", MovieWriter::Solid(100, 60, 2, 0xFF405060));
    CHILD_CHECK(pPlayer->PlayMovie("Small", 0));
    CHILD_CHECK(!pPlayer->IsDirect() && pPlayer->GetNumTiles() == 1);
    const ABINKMoviePlayer::Tile& rTile = pPlayer->GetTiles()[0];
    CHILD_CHECK(rTile.m_uiWidth == 100 && rTile.m_uiHeight == 60);
    // The frame fills just part of the texture, so the tile ends at 100 / 128 = 0.78125 across and
    // 60 / 64 = 0.9375 down.
    CHILD_CHECK(rTile.m_vUVBottomRight.x == 100.0f / 128.0f && rTile.m_vUVBottomRight.y == 60.0f / 64.0f);
    TFLOAT fWidth, fHeight;
    AGUI2::GetSingleton()->GetDimensions(fWidth, fHeight);
    // The GUI's origin is its centre, so the area runs from minus half to plus half of its size.
    // Left and bottom edge are compared with a small tolerance.
    CHILD_CHECK(std::abs(rTile.m_vTopLeft.x + fWidth / 2.0f) < 1e-3f && std::abs(rTile.m_vBottomRight.y - fHeight / 2.0f) < 1e-3f);
    // The frame went into the tile's texture.
    IDirect3DTexture8* pTexture = static_cast<TTextureResourceHAL*>(rTile.m_pTexture)->GetD3DTexture();
    IDirect3DSurface8* pLevel = nullptr;
    // GetSurfaceLevel adds a reference too, hence the Release further down.
    CHILD_CHECK(pTexture && SUCCEEDED(pTexture->GetSurfaceLevel(0, &pLevel)));
    D3DSURFACE_DESC oLevel;
    pLevel->GetDesc(&oLevel);
    CHILD_CHECK(oLevel.Width == 128 && oLevel.Height == 64);
    // The top byte is masked out, so only the colour is compared and not the alpha.
    CHILD_CHECK((FirstPixel(pLevel) & 0xFFFFFF) == 0x405060);
    pLevel->Release();
    pPlayer->StopMovie();
    // Stopping by hand must free the tiles and close the movie, just as reaching the end does.
    CHILD_CHECK(pPlayer->GetNumTiles() == 0 && BinkLayer::GetNumOpenMovies() == 0);
    CHILD_CHECK(oAsserts.Count() == 0);
    g_oSystemManager.GetScheduler()->DestroyAllTasks();
    return gametest::g_iChildFailures;
  });
  EXPECT_EQ(oResult.m_iExitCode, 0) << oResult.m_oOutput;
}

TEST_F(ABINKMoviePlayerTest, MuteOpensMoviesWithoutTheirTrack)
{
  const gametest::ChildResult oResult = gametest::RunInChild([]() {
    D3DSURFACE_DESC oBack;
    ABINKMoviePlayer* pPlayer = MakePlayer(oBack);
    CHILD_CHECK(pPlayer != nullptr);
    if (!pPlayer) return 100;
    // Switched on before FSOUND_Init and off again after FSOUND_Close, so the sound layer stays in
    // one mode while it is open.
    FMODLayer::SetScripted(true);
    FSOUND_Init(44100, 32, 0);
    // The sound layer's output handle, as the player gives it with a device.
    BinkSetSoundSystem(BinkOpenDirectSound, reinterpret_cast<uintptr_t>(FSOUND_GetOutputHandle()));
    MovieWriter::Movie oMovie = MovieWriter::Solid(64, 32, 2, 0xFF000000);
    MovieWriter::AddToneTrack(oMovie, 500.0f, 22050, 0.2f);
    WriteMovie("Tone", oMovie);
    // The plain case comes first: the track must be opened here, or the 0 below would prove
    // nothing.
    CHILD_CHECK(pPlayer->PlayMovie("Tone", 0) && pPlayer->GetMovie()->NumTracks == 1);
    pPlayer->StopMovie();
    // The player already exists, so the switch has to be looked up when a movie is opened and not
    // once at creation.
    Win32Layer::SetCommandLine("pastrel -mute");
    CHILD_CHECK(pPlayer->PlayMovie("Tone", 0) && pPlayer->GetMovie()->NumTracks == 0);
    // Without a track the movie may not take up a sound channel either.
    CHILD_CHECK(FMODLayer::GetNumActiveChannels() == 0);
    pPlayer->StopMovie();
    FSOUND_Close();
    FMODLayer::SetScripted(false);
    g_oSystemManager.GetScheduler()->DestroyAllTasks();
    return gametest::g_iChildFailures;
  });
  EXPECT_EQ(oResult.m_iExitCode, 0) << oResult.m_oOutput;
}

}  // namespace
