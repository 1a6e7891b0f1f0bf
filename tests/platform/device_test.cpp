/*
 * Exercises the device layer: queued input, screen size, sound, pictures, drawing, the font,
 * single-instance link passing and child processes. In the SingleInstance and DesktopPlatform
 * tests that offer a link while the first start is alive, HandOver runs on a second thread and the
 * test thread plays the first start, because HandOver returns only once the link is taken or the
 * first start is gone. Tests that change environment variables run inside InChildProcess, so that
 * the changes end with that process. Where the order of teardown matters, objects sit in
 * std::optional and are reset by hand.
 */
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <future>
#include <optional>

#include <SDL.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include "base/files.h"
#include "platform/desktop/desktop_platform.h"
#include "platform/desktop/process.h"
#include "platform/desktop/sdl_graphics.h"
#include "platform/desktop/single_instance.h"
#include "platform/font.h"
#include "support/in_child_process.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"
#include "support/test_platform.h"

namespace vintaro::test {
namespace {

// Seven events come out as five frames: press, the last of the two moves, release, the text
// together with Tab, and Return. A press and its release never share a frame, so a quick tap is
// still seen as both.
TEST(InputQueue, GivesEachPressReleaseAndKeyAFrame) {
    InputQueue queue;
    queue.Press(0, {1, 1});
    queue.Move(0, {2, 2});
    queue.Move(0, {3, 3});
    queue.Release(0, {3, 3});
    queue.Stroke({.text = "a"});
    queue.Stroke({.key = Key::Tab});
    queue.Stroke({.key = Key::Return});

    const std::pair<TouchPhase, Vec2> touches[] = {
        {TouchPhase::Began, {1, 1}}, {TouchPhase::Moved, {3, 3}}, {TouchPhase::Ended, {3, 3}}};
    for (const auto& [phase, position] : touches) {
        const InputFrame& frame = queue.NextFrame();
        EXPECT_EQ(frame.touches.at(0).phase, phase);
        EXPECT_EQ(frame.pointer, position);
        EXPECT_TRUE(frame.keys.empty());
    }
    EXPECT_EQ(queue.NextFrame().keys.size(), 2);
    EXPECT_EQ(queue.NextFrame().keys.at(0).key, Key::Return);
    // The touch ended two frames before this one, so it must not linger in the frame that carries
    // Return.
    EXPECT_TRUE(queue.CurrentFrame().touches.empty());
}

TEST(Screen, HasTheWindowsShapeAndTheReferenceArea) {
    // The result keeps the window's proportions but has an area of 1080 x 1920 = 2,073,600. A
    // square window therefore gets a side of 1440, the square root of that area, whatever its real
    // size.
    EXPECT_EQ(LogicalScreenSize({540, 960}), (Vec2{1080, 1920}));
    EXPECT_EQ(LogicalScreenSize({3840, 2160}), (Vec2{1920, 1080}));
    EXPECT_EQ(LogicalScreenSize({500, 500}), (Vec2{1440, 1440}));
}

TEST(AudioChannel, PlaysForAsLongAsTheClockSays) {
    TestRuntime runtime;
    // The clip lasts two seconds. The second sound starts at 1.9 and ends at 3.9, so the channel
    // still plays at 3.8 and is silent at 4.0.
    const AudioClip clip{"Chime.ogg", 2};
    AudioChannel channel;
    channel.Play(clip);
    runtime.RunFor(1.9);
    channel.PlayOverlapping(clip, 0.5F);
    channel.SetVolume(0.5F);
    // The sound's own volume and the channel's multiply, 0.5 x 0.5 = 0.25, also for a sound that
    // had already begun when the channel's volume changed.
    EXPECT_EQ(runtime.platform.audio.sounds.at(1).volume, 0.25F);
    runtime.RunFor(1.9);
    EXPECT_TRUE(channel.IsPlaying());
    runtime.RunFor(0.2);
    EXPECT_FALSE(channel.IsPlaying());

    channel.Play(clip, Playback::Loop);
    // Five seconds is well past the clip's two, so only the looping can keep the channel playing.
    runtime.RunFor(5);
    EXPECT_TRUE(channel.IsPlaying());
    channel.Stop();
    EXPECT_FALSE(channel.IsPlaying());
    EXPECT_TRUE(runtime.platform.audio.sounds.back().stopped);
}

TEST(Pictures, SurviveEncodingAndAreMeasuredBeforeDecoding) {
    Bitmap bitmap({3, 2});
    bitmap.At(2, 0) = {1, 2, 3, 4};
    const std::string png = EncodePng(bitmap);
    EXPECT_EQ(DecodePicture(png).value().pixels, bitmap.pixels);
    // Forty bytes hold a PNG's signature and size header but no complete pixel data, so a readable
    // size alone must not count as a picture.
    EXPECT_FALSE(DecodePicture(png.substr(0, 40)));
    // One pixel beyond the longest permitted side is refused, even though the picture is tiny in
    // area.
    EXPECT_FALSE(DecodePicture(EncodePng(Bitmap({kMaxPictureSide + 1, 1}))));

    // The length is given because the literal contains zero bytes, at the first of which a view
    // built from the bare literal would end. There is no pixel data, so the size has to come from
    // the header.
    const std::string_view jpegHeader("\xFF\xD8\xFF\xE0\0\x02\xFF\xC0\0\x11\x08\x75\x30\0\x10", 15);
    EXPECT_EQ(ProbePictureSize(jpegHeader), (PixelSize{16, 30000}));

    // The root element has no width or height, so the size comes from its viewBox. The
    // stroke-width in front of it must not be taken for a width of 7.
    const std::string svg =
        R"(<svg stroke-width="7" viewBox="0 0 20 10"><rect width="20" height="10" fill="red"/></svg>)";
    EXPECT_EQ(ProbePictureSize(svg), (PixelSize{20, 10}));
    const Bitmap drawn = RasterizeSvg(svg, {100, 100}).value();
    // The drawing is fitted into the given box without distortion: 20 x 10 scaled by 5 fills the
    // width of 100 and needs a height of only 50.
    EXPECT_EQ(drawn.size, (PixelSize{100, 50}));
    EXPECT_EQ(drawn.At(90, 40), (Rgba{255, 0, 0, 255}));
}

TEST(OffscreenGraphics, TintsAndClipsAndKeepsTexturesAcrossAResize) {
    OffscreenGraphics graphics({2, 2});
    const auto white = graphics.CreateTexture(Bitmap({8, 4}, {255, 255, 255, 255}), TextureFilter::Nearest);
    graphics.Clear(kBlack);
    // The texture was made before this call and is drawn after it, so resizing may replace the
    // target but not the textures.
    graphics.Resize({8, 4});
    graphics.Clear(kBlack);
    // The clip covers columns 4 to 7 of rows 0 and 1. The draw spans the whole picture, so pixel
    // (7, 0) takes the tint and (7, 3) stays black. The tint's red of 2 must stop at 255 instead
    // of wrapping around.
    graphics.SetClip(PixelRect{4, 0, 4, 2});
    graphics.Draw(*white, {0, 0, 8, 4}, {2, 0, 0}, 0);
    // An empty clip lets nothing through. If it meant "no clip", the white fill would cover both
    // pixels checked below.
    graphics.SetClip(PixelRect{});
    graphics.Fill({0, 0, 8, 4}, kWhite);
    const Bitmap picture = graphics.ReadPixels();
    EXPECT_EQ(picture.At(7, 0), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(picture.At(7, 3), (Rgba{0, 0, 0, 255}));
}

TEST(Font, HasEveryCharacterThatTheInterfaceUses) {
    const auto font = Font::Open();
    // A private-use code point stands in for a character that the font lacks. Any glyph with the
    // same pixels as this one is the font's substitute picture, not a real character.
    const Bitmap missing = font->Rasterize(0x10FFFD, {}, 20, 0).bitmap;
    for (const char32_t character : std::u32string_view(U"Aßж▼×‹›−—·…∘⊕")) {
        const Bitmap glyph = font->Rasterize(character, {}, 20, 0).bitmap;
        EXPECT_FALSE(glyph.pixels.empty() || glyph.pixels == missing.pixels) << static_cast<int>(character);
    }
}

/// Gives the condition up to a minute to hold, looking again every few milliseconds.
bool AwaitCondition(const std::function<bool()>& holds) {
    // 12,000 looks with pauses of 5 ms make 60 seconds, not counting the time that the condition
    // itself takes.
    constexpr int kLooks = 12'000;
    constexpr int kPauseMs = 5;
    for (int look = 0; look < kLooks; ++look) {
        // The condition is not called again once it has held, so it may have side effects, such as
        // taking a link that can be taken only once.
        if (holds()) return true;
        // With no descriptors to watch, poll simply sleeps for the given time.
        poll(nullptr, 0, kPauseMs);
    }
    return false;
}

TEST(SingleInstance, ASecondStartHandsItsLinkToTheFirstOnceTheFirstHasTakenIt) {
    const TempDir root;
    const std::string folder = root.PathOf(std::string(150, 'd'));
    const std::string link = "https://example.org/?g=" + std::string(60'000, 'x');
    {
        SingleInstance first(folder);
        SingleInstance second(folder);
        EXPECT_TRUE(first.IsFirst());
        EXPECT_FALSE(second.IsFirst());
        // HandOver has to run on another thread: it returns true only after the first start has
        // taken the link, which happens on this one.
        std::future<bool> handedOver = std::async(std::launch::async, [&] { return second.HandOver(link); });
        std::optional<std::string> taken;
        EXPECT_TRUE(AwaitCondition([&] { return (taken = first.TakeLink()).has_value(); }));
        EXPECT_EQ(taken, link);
        EXPECT_TRUE(handedOver.get());
        // A link is given out once; a second look finds nothing.
        EXPECT_FALSE(first.TakeLink());
    }
    // Both instances are gone by now, so the folder must be free for a new first start.
    EXPECT_TRUE(SingleInstance(folder).IsFirst());
}

TEST(SingleInstance, ALinkThatTheFirstHasNotTakenWhenItEndsStaysWithTheSecondStart) {
    const LogCapture log;
    const TempDir root;
    std::optional<SingleInstance> ending(std::in_place, root.Path());
    SingleInstance next(root.Path());
    std::future<bool> handedOver =
        std::async(std::launch::async, [&] { return next.HandOver("https://example.org/"); });
    // It waits for the first game, as when that game's window is closed before its next frame.
    ASSERT_TRUE(AwaitCondition([&] { return log.Contains("the link is offered"); }));
    ending->StopTakingLinks();
    ending.reset();

    EXPECT_FALSE(handedOver.get());
    EXPECT_TRUE(next.IsFirst());
}

// A window's close that SDL has not yet handed over when the frame takes its links: the link stays with its sender,
// which waits for the game to be gone and then opens the link itself.
TEST(DesktopPlatform, TakesNoLinkInTheFrameThatItsWindowIsClosed) {
    InChildProcess([] {
        // SDL reads these variables when it is initialised, so they are set before the platform is
        // built. The dummy drivers need neither a display nor a sound device.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        const LogCapture log;
        const TempDir root;
        std::optional<SingleInstance> first(std::in_place, root.Path());
        std::optional<DesktopPlatform> platform(std::in_place, DesktopOptions{.dataFolder = root.Path()}, *first);
        SingleInstance next(root.Path());
        std::future<bool> handedOver =
            std::async(std::launch::async, [&] { return next.HandOver("https://example.org/?g=x"); });
        ASSERT_TRUE(AwaitCondition([&] { return log.Contains("the link is offered"); }));

        // A round of polling ends where SDL's first look of that round ended, and the close came after it.
        SDL_Event event{.type = SDL_USEREVENT};
        SDL_PushEvent(&event);
        SDL_PollEvent(&event);
        SDL_Event close{.type = SDL_QUIT};
        SDL_PushEvent(&close);
        DeviceEvents events;
        int opened = 0;
        events.linkOpened.Listen([&](const std::string&) { ++opened; });
        platform->PumpEvents(events);

        EXPECT_EQ(opened, 0);
        EXPECT_TRUE(platform->QuitRequested());
        // The platform was built on the first instance, so it is torn down before it. Only when
        // that instance is gone does the waiting HandOver give up and return false.
        platform.reset();
        first.reset();
        EXPECT_FALSE(handedOver.get());
        EXPECT_TRUE(next.IsFirst());
    });
}

TEST(SingleInstance, AStartWhileTheFirstEndsTakesItsPlace) {
    const TempDir root;
    std::optional<SingleInstance> ending(std::in_place, root.Path());
    SingleInstance next(root.Path());
    ASSERT_FALSE(next.IsFirst());
    ending->StopTakingLinks();
    ending.reset();

    EXPECT_FALSE(next.HandOver("https://example.org/?g=x"));
    EXPECT_TRUE(next.IsFirst());
    // The place has really passed on: a further start in the same folder finds it occupied by the
    // second one.
    EXPECT_FALSE(SingleInstance(root.Path()).IsFirst());
}

TEST(StartDetached, TellsAProgramThatGivesUpAtOnceFromOneThatRuns) {
    InChildProcess([] {
        const TempDir bin;
        const auto install = [&bin](const std::string& name, const std::string& body) {
            const std::string path = bin.PathOf(name);
            // The stream is a temporary, so the file is closed at the end of this statement. A
            // script still open for writing could not be executed.
            std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
            chmod(path.c_str(), 0755);
        };
        install("opens", "exit 0");
        install("finds-nothing", "exit 3");
        install("keeps-running", "sleep 2");
        // Only the child process's own search path finds them.
        const char* path = std::getenv("PATH");
        // The old search path stays behind the new folder, because the scripts themselves need to
        // find sleep.
        setenv("PATH", (bin.Path() + ":" + (path != nullptr ? path : "")).c_str(), 1);

        // A program passes if it exits with 0 within 300 ms or is still running then, as the one
        // that sleeps for two seconds is. Exit code 3 and a program that cannot be found both
        // count as not started.
        constexpr int kWaitMs = 300;
        const std::pair<const char*, bool> cases[] = {
            {"opens", true}, {"finds-nothing", false}, {"keeps-running", true}, {"not-installed", false}};
        for (const auto& [program, started] : cases) {
            EXPECT_EQ(StartDetached({program}, "/dev/null", kWaitMs), started) << program;
        }
    });
}

TEST(ChildProcess, TakesItsArgumentsLiterally) {
    // A shell would expand the variable and run ls. The text coming back unchanged shows that no
    // shell stands in between.
    ChildProcess echo({"/bin/echo", "$HOME; ls"});
    EXPECT_EQ(echo.ReadLine(10'000), "$HOME; ls");
    EXPECT_FALSE(echo.ReadLine(10'000));
    EXPECT_THROW(ChildProcess({"/no/such/program"}), std::system_error);
}

TEST(ChildProcess, OneThatWasStoppedIsAskedToEndRatherThanKilled) {
    const TempDir folder;
    const std::string ended = folder.PathOf("ended");
    {
        // The path arrives as the script's $0. The sleep runs in the background under wait because
        // a shell handles a trap only after its foreground command ends, whereas a signal
        // interrupts wait at once.
        ChildProcess program({"/bin/sh", "-c",
                              R"(trap 'echo > "$0"; exit 0' TERM; echo ready; while :; do sleep 5 & wait $!; done)",
                              ended});
        // The script prints this after setting its trap, so from here on a request to end cannot
        // arrive too early.
        ASSERT_EQ(program.ReadLine(10'000), "ready");
        kill(program.Id(), SIGSTOP);
        siginfo_t stopped{};
        // Waits until the stop has taken effect. WNOWAIT leaves the state uncollected, so the
        // destructor's own waiting is not disturbed.
        ASSERT_EQ(waitid(P_PID, static_cast<id_t>(program.Id()), &stopped, WSTOPPED | WNOWAIT), 0);
    }
    // Only the trap writes this file, and a stopped process runs its trap only once it is
    // continued. The destructor must therefore have both asked the program to end and woken it.
    EXPECT_TRUE(FileExists(ended));
}

}  // namespace
}  // namespace vintaro::test
